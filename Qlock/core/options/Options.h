#pragma once
// COptions: the program's one options object. It holds every user setting and
// a few values that live for one run, loads and saves them in the settings
// store it is made with ("Software\Tarnwick\Quillock" with the subkeys
// "Settings", "Card" and "WinPos"). CSettingsApplier puts them into force.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/secure_buffer.h"
#include "envelope/PwdCipher.h"
#include "generator/PwgPars.h"
#include "options/HotkeyText.h"
#include "options/SettingsStore.h"

namespace qk {

struct WindowSize {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const WindowSize&) const = default;
};

// Detailed-column widths of the four entry lists (kinds 256, 512, 1024, 2048).
using ColumnSizeTable = std::array<std::array<int32_t, 5>, 4>;

enum StorageDevice : uint32_t { kStorageFile = 1, kStorageSmartCard = 2 };

// SaveSettings groups.
inline constexpr int32_t kSaveGeneral = 0x1;  // every "Settings" and "Card" value but the two blocks
inline constexpr int32_t kSavePwgPars = 0x2;
inline constexpr int32_t kSaveColumnSizes = 0x4;
inline constexpr int32_t kSaveAll = -1;

// CSettingsApplier::Apply bits.
inline constexpr int32_t kApplyOpenDefault = 0x1;
inline constexpr int32_t kApplyHotkeys = 0x2;
inline constexpr int32_t kApplySkipOpenOnCard = 0x4;  // only together with kApplyOpenDefault

// The passphrase files saved without a master password are encrypted under,
// as shipped; every installation that keeps it can read such files.
inline constexpr std::string_view kShippedDefaultPassphrase = CPwdCipher::kShippedDefaultPassphrase;

// The fields a copy of the options takes over (all but the three that
// COptions itself holds).
struct COptionsFields {
    uint32_t AutoReadAtInsert;
    uint32_t AutoCloseAtRemove;
    uint32_t CardPinSame;
    std::string ReaderName;
    std::string CardName;
    uint32_t SendAlwChkPwdField;
    uint32_t SendSpeed;
    int32_t WaitInactiveToClose;
    uint32_t DatabaseOpen = 0;  // set by the document while a database file is loaded
    uint32_t OpenToDef;
    WindowSize WinSizeDet{750, 350};  // used while Details is on
    WindowSize WinSize{365, 350};     // used while Details is off
    uint32_t Details = 0;
    uint32_t CurrentStorageDev = kStorageFile;  // the document refuses file operations while it is 2
    uint32_t StorageDev;                        // written, never read back
    std::string DefFilePath;
    uint8_t AutoReadAtStart;
    uint8_t DestroyAftOp;
    uint8_t TestPwdDst;
    uint8_t AutoSave;
    std::string SendSeqHotkey;
    std::string SendListHotkey;
    ColumnSizeTable ColumnSizes{};
    std::array<uint32_t, 5> SearchFlags{1, 1, 1, 1, 1};  // the search dialog's check boxes
    uint32_t WebPageTout;
    uint32_t ClipboardClearSeconds;          // a copied password leaves the clipboard after it; 0 = never
    uint32_t CloseOnScreenLock;              // close the database when the screen locks, as after inactivity
    std::vector<std::string> SearchHistory;  // most recent first, no duplicates
    qk::PwgPars PwgPars;
    uint32_t IconSet;
    SecureBuffer DefaultPassphrase;
    // The Chromium-based browser for web logins: a program name found on PATH or a
    // full path; empty = "chromium" on PATH.
    std::string Browser;
    // The format new databases are saved in: "hardened" (Argon2id, AES-256-GCM)
    // or "classic" (the older format, for users who must keep it).
    std::string SaveFormat;
    // Classic files whose owner declined the conversion, one path a line.
    std::string ClassicFiles;
    // The databases opened or saved last, one path a line, most recent first (at most four).
    std::string RecentFiles;
};

class COptions : public COptionsFields {
public:
    // The defaults, loaded from and saved to `store` (borrowed for the object's life).
    explicit COptions(ISettingsStore& store);
    // A copy uses the same store; it has no root key, an empty docking state
    // and a clear changed flag.
    COptions(const COptions& other);
    // The assigned-to object keeps its own store, docking state and changed flag.
    COptions& operator=(const COptions& other);
    virtual ~COptions();

    // False only when the root key can neither be opened nor created.
    bool LoadSettings();
    // mask: kSaveGeneral | kSavePwgPars | kSaveColumnSizes, or kSaveAll. A value
    // that cannot be written is skipped. Clears the changed flag.
    bool SaveSettings(int32_t mask);
    bool LoadWindowPlacement();
    bool SaveWindowPlacement();

    static HotkeyParts ParseHotkey(std::string_view text) { return qk::ParseHotkey(text); }
    static std::string FormatHotkey(bool ctrl, bool alt, bool shift, std::string_view key) {
        return qk::FormatHotkey(ctrl, alt, shift, key);
    }
    // The hot key of quick-login slot 0..9 as menus show it; empty otherwise.
    std::string SlotHotkeyText(uint32_t slot) const;

    // The docking state as the window toolkit serialised it (opaque bytes).
    std::vector<uint8_t> DockState;
    // Set when the column widths were collected; the program saves all options at exit then.
    uint32_t OptionsChanged = 0;

private:
    // Opens, creating it when missing, the root key for one load or save.
    bool OpenRootKey();

    ISettingsStore* m_store;                  // never null
    std::unique_ptr<ISettingsKey> m_rootKey;  // held only during a load or a save
};

}  // namespace qk
