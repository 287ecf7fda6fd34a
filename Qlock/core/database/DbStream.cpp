// Save and load of the database stream: for each stored kind a u16 folder
// count and the folder records. The recent list is never written.

#include "common/my_exception.h"
#include "common/result_codes.h"
#include "database/PwdDatabase.h"
#include "stream/PwdStream.h"

void CPwdDatabase::Save(CPwdStream& s, int version) const {
    for (uint32_t kind : qk::kStoredKinds) {
        const Folders& list = m_folders[qk::KindIndex(kind)];
        // A count written modulo 65536 would silently drop the whole section.
        if (list.size() > 0xFFFF) throw CMyException(qk::kSaveFailure);
        s.WriteU16(static_cast<uint16_t>(list.size()));
        for (const auto& folder : list) folder->Save(s, version);
    }
}

bool CPwdDatabase::Load(CPwdStream& s, int version) {
    Reset();
    for (uint32_t kind : qk::kStoredKinds) {
        Folders& list = m_folders[qk::KindIndex(kind)];
        list.clear();
        uint16_t count = s.ReadU16();
        for (uint16_t i = 0; i < count; ++i) {
            auto folder = std::make_unique<CPwdFolder>(kind);
            if (!folder->Load(s, version)) {
                Reset();
                return false;
            }
            list.push_back(std::move(folder));
        }
        CPwdFolder* root = RootFolder(kind);
        if (root)
            root->SetFlags(root->Flags() | qk::kFolderExpanded);
        else
            list.insert(list.begin(), std::make_unique<CPwdFolder>(kind, "", qk::kFolderExpanded | qk::kFolderRoot));
    }
    return true;
}
