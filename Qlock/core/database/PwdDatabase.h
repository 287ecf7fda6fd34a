#pragma once
// CPwdDatabase: the in-memory database of entries grouped by kind and folder,
// with its change flags and the queue of pending view refreshes. Every caller
// reaches it through CDbAccess (database/DbLock.h); nothing here locks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/error_result.h"
#include "database/DbCaptionObserver.h"
#include "database/DbIteration.h"
#include "database/EntryKinds.h"
#include "database/PwdFolder.h"
#include "database/PwdItem.h"

namespace qk {

class CPwdStream;

// One slot of CPwdDatabase::QuickSlotTable.
struct CQuickSlotInfo {
    uint32_t id = 0;  // 0 = free
    uint32_t kind = 0;
    std::string name;
};

// One pending view refresh: an object id (0 = the whole kind) and a kind code.
struct CDbRefresh {
    uint32_t id = 0;
    uint32_t kind = 0;
    friend bool operator==(const CDbRefresh&, const CDbRefresh&) = default;
};

class CPwdDatabase {
public:
    using Folders = std::vector<std::unique_ptr<CPwdFolder>>;

    // A new empty database (Reset).
    CPwdDatabase();
    virtual ~CPwdDatabase();
    CPwdDatabase(const CPwdDatabase&) = delete;
    CPwdDatabase& operator=(const CPwdDatabase&) = delete;

    // Empties all four kinds; each gets one root folder (name "", flags 0x0003).
    void Reset();

    // --- Folders ---------------------------------------------------------
    // nullptr for a code that is not one of the four kinds.
    Folders* FolderList(uint32_t kind);
    const Folders* FolderList(uint32_t kind) const;
    // Earlier name of FolderList, kept for existing callers.
    Folders* FolderListOf(uint32_t kind) { return FolderList(kind); }
    const Folders* FolderListOf(uint32_t kind) const { return FolderList(kind); }
    CPwdFolder* RootFolder(uint32_t kind, uint32_t* id = nullptr) const;
    CPwdFolder* FolderAt(uint32_t kind, int index) const;
    int FolderCount(uint32_t kind) const;
    // Appends when position is negative or past the end; false for an invalid kind.
    bool InsertFolder(uint32_t kind, std::unique_ptr<CPwdFolder> folder, int position = -1);
    // Takes the folder out (not destroyed); nullptr for an invalid kind or index.
    std::unique_ptr<CPwdFolder> RemoveFolderAt(uint32_t kind, int index);
    // A new empty folder (flags 0); with checkUnique refused when the name is taken.
    CPwdFolder* CreateFolder(uint32_t kind, const std::string& name, bool checkUnique, int position = -1);
    // Looks among the kinds in kindMask; on success the mask becomes the folder's kind.
    CPwdFolder* FindFolder(uint32_t id, uint32_t& kindMask, int* index = nullptr) const;

    // --- Entries ---------------------------------------------------------
    CPwdItem* FindEntry(uint32_t id, uint32_t& kindMask, int* index = nullptr, CPwdFolder** folder = nullptr) const;
    CPwdItem* FindEntry(uint32_t id) const {
        uint32_t mask = qk::kKindMaskAll;
        return FindEntry(id, mask);
    }
    // Gives the entry a new id and appends it to the folder. On failure the
    // entry stays with the caller: kDbErrFolderNotFound for a missing folder,
    // kDbErrInvalidKind for an entry of another kind.
    Result<void> AddEntry(uint32_t folderId, std::unique_ptr<CPwdItem>&& entry);
    // Without a folder: no folder of the kind has the name; with one: no entry
    // in it has it. The object with ignoreId does not count. Exact bytes.
    bool IsNameUnique(const std::string& name, uint32_t kind, const CPwdFolder* folder, uint32_t ignoreId) const;
    // As above for the folder with that id; true when the folder is missing.
    bool IsEntryNameUnique(uint32_t folderId, const std::string& name, uint32_t ignoreId) const;
    // Mail -> Mail[1], Mail[1] -> Mail[2], Mail[x] -> Mail[x][1].
    static void NextUniqueName(std::string& name);

    CPwdItem* Iterate(CDbIterState& state) const;
    // Id of the next entry matching the search, or 0; wraps to the start once.
    uint32_t FindText(CDbSearchState& state) const;
    // All stored entries with flag 0x0010, in iteration order.
    void MarkedEntries(std::vector<CPwdItem*>& out) const;
    // Whether the entry is of the kind; for a recent reference, its referenced kind.
    bool IsOfKind(uint32_t id, uint32_t kind, uint32_t mask = qk::kKindMaskAll) const;

    // --- Quick slots and recent use ---------------------------------------
    // Clears `slots` slots, then fills each from the entry that holds it.
    void QuickSlotTable(std::vector<CQuickSlotInfo>& table, int slots = qk::kQuickSlotCount) const;
    // True when done or nothing to do; false when the slot is held by another
    // entry and not forced (or the entry does not exist). Negative slot = none.
    bool AssignQuickSlot(uint32_t entryId, int slot, bool force);
    // Records that the entry was just used for a login.
    void TouchRecent(uint32_t usedId);

    // --- Sorting -----------------------------------------------------------
    // Root folder first, then by name without regard to case, in the locale's order.
    void SortFolders(uint32_t kind);
    // By name the same way; the recent list by last use, newest first.
    void SortEntries(CPwdFolder& folder);

    // --- Refresh queue -----------------------------------------------------
    // Not added when (id, kind) or (0, kind) is pending; id 0 replaces every
    // pending request of the kind.
    void QueueRefresh(uint32_t id, uint32_t kind);
    // Takes the front request; false when none is pending.
    bool TakeRefresh(CDbRefresh& out);
    const std::vector<CDbRefresh>& PendingRefreshes() const { return m_refresh; }
    void ClearRefreshQueue() { m_refresh.clear(); }
    // Entry to select after the next refresh.
    uint32_t LastChangedId() const { return m_lastChangedId; }
    void SetLastChangedId(uint32_t id) { m_lastChangedId = id; }

    // --- Change state --------------------------------------------------------
    // Updates the caption (when the value changes or forced), the modified
    // flag and both change flags.
    void SetModified(int modified, bool force = false);
    bool IsModified() const { return m_modified != 0; }
    bool AppChanged() const { return m_appChanged; }
    void ClearAppChanged() { m_appChanged = false; }
    bool ViewChanged() const { return m_viewChanged; }
    void ClearViewChanged() { m_viewChanged = false; }
    // The file path, the unsaved-database name, or "DebugDirect".
    const std::string& Path() const { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }
    void SetCaptionObserver(IDbCaptionObserver* observer) { m_captionObserver = observer; }
    // The caption SetModified shows: path, "*" when modified, " - ", title.
    std::string Caption() const;

    // --- Stream ----------------------------------------------------------------
    // Throws Error(kSaveFailure) when a folder or entry count does not
    // fit its u16 (possible only after loading 65535 folders without a root).
    void Save(CPwdStream& s, int version = qk::kDbFormatVersion) const;
    // Replaces the folders of all four kinds (the recent list starts empty).
    // False when a folder record is damaged (its kind is not its section's);
    // the database is then left exactly as it was. Short data never fails.
    bool Load(CPwdStream& s, int version = qk::kDbFormatVersion);
    // Exchanges the folders of all four kinds, with their entries and ids,
    // with `other`; nothing else changes. Lets a caller load into a scratch
    // database, swap under the lock and free the old contents after it.
    void SwapFolders(CPwdDatabase& other);

private:
    Folders m_folders[4];
    std::vector<CDbRefresh> m_refresh;
    bool m_appChanged = false;
    uint32_t m_modified = 0;
    bool m_viewChanged = false;
    std::string m_path;
    uint32_t m_lastChangedId = 0;
    IDbCaptionObserver* m_captionObserver = nullptr;
};

}  // namespace qk
