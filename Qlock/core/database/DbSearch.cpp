// Iteration over the stored entries and the text search built on it.

#include <locale>

#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdWebItem.h"
#include "database/TextRules.h"
#include "pagedesc/IeElemTypes.h"
#include "pagedesc/IePageInfo.h"

namespace qk {

// Resumes from indices in st, with entryIndex moved past the entry before it is returned. With a
// root folder holding a and b, and a named folder holding c, successive calls give c, a, b, then
// nullptr. Because positions are indices, inserting or removing entries between calls shifts what
// comes next.
CPwdItem* CPwdDatabase::Iterate(CDbIterState& st) const {
    // Once finished, the state keeps answering nullptr until it is restarted.
    if (st.end) return nullptr;
    while (st.kindIndex < int(qk::kStoredKinds.size())) {
        uint32_t kind = qk::kStoredKinds[size_t(st.kindIndex)];
        if (kind & st.kindMask) {
            const Folders& folders = m_folders[qk::KindIndex(kind)];
            while (st.folderIndex < int(folders.size())) {
                CPwdFolder* folder = folders[size_t(st.folderIndex)].get();
                // First pass: the named folders; second pass: the root folder.
                if (folder->IsRoot() == st.rootPass && st.entryIndex < folder->EntryCount()) {
                    st.folder = folder;
                    st.entry = folder->EntryAt(st.entryIndex++);
                    return st.entry;
                }
                ++st.folderIndex;
                st.entryIndex = 0;
            }
            // The same kind is walked again from its first folder, this time accepting only the
            // root.
            if (!st.rootPass) {
                st.rootPass = true;
                st.folderIndex = 0;
                st.entryIndex = 0;
                continue;
            }
        }
        // Reached after both passes, or at once for a kind outside the mask; the next kind starts
        // with its named folders again.
        ++st.kindIndex;
        st.rootPass = false;
        st.folderIndex = 0;
        st.entryIndex = 0;
    }
    st.end = true;
    st.entry = nullptr;
    st.folder = nullptr;
    return nullptr;
}

// Hands out pointers to entries the database still owns; they are good only while those entries
// exist.
void CPwdDatabase::MarkedEntries(std::vector<CPwdItem*>& out) const {
    out.clear();
    CDbIterState st(qk::kKindMaskStored);
    while (CPwdItem* entry = Iterate(st))
        if (entry->HasFlag(qk::kEntryMarked)) out.push_back(entry);
}

namespace {

// Field options such as kFindName select no kind by themselves, so a search without an app, web or
// note bit has an empty mask.
uint32_t SearchKindMask(uint32_t options) {
    uint32_t mask = 0;
    if (options & qk::kFindApp) mask |= qk::kKindApp;
    if (options & qk::kFindWeb) mask |= qk::kKindWeb;
    if (options & qk::kFindNote) mask |= qk::kKindNote;
    return mask;
}

// Fields in the order name, comment, then the kind's own fields. Passwords
// are compared in place, so no plain copy of them is ever made.
bool EntryMatches(const CPwdItem& entry, uint32_t options, const qk::CTextMatcher& m) {
    if ((options & qk::kFindName) && m.FoundIn(entry.Name())) return true;
    if ((options & (qk::kFindComment | qk::kFindCommentAlt)) && m.FoundIn(entry.Comment())) return true;
    // A protected entry must not be found by its password, since a hit alone would reveal part of
    // it.
    bool password = (options & qk::kFindPassword) && !entry.HasFlag(qk::kEntryPwdProtected);
    if (entry.Kind() == qk::kKindApp) {
        const auto& app = static_cast<const CPwdAppItem&>(entry);
        if ((options & qk::kFindUserName) && m.FoundIn(app.UserName())) return true;
        if ((options & qk::kFindPath) && m.FoundIn(app.ProgramPath())) return true;
        if (password && m.FoundIn(app.PasswordValue().view())) return true;
    } else if (entry.Kind() == qk::kKindWeb) {
        const CIePageInfo* page = static_cast<const CPwdWebItem&>(entry).Page();
        // Without a page there are no fields left to compare; name and comment were already tried
        // above.
        if (!page) return false;
        if (options & qk::kFindUserName) {
            // Only the first text element of the page counts as the user name, and likewise the
            // first password element below.
            const CIeElementDesc* user = IEGetFirstItemByType(page, ie::kElText);
            if (user && m.FoundIn(user->Text().view())) return true;
        }
        if ((options & qk::kFindPath) && m.FoundIn(page->Address())) return true;
        if (password) {
            const CIeElementDesc* pwd = IEGetFirstItemByType(page, ie::kElPassword);
            if (pwd && m.FoundIn(pwd->Text().view())) return true;
        }
    }
    return false;
}

}  // namespace

// Returns the id of the next match, or 0. A fresh search makes one pass; a resumed one finishes
// the current pass and then makes a full one. With entries a, b, c and the last hit at b, it tries
// c, then a, b, c, so a sole match is found again.
uint32_t CPwdDatabase::FindText(CDbSearchState& st) const {
    uint32_t mask = SearchKindMask(st.options) & st.narrowMask;
    bool fromStart = !st.resume;
    if (fromStart) st.position.Restart(mask);
    st.resume = true;
    st.hitKind = 0;
    if (!mask) return 0;
    qk::CTextMatcher matcher(st.text, (st.options & qk::kFindCaseSensitive) != 0, std::locale());
    // A search that started part-way goes round once more from the beginning.
    for (int round = fromStart ? 1 : 0; round < 2; ++round) {
        while (const CPwdItem* entry = Iterate(st.position)) {
            if (EntryMatches(*entry, st.options, matcher)) {
                st.hitKind = entry->Kind();
                return entry->Id();
            }
        }
        // Rewinds for the second round, and after the last one leaves the position at the
        // beginning for the next call.
        st.position.Restart(mask);
    }
    return 0;
}

}  // namespace qk
