/*
 * Holds one folder list per entry kind and finds, adds and removes folders and entries in them. A
 * kind code is turned into its list by FolderList, while lookups by id walk the kinds in kAllKinds
 * order. The database owns the folders, so the raw pointers it returns last only until the folder
 * or entry is removed or Reset runs. Structural edits here neither set the change flags nor queue
 * a refresh: callers follow them with SetModified and QueueRefresh.
 */
#include "database/PwdDatabase.h"

#include "common/resource_strings.h"
#include "database/ObjectIds.h"
#include "database/PwdRecentItem.h"
#include "database/TextRules.h"
#include "rsc/string_ids.h"

namespace qk {

CPwdDatabase::CPwdDatabase() { Reset(); }

CPwdDatabase::~CPwdDatabase() = default;

// Only the folders are replaced; path, change flags and pending refreshes keep their values.
void CPwdDatabase::Reset() {
    for (uint32_t kind : qk::kAllKinds) {
        Folders& list = m_folders[qk::KindIndex(kind)];
        list.clear();
        list.insert(list.begin(), std::make_unique<CPwdFolder>(kind, "", qk::kFolderExpanded | qk::kFolderRoot));
    }
}

CPwdDatabase::Folders* CPwdDatabase::FolderList(uint32_t kind) {
    int i = qk::KindIndex(kind);
    return i < 0 ? nullptr : &m_folders[i];
}

const CPwdDatabase::Folders* CPwdDatabase::FolderList(uint32_t kind) const {
    int i = qk::KindIndex(kind);
    return i < 0 ? nullptr : &m_folders[i];
}

// The root is recognised by its flag, not its position, since InsertFolder can put another folder
// in front of it. The id is zeroed first, so a failed lookup leaves 0 there.
CPwdFolder* CPwdDatabase::RootFolder(uint32_t kind, uint32_t* id) const {
    if (id) *id = 0;
    const Folders* list = FolderList(kind);
    if (!list) return nullptr;
    for (const auto& folder : *list) {
        if (folder->IsRoot()) {
            if (id) *id = folder->Id();
            return folder.get();
        }
    }
    return nullptr;
}

CPwdFolder* CPwdDatabase::FolderAt(uint32_t kind, int index) const {
    const Folders* list = FolderList(kind);
    if (!list || index < 0 || index >= int(list->size())) return nullptr;
    return (*list)[size_t(index)].get();
}

int CPwdDatabase::FolderCount(uint32_t kind) const {
    const Folders* list = FolderList(kind);
    return list ? int(list->size()) : 0;
}

// The folder is taken by value, so for an invalid kind it is destroyed and not handed back.
bool CPwdDatabase::InsertFolder(uint32_t kind, std::unique_ptr<CPwdFolder> folder, int position) {
    Folders* list = FolderList(kind);
    if (!list) return false;
    if (position < 0 || position > int(list->size())) position = int(list->size());
    list->insert(list->begin() + position, std::move(folder));
    return true;
}

std::unique_ptr<CPwdFolder> CPwdDatabase::RemoveFolderAt(uint32_t kind, int index) {
    Folders* list = FolderList(kind);
    if (!list) return nullptr;
    if (index < 0 || index >= int(list->size())) return nullptr;
    auto folder = std::move((*list)[size_t(index)]);
    // The move left a null pointer in the list; it has to go, because the lookups dereference each
    // element unchecked.
    list->erase(list->begin() + index);
    return folder;
}

CPwdFolder* CPwdDatabase::CreateFolder(uint32_t kind, const std::string& name, bool checkUnique, int position) {
    // Checked up front so that InsertFolder cannot fail below, which would leave `created`
    // dangling.
    if (!FolderList(kind)) return nullptr;
    if (checkUnique && !IsNameUnique(name, kind, nullptr, 0)) return nullptr;
    auto folder = std::make_unique<CPwdFolder>(kind, name, 0);
    CPwdFolder* created = folder.get();
    InsertFolder(kind, std::move(folder), position);
    return created;
}

// The mask is both input and output: after a hit it is narrowed to one kind, so set it again
// before searching for another id. A miss leaves mask and index untouched.
CPwdFolder* CPwdDatabase::FindFolder(uint32_t id, uint32_t& kindMask, int* index) const {
    if (id == qk::kNoObjectId) return nullptr;
    for (uint32_t kind : qk::kAllKinds) {
        if (!(kind & kindMask)) continue;
        const Folders& list = m_folders[qk::KindIndex(kind)];
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->Id() != id) continue;
            kindMask = kind;
            if (index) *index = int(i);
            return list[i].get();
        }
    }
    return nullptr;
}

CPwdItem* CPwdDatabase::FindEntry(uint32_t id, uint32_t& kindMask, int* index, CPwdFolder** folder) const {
    if (id == qk::kNoObjectId) return nullptr;
    for (uint32_t kind : qk::kAllKinds) {
        if (!(kind & kindMask)) continue;
        for (const auto& f : m_folders[qk::KindIndex(kind)]) {
            int i = f->IndexOfEntry(id);
            if (i < 0) continue;
            kindMask = kind;
            // The position is within the entry's folder, not within the whole kind.
            if (index) *index = i;
            if (folder) *folder = f.get();
            return f->EntryAt(i);
        }
    }
    return nullptr;
}

// Both checks come before the move, which is what leaves a refused entry with the caller. The new
// id replaces any earlier one, so ids remembered from before no longer find the entry.
Result<void> CPwdDatabase::AddEntry(uint32_t folderId, std::unique_ptr<CPwdItem>&& entry) {
    uint32_t mask = qk::kKindMaskAll;
    CPwdFolder* folder = FindFolder(folderId, mask);
    if (!folder) return Error(qk::kDbErrFolderNotFound);
    // An entry of another kind would be saved into the wrong section and
    // make the file unreadable.
    if (!entry || entry->Kind() != folder->Kind()) return Error(qk::kDbErrInvalidKind);
    entry->SetId(qk::NewObjectId());
    folder->InsertEntry(std::move(entry));
    return {};
}

// With a folder given, the kind is not looked at. A rename passes the object's own id as ignoreId
// so that its present name does not count as taken.
bool CPwdDatabase::IsNameUnique(const std::string& name, uint32_t kind, const CPwdFolder* folder,
                                uint32_t ignoreId) const {
    if (folder) {
        for (const auto& entry : folder->Entries())
            if (entry->Id() != ignoreId && entry->Name() == name) return false;
        return true;
    }
    const Folders* list = FolderList(kind);
    if (!list) return true;
    for (const auto& f : *list)
        if (f->Id() != ignoreId && f->Name() == name) return false;
    return true;
}

bool CPwdDatabase::IsEntryNameUnique(uint32_t folderId, const std::string& name, uint32_t ignoreId) const {
    uint32_t mask = qk::kKindMaskAll;
    const CPwdFolder* folder = FindFolder(folderId, mask);
    return !folder || IsNameUnique(name, folder->Kind(), folder, ignoreId);
}

void CPwdDatabase::NextUniqueName(std::string& name) { name = qk::NextUniqueName(name); }

// The mask limits where the id is looked up, the kind is what the result is tested against. A
// recent reference to a web login thus matches 512 but not 2048.
bool CPwdDatabase::IsOfKind(uint32_t id, uint32_t kind, uint32_t mask) const {
    const CPwdItem* entry = FindEntry(id, mask);
    if (!entry) return false;
    uint32_t actual = entry->Kind();
    if (actual == qk::kKindRecent) actual = static_cast<const CPwdRecentItem*>(entry)->RefKind();
    return (actual & kind) != 0;
}

void CPwdDatabase::QueueRefresh(uint32_t id, uint32_t kind) {
    for (const CDbRefresh& r : m_refresh)
        if (r.kind == kind && (r.id == id || r.id == 0)) return;
    // With (5, 256) and (7, 512) pending, a request (0, 256) leaves (7, 512), (0, 256); a later
    // (9, 256) is then dropped by the loop above.
    if (id == 0) std::erase_if(m_refresh, [kind](const CDbRefresh& r) { return r.kind == kind; });
    m_refresh.push_back({id, kind});
}

bool CPwdDatabase::TakeRefresh(CDbRefresh& out) {
    if (m_refresh.empty()) return false;
    out = m_refresh.front();
    m_refresh.erase(m_refresh.begin());
    return true;
}

std::string CPwdDatabase::Caption() const {
    std::string title = qk::LoadString(qk::ids::kAppTitle);
    // Without a line break find returns npos, and the whole title is kept.
    title = title.substr(0, title.find('\n'));
    return m_path + (m_modified ? "*" : "") + " - " + title;
}

void CPwdDatabase::SetModified(int modified, bool force) {
    // Reduced to 0 or 1 so that different nonzero arguments do not count as a change.
    uint32_t value = modified ? 1 : 0;
    if (value != m_modified || force) {
        // Must be stored before Caption runs, which reads it to decide on the "*". Forcing brings
        // a new path into the caption when the modified state stays the same.
        m_modified = value;
        if (m_captionObserver) m_captionObserver->SetCaption(Caption());
    }
    m_modified = value;
    // Both flags are raised on every call, even one that marks the database unmodified, and stay
    // set until their Clear methods run.
    m_appChanged = true;
    m_viewChanged = true;
}

}  // namespace qk
