// What two windows look like on screen: the About box's caption is shown
// whole by the window manager (not cut to "About...uillock"), and the window
// picker's Pick button shows the picker's picture, not a glyph the font may lack.

#include <QImage>
#include <QRegularExpression>

#include "Accessible.h"
#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class WindowLooks : public CInputTest {
protected:
    QImage Picture(const QString& window) {
        const QString path = m_folders.Root() + QStringLiteral("/shot%1.png").arg(m_shots++);
        return SaveScreenshot(window, path) ? QImage(path).convertToFormat(QImage::Format_RGB32) : QImage();
    }
    QImage Area(const QRect& area) {
        const QString path = m_folders.Root() + QStringLiteral("/area%1.png").arg(m_shots++);
        return SaveScreenArea(area.x(), area.y(), area.width(), area.height(), path)
                   ? QImage(path).convertToFormat(QImage::Format_RGB32)
                   : QImage();
    }
    int m_shots = 0;
};

// The window manager's caption field of a client window: the widest window two
// levels below its frame (frame, title bar, then the caption beside the buttons).
QString CaptionField(const QString& client) {
    const QString children =
        RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-children"), QStringLiteral("-id"), client});
    const QRegularExpression parentLine(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
    const QString frame = parentLine.match(children).captured(1);
    if (frame.isEmpty()) return {};
    // "        0x40033a (has no name): ()  183x14+52+2  +448+439", indented by depth.
    const QRegularExpression line(QStringLiteral("^( +)(0x[0-9a-f]+) .*  (\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+ "));
    const QString tree = RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), frame});
    QString best;
    int bestWidth = 0, topIndent = -1;
    for (const QString& text : tree.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch()) continue;
        const int indent = m.captured(1).size();
        if (topIndent < 0) topIndent = indent;
        const int width = m.captured(3).toInt(), height = m.captured(4).toInt();
        if (indent == topIndent + 3 && height >= 8 && height <= 30 && width > bestWidth) {
            best = m.captured(2);
            bestWidth = width;
        }
    }
    return best;
}

// The columns of the caption's text: where a row differs from its own first pixel.
QImage TextOf(const QImage& field) {
    int left = field.width(), right = -1;
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x)
            if (qAbs(qGray(field.pixel(x, y)) - qGray(field.pixel(0, y))) > 40) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? QImage() : field.copy(left, 0, right - left + 1, field.height());
}

// `part` appears in `picture` at some column, pixel for pixel (a little slack for anti-aliasing).
bool Contains(const QImage& picture, const QImage& part) {
    if (part.isNull() || picture.height() != part.height()) return false;
    for (int dx = 0; dx + part.width() <= picture.width(); ++dx) {
        bool same = true;
        for (int y = 0; same && y < part.height(); ++y)
            for (int x = 0; same && x < part.width(); ++x)
                same = qAbs(qGray(picture.pixel(dx + x, y)) - qGray(part.pixel(x, y))) <= 24;
        if (same) return true;
    }
    return false;
}

TEST_F(WindowLooks, TheAboutBoxShowsItsWholeCaption) {
    CTestDatabase db;
    Prepare(db);
    StartQuillock();
    // The same caption on a window wide enough for any font: how it looks whole.
    QProcess reference;
    reference.start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("About Quillock"),
                                              QStringLiteral("-geometry"), QStringLiteral("100x4")});
    QString referenceWindow;
    ASSERT_TRUE(WaitUntil([&] {
        const QStringList w = VisibleWindows(reference.processId(), QStringLiteral("About Quillock"));
        return !w.isEmpty() && !(referenceWindow = w.first()).isEmpty();
    }));
    CQuillockRun show(m_folders);
    ASSERT_EQ(show.WaitExit(), 0);
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).contains(MainWindow()); }));
    Activate(MainWindow());
    Keys(QStringLiteral("alt+h"));
    Keys(QStringLiteral("a"));
    const QString about = WaitForWindow(QStringLiteral("About"));
    ASSERT_FALSE(about.isEmpty());

    // Each caption taken while its window is the active one (the colours differ otherwise).
    const auto caption = [&](const QString& window) {
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        WaitUntil([&] { return RunTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}) == window; });
        const QString field = CaptionField(window);
        return field.isEmpty() ? QImage() : Picture(field);
    };
    const QImage whole = TextOf(caption(referenceWindow));
    ASSERT_FALSE(whole.isNull()) << "no caption text on the reference window";
    const QImage shown = caption(about);
    EXPECT_TRUE(Contains(shown, whole)) << "the caption is cut: " << shown.width() << " px for a text of "
                                        << whole.width() << " px";
    reference.kill();
    reference.waitForFinished();
    PressKeysIn(about, QStringLiteral("Escape"));
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

TEST_F(WindowLooks, ThePickButtonShowsThePickersPicture) {
    CTestDatabase db;
    AppLogin login = ToolkitLogin(Toolkit::kQt, -1);
    login.name = "Picked";
    db.AddAppLogin(login);
    Prepare(db);
    StartQuillock();
    CQuillockRun show(m_folders);
    ASSERT_EQ(show.WaitExit(), 0);
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).contains(MainWindow()); }));
    Activate(MainWindow());
    // Login > Fill login on the selected login opens the window picker.
    ASSERT_TRUE(Click(m_app->Pid(), QStringLiteral("page tab"), QStringLiteral("Applications")));
    ASSERT_TRUE(Click(m_app->Pid(), QStringLiteral("table cell"), QStringLiteral("Picked")));
    ASSERT_TRUE(Click(m_app->Pid(), QStringLiteral("menu item"), QStringLiteral("Login")));
    ASSERT_TRUE(Click(m_app->Pid(), QStringLiteral("menu item"), QStringLiteral("Fill login")));
    // Its name is the word alone: no symbol that a font may draw as a box.
    const auto button = WaitAccessible(m_app->Pid(), QStringLiteral("push button"), QStringLiteral("Pick"));
    ASSERT_TRUE(button) << AccessibleDump(m_app->Pid()).toStdString();
    // The picture drawn on it: the picker's red ring (#c8453c), which neither
    // the button nor its text has.
    QImage picture;
    int ring = 0;
    WaitUntil([&] {
        picture = Area(*button);
        ring = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                if (qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110) ++ring;
            }
        return ring >= 6;
    });
    EXPECT_GE(ring, 6) << "no picture on the Pick button (" << picture.width() << "x" << picture.height() << ")";
    Keys(QStringLiteral("Escape"));
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
