/*
 * Shows a small tip that follows the pointer and describes what lies under it once it rests.
 * Follow moves the tip and restarts a single-shot timer on real movement; when the timer fires,
 * OnStill calls Describe, sizes the tip to its text and shows it. Start must come first, because
 * Describe finds nothing unless tracking is on, and Stop ends tracking but keeps the last findings
 * readable. A browser describer, if set, is asked before the window system.
 */
#include "dialogs/WndInfoTip.h"

#include <QCoreApplication>
#include <QPainter>

#include "targets/WindowIdentity.h"

namespace qk::ui {

CWndInfoTip::CWndInfoTip(IWindowSystem& windows, WindowHandle ownWindow, QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_windows(windows),
      m_own(ownWindow) {
    setObjectName(QStringLiteral("wndInfoTip"));
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    m_still.setSingleShot(true);
    connect(&m_still, &QTimer::timeout, this, &CWndInfoTip::OnStill);
}

void CWndInfoTip::SetBrowserDescriber(BrowserDescriber describer, bool browserOnly, QString browserName) {
    m_browser = std::move(describer);
    m_browserOnly = browserOnly;
    m_browserName = std::move(browserName);
}

void CWndInfoTip::Start() {
    m_address.clear();
    m_element.clear();
    m_title.clear();
    m_programPath.clear();
    m_inputPath.clear();
    m_picked = 0;
    m_text.clear();
    m_tracking = true;
    hide();
}

void CWndInfoTip::Follow(const QPoint& global) {
    move(global + QPoint(0, kOffsetY));
    QPoint d = global - m_lastStill;
    // Movement counts only beyond 3 pixels from the last reference point: an offset of (2, 2)
    // gives 8 and is ignored, (3, 1) gives 10 and hides the tip. The reference moves only then, so
    // slow drift adds up instead of going unnoticed. Each such move restarts the full delay.
    if (d.x() * d.x() + d.y() * d.y() > 9) {
        hide();
        m_still.start(kStillDelayMs);
        m_lastStill = global;
    }
}

void CWndInfoTip::Stop() {
    m_still.stop();
    m_tracking = false;
    hide();
}

void CWndInfoTip::OnStill() {
    // The timer may fire when the tip is already shown or the pick has ended; neither needs a new
    // description.
    if (isVisible() || !m_tracking) return;
    Describe(m_lastStill);
    QFontMetrics fm(font());
    int width = 0, height = 0;
    for (const QString& line : Lines()) {
        width = std::max(width, fm.horizontalAdvance(line));
        height += fm.height() + 4;
    }
    // Each line gets the font height plus 4, and the width 4 pixels on either side. With a font
    // height of 12, three lines make a height of 48, which paintEvent divides back into shares of
    // 16.
    resize(width + 8, height);
    show();
}

void CWndInfoTip::Describe(const QPoint& global) {
    m_title.clear();
    m_programPath.clear();
    m_inputPath.clear();
    m_address.clear();
    m_element.clear();
    m_picked = 0;
    m_text = QStringLiteral("???");
    if (!m_tracking) return;
    // For a page the handle is the describer's top window, and program path and input path stay
    // empty.
    if (BrowserPoint page; m_browser && m_browser(global, page)) {
        m_picked = page.topWindow;
        m_address = page.address;
        m_title = page.title;
        m_element = page.element;
        m_text = m_browserName + QStringLiteral("\nURL: ") + QString::fromStdString(m_address) +
                 QStringLiteral("\nTitle: ") + QString::fromStdString(m_title);
        if (!m_element.empty()) m_text += QStringLiteral("\nElement: ") + QString::fromStdString(m_element);
        return;
    }
    if (m_browserOnly) return;
    WindowHandle w = m_windows.WindowFromPoint(global.x(), global.y());
    if (!w) return;
    WindowHandle top = m_windows.TopLevelWindow(w);
    // The main window, and with it every other window of this program (the
    // picker, this tip), is never a target: the sender refuses them anyway.
    if (top == m_own || m_windows.ProcessId(top) == uint32_t(QCoreApplication::applicationPid())) return;
    // The handle is the window found at the point, while the title comes from its top-level
    // window.
    m_picked = w;
    m_title = WindowTitle(m_windows, top);
    m_programPath = WindowProgramPath(m_windows, w);
    m_inputPath = WindowInputPath(m_windows, w);
    m_text = QString::fromStdString(m_title) + QStringLiteral("\nExe:") + QString::fromStdString(m_programPath) +
             QStringLiteral("\nInput ID: ") + QString::fromStdString(m_inputPath);
}

QStringList CWndInfoTip::Lines() const { return m_text.split(QLatin1Char('\n')); }

void CWndInfoTip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xE0, 0xE0, 0xC0));
    p.setPen(Qt::black);
    // With a one-pixel pen drawRect reaches one pixel past the given width and height, so the
    // rectangle is shrunk to keep the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QStringList lines = Lines();
    if (lines.isEmpty()) return;
    int share = height() / int(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(4, i * share, width() - 4, share), Qt::AlignVCenter | Qt::AlignLeft, lines[i]);
}

}  // namespace qk::ui
