/*
 * Turns a kind and a selected id into edits of the database's folder and entry lists. An id is
 * looked up first among the folders and then among the entries, whose lookup also yields the
 * owning folder, so one id parameter serves both sorts of row. Functions that create, rename or
 * delete finish by marking the database modified and recording the id the view should turn to. The
 * two expansion functions change folder flags and leave that mark alone.
 */
#include "viewops/ViewOperations.h"
#include "database/TextLimits.h"

namespace qk::viewops {

CPwdFolder* FolderOfSelection(CPwdDatabase& db, uint32_t kind, uint32_t selectedId) {
    if (selectedId) {
        uint32_t mask = kind;
        if (CPwdFolder* folder = db.FindFolder(selectedId, mask)) return folder;
        // The mask is set again because the folder lookup was handed the same variable and may
        // have changed it.
        mask = kind;
        CPwdFolder* owner = nullptr;
        if (db.FindEntry(selectedId, mask, nullptr, &owner) && owner) return owner;
    }
    return db.RootFolder(kind);
}

EntryPlace PlaceForNewEntry(CPwdDatabase& db, uint32_t kind, uint32_t selectedId) {
    EntryPlace place{db.RootFolder(kind), -1};
    if (!selectedId) return place;
    uint32_t mask = kind;
    if (CPwdFolder* folder = db.FindFolder(selectedId, mask)) return {folder, -1};
    mask = kind;
    CPwdFolder* owner = nullptr;
    int index = -1;
    // The entry's own index becomes the insert position: with the entry at index 2 selected, the
    // new one goes in at 2, ahead of it. An id found in neither lookup falls back to the end of
    // the root folder.
    if (db.FindEntry(selectedId, mask, &index, &owner) && owner) return {owner, index};
    return place;
}

std::string UniqueEntryName(const CPwdDatabase& db, uint32_t kind, const CPwdFolder& folder, std::string name,
                            uint32_t ignoreId) {
    while (!db.IsNameUnique(name, kind, &folder, ignoreId)) CPwdDatabase::NextUniqueName(name);
    return name;
}

uint32_t InsertEntryAt(CPwdDatabase& db, const EntryPlace& place, std::unique_ptr<CPwdItem> entry) {
    if (!place.folder || !entry) return 0;
    // The id is read before the move, because `entry` is null afterwards.
    uint32_t id = entry->Id();
    place.folder->InsertEntry(std::move(entry), place.position);
    db.SetModified(1);
    db.SetLastChangedId(id);
    return id;
}

uint32_t CreateEntryAt(CPwdDatabase& db, uint32_t kind, const EntryPlace& place, const std::string& name) {
    if (!place.folder) return 0;
    auto entry = CreatePwdEntry(kind);
    if (!entry) return 0;
    entry->SetName(UniqueEntryName(db, kind, *place.folder, name));
    return InsertEntryAt(db, place, std::move(entry));
}

uint32_t CreateFolderNear(CPwdDatabase& db, uint32_t kind, uint32_t selectedId, const std::string& name) {
    int position = -1;
    if (selectedId) {
        uint32_t mask = kind;
        int index = -1;
        if (db.FindFolder(selectedId, mask, &index)) {
            position = index;
        } else {
            mask = kind;
            CPwdFolder* owner = nullptr;
            // An entry in a named folder stands for that folder, so a second lookup by the owner's
            // id fetches the folder's index. An entry in the root folder leaves the position at
            // -1, and the new folder goes to the end.
            if (db.FindEntry(selectedId, mask, nullptr, &owner) && owner && !owner->IsRoot()) {
                uint32_t folderMask = kind;
                db.FindFolder(owner->Id(), folderMask, &index);
                position = index;
            }
        }
    }
    // A null result from CreateFolder is taken to mean that the name is in use, so the loop tries
    // the next name until a folder comes back.
    std::string unique = name;
    CPwdFolder* folder = nullptr;
    while (!(folder = db.CreateFolder(kind, unique, true, position))) CPwdDatabase::NextUniqueName(unique);
    db.SetModified(1);
    db.SetLastChangedId(folder->Id());
    return folder->Id();
}

bool RenameObject(CPwdDatabase& db, uint32_t kind, uint32_t id, std::string text, const std::string& emptyName) {
    if (text.empty()) text = emptyName;
    uint32_t mask = kind;
    // A name that does not fit a stored text keeps the old one.
    if (CPwdFolder* folder = db.FindFolder(id, mask)) {
        while (!db.IsNameUnique(text, kind, nullptr, id)) CPwdDatabase::NextUniqueName(text);
        // The length is tested after the name was made unique, since that step can change the text
        // and the final form is what gets stored. Nothing has been written to the folder yet.
        if (!FitsText(text)) return false;
        folder->SetName(text);
    } else {
        mask = kind;
        CPwdFolder* owner = nullptr;
        CPwdItem* entry = db.FindEntry(id, mask, nullptr, &owner);
        if (!entry || !owner) return false;
        // Passing the entry's own id keeps its present name from counting as a clash, so
        // confirming an unchanged name does not alter it.
        std::string unique = UniqueEntryName(db, kind, *owner, text, id);
        if (!FitsText(unique)) return false;
        entry->SetName(std::move(unique));
        db.TouchRecent(0);
    }
    db.SetModified(1);
    db.SetLastChangedId(id);
    return true;
}

namespace {

// The id that takes a removed object's place in its list, or the one before it.
template <typename List>
uint32_t NeighbourId(const List& list, int index) {
    // Expects the list after the removal. If index 1 of three was removed, two remain and index 1
    // is the former third. If index 2 was removed, 2 is past the end and index 1 is used. An
    // emptied list gives 0.
    if (index < int(list.size())) return list[size_t(index)]->Id();
    return index > 0 ? list[size_t(index - 1)]->Id() : 0;
}

}  // namespace

bool DeleteObjects(CPwdDatabase& db, uint32_t kind, const std::vector<uint32_t>& ids,
                   const std::function<bool(const std::string&)>& confirmFolder) {
    bool deleted = false;
    for (uint32_t id : ids) {
        uint32_t mask = kind;
        int index = -1;
        if (CPwdFolder* folder = db.FindFolder(id, mask, &index)) {
            if (folder->IsRoot()) continue;
            // An empty folder goes without a question, and a missing callback counts as a No. The
            // break keeps the deletions already made, so the result can still be true.
            if (folder->EntryCount() > 0 && !(confirmFolder && confirmFolder(folder->Name()))) break;
            auto removed = db.RemoveFolderAt(kind, index);
            removed->DestroyEntries();
            // The list is read after the removal, so `index` now names the follower. The search
            // runs forward from there and then backward, and leaves 0 when no named folder
            // remains.
            const auto* folders = db.FolderList(kind);
            uint32_t next = 0;
            // Only named folders take its place: the root folder has no row.
            for (int i = index; i < int(folders->size()) && !next; ++i)
                if (!(*folders)[size_t(i)]->IsRoot()) next = (*folders)[size_t(i)]->Id();
            for (int i = index - 1; i >= 0 && !next; --i)
                if (!(*folders)[size_t(i)]->IsRoot()) next = (*folders)[size_t(i)]->Id();
            db.SetLastChangedId(next);
            db.QueueRefresh(0, kind);
        } else {
            mask = kind;
            CPwdFolder* owner = nullptr;
            // An id that is no longer found is passed over, and the remaining ids are still
            // handled.
            if (!db.FindEntry(id, mask, &index, &owner) || !owner) continue;
            owner->RemoveEntryAt(index);
            db.SetLastChangedId(NeighbourId(owner->Entries(), index));
            db.QueueRefresh(owner->Id(), kind);
        }
        db.SetModified(1);
        db.TouchRecent(0);
        deleted = true;
    }
    return deleted;
}

bool SetAllExpanded(CPwdDatabase& db, uint32_t kind, bool expanded, bool apply) {
    bool changes = false;
    auto* folders = db.FolderList(kind);
    if (!folders) return false;
    for (auto& folder : *folders) {
        // Folders already in the wanted state are skipped, so the result is true only if at least
        // one flag differs, whether or not it is then written.
        if (folder->IsRoot() || ((folder->Flags() & qk::kFolderExpanded) != 0) == expanded) continue;
        changes = true;
        if (apply)
            folder->SetFlags(
                uint16_t(expanded ? folder->Flags() | qk::kFolderExpanded : folder->Flags() & ~qk::kFolderExpanded));
    }
    return changes;
}

void SetFolderExpanded(CPwdDatabase& db, uint32_t kind, uint32_t folderId, bool expanded) {
    uint32_t mask = kind;
    if (CPwdFolder* folder = db.FindFolder(folderId, mask))
        folder->SetFlags(
            uint16_t(expanded ? folder->Flags() | qk::kFolderExpanded : folder->Flags() & ~qk::kFolderExpanded));
}

}  // namespace qk::viewops
