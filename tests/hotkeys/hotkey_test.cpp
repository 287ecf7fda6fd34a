/*
 * Tests global hotkeys from end to end: combinations are registered, key strokes are faked through
 * XTest on the fixture's own X connection, and the identifiers that come back through the Qt
 * signal are compared. Press sends the strokes, and Delivered runs the event loop and hands over
 * what arrived. One test also runs RegisterHotkeys against a registrar that logs its calls, to pin
 * the order in which identifiers are released and taken.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hotkeys/X11HotkeyRegistrar.h"
#include "MemorySettingsStore.h"
#include "options/Options.h"
#include "options/SettingsApplier.h"

namespace qk {

namespace {

// Records what the options object asks of the registrar, and forwards it.
class CRecordingRegistrar : public IHotkeyRegistrar {
public:
    explicit CRecordingRegistrar(IHotkeyRegistrar& real) : m_real(real) {}
    bool Register(int id, uint32_t modifiers, uint32_t vk) override {
        const bool ok = m_real.Register(id, modifiers, vk);
        // One token per call, written once the real answer is known: "R4 " for a success and "R4!
        // " for a failure.
        log += "R" + std::to_string(id) + (ok ? " " : "! ");
        return ok;
    }
    bool Unregister(int id) override {
        const bool ok = m_real.Unregister(id);
        log += "U" + std::to_string(id) + (ok ? " " : "! ");
        return ok;
    }
    std::string log;

private:
    // Borrowed, so the real registrar must outlive this object.
    IHotkeyRegistrar& m_real;
};

class Hotkeys : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication refers to argc and argv for as long as it lives, so they are static.
        // Suite set-up runs before the first fixture is built, so the application exists when the
        // registrar member is constructed.
        static int argc = 1;
        static char name[] = "test_hotkeys";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        QObject::connect(&registrar, &qk::CX11HotkeyRegistrar::HotkeyPressed,
                         [this](int id) { pressed.push_back(id); });
    }
    void TearDown() override { XCloseDisplay(display); }

    // Presses the keys in order and releases them in reverse, as a user would.
    void Press(std::vector<KeySym> keys) {
        for (KeySym k : keys) XTestFakeKeyEvent(display, XKeysymToKeycode(display, k), True, 0);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, *it), False, 0);
        // Returns once the server has handled the strokes, so Delivered has only the registrar's
        // side to wait for.
        XSync(display, False);
    }
    // Runs the event loop until `count` presses arrived or a second passed.
    std::vector<int> Delivered(std::size_t count) {
        QElapsedTimer timer;
        timer.start();
        // A count that is not reached costs the full second, which the checks for an empty result
        // pay each time.
        while (pressed.size() < count && timer.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);  // nothing more may come
        auto got = pressed;
        // Cleared so that the next call reports only the presses that came after this one.
        pressed.clear();
        return got;
    }

    Display* display = nullptr;
    qk::CX11HotkeyRegistrar registrar;
    std::vector<int> pressed;
};

TEST_F(Hotkeys, APressIsDeliveredWithItsIdentifierWhateverTheLocks) {
    ASSERT_TRUE(registrar.Register(3, qk::kHotkeyModControl | qk::kHotkeyModShift, 0x72));  // F3
    ASSERT_TRUE(registrar.Register(12, qk::kHotkeyModAlt, 'Z'));
    Press({XK_Control_L, XK_Shift_L, XK_F3});
    Press({XK_Alt_L, XK_z});
    EXPECT_EQ(Delivered(2), (std::vector<int>{3, 12}));

    // Other modifiers make another key; NumLock and CapsLock do not.
    Press({XK_Control_L, XK_F3});
    EXPECT_TRUE(Delivered(1).empty());
    // Each lock key toggles, so this pair turns the locks on and the pair after the hotkey turns
    // them off again for the tests that follow.
    Press({XK_Num_Lock});
    Press({XK_Caps_Lock});
    Press({XK_Control_L, XK_Shift_L, XK_F3});
    Press({XK_Num_Lock});
    Press({XK_Caps_Lock});
    EXPECT_EQ(Delivered(1), (std::vector<int>{3}));

    EXPECT_TRUE(registrar.Unregister(3));
    EXPECT_FALSE(registrar.Unregister(3));
    Press({XK_Control_L, XK_Shift_L, XK_F3});
    EXPECT_TRUE(Delivered(1).empty());
}

TEST_F(Hotkeys, AKeyTakenByAnotherClientFailsAndStopsTheSlotKeys) {
    // Another program holds Ctrl+Shift+F4.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XGrabKey(other, XKeysymToKeycode(other, XK_F4), ControlMask | ShiftMask, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    // Makes sure the server holds this grab before the registrar asks for the same key.
    XSync(other, False);
    EXPECT_FALSE(registrar.Register(4, qk::kHotkeyModControl | qk::kHotkeyModShift, 0x73));

    CRecordingRegistrar recording(registrar);
    CMemorySettingsStore store;
    qk::COptions options(store);
    options.SendSeqHotkey = "Ctrl+Shift+F1..F10";
    options.SendListHotkey = "Alt+Z";
    qk::RegisterHotkeys(options, recording);
    // The release pass starts at 1 and stops at its first failure, here at once because nothing is
    // registered. F1 to F10 map to 1 to 10, and registering stops at 4, which is taken, so 5 to 10
    // are not tried. The list key, 12, is registered separately after them.
    EXPECT_EQ(recording.log, "U1! R1 R2 R3 R4! R12 ");

    Press({XK_Control_L, XK_Shift_L, XK_F2});
    Press({XK_Control_L, XK_Shift_L, XK_F5});  // never registered
    Press({XK_Alt_L, XK_z});
    EXPECT_EQ(Delivered(2), (std::vector<int>{2, 12}));

    // Registering again stops unregistering at 4 and leaves 12 as it was.
    recording.log.clear();
    qk::RegisterHotkeys(options, recording);
    EXPECT_EQ(recording.log, "U1 U2 U3 U4! R1 R2 R3 R4! R12 ");
    Press({XK_Alt_L, XK_z});
    EXPECT_EQ(Delivered(1), (std::vector<int>{12}));
    XCloseDisplay(other);
}

TEST_F(Hotkeys, KeysFollowTheKeyboardLayout) {
    // On a German layout Z and Y swap places: Alt+Z must follow the Z.
    ASSERT_TRUE(registrar.Register(12, qk::kHotkeyModAlt, 'Z'));
    const KeyCode usZ = XKeysymToKeycode(display, XK_z);
    ASSERT_EQ(std::system("setxkbmap de"), 0);
    // A connection opened after the change reads the new layout, while the fixture's connection
    // may still hold the old mapping.
    Display* german = XOpenDisplay(nullptr);
    ASSERT_NE(german, nullptr);
    ASSERT_NE(XKeysymToKeycode(german, XK_z), usZ);
    // Gives the registrar time to receive the mapping change through the event loop before the
    // keys are pressed.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Press looks up keycodes through display, so the new connection takes its place for a while.
    // The swap back lets TearDown close the fixture's own connection.
    std::swap(display, german);
    Press({XK_Alt_L, XK_z});
    EXPECT_EQ(Delivered(1), (std::vector<int>{12}));
    Press({XK_Alt_L, XK_y});  // on the key where Z was
    EXPECT_TRUE(Delivered(1).empty());
    std::swap(display, german);
    XCloseDisplay(german);
    // The layout belongs to the X server and not to this process, so later tests would inherit the
    // German one.
    EXPECT_EQ(std::system("setxkbmap us"), 0);
}

TEST_F(Hotkeys, OneCombinationServesOneIdentifier) {
    ASSERT_TRUE(registrar.Register(1, qk::kHotkeyModControl | qk::kHotkeyModAlt, '1'));
    // A second identifier is refused for a combination in use, whereas the test above could
    // register 12 again with its own.
    EXPECT_FALSE(registrar.Register(2, qk::kHotkeyModControl | qk::kHotkeyModAlt, '1'));
    EXPECT_FALSE(registrar.Register(5, 0, 0xFF));  // no such key
    Press({XK_Control_L, XK_Alt_L, XK_1});
    EXPECT_EQ(Delivered(1), (std::vector<int>{1}));
}

}  // namespace

}  // namespace qk
