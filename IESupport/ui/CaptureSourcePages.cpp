// The capture wizard's pages that read the browser: point at a window (253),
// open an address (256), and the element list (254).

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "CapturePages.h"
#include "ElementList.h"
#include "WebEntryDialog.h"
#include "dialogs/WndInfoTip.h"
#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "iesupport/IeSupport.h"
#include "pageedit/ElementRows.h"
#include "resources/ResourceLibrary.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/graphic_ids.h"
#include "rsc/string_ids.h"

namespace qk::ie::ui {

using qk::ui::CNewPSWiz;
using qk::ui::Text;

namespace {

constexpr int kPollMs = 200;

// Label texts double as accessible names, so the mnemonic mark and the colon come out: "&Address:"
// would be read as "Address".
QString Plain(uint32_t id) { return Text(id).remove(QLatin1Char('&')).remove(QLatin1Char(':')); }

// The picture from the resources is optional: with no library, or a picture that fails to load,
// the cross cursor stands in. A QCursor made from a pixmap without a hot spot puts the hot spot at
// the picture's centre.
QCursor PickCursor(const qk::ResourceLibrary* resources) {
    if (resources) {
        const QPixmap picture(resources->ResourcePath(qk::rsc::ResourceKind::kCursor, qk::cursor::kPick));
        if (!picture.isNull()) return QCursor(picture);
    }
    return QCursor(Qt::CrossCursor);
}

// The tip's browser half: our browser's page under a screen point.
bool BrowserAt(IBrowserAutomation* automation, const QPoint& global, qk::ui::BrowserPoint& out) {
    // False leaves the output as the caller passed it; this covers both a missing automation and a
    // point that the lookup does not resolve.
    if (!automation) return false;
    IePointInfo info;
    if (!IEGetPointInfo(*automation, global.x(), global.y(), info)) return false;
    out.topWindow = info.topWindow;
    out.address = info.address;
    out.title = info.title;
    // A page can be found with no element under the point; the element id is then empty, but the
    // answer is still true.
    out.element = info.element ? info.element->Id() : std::string();
    return true;
}

}  // namespace

// --- 253 and 256 -------------------------------------------------------------

CSourcePage::CSourcePage(int code, CCaptureContext& c) : CWizardPage(code, 181, 221), m_c(c) {
    // Both codes share the fields and the timer. On 253 the address is read-only because Tick
    // fills it in from the picked window; on 256 the user types it.
    const bool point = code == 253;
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setAccessibleName(Plain(qk::ids::kExpPageTitle));
    m_title->setReadOnly(true);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("address"));
    m_address->setAccessibleName(Plain(qk::ids::kExpPageAddress));
    m_address->setReadOnly(point);
    auto* button = new QPushButton(Text(point ? qk::ids::kExpPointPick : qk::ids::kExpOpenButton), this);
    button->setObjectName(point ? QStringLiteral("control1118") : QStringLiteral("control1113"));
    auto* form = new QFormLayout;
    auto* help = new QLabel(Text(point ? qk::ids::kExpPointHelp : qk::ids::kExpOpenHelp), this);
    help->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    if (point) {
        // The pick control starts the drag; what it found shows below it.
        layout->addWidget(button, 0, Qt::AlignLeft);
        form->addRow(Text(qk::ids::kExpPageAddress), m_address);
    } else {
        // The address is typed, then opened with the button beside it.
        auto* addressRow = new QHBoxLayout;
        addressRow->addWidget(m_address, 1);
        addressRow->addWidget(button);
        form->addRow(Text(qk::ids::kExpPageAddress), addressRow);
        // Typing starts in the address: the read-only title, made first, would take the focus.
        setTabOrder(m_address, button);
        setTabOrder(button, m_title);
    }
    form->addRow(Text(qk::ids::kExpPageTitle), m_title);
    layout->addLayout(form);
    layout->addStretch();
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &CSourcePage::Tick);
    if (point) {
        // Without a window system the pick button is disabled and no tip is made, so m_tip stays
        // null; StartPick tests for that as well.
        button->setEnabled(c.env.windows != nullptr);
        // The pick button has no clicked handler. Its press, moves and release arrive in
        // eventFilter, which turns them into one drag.
        button->installEventFilter(this);
        // A top-level tool window, yet a child of the page in ownership, so it is deleted with the
        // page.
        m_floating = new QWidget(this, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
        m_floating->setObjectName(QStringLiteral("dialog170"));
        auto* floatingLayout = new QVBoxLayout(m_floating);
        floatingLayout->addWidget(new QLabel(Text(qk::ids::kPickFloatingHelp), m_floating));
        if (c.env.windows) {
            m_tip = new qk::ui::CWndInfoTip(*c.env.windows, c.env.ownWindow, m_floating);
            // The pointer is copied to a local so that the describer holds only the automation and
            // needs neither the page nor the context.
            IBrowserAutomation* automation = c.env.automation;
            m_tip->SetBrowserDescriber(
                [automation](const QPoint& global, qk::ui::BrowserPoint& out) {
                    return BrowserAt(automation, global, out);
                },
                true, QStringLiteral("Chromium"));
        }
    } else {
        // Push buttons in a dialog are auto-default, so Return in the address could press this one
        // as well as emit returnPressed, and the address would be opened twice.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, &CSourcePage::OpenAddress);
        connect(m_address, &QLineEdit::returnPressed, this, &CSourcePage::OpenAddress);
    }
}

// The page can be destroyed in the middle of a pick. The override cursor belongs to the whole
// application and the main window is not ours, so both have to be put back here.
CSourcePage::~CSourcePage() {
    if (m_picking) QApplication::restoreOverrideCursor();
    if (m_mainHidden && m_c.env.mainWindow) m_c.env.mainWindow->show();
}

// Each show starts with Back alone; Next appears once Tick has read the page. Page 256 first shows
// what is already captured, and starts polling only when a window has been opened: with no window,
// the first tick would drop the captured page and clear the title.
void CSourcePage::OnShow() {
    Sheet()->SetButtons(CNewPSWiz::kBack);
    m_readable = false;
    if (Code() == 256) {
        if (m_c.data.captured) {
            m_address->setText(QString::fromStdString(m_c.data.captured->Address()));
            m_title->setText(QString::fromStdString(m_c.data.captured->Title()));
        }
        m_address->setFocus();
        if (m_window) m_timer.start();
    } else {
        m_timer.start();
    }
}

// Polling must end here, or a later tick could replace the complete page stored by OnNext. The
// main window comes back only if StartPick hid it, so one that was hidden before stays hidden.
void CSourcePage::OnLeave() {
    m_timer.stop();
    if (m_mainHidden && m_c.env.mainWindow) m_c.env.mainWindow->show();
    m_mainHidden = false;
}

// A successful read replaces the captured page and raises its generation; a failed one removes the
// page. m_readable remembers the last outcome, so the buttons are set only when it changes and not
// five times a second.
void CSourcePage::Tick() {
    // Nothing is read while another window is active, so the last result stands while the user
    // works in the browser.
    if (!isVisible() || !window()->isActiveWindow()) return;
    auto page = std::make_unique<CIePageInfo>();
    if (m_window && m_c.env.automation && IEGetPageInfo(*m_c.env.automation, m_window, page.get(), true)) {
        m_address->setText(QString::fromStdString(page->Address()));
        m_title->setText(QString::fromStdString(page->Title()));
        m_c.SetCaptured(std::move(page));
        if (!m_readable) Sheet()->SetButtons(CNewPSWiz::kBack | CNewPSWiz::kNext);
        m_readable = true;
        return;
    }
    // The page is gone or cannot be read, so no old capture may remain. On 256 the address is left
    // alone because the user may be typing it; on 253 it only mirrors the window.
    m_c.SetCaptured(nullptr);
    m_title->clear();
    if (Code() == 253) m_address->clear();
    if (m_readable) Sheet()->SetButtons(CNewPSWiz::kBack);
    m_readable = false;
}

// Reads the window afresh instead of using the last polled page. A failed read shows a message and
// keeps the wizard on this page, with the captured page unchanged.
bool CSourcePage::OnNext() {
    auto page = std::make_unique<CIePageInfo>();
    bool leftOut = false;
    if (!m_window || !m_c.env.automation ||
        !IEGetPageInfo(*m_c.env.automation, m_window, page.get(), false, &leftOut)) {
        qk::ui::ShowMessage(this, qk::ids::kMsgPageReadFailed, qk::MessageIcon::kStop);
        return false;
    }
    // A page taken only in part is still accepted; the user is told and the wizard goes on.
    if (leftOut) qk::ui::ShowMessage(this, qk::ids::kMsgPagePartlyTaken, qk::MessageIcon::kInformation);
    // This raises the generation, which makes the element page refill its list.
    m_c.SetCaptured(std::move(page));
    return true;
}

// Handle 0 stands for no window, both without automation and in the tests of Tick and OnNext. The
// wizard is brought to the front afterwards because Tick does nothing while it is inactive.
void CSourcePage::OpenAddress() {
    m_window = m_c.env.automation ? IEOpenExplorer(*m_c.env.automation, m_address->text().trimmed().toStdString(), 0,
                                                   m_c.env.pageAttempts)
                                  : 0;
    window()->raise();
    window()->activateWindow();
    // On 256 the timer may not have run yet, since OnShow waits for a window.
    if (!m_timer.isActive()) m_timer.start();
}

void CSourcePage::StartPick() {
    if (!m_tip || m_picking) return;
    m_picking = true;
    QWidget* main = m_c.env.mainWindow;
    // The flag is set only when this call hides the window, so that EndPick, OnLeave and the
    // destructor do not show one that was already hidden.
    if (main && main->isVisible()) {
        main->hide();
        m_mainHidden = true;
    }
    // The wizard stays: the pointer's grab belongs to the pressed pick
    // control, and a window that hides would lose it (and a window shown now
    // cannot take it over before it is mapped).
    m_floating->adjustSize();
    // The size has to be final before the move, as the height is subtracted: with the wizard's
    // bottom at y 700 and a height of 60, the help starts at 640 and lines up with the wizard's
    // lower left corner.
    m_floating->move(window()->geometry().bottomLeft() - QPoint(0, m_floating->height()));
    m_floating->show();
    // Override cursors stack, so this one needs exactly one restore, in EndPick or in the
    // destructor.
    QApplication::setOverrideCursor(PickCursor(m_c.env.resources));
    m_tip->Start();
}

// Describing the release point first makes the result that of the release and not of the last
// move. The picked window becomes the one Tick polls, and activating the sheet lets the next tick
// read it.
void CSourcePage::EndPick(const QPoint& global) {
    m_tip->Describe(global);
    m_window = m_tip->Picked();
    m_tip->Stop();
    m_picking = false;
    QApplication::restoreOverrideCursor();
    m_floating->hide();
    if (m_mainHidden && m_c.env.mainWindow) m_c.env.mainWindow->show();
    m_mainHidden = false;
    Sheet()->raise();
    Sheet()->activateWindow();
}

// Only the pick button is watched. The three handled events are consumed, so the button itself
// never sees the click. Global positions are used because the pointer is usually outside the
// wizard during the drag.
bool CSourcePage::eventFilter(QObject* watched, QEvent* event) {
    if (!m_picking && event->type() == QEvent::MouseButtonPress) {
        StartPick();
        return true;
    }
    if (m_picking && event->type() == QEvent::MouseMove) {
        m_tip->Follow(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (m_picking && event->type() == QEvent::MouseButtonRelease) {
        EndPick(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return CWizardPage::eventFilter(watched, event);
}

// --- 254 ---------------------------------------------------------------------

CElementPage::CElementPage(CCaptureContext& c) : CWizardPage(254, 0, 0), m_c(c) {
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("address"));
    m_address->setAccessibleName(Plain(qk::ids::kExpPageAddress));
    m_address->setReadOnly(true);
    m_list = new CElementList(this);
    m_showValues = new QCheckBox(Text(qk::ids::kWebEntryShowValues), this);
    m_showValues->setObjectName(QStringLiteral("showValues"));
    m_generate = new QPushButton(Text(qk::ids::kWebEntryGenerate), this);
    m_generate->setObjectName(QStringLiteral("generate"));
    m_generate->setAutoDefault(false);
    // Enabled by the selection handler below, when exactly one password row is selected and the
    // environment has a generator.
    m_generate->setEnabled(false);
    m_submit = new CSubmitChoiceBox(this);
    m_submit->setObjectName(QStringLiteral("submit"));
    m_submit->setAccessibleName(Plain(qk::ids::kWebEntrySubmit));
    auto* help = new QLabel(Text(qk::ids::kExpListHelp), this);
    help->setWordWrap(true);
    auto* top = new QFormLayout;
    top->addRow(Text(qk::ids::kExpPageAddress), m_address);
    auto* row = new QHBoxLayout;
    row->addWidget(m_showValues);
    row->addStretch();
    row->addWidget(m_generate);
    auto* bottom = new QFormLayout;
    bottom->addRow(Text(qk::ids::kWebEntrySubmit), m_submit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(row);
    layout->addLayout(bottom);
    connect(m_showValues, &QCheckBox::toggled, m_list, &CElementList::SetShowValues);
    connect(m_list, &CElementList::SelectionChanged, this,
            [this] { m_generate->setEnabled(m_c.env.generate && m_list->SelectedPasswordRow() >= 0); });
    connect(m_generate, &QPushButton::clicked, this, [this] {
        const int selected = m_list->SelectedPasswordRow();
        if (selected < 0) return;
        // The generator may return nothing; the row then keeps its value.
        if (auto password = m_c.env.generate()) m_list->SetRowValue(selected, *password);
    });
    // Rebuilds the submit choices from the rows as they are edited now. The current choice is
    // taken out before the refill and handed back to it.
    m_submit->beforeShow = [this] {
        if (!m_c.data.captured) return;
        const std::string chosen = SelectedSubmit(*m_submit);
        FillSubmitChoices(*m_submit, *IePageFromRows(*m_c.data.captured, m_list->Rows()), chosen);
    };
}

void CElementPage::OnShow() {
    Sheet()->SetButtons(CNewPSWiz::kBack | CNewPSWiz::kNext);
    if (!m_shown) {
        m_shown = true;
        m_list->SetColumnShares(15, 20, 25);
        m_showValues->setChecked(false);
    }
    // Stands in when nothing is captured, so the code below needs no null test.
    const CIePageInfo empty;
    const CIePageInfo& page = m_c.data.captured ? *m_c.data.captured : empty;
    m_address->setText(QString::fromStdString(page.Address()));
    // The user's edits stay when the page is shown again on the same captured page.
    if (m_filledGeneration == m_c.capturedGeneration) return;
    // The filled generation starts at -1 and the context's at 0, so the first show always fills
    // the list, even for a page the opener supplied. Coming back from 255 with the generation
    // still at 7, say, keeps the edits; a new read on a source page raises it and the list is
    // refilled.
    m_filledGeneration = m_c.capturedGeneration;
    FillSubmitChoices(*m_submit, page, page.Submit());
    m_list->SetRows(IeRowsFromPage(page));
    m_list->SetShowValues(m_showValues->isChecked());
}

// Builds the result from the captured page and the rows, and replaces the result of an earlier
// Next. The captured page stays, so going back still has it to show.
bool CElementPage::OnNext() {
    const CIePageInfo empty;
    auto result = IePageFromRows(m_c.data.captured ? *m_c.data.captured : empty, m_list->Rows());
    for (const auto& element : result->Elements()) element->SetUnmatched(0);
    result->SetSubmit(SelectedSubmit(*m_submit));
    m_c.data.result = std::move(result);
    return true;
}

}  // namespace qk::ie::ui
