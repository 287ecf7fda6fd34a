// A hot key held down acts once: the X server repeats a held key, and each
// repeat must not type the login again or show another note. The repeats are
// seen as they happen through the RECORD extension, which sees every key
// event the server delivers, also while our program holds the keyboard.

#include <set>

#include "Accessible.h"
#include "InputFixture.h"

// After Qt's headers, whose names Xlib's macros would break.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

namespace qk::test {
namespace {

using namespace std::chrono_literals;

// Counts the presses of one key the server delivers, repeats included.
class CKeyPressRecorder {
public:
    explicit CKeyPressRecorder(KeySym keysym) : m_control(XOpenDisplay(nullptr)), m_data(XOpenDisplay(nullptr)) {
        if (!m_control || !m_data) return;
        m_keycode = XKeysymToKeycode(m_control, keysym);
        XRecordRange* range = XRecordAllocRange();
        range->device_events.first = KeyPress;
        range->device_events.last = KeyPress;
        XRecordClientSpec clients = XRecordAllClients;
        m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(m_control, False);
        if (m_context) XRecordEnableContextAsync(m_data, m_context, &CKeyPressRecorder::Intercept, XPointer(this));
    }
    ~CKeyPressRecorder() {
        if (m_context) {
            XRecordDisableContext(m_control, m_context);
            XSync(m_control, False);
            XRecordProcessReplies(m_data);
            XRecordFreeContext(m_control, m_context);
        }
        if (m_data) XCloseDisplay(m_data);
        if (m_control) XCloseDisplay(m_control);
    }
    bool Ready() const { return m_context != 0; }
    int Presses() {
        XRecordProcessReplies(m_data);
        return m_presses;
    }

private:
    static void Intercept(XPointer self, XRecordInterceptData* data) {
        auto* recorder = reinterpret_cast<CKeyPressRecorder*>(self);
        if (data->category == XRecordFromServer && data->data && (data->data[0] & 0x7F) == KeyPress &&
            data->data[1] == recorder->m_keycode)
            ++recorder->m_presses;
        XRecordFreeData(data);
    }
    Display* m_control;
    Display* m_data;
    XRecordContext m_context = 0;
    unsigned m_keycode = 0;
    int m_presses = 0;
};

// Counts the windows of a process that the server maps without the window
// manager (the notes beside the tray icon are such windows).
class CPopupCounter {
public:
    explicit CPopupCounter(qint64 pid) : m_pid(pid), m_display(XOpenDisplay(nullptr)) {
        if (!m_display) return;
        m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~CPopupCounter() {
        if (m_display) XCloseDisplay(m_display);
    }
    int Count() {
        while (m_display && XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MapNotify && event.xmap.override_redirect && Ours(event.xmap.window))
                m_windows.insert(event.xmap.window);
        }
        return static_cast<int>(m_windows.size());
    }

private:
    // A window that is gone before it could be asked counts as ours: nothing else maps such windows here.
    bool Ours(Window window) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const int status = XGetWindowProperty(m_display, window, m_pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                              &count, &after, &value);
        XSync(m_display, False);
        XSetErrorHandler(old);
        bool ours = true;
        if (status == Success && value && count == 1 && format == 32)
            ours = static_cast<qint64>(*reinterpret_cast<unsigned long*>(value)) == m_pid;
        if (value) XFree(value);
        return ours;
    }
    qint64 m_pid;
    Display* m_display;
    Atom m_pidAtom = None;
    std::set<Window> m_windows;
};

class HeldHotkey : public CInputTest {
protected:
    // Holds the keys down until the server has repeated `key` at least `repeats` times.
    void Hold(const QString& keys, CKeyPressRecorder& recorder, int repeats) {
        const int before = recorder.Presses();
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), keys});
        const bool repeated = WaitUntil([&] { return recorder.Presses() - before >= 1 + repeats; });
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), keys});
        ASSERT_TRUE(repeated) << "the server repeated the held key " << recorder.Presses() - before - 1 << " times";
    }
    QString NoteNaming(const QString& key) {
        for (const QString& name : AccessibleNames(m_app->Pid(), QStringLiteral("label")))
            if (name.contains(key)) return name;
        return {};
    }
};

TEST_F(HeldHotkey, TypesTheLoginOnceAndShowsOneNote) {
    CTestDatabase db;
    db.AddAppLogin(ToolkitLogin(Toolkit::kGtk, 0));  // Ctrl+Shift+F1; F2 and F3 hold nothing
    Prepare(db);
    StartQuillock();
    ASSERT_TRUE(WaitUntil([&] { return !TrayIconWindow(m_app->Pid()).isEmpty(); }));
    auto target = StartTarget(QStringLiteral("held.txt"), Toolkit::kGtk);
    Activate(target->Window());

    // The slot key held: the login arrives once. The note of the empty slot
    // pressed after it shows once every repeat before it was handled.
    CKeyPressRecorder f1(XK_F1);
    ASSERT_TRUE(f1.Ready()) << "no RECORD extension";
    Hold(QStringLiteral("ctrl+shift+F1"), f1, 5);
    EXPECT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << target->FieldText(QStringLiteral("password")).toStdString();
    Keys(QStringLiteral("ctrl+shift+F2"));
    ASSERT_TRUE(WaitUntil([&] { return !NoteNaming(QStringLiteral("Ctrl+Shift+F2")).isEmpty(); }))
        << AccessibleDump(m_app->Pid()).toStdString();
    EXPECT_EQ(target->FieldText(QStringLiteral("user")).toStdString(), "alice");
    EXPECT_EQ(target->FieldText(QStringLiteral("password")).toStdString(), "s3cret!");

    // An empty slot's key held: one note, then one for the next key pressed.
    CPopupCounter notes(m_app->Pid());
    CKeyPressRecorder f2(XK_F2);
    Hold(QStringLiteral("ctrl+shift+F2"), f2, 5);
    Keys(QStringLiteral("ctrl+shift+F3"));
    ASSERT_TRUE(WaitUntil([&] { return !NoteNaming(QStringLiteral("Ctrl+Shift+F3")).isEmpty(); }))
        << AccessibleDump(m_app->Pid()).toStdString();
    EXPECT_EQ(notes.Count(), 2) << "notes shown for one held press and one press";
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
