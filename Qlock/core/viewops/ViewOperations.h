#pragma once
// What the main view's commands and list notifications do to the database:
// unique names, where a new entry goes, new folders, renaming, deleting,
// sorting, folder expansion and quick slots. Every function works on a
// database the caller has acquired; none shows anything.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/PwdDatabase.h"

namespace qk::viewops {

inline constexpr char kNewItemName[] = "New Item";

// A folder of a kind and a position in its entry list (-1: the end).
struct EntryPlace {
    CPwdFolder* folder = nullptr;
    int position = -1;
};

// Where New entry, Paste and New entry with properties put their entries:
// a selected folder's end, before a selected entry, or the end of the root
// folder when nothing (0) is selected.
EntryPlace PlaceForNewEntry(CPwdDatabase& db, uint32_t kind, uint32_t selectedId);

// `name` made unique among the entries of `folder` (NextUniqueName until it is).
std::string UniqueEntryName(const CPwdDatabase& db, uint32_t kind, const CPwdFolder& folder, std::string name,
                            uint32_t ignoreId = 0);

// Creates an entry of `kind` with a unique name at the place; its id.
uint32_t CreateEntryAt(CPwdDatabase& db, uint32_t kind, const EntryPlace& place, const std::string& name);
// Inserts a detached entry at the place; its id.
uint32_t InsertEntryAt(CPwdDatabase& db, const EntryPlace& place, std::unique_ptr<CPwdItem> entry);

// New folder named `name` (made unique) before the folder of the selected row,
// or at the end when nothing or an entry of the root folder is selected.
uint32_t CreateFolderNear(CPwdDatabase& db, uint32_t kind, uint32_t selectedId, const std::string& name);

// Renames the folder or entry `id`; an empty text becomes `emptyName`. The
// name is made unique (folders among the kind's folders, entries among their
// folder's other entries). Marks the database modified. False when `id` is gone.
bool RenameObject(CPwdDatabase& db, uint32_t kind, uint32_t id, std::string text, const std::string& emptyName);

// Deletes the objects in order. A non-empty folder is first offered to
// `confirmFolder` (with its name); a No stops the whole deletion. Answers
// whether anything was deleted.
bool DeleteObjects(CPwdDatabase& db, uint32_t kind, const std::vector<uint32_t>& ids,
                   const std::function<bool(const std::string& folderName)>& confirmFolder);

// Move up / down of one entry or one non-root folder; with `apply` false only
// tests whether the move is possible.
bool MoveStep(CPwdDatabase& db, uint32_t kind, uint32_t id, bool up, bool apply);

// Sets (or clears) the expanded flag of every non-root folder of the kind;
// with `apply` false only tests whether some folder would change.
bool SetAllExpanded(CPwdDatabase& db, uint32_t kind, bool expanded, bool apply);

// Sets or clears a folder's expanded flag (not a modification of the database).
void SetFolderExpanded(CPwdDatabase& db, uint32_t kind, uint32_t folderId, bool expanded);

// The folder of an entry or the folder itself; the root folder for 0 or an unknown id.
CPwdFolder* FolderOfSelection(CPwdDatabase& db, uint32_t kind, uint32_t selectedId);

// Drag and drop: whether the drop is allowed, and the move itself.
bool DropAllowed(const CPwdDatabase& db, uint32_t kind, uint32_t draggedId, uint32_t targetId);
// targetId: a folder, an entry, or kNoTarget for empty space.
inline constexpr uint32_t kNoTarget = 0xFFFFFFFFu;
bool MoveByDrop(CPwdDatabase& db, uint32_t kind, const std::vector<uint32_t>& dragged, uint32_t targetId);

}  // namespace qk::viewops
