// Save and load of the database stream: for each stored kind a u16 folder
// count and the folder records. The recent list is never written.

#include <algorithm>
#include <iterator>

#include "database/EntryArena.h"
#include "database/PwdDatabase.h"
#include "stream/PwdStream.h"

namespace qk {

void CPwdDatabase::Save(CPwdStream& s, int version) const {
    for (uint32_t kind : qk::kStoredKinds) {
        const Folders& list = m_folders[qk::KindIndex(kind)];
        s.WriteCount(list.size());
        for (const auto& folder : list) folder->Save(s, version);
    }
}

bool CPwdDatabase::Load(CPwdStream& s, int version) {
    // Parsed into lists of its own and swapped in only when the whole stream
    // is sound: a damaged stream leaves the database as it was.
    Folders loaded[4];
    // The entries and their texts go into one arena of this stream.
    const auto arena = qk::EntryArena::Create(s.Remaining());
    for (uint32_t kind : qk::kStoredKinds) {
        Folders& list = loaded[qk::KindIndex(kind)];
        uint16_t count = s.ReadCount();
        list.reserve(size_t(count) + 1);  // room for a root folder that is missing
        for (uint16_t i = 0; i < count; ++i) {
            auto folder = std::make_unique<CPwdFolder>(kind);
            if (!folder->Load(s, version, arena)) return false;
            list.push_back(std::move(folder));
        }
        auto root = std::find_if(list.begin(), list.end(), [](const auto& f) { return f->IsRoot(); });
        if (root != list.end())
            (*root)->SetFlags((*root)->Flags() | qk::kFolderExpanded);
        else
            list.insert(list.begin(), std::make_unique<CPwdFolder>(kind, "", qk::kFolderExpanded | qk::kFolderRoot));
    }
    // The recent list is never stored: it starts empty.
    loaded[qk::KindIndex(qk::kKindRecent)].push_back(
        std::make_unique<CPwdFolder>(qk::kKindRecent, "", qk::kFolderExpanded | qk::kFolderRoot));
    for (size_t i = 0; i < std::size(m_folders); ++i) m_folders[i].swap(loaded[i]);
    return true;
}

void CPwdDatabase::SwapFolders(CPwdDatabase& other) {
    for (size_t i = 0; i < std::size(m_folders); ++i) m_folders[i].swap(other.m_folders[i]);
}

}  // namespace qk
