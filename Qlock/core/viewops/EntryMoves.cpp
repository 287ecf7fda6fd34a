// Moving entries and folders: one step up or down, and drag and drop.

#include "viewops/ViewOperations.h"

namespace qk::viewops {

// Tries the id as a folder first, then as an entry. With apply false nothing changes and the
// result only tells whether the step is possible.
bool MoveStep(CPwdDatabase& db, uint32_t kind, uint32_t id, bool up, bool apply) {
    uint32_t mask = kind;
    int index = -1;
    if (CPwdFolder* folder = db.FindFolder(id, mask, &index)) {
        if (folder->IsRoot()) return false;
        auto* folders = db.FolderList(kind);
        int step = up ? -1 : 1;
        for (int i = index + step; i >= 0 && i < int(folders->size()); i += step) {
            // Root folders are stepped over, not swapped with. In the list A, root, B, moving B up
            // skips index 1 and inserts it at 0.
            if ((*folders)[size_t(i)]->IsRoot()) continue;
            if (apply) {
                auto moved = db.RemoveFolderAt(kind, index);
                db.InsertFolder(kind, std::move(moved), i);
                db.SetModified(1);
                db.SetLastChangedId(id);
            }
            return true;
        }
        return false;
    }
    // The entry lookup starts from kind again, whatever the folder lookup left in mask.
    mask = kind;
    CPwdFolder* owner = nullptr;
    if (!db.FindEntry(id, mask, &index, &owner) || !owner) return false;
    int other = up ? index - 1 : index + 1;
    // An entry stays within its folder: the first cannot go up, nor the last down.
    if (other < 0 || other >= owner->EntryCount()) return false;
    if (apply) {
        std::swap(owner->Entries()[size_t(index)], owner->Entries()[size_t(other)]);
        db.SetModified(1);
        db.SetLastChangedId(id);
    }
    return true;
}

// An entry may be dropped on a folder, another entry or empty space, a folder only on another
// folder. An id that is not found as a folder is treated as an entry.
bool DropAllowed(const CPwdDatabase& db, uint32_t kind, uint32_t draggedId, uint32_t targetId) {
    if (!IsStoredKind(kind) || draggedId == targetId) return false;
    uint32_t mask = kind;
    bool draggedFolder = db.FindFolder(draggedId, mask) != nullptr;
    if (targetId == kNoTarget) return !draggedFolder;
    mask = kind;
    bool targetFolder = db.FindFolder(targetId, mask) != nullptr;
    return !draggedFolder || targetFolder;
}

bool MoveByDrop(CPwdDatabase& db, uint32_t kind, const std::vector<uint32_t>& dragged, uint32_t targetId) {
    if (dragged.empty()) return false;
    CPwdFolder* target = db.RootFolder(kind);
    // -1 means no particular place; dropping on an entry sets that entry's index instead.
    int position = -1;
    bool targetIsFolder = false;
    if (targetId != kNoTarget) {
        uint32_t mask = kind;
        int index = -1;
        if (CPwdFolder* folder = db.FindFolder(targetId, mask, &index)) {
            target = folder;
            targetIsFolder = true;
        } else {
            mask = kind;
            CPwdFolder* owner = nullptr;
            if (!db.FindEntry(targetId, mask, &index, &owner) || !owner) return false;
            target = owner;
            position = index;
        }
    }
    if (!target) return false;

    uint32_t mask = kind;
    int draggedIndex = -1;
    // The first id decides what is moved. If it is a folder, only that one moves and the other ids
    // are ignored.
    if (db.FindFolder(dragged.front(), mask, &draggedIndex)) {
        if (!targetIsFolder) return false;
        mask = kind;
        int targetIndex = -1;
        // The index is taken before the removal, so the direction matters: in A, B, C, dropping A
        // on C inserts at 2 and gives B, C, A, while dropping C on A gives C, A, B.
        db.FindFolder(targetId, mask, &targetIndex);
        auto moved = db.RemoveFolderAt(kind, draggedIndex);
        db.InsertFolder(kind, std::move(moved), targetIndex);
    } else {
        for (uint32_t id : dragged) {
            mask = kind;
            CPwdFolder* source = nullptr;
            int index = -1;
            if (!db.FindEntry(id, mask, &index, &source) || !source) continue;
            auto entry = source->RemoveEntryAt(index);
            // Removing from the target folder itself can leave position past its end. With x, y, z
            // and both x and y dropped on z, position starts at 2; x goes in there and position
            // becomes 3. Removing y then leaves two entries, so y is inserted without a position.
            if (position < 0 || position > target->EntryCount()) {
                target->InsertEntry(std::move(entry));
            } else {
                target->InsertEntry(std::move(entry), position);
                ++position;
            }
            db.QueueRefresh(source->Id(), kind);
        }
    }
    // Applies to a folder drop as well: the target folder is marked expanded.
    target->SetFlags(uint16_t(target->Flags() | qk::kFolderExpanded));
    db.QueueRefresh(target->Id(), kind);
    db.SetModified(1);
    db.TouchRecent(0);
    return true;
}

}  // namespace qk::viewops
