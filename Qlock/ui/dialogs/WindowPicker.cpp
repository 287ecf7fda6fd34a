/*
 * Lets the user point at a window on the screen and returns its handle and texts. A pick starts
 * from a press on the button or when the dialog is shown, grabs the mouse, and passes pointer
 * moves to the CWndInfoTip, which does the actual describing. The release copies the tip's
 * findings into the result and closes the dialog. m_picking marks the time between StartPick and
 * Finish, and mouse events take part in a pick only while it is set.
 */
#include "dialogs/WindowPicker.h"

#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/WndInfoTip.h"
#include "docui/ResourceText.h"
#include "resources/ResourceLibrary.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/graphic_ids.h"

namespace qk::ui {
namespace {

// The resource library's pick cursor (141), or a null picture.
QPixmap PickPicture(const ResourceLibrary* resources) {
    const QString path = resources ? resources->ResourcePath(rsc::ResourceKind::kCursor, qk::cursor::kPick) : QString();
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

// Falls back to the cross cursor when there is no library, no path or no loadable picture.
QCursor PickCursor(const ResourceLibrary* resources) {
    const QPixmap picture = PickPicture(resources);
    return picture.isNull() ? QCursor(Qt::CrossCursor) : QCursor(picture);
}

}  // namespace

// The tip is a child of the picker and is destroyed with it. The main window is only remembered
// here; hiding it waits for showEvent.
CWindowPicker::CWindowPicker(IWindowSystem& windows, WindowHandle ownWindow, bool pickAtOnce, QWidget* parent,
                             const ResourceLibrary* resources)
    : QDialog(parent),
      m_windows(windows),
      m_own(ownWindow),
      m_pickAtOnce(pickAtOnce),
      m_resources(resources),
      m_tip(new CWndInfoTip(windows, ownWindow, this)) {
    setObjectName(QStringLiteral("dialog%1").arg(qk::dlg::kWindowPicker));
    setWindowTitle(AppTitle());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text(qk::ids::kPickerHelp), this));
    auto* picker = new QPushButton(Text(qk::ids::kPickerButton), this);
    picker->setObjectName(QStringLiteral("control%1").arg(qk::ctl::kPickButton));
    // The button shows the cursor it turns into (a drawn glyph may be missing from the font).
    if (const QPixmap picture = PickPicture(resources); !picture.isNull()) picker->setIcon(QIcon(picture));
    picker->installEventFilter(this);
    layout->addWidget(picker);
    auto* cancel = new QPushButton(Text(qk::ids::kPickerCancel), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
    // The main window makes way for the target while the picker is open. A
    // dialog that opened the picker stays: hiding it would end its own loop.
    if (parent && parent->window()->isVisible() && !qobject_cast<QDialog*>(parent->window()))
        m_hiddenMain = parent->window();
}

// A picker destroyed in the middle of a pick must give the mouse back. m_hiddenMain is a QPointer,
// so a main window deleted meanwhile reads as null and is not touched.
CWindowPicker::~CWindowPicker() {
    if (m_picking) releaseMouse();
    if (m_hiddenMain) m_hiddenMain->show();
}

void CWindowPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_hiddenMain && m_hiddenMain != this) m_hiddenMain->hide();
    // The automatic start waits until the dialog is shown because Qt lets only visible widgets
    // grab the mouse. The m_picking test keeps a pick in progress from being restarted.
    if (m_pickAtOnce && !m_picking) StartPick();
}

// The tip must be started before any Follow or Finish, since it describes nothing while it is not
// tracking.
void CWindowPicker::StartPick() {
    m_picking = true;
    m_tip->Start();
    grabMouse(PickCursor(m_resources));
}

// Watches the pick button. A press of any mouse button starts the pick and is swallowed, so the
// button never goes into its own pressed state. Moves and releases may reach either the button or
// the grabbing dialog, so they are handled here as well as in the mouse handlers below.
bool CWindowPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && !m_picking) {
        StartPick();
        return true;
    }
    if (m_picking && event->type() == QEvent::MouseMove) {
        Follow(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (m_picking && event->type() == QEvent::MouseButtonRelease) {
        Finish(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CWindowPicker::mouseMoveEvent(QMouseEvent* event) {
    if (m_picking) Follow(event->globalPosition().toPoint());
    QDialog::mouseMoveEvent(event);
}

void CWindowPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (m_picking) {
        Finish(event->globalPosition().toPoint());
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void CWindowPicker::Follow(const QPoint& global) { m_tip->Follow(global); }

void CWindowPicker::Finish(const QPoint& global) {
    // The texts are taken from the window under the release point.
    m_tip->Describe(global);
    // Cleared first, so a further release event can't finish the pick twice and the destructor
    // won't release the mouse again.
    m_picking = false;
    releaseMouse();
    // The order must follow the fields of PickedWindow: three of them are strings, so a swap would
    // still compile.
    m_result = {m_tip->Picked(), m_tip->Title(), m_tip->ProgramPath(), m_tip->InputPath()};
    m_tip->Stop();
    // The handle is 0 when nothing could be described, for instance over a window of this program,
    // and the dialog then ends as cancelled. The texts stay in the result even then.
    WindowHandle w = m_result.window;
    if (w && m_windows.IsWindow(w) && m_windows.IsWindow(m_windows.TopLevelWindow(w)))
        accept();
    else
        reject();
}

// The result is overwritten on false too. Cancel before a pick gives window 0 and empty strings,
// so callers should go by the return value.
bool RunWindowPicker(QWidget* parent, IWindowSystem& windows, WindowHandle ownWindow, bool pickAtOnce,
                     PickedWindow& result, const ResourceLibrary* resources) {
    CWindowPicker picker(windows, ownWindow, pickAtOnce, parent, resources);
    bool ok = picker.exec() == QDialog::Accepted;
    result = picker.Result();
    return ok;
}

}  // namespace qk::ui
