#pragma once
// CSettingsApplier: puts the options into force where they act outside the
// options object: it opens the default database and registers the two global
// hot keys. Its parts are borrowed for its whole life.

#include <cstdint>
#include <string>

#include "options/HotkeyRegistrar.h"

namespace qk {

class COptions;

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

// Releases the hot keys registered before and registers the nine quick-login
// keys and the login-list key that `options` name.
void RegisterHotkeys(const COptions& options, IHotkeyRegistrar& hotkeys);
// Opens the default database (unless kApplySkipOpenOnCard skips it) and gives
// the foreground back to the window that had it.
void OpenDefaultDatabase(const COptions& options, int32_t mask, IDefaultDatabaseOpener& document,
                         IForegroundWindow& foreground);

class CSettingsApplier {
public:
    CSettingsApplier(IDefaultDatabaseOpener& document, IForegroundWindow& foreground, IHotkeyRegistrar& hotkeys)
        : m_document(document), m_foreground(foreground), m_hotkeys(hotkeys) {}

    // kApplyOpenDefault, kApplyHotkeys, kApplySkipOpenOnCard.
    void Apply(const COptions& options, int32_t mask);

private:
    IDefaultDatabaseOpener& m_document;
    IForegroundWindow& m_foreground;
    IHotkeyRegistrar& m_hotkeys;
};

}  // namespace qk
