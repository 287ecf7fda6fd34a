#pragma once
// CQlkDoc: the one document. It binds the in-memory database to one database
// file at a time and owns the file commands: new, open, save, save as, close,
// change master password, destroy the file, import an old-format file and the
// two debug storage commands. It decides when the master password is asked
// for and how often an open is retried; LoadFile and SaveFile do the work.
//
// All prompting goes through IDocumentUi; the views hear of changes through
// IDocumentObserver. Everything runs on the user-interface thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/CommandTable.h"
#include "common/error_result.h"
#include "database/DbLock.h"
#include "document/DocumentObserver.h"
#include "document/DocumentUi.h"
#include "envelope/FileOps.h"
#include "envelope/PwdCipher.h"
#include "envelope/StorageContext.h"
#include "options/Options.h"

// SaveModifiedPrompt flags.
namespace qk {

namespace doc {
inline constexpr uint32_t kPromptAlways = 0x1;     // ask even when "AutoSave" is on
inline constexpr uint32_t kPromptClearOnNo = 0x2;  // on No, clear the modified flag
inline constexpr uint32_t kPromptThenNew = 0x4;    // start a new document afterwards

// The path the document uses while the smart card is the storage device:
// opening and saving it succeed without reading or writing anything.
inline constexpr char kCardPath[] = "DEV_CARD";
// Database path after a debug storage command.
inline constexpr char kDebugDirectPath[] = "DebugDirect";
inline constexpr char kTestStorageFile[] = "TestStorage.pwd";
inline constexpr char kTestStoragePackedFile[] = "TestStoragePk.pwd";
}  // namespace doc

class CQlkDoc {
public:
    // All borrowed; they outlive the document.
    CQlkDoc(CDbLock& lock, CPwdCipher& cipher, qk::COptions& options, IDocumentUi& ui);
    ~CQlkDoc();
    CQlkDoc(const CQlkDoc&) = delete;
    CQlkDoc& operator=(const CQlkDoc&) = delete;

    void AddObserver(IDocumentObserver* observer);
    void RemoveObserver(IDocumentObserver* observer);
    // Where the debug storage files live (default: the program's folder).
    void SetProgramFolder(std::string folder) { m_programFolder = std::move(folder); }
    // The lowest layer of file writing for saves and Destroy; nullptr = the plain calls.
    void SetFileOps(IFileOps* ops) { m_fileOps = ops; }

    // --- New, open and save (the commands, the recent-file list and start-up) --
    bool NewDocument();
    // A failure carries the result code it was reported with (quillock-cli's
    // exit status follows it).
    Result<void> OpenDocument(const std::string& path);
    Result<void> SaveDocument(const std::string& path);
    // Saves the open file in the hardened format under the key in force.
    bool SaveHardened();
    // flags: qk::doc::kPrompt*. 1 = continue, 0 = the caller cancels its action.
    int SaveModifiedPrompt(uint32_t flags);
    bool IsModified() const;
    void SetModifiedFlag(bool modified);

    // --- Commands ------------------------------------------------------
    const qk::CCommandTable& Commands() const { return m_commands; }
    // Runs a command of the table: false when it is not the document's, is
    // disabled now, or did not do its work.
    bool OnCommand(uint32_t command) { return m_commands.Run(command).value_or(false); }

    // Each answers whether it did its work (false also on Cancel).
    bool OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    bool OnCloseDatabase();
    bool OnChangeMasterPassword();
    bool OnDestroyDatabaseFile();
    void OnToggleAutoLoginPaused() { m_autoLoginPaused = m_autoLoginPaused ? 0 : 1; }
    bool OnImportOldFile();
    bool OnDebugWriteTestStorage();
    bool OnDebugReadTestStorage();

    // --- State -----------------------------------------------------------
    // The path of the file last opened or saved; "" for a new database.
    const std::string& CurrentPath() const { return m_currentPath; }
    // Every observer redraws the database.
    void NotifyViews();
    // The format of the open file, or the one a new database will be saved in.
    qk::storage::FileFormat StorageFormat() const { return m_format; }
    // The size the file would have if saved now (the status bar's figure);
    // asks nothing and puts no key in force.
    uint32_t FileSizeIfSaved();
    const std::string& Title() const { return m_title; }
    bool IsCardStorage() const;

    bool AutoLoginPaused() const { return m_autoLoginPaused != 0; }
    // Raised around modal dialogs opened for entries and by posters of
    // certain login requests; while above zero the automatic login waits.
    uint32_t BusyCount() const { return m_busy; }
    void RaiseBusy() { ++m_busy; }
    void LowerBusy() {
        if (m_busy) --m_busy;
    }
    // Every view shows the database again (after the settings changed).
    void UpdateAllViews() { NotifyViews(); }
    // The automatic login's working list.
    std::vector<uint32_t>& MatchingList() { return m_matchingList; }

    // --- Ending from outside (a signal, the session's end) ---------------
    // Opening a file offers the recovery copy found beside it, and a save
    // removes it (only the program does; batch tools leave the copy alone).
    void SetOffersRecovery(bool offers) { m_offersRecovery = offers; }
    // Keeps the unsaved changes without asking anything: saved into the file
    // when "AutoSave" is on; otherwise, or when that save fails, written to
    // RecoveryPath(file) under the same key and in the same format. False
    // when there were changes that could not be kept (a database never saved).
    bool KeepChangesUnasked();
    static std::string RecoveryPath(const std::string& path) { return path + ".recovery"; }

private:
    Result<void> Load(const std::string& path);
    Result<void> Save(const std::string& path);
    // The format "SaveFormat" names for new databases.
    qk::storage::FileFormat PreferredFormat() const;
    // The format a save to `path` writes; on the first save of a classic file
    // asks once whether to convert it (a No is remembered for the path).
    qk::storage::FileFormat FormatForSave(const std::string& path);
    bool IsRememberedClassic(const std::string& path) const;
    void RememberClassic(const std::string& path);
    Result<void> RetryWrongPassword(const std::string& path);
    void ReportFailure(const Error& failure);
    void BecomeFile(const std::string& path);
    // True when the file at the current path is no longer the one this
    // database was opened from or last saved to (another program saved it).
    bool ChangedOutside() const;
    // Message 1286 for a recovery copy of `path`: Yes restores it (the
    // database stays marked changed), No deletes it.
    void OfferRecoveryCopy(const std::string& path);
    bool RunNewPasswordDialog(bool keepBoxEnabled, bool& keepCurrent, qk::SecureBuffer& password);
    std::string TestStoragePath(const char* name) const;
    void NotifyToolBar();
    void BuildCommands();

    CDbLock& m_lock;
    CPwdCipher& m_cipher;
    qk::COptions& m_options;
    IDocumentUi& m_ui;
    std::vector<IDocumentObserver*> m_observers;
    std::string m_programFolder;
    IFileOps* m_fileOps = nullptr;
    qk::CCommandTable m_commands;

    uint32_t m_autoLoginPaused = 0;
    uint32_t m_busy = 0;
    std::vector<uint32_t> m_matchingList;
    std::string m_currentPath;
    qk::storage::FileFormat m_format = qk::storage::FileFormat::kHardened;
    // Set by Change master password: the file is rewritten in the hardened format.
    bool m_forceHardened = false;
    std::string m_title;
    bool m_offersRecovery = false;
    // The file as it was opened or last saved: device, inode (a save renames a
    // new file into place), size and modification time.
    struct CFileStamp {
        uint64_t device = 0, inode = 0, size = 0;
        int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
        bool operator==(const CFileStamp&) const = default;
    };
    static std::optional<CFileStamp> StampOf(const std::string& path);
    std::optional<CFileStamp> m_stamp;
};

}  // namespace qk
