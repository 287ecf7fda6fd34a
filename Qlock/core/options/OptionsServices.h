#pragma once
// What the options object works through: the settings store, the system's
// start-with-the-session list, the document that opens the default database,
// the window system and the global hot keys. All are borrowed.

#include <cstdint>
#include <string>

#include "options/HotkeyRegistrar.h"
#include "options/SettingsStore.h"

namespace qk {

// The entry that starts the program when the user's session starts.
class IAutostartEntry {
public:
    virtual ~IAutostartEntry() = default;
    virtual bool IsOn() const = 0;
    // False when the entry could not be written or removed; removing a
    // missing entry succeeds.
    virtual bool SetOn(bool on) = 0;
};

// The active document's open operation, used to open the default database.
class IDefaultDatabaseOpener {
public:
    virtual ~IDefaultDatabaseOpener() = default;
    virtual void OpenDocumentFile(const std::string& path) = 0;
};

// The foreground window, kept across the opening of the default database so
// that a password prompt does not leave the user's window behind.
class IForegroundWindow {
public:
    virtual ~IForegroundWindow() = default;
    virtual uint32_t Foreground() const = 0;  // 0 when there is none
    virtual bool Exists(uint32_t window) const = 0;
    virtual void SetForeground(uint32_t window) = 0;
};

struct OptionsServices {
    ISettingsStore* store = nullptr;
    IAutostartEntry* autostart = nullptr;
    IDefaultDatabaseOpener* document = nullptr;
    IForegroundWindow* foreground = nullptr;
    IHotkeyRegistrar* hotkeys = nullptr;
};

}  // namespace qk
