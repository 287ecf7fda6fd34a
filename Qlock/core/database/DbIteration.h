#pragma once
// The caller-held states of CPwdDatabase::Iterate and CPwdDatabase::FindText.

#include <cstdint>
#include <string>

#include "database/EntryKinds.h"

namespace qk {

class CPwdFolder;
class CPwdItem;

// Walks the stored kinds 256, 512, 1024 in the mask; inside a kind first the
// named folders, then the root folder; inside a folder the entries in order.
struct CDbIterState {
    explicit CDbIterState(uint32_t mask = qk::kKindMaskStored) : kindMask(mask) {}
    void Restart(uint32_t mask) { *this = CDbIterState(mask); }

    uint32_t kindMask;
    int kindIndex = 0;
    int folderIndex = 0;
    int entryIndex = 0;
    bool end = false;
    bool rootPass = false;
    CPwdItem* entry = nullptr;
    CPwdFolder* folder = nullptr;
};

// Option bits of a text search.
inline constexpr uint32_t kFindComment = 0x0002;
inline constexpr uint32_t kFindCommentAlt = 0x0800;
inline constexpr uint32_t kFindApp = 0x0004;
inline constexpr uint32_t kFindWeb = 0x0008;
inline constexpr uint32_t kFindNote = 0x0010;
inline constexpr uint32_t kFindCaseSensitive = 0x0020;
inline constexpr uint32_t kFindName = 0x0080;
inline constexpr uint32_t kFindUserName = 0x0100;  // web: the page's user-name field
inline constexpr uint32_t kFindPath = 0x0200;      // app: program path; web: page address
inline constexpr uint32_t kFindPassword = 0x0400;  // never for protected entries

struct CDbSearchState {
    uint32_t options = 0;
    std::string text;
    // Clear: the search starts from the beginning. FindText sets it, so the
    // next call goes on after the last hit.
    bool resume = false;
    // The caller may narrow the kinds that the options select.
    uint32_t narrowMask = qk::kKindMaskAll;
    // The kind of the last hit (0 when nothing was found).
    uint32_t hitKind = 0;
    CDbIterState position;
};

}  // namespace qk
