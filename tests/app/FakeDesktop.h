#pragma once
// The program as it is built for a run, over desktop services that do
// nothing but record what a test looks at. A test may point `windows` or
// `keys` at real X11 services before it builds the program.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "MemorySettingsStore.h"
#include "app/InactivityClock.h"
#include "app/Program.h"
#include "resources/ResourceLibrary.h"
#include "../ui/fake_windows.h"

namespace qk::test {

class NoKeys final : public sender::IKeyOutput,
                     public sender::IFocusControl,
                     public sender::IPasswordFieldProbe,
                     public sender::ISleeper,
                     public keyseq::IKeyboardLayout {
public:
    void BeginTyping(std::span<const std::string_view>) override {}
    void EndTyping() override {}
    void PressKey(uint32_t, bool, bool, bool) override {}
    void TypeCharacter(uint32_t character) override { typed.push_back(character); }
    bool KeysReleased() override { return true; }
    const keyseq::IKeyboardLayout& Layout() const override { return *this; }
    std::optional<keyseq::LayoutKey> CharToKey(uint32_t) const override { return std::nullopt; }
    uint32_t KeyToChar(uint32_t) const override { return 0; }
    void SetFocus(WindowHandle) override {}
    sender::FieldKind Probe(WindowHandle) override { return sender::FieldKind::kCannotTell; }
    void Sleep(uint32_t) override {}

    std::vector<uint32_t> typed;
};

class FakeHotkeys final : public IHotkeyRegistrar {
public:
    bool Register(int id, uint32_t, uint32_t) override { return registered.insert(id).second; }
    bool Unregister(int id) override { return registered.erase(id) > 0; }
    std::set<int> registered;
};

class FakeAutostart final : public IAutostartEntry {
public:
    bool IsOn() const override { return on; }
    bool SetOn(bool value) override {
        on = value;
        return true;
    }
    bool on = false;
};

// No browser: every web login finds nothing to fill.
class NoBrowser final : public app::IWebLogin, public IWebPageSource {
public:
    Plan FillPlan(const CPwdWebItem&, uint32_t) override { return Plan{0xFFFFFFFF, false, false}; }
    std::optional<std::string> PageAddress(WindowHandle) override { return std::nullopt; }
    WindowHandle OpenBrowser(const std::string&, uint32_t) override { return 0; }
    bool SetPageContent(WindowHandle, CPwdWebItem&, uint32_t&, std::string&) override { return false; }
    std::optional<WindowHandle> BrowserWindowOf(WindowHandle) override { return std::nullopt; }
    std::optional<WebPageState> CurrentPage(WindowHandle) override { return std::nullopt; }
};

class NoStarter final : public app::IProgramStarter {
public:
    bool Open(const std::string& path) override {
        opened.push_back(path);
        return false;
    }
    void Sleep(uint32_t) override {}
    std::vector<std::string> opened;
};

class ManualClock final : public app::IClock {
public:
    int64_t NowSeconds() const override { return now; }
    int64_t now = 1000;
};

struct FakeDesktop {
    // The resource library of this build ($QK_BIN_DIR), made the source of the texts.
    FakeDesktop();

    app::ProgramPlatform Platform();
    // The program over these services, as the application builds it.
    std::unique_ptr<app::CProgram> Build();

    std::unique_ptr<ResourceLibrary> resources;
    QTemporaryDir userFolder;
    FakeWindows fakeWindows;
    IWindowSystem* windows = &fakeWindows;
    CMemorySettingsStore settings;
    FakeAutostart autostart;
    FakeHotkeys hotkeys;
    NoKeys noKeys;
    const sender::KeyPlatform* keys = nullptr;  // null: noKeys
    NoBrowser browser;
    NoStarter starter;
    ManualClock clock;
};

}  // namespace qk::test
