// The memory of the logins read from a file: one arena per open, texts that
// keep their bytes, and logins that outlive the database they came from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/EntryArena.h"
#include "database/EntryText.h"
#include "db_fixtures.h"

namespace qk {

namespace {

// Bytes 0..255 over and over, zero bytes among them.
std::string Pattern(size_t n, int seed) {
    std::string text(n, '\0');
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>((i * 7 + size_t(seed)) & 0xFF);
    return text;
}

TEST(EntryArena, TextsKeepTheirBytesAcrossBlocks) {
    // A small first block, so that the texts spread over several blocks.
    qk::EntryArena arena(1024);
    std::vector<std::string> texts;
    std::vector<std::string_view> copies;
    for (size_t n :
         {size_t(0), size_t(1), size_t(15), size_t(1000), size_t(4096), size_t(65535), size_t(3), size_t(65535)}) {
        texts.push_back(Pattern(n, int(texts.size())));
        copies.push_back(arena.CopyText(texts.back()));
    }
    EXPECT_GT(arena.BlockCount(), 2u);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(copies[i], texts[i]) << i;
        EXPECT_EQ(copies[i].data()[copies[i].size()], '\0') << i;  // zero-terminated for C interfaces
    }
    // Objects are aligned as asked.
    for (size_t align : {size_t(1), size_t(8), size_t(16)})
        EXPECT_EQ(reinterpret_cast<uintptr_t>(arena.Allocate(24, align)) % align, 0u) << align;
}

TEST(EntryText, OwnsOrRefersAndReadsLikeAString) {
    const std::string big = Pattern(65535, 3);
    qk::EntryText own(big);
    EXPECT_TRUE(own.OwnsBytes());
    EXPECT_EQ(own.size(), 65535u);
    EXPECT_EQ(own, big);
    EXPECT_EQ(own.c_str()[own.size()], '\0');

    qk::EntryArena arena(64);
    qk::EntryText borrowed;
    borrowed.Refer(arena.CopyText(big));
    EXPECT_FALSE(borrowed.OwnsBytes());
    EXPECT_EQ(borrowed, big);
    // A copy owns its bytes: it does not depend on the arena.
    qk::EntryText copy = borrowed;
    EXPECT_TRUE(copy.OwnsBytes());
    EXPECT_EQ(copy, own);

    // Assigning a part of itself, and the string-like reads.
    own = own.view().substr(10, 5);
    EXPECT_EQ(own, big.substr(10, 5));
    qk::EntryText name("Mail");
    EXPECT_EQ(name + "[1]", "Mail[1]");
    EXPECT_EQ(std::string(name), "Mail");
    EXPECT_TRUE(name < std::string_view("Maim"));
    EXPECT_EQ(name.find("il"), 2u);
    name.clear();
    EXPECT_TRUE(name.empty());
    EXPECT_STREQ(name.c_str(), "");
}

// A database of logins of every stored kind, saved to bytes.
Bytes SampleDatabase(int logins, const std::string& tag) {
    CPwdDatabase db;
    for (int i = 0; i < logins; ++i) {
        const std::string n = tag + std::to_string(i);
        auto app = AppLogin("App " + n, "user" + n, "pw-" + n);
        app->SetComment(std::string(300, 'c') + n);
        AddToRoot(db, std::move(app));
        AddToRoot(db, WebLogin("Web " + n, "https://" + n + ".example/", "web" + n, "wpw" + n));
        AddToRoot(db, Note("Note " + n, "text of " + n));
    }
    return SaveBytes(db);
}

TEST(EntryArena, LoginsReadFromAStreamLiveInItsArena) {
    CPwdDatabase db;
    ASSERT_TRUE(LoadBytes(db, SampleDatabase(50, "a")));
    const CPwdFolder* apps = db.RootFolder(qk::kKindApp);
    ASSERT_EQ(apps->EntryCount(), 50);
    const auto& arena = apps->EntryAt(0)->Arena();
    ASSERT_TRUE(arena);
    for (uint32_t kind : qk::kStoredKinds)
        for (const auto& entry : db.RootFolder(kind)->Entries()) EXPECT_EQ(entry->Arena(), arena);
    EXPECT_FALSE(apps->EntryAt(0)->Name().OwnsBytes());
    // Arena logins, the whole stream and a load again give the same bytes.
    const Bytes saved = SaveBytes(db);
    EXPECT_EQ(saved, SampleDatabase(50, "a"));
    CPwdDatabase again;
    ASSERT_TRUE(LoadBytes(again, saved));
    EXPECT_EQ(SaveBytes(again), saved);
}

TEST(EntryArena, LoginOutlivesItsDatabase) {
    auto db = std::make_unique<CPwdDatabase>();
    ASSERT_TRUE(LoadBytes(*db, SampleDatabase(20, "old")));
    // Cut (taken out, kept for undo) and a later edit of a text.
    CPwdFolder* apps = db->RootFolder(qk::kKindApp);
    std::unique_ptr<CPwdItem> cut = apps->RemoveEntryAt(5);
    std::unique_ptr<CPwdItem> web = db->RootFolder(qk::kKindWeb)->RemoveEntryAt(0);
    ASSERT_TRUE(cut && web);
    cut->SetComment("changed after the cut");

    // The database is replaced by another file, then destroyed.
    ASSERT_TRUE(LoadBytes(*db, SampleDatabase(3, "new")));
    db.reset();

    auto& app = static_cast<CPwdAppItem&>(*cut);
    EXPECT_EQ(app.Name(), "App old5");
    EXPECT_EQ(app.UserName(), "userold5");
    EXPECT_STREQ(app.ReadPassword(), "pw-old5");
    EXPECT_EQ(app.Comment(), "changed after the cut");
    EXPECT_EQ(app.WindowTitle(), "App old5 - Sign in");
    EXPECT_EQ(static_cast<CPwdWebItem&>(*web).PageAddress(), "https://old0.example/");

    // Pasted into another database, saved and read back.
    CPwdDatabase other;
    AddToRoot(other, std::move(cut));
    AddToRoot(other, std::move(web));
    CPwdDatabase reread;
    ASSERT_TRUE(LoadBytes(reread, SaveBytes(other)));
    const CPwdItem* back = reread.RootFolder(qk::kKindApp)->EntryAt(0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name(), "App old5");
    EXPECT_EQ(back->Comment(), "changed after the cut");
    EXPECT_EQ(static_cast<const CPwdAppItem*>(back)->UserName(), "userold5");
    ASSERT_EQ(reread.RootFolder(qk::kKindWeb)->EntryCount(), 1);
    EXPECT_EQ(reread.RootFolder(qk::kKindWeb)->EntryAt(0)->Name(), "Web old0");
}

TEST(EntryArena, LongTextsRoundTripThroughTheStream) {
    // The stream stores a text up to its first zero byte; 65,535 bytes is the
    // longest it counts.
    std::string longest(65535, 'x');
    for (size_t i = 0; i < longest.size(); ++i) longest[i] = static_cast<char>(1 + i % 255);
    CPwdDatabase db;
    auto note = Note("Long", longest);
    AddToRoot(db, std::move(note));
    AddToRoot(db, Note("Second", longest.substr(1)));
    CPwdDatabase loaded;
    ASSERT_TRUE(LoadBytes(loaded, SaveBytes(db)));
    const CPwdFolder* notes = loaded.RootFolder(qk::kKindNote);
    ASSERT_EQ(notes->EntryCount(), 2);
    EXPECT_EQ(notes->EntryAt(0)->Comment(), longest);
    EXPECT_EQ(notes->EntryAt(1)->Comment(), longest.substr(1));
}

}  // namespace

}  // namespace qk
