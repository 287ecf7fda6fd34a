#pragma once
// A database of logins with varied text, about as compressible as a real
// vault, filled until its stream is just under `streamBytes`: the subject of
// the open and save benchmarks of both file formats.

#include <memory>
#include <string>

#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "stream/PwdStream.h"

namespace qk {

inline void FillLargeVault(CPwdDatabase& db, size_t streamBytes) {
    uint32_t root = 0;
    db.RootFolder(qk::kKindApp, &root);
    uint32_t x = 2463534242u;
    auto next = [&x] { return x ^= x << 13, x ^= x >> 17, x ^= x << 5; };
    auto word = [&](size_t n) {
        std::string w;
        for (size_t i = 0; i < n; ++i) w += static_cast<char>('a' + next() % 26);
        return w;
    };
    size_t estimate = 0;
    for (int i = 0;; ++i) {
        if (i % 64 == 0) {  // measured now and then, estimated in between
            CPwdStream s;
            db.Save(s);
            estimate = s.Size();
        }
        if (estimate >= streamBytes) break;
        auto item = std::make_unique<CPwdAppItem>();
        item->SetName("Login " + std::to_string(i) + " " + word(8));
        item->SetComment("Account for " + word(6) + " at " + word(10) + ".example");
        item->SetUserName(word(7) + "@" + word(5) + ".example");
        item->SetPassword(word(16).c_str(), true);
        item->SetKeySequence("<USERNAME><_TAB><PASSWORD><_ENTER>");
        item->SetMatchFlags(CPwdAppItem::kMatchProgramPath | CPwdAppItem::kMatchWindowTitle);
        item->SetProgramPath("/usr/bin/" + word(6));
        item->SetWindowTitle(word(9) + " - Sign in");
        std::unique_ptr<CPwdItem> entry = std::move(item);
        db.AddEntry(root, std::move(entry));
        estimate += 150;
    }
}

}  // namespace qk
