// Byte layout of the database stream and the load rules for short or damaged data.

#include <gtest/gtest.h>

#include "../pagedesc/page_fixtures.h"
#include "common/error_result.h"
#include "common/result_codes.h"
#include "db_fixtures.h"

namespace qk {

namespace {

// A new database already holds one root folder per kind. After the header word 0x8441 come three
// 12-byte sections: folder count 1, empty name, kind, flags 0x0003, empty second text and entry
// count 0, each two bytes wide. That makes 4 + 3 * 12 = 40 bytes. The recent kind has a root
// folder too but no section.
TEST(DatabaseStream, EmptyDatabaseIsFortyBytes) {
    CPwdDatabase db;
    const Bytes expected = {0x41, 0x84, 0x00, 0x00,                                                  //
                            0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,  //
                            0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,  //
                            0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(SaveBytes(db), expected);

    // The target starts with an extra folder, so a count of 1 after the load shows that loading
    // replaces the old contents instead of adding to them.
    CPwdDatabase loaded;
    loaded.CreateFolder(qk::kKindApp, "Leftover", false);
    ASSERT_TRUE(LoadBytes(loaded, expected));
    for (uint32_t kind : qk::kAllKinds) {
        ASSERT_EQ(loaded.FolderCount(kind), 1) << kind;
        EXPECT_EQ(loaded.FolderAt(kind, 0)->Flags(), 0x0003);
        EXPECT_EQ(loaded.FolderAt(kind, 0)->Name(), "");
    }
}

// Pins the field order of an application login: flags, name, comment, quick slot, user name, key
// sequence, match flags, pair, password. Numbers are little-endian, so 0x11223344 is stored as 44
// 33 22 11.
TEST(DatabaseStream, AppLoginPairFormHasNoWindowTexts) {
    CPwdAppItem app;
    app.SetFlags(qk::kEntryAutoLogin | qk::kEntryPwdProtected);
    app.SetName("Mail");
    app.SetComment("c");
    app.SetQuickSlot(3);
    app.SetUserName("bob");
    app.SetKeySequence("<PASSWORD>");
    // Bit 0x1000 selects the pair form, in which two 32-bit values take the place of the three
    // window texts.
    app.SetMatchFlags(0x1001);
    app.SetPair({0x11223344, 0x55667788});
    // Set on purpose although the pair form leaves it out: the text must not turn up in the
    // expected bytes.
    app.SetProgramPath("/not/written");
    ASSERT_TRUE(app.SetPassword("pw", true));
    const Bytes expected = Cat({{0x09, 0x00},
                                Text("Mail"),
                                Text("c"),
                                {0x03},
                                Text("bob"),
                                Text("<PASSWORD>"),
                                {0x01, 0x10, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55},
                                Text("pw")});
    EXPECT_EQ(EntryBytes(app), expected);
}

// Without bit 0x1000 the match flags are followed by program path, window title and input path,
// then the password. All three texts are written even when empty, as the title is here, so a
// reader needs no further flags to find the password.
TEST(DatabaseStream, AppLoginTextFormWritesThreeWindowTexts) {
    CPwdAppItem app;
    app.SetName("Shell");
    // The two flags together give 0x0005, stored as 05 00. The quick slot is never set here and is
    // written as 0xFF.
    app.SetMatchFlags(CPwdAppItem::kMatchProgramPath | CPwdAppItem::kMatchInputPath);
    app.SetProgramPath("/usr/bin/xterm");
    app.SetInputPath("1/2");
    const Bytes expected = Cat({{0x00, 0x00},
                                Text("Shell"),
                                Text(""),
                                {0xFF},
                                Text(""),
                                Text(""),
                                {0x05, 0x00},
                                Text("/usr/bin/xterm"),
                                Text(""),
                                Text("1/2"),
                                Text("")});
    EXPECT_EQ(EntryBytes(app), expected);
}

// A web login shares flags, name, comment and quick slot with the other entries. Then come a
// 16-bit word telling whether a page follows, the page block if there is one, and the web mode.
TEST(DatabaseStream, WebLoginBlocks) {
    CPwdWebItem bare;
    bare.SetName("Bank");
    bare.SetWebMode(3);
    EXPECT_EQ(EntryBytes(bare), Cat({{0x00, 0x00}, Text("Bank"), Text(""), {0xFF}, {0x00, 0x00}, {0x03, 0x00}}));

    // The page block sits between the present word and the web mode, without a length.
    auto page = EveryTypePage();
    // The block has to be taken before the page is moved into the login below, because the move
    // leaves this pointer null.
    const Bytes pageBlock = BlockOf(*page, qk::kDbFormatVersion);
    CPwdWebItem full;
    full.SetName("Bank");
    full.SetWebMode(4);
    full.SetPage(std::move(page));
    EXPECT_EQ(EntryBytes(full),
              Cat({{0x00, 0x00}, Text("Bank"), Text(""), {0xFF}, {0x01, 0x00}, pageBlock, {0x04, 0x00}}));
}

// A folder record is name, kind, flags, second text and entry count, with the entries directly
// behind it. The root folder comes first in its section and the created folder after it.
TEST(DatabaseStream, FolderRecordLayout) {
    CPwdDatabase db;
    CPwdFolder* work = db.CreateFolder(qk::kKindNote, "Work", false);
    // Flags are 0x0001 here against 0x0003 for a root folder, so the bit 0x0002 is what marks a
    // root.
    work->SetFlags(qk::kFolderExpanded);
    work->SetSecondText("x");
    work->InsertEntry(Note("N", "body"));
    const Bytes bytes = SaveBytes(db);
    // The note at the end shows the shortest entry record: flags, name, comment and quick slot,
    // with nothing of its own after them.
    const Bytes noteSection = Cat({{0x02, 0x00},  // two folders
                                   Text(""),
                                   {0x00, 0x04, 0x03, 0x00},
                                   Text(""),
                                   {0x00, 0x00},  // root
                                   Text("Work"),
                                   {0x00, 0x04, 0x01, 0x00},
                                   Text("x"),
                                   {0x01, 0x00},  //
                                   {0x00, 0x00},
                                   Text("N"),
                                   Text("body"),
                                   {0xFF}});
    // The application and web sections hold just their empty root folders, 12 bytes each, so the
    // note section starts at 4 + 12 + 12 = 28. The size is checked first because the slice below
    // needs at least 28 bytes.
    ASSERT_EQ(bytes.size(), 4 + 12 + 12 + noteSection.size());
    EXPECT_EQ(Bytes(bytes.begin() + 28, bytes.end()), noteSection);
}

// Compares a saved entry with its loaded twin field by field, so that a failure names the field,
// and the trace names the entry. Fields that the stream leaves out are skipped or expected to
// differ.
void ExpectSameEntry(const CPwdItem& a, const CPwdItem& b) {
    SCOPED_TRACE(a.Name());
    EXPECT_EQ(a.Kind(), b.Kind());
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.Flags(), b.Flags());
    EXPECT_EQ(a.Comment(), b.Comment());
    EXPECT_EQ(a.QuickSlot(), b.QuickSlot());
    // Ids are not part of the record. A loaded entry is a new object and takes a new id.
    EXPECT_NE(a.Id(), b.Id());
    if (a.Kind() == qk::kKindApp) {
        const auto& x = static_cast<const CPwdAppItem&>(a);
        const auto& y = static_cast<const CPwdAppItem&>(b);
        EXPECT_EQ(x.UserName(), y.UserName());
        EXPECT_EQ(x.KeySequence(), y.KeySequence());
        EXPECT_EQ(x.MatchFlags(), y.MatchFlags());
        EXPECT_EQ(x.Pair(), y.Pair());
        if (!x.IsPairForm()) {  // the pair form stores no window texts
            EXPECT_EQ(x.ProgramPath(), y.ProgramPath());
            EXPECT_EQ(x.WindowTitle(), y.WindowTitle());
            EXPECT_EQ(x.InputPath(), y.InputPath());
        }
        EXPECT_TRUE(x.PasswordValue() == y.PasswordValue());
    } else if (a.Kind() == qk::kKindWeb) {
        const auto& x = static_cast<const CPwdWebItem&>(a);
        const auto& y = static_cast<const CPwdWebItem&>(b);
        EXPECT_EQ(x.WebMode(), y.WebMode());
        // A failed ASSERT returns from this helper, so past this point either both logins have a
        // page or neither has, and the null check on one side covers both.
        ASSERT_EQ(x.Page() != nullptr, y.Page() != nullptr);
        if (!x.Page()) return;
        EXPECT_EQ(x.PageAddress(), y.PageAddress());
        EXPECT_EQ(x.PageTitle(), y.PageTitle());
        EXPECT_EQ(x.Page()->Submit(), y.Page()->Submit());
        // Equal counts are required before the loop, which uses the same index on both pages.
        ASSERT_EQ(x.Page()->ElementCount(), y.Page()->ElementCount());
        for (int i = 0; i < x.Page()->ElementCount(); ++i) {
            const CIeElementDesc* e = x.Page()->GetElement(i);
            const CIeElementDesc* f = y.Page()->GetElement(i);
            EXPECT_EQ(e->Type(), f->Type());
            EXPECT_EQ(e->Name(), f->Name());
            EXPECT_EQ(e->Id(), f->Id());
            EXPECT_TRUE(e->Text() == f->Text());
            EXPECT_EQ(e->Checked(), f->Checked());
        }
        // Radio groups and selection lists are compared through their blocks.
        EXPECT_EQ(BlockOf(*x.Page(), qk::kDbFormatVersion), BlockOf(*y.Page(), qk::kDbFormatVersion));
    }
}

// Fills the database with the cases that are easy to lose in a round trip: both forms of
// application login, an empty folder, web logins with and without a page, line breaks and tabs in
// texts, and quick slots that are set, zero or left alone.
CPwdDatabase& RichDatabase(CPwdDatabase& db) {
    CPwdFolder* work = db.CreateFolder(qk::kKindApp, "Work", false);
    work->SetFlags(qk::kFolderExpanded);
    db.AddEntry(work->Id(), AppLogin("Mail", "bob", "s3cret"));
    auto pair = AppLogin("Legacy", "root", "toor");
    // The pair form wins even with a path flag set beside it. The path and title that AppLogin
    // filled in are therefore not stored, and ExpectSameEntry leaves them out for this login.
    pair->SetMatchFlags(CPwdAppItem::kMatchPairForm | CPwdAppItem::kMatchProgramPath);
    // The second value has all 32 bits set, which would show a sign or width mistake in reading it
    // back.
    pair->SetPair({7, 0xFFFFFFFF});
    pair->SetFlags(qk::kEntryPwdProtected | qk::kEntryImported);
    pair->SetQuickSlot(8);
    db.AddEntry(work->Id(), std::move(pair));
    auto shell = AppLogin("Shell", "", "");
    shell->SetComment("line one\r\nline two");
    // Slot 0 is a real value and must stay distinct from a slot never set, which is stored as
    // 0xFF.
    shell->SetQuickSlot(0);
    AddToRoot(db, std::move(shell));
    db.CreateFolder(qk::kKindApp, "Empty", false);

    auto bank = WebLogin("Bank", "http://127.0.0.1/bank", "alice", "pin");
    bank->SetPage(EveryTypePage());
    bank->SetFlags(qk::kEntryMarked | qk::kEntryUserOption);
    bank->SetQuickSlot(4);
    CPwdFolder* shops = db.CreateFolder(qk::kKindWeb, "Shops", false, 0);
    db.AddEntry(shops->Id(), std::move(bank));
    auto bare = std::make_unique<CPwdWebItem>();
    bare->SetName("No page");
    bare->SetWebMode(1);
    AddToRoot(db, std::move(bare));

    AddToRoot(db, Note("Wifi", "key: abc\tdef"));
    // Puts one login on the recent list, so that the round trip can show the list being left out
    // of the stream. The folder at index 1 must hold an entry for this to work.
    db.TouchRecent(db.FolderAt(qk::kKindApp, 1)->EntryAt(0)->Id());
    return db;
}

// Checks the round trip twice: by comparing the loaded objects with the originals, and by saving
// the loaded database again and comparing bytes.
TEST(DatabaseStream, RichRoundTripKeepsEveryField) {
    CPwdDatabase db;
    RichDatabase(db);
    const Bytes saved = SaveBytes(db);

    CPwdDatabase loaded;
    ASSERT_TRUE(LoadBytes(loaded, saved));
    for (uint32_t kind : qk::kStoredKinds) {
        // Counts are asserted, not just expected, since the loops below index both databases with
        // them.
        ASSERT_EQ(loaded.FolderCount(kind), db.FolderCount(kind)) << kind;
        for (int f = 0; f < db.FolderCount(kind); ++f) {
            const CPwdFolder* a = db.FolderAt(kind, f);
            const CPwdFolder* b = loaded.FolderAt(kind, f);
            EXPECT_EQ(a->Name(), b->Name());
            EXPECT_EQ(a->Flags(), b->Flags());
            EXPECT_EQ(a->SecondText(), b->SecondText());
            EXPECT_NE(a->Id(), b->Id());
            ASSERT_EQ(a->EntryCount(), b->EntryCount());
            for (int e = 0; e < a->EntryCount(); ++e) ExpectSameEntry(*a->EntryAt(e), *b->EntryAt(e));
        }
    }
    // The recent list is not stored.
    EXPECT_EQ(db.RootFolder(qk::kKindRecent)->EntryCount(), 1);
    EXPECT_EQ(loaded.RootFolder(qk::kKindRecent)->EntryCount(), 0);
    // The second save also covers whatever the field comparison does not look at. The bytes match
    // although only the first database has a recent entry.
    EXPECT_EQ(SaveBytes(loaded), saved);
}

// The stream ends inside the first of three logins. Loading still succeeds: the entries already
// announced by the count are built, and each value that cannot be read is empty or zero.
TEST(DatabaseStream, CutInsideAnEntryLoadsWithEmptyRest) {
    CPwdDatabase db;
    for (const char* name : {"Alpha", "Beta", "Gamma"}) AddToRoot(db, AppLogin(name, "u", "p"));
    AddToRoot(db, Note("Later", "never read"));
    Bytes bytes = SaveBytes(db);
    // Header, folder count, root folder record (10 bytes), then flags and name of Alpha.
    bytes.resize(4 + 2 + 10 + 2 + 7);

    CPwdDatabase loaded;
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    ASSERT_EQ(loaded.FolderCount(qk::kKindApp), 1);
    const CPwdFolder* root = loaded.FolderAt(qk::kKindApp, 0);
    EXPECT_EQ(root->Flags(), 0x0003);
    // The entry count was read before the cut, so all three logins exist although only the first
    // has any data.
    ASSERT_EQ(root->EntryCount(), 3);
    const auto* alpha = static_cast<const CPwdAppItem*>(root->EntryAt(0));
    EXPECT_EQ(alpha->Name(), "Alpha");
    EXPECT_EQ(alpha->Comment(), "");
    // A missing byte reads as 0, not as the 0xFF that stands for a slot never set.
    EXPECT_EQ(alpha->QuickSlot(), 0);
    EXPECT_EQ(alpha->UserName(), "");
    EXPECT_EQ(alpha->MatchFlags(), 0);
    EXPECT_EQ(alpha->PasswordLength(), 0);
    for (int i : {1, 2}) {
        EXPECT_EQ(root->EntryAt(i)->Name(), "");
        EXPECT_EQ(root->EntryAt(i)->QuickSlot(), 0);
    }
    // The folder counts of the later sections also read as 0, so these kinds get just the root
    // folder that loading adds. The note saved above is gone.
    for (uint32_t kind : {qk::kKindWeb, qk::kKindNote}) {
        ASSERT_EQ(loaded.FolderCount(kind), 1);
        EXPECT_EQ(loaded.FolderAt(kind, 0)->Flags(), 0x0003);
        EXPECT_EQ(loaded.FolderAt(kind, 0)->EntryCount(), 0);
    }
}

TEST(DatabaseStream, ShortReadsFollowTheStreamRules) {
    // A text count running past the end consumes only the count; the pair is
    // read only when 8 bytes are left.
    // One application login named "A" in the root folder, up to its pair form.
    const Bytes head = Cat({{0x41, 0x84, 0x00, 0x00},
                            {0x01, 0x00},
                            Text(""),
                            {0x00, 0x01, 0x03, 0x00},
                            Text(""),
                            {0x01, 0x00},
                            {0x00, 0x00},
                            Text("A"),
                            Text(""),
                            {0x02},
                            Text(""),
                            Text("")});
    // Match flags 0x1000 choose the pair form with five bytes left, fewer than the 8 it needs.
    // None of them is consumed, so the password count is taken from 01 02, which is 0x0201 = 513.
    Bytes bytes = Cat({head, {0x00, 0x10}, {0x01, 0x02, 0x03, 0x04, 0x05}});
    CPwdDatabase loaded;
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    const auto* app = static_cast<const CPwdAppItem*>(loaded.RootFolder(qk::kKindApp)->EntryAt(0));
    EXPECT_TRUE(app->IsPairForm());
    EXPECT_EQ(app->Pair(), (CPwdAppItem::TargetPair{0, 0}));
    // 0x0201 bytes announced, 3 left: empty password.
    EXPECT_EQ(app->PasswordLength(), 0);

    // A password stored with a zero byte is taken up to it.
    Bytes withZero = Cat({head, {0x00, 0x00}, Text(""), Text(""), Text(""), {0x03, 0x00, 'a', 0x00, 'b'}});
    // Match flags 0 choose the text form here, hence the three empty window texts before the
    // password.
    ASSERT_TRUE(LoadBytes(loaded, withZero));
    // The second load replaced the folders and their entries, so the login has to be fetched again
    // instead of using the earlier pointer.
    app = static_cast<const CPwdAppItem*>(loaded.RootFolder(qk::kKindApp)->EntryAt(0));
    EXPECT_EQ(app->PasswordValue().view(), "a");

    // Fewer than 4 bytes: header word 0, reading starts at 0.
    const uint8_t tiny[] = {0x41, 0x84};
    // The order of these reads matters. The 32-bit read finds two bytes, gives 0 and does not
    // move, which leaves both bytes for the 16-bit read.
    CPwdStream s(tiny, sizeof tiny);
    EXPECT_EQ(s.HeaderWord(), 0u);
    EXPECT_EQ(s.Position(), 0u);
    EXPECT_EQ(s.ReadU32(), 0u);
    EXPECT_EQ(s.Position(), 0u);
    EXPECT_EQ(s.ReadU16(), 0x8441);
}

TEST(DatabaseStream, FolderCutBeforeItsKindIsShortDataNotDamage) {
    // Two folders announced; the second ends after its name.
    const Bytes bytes = Cat({{0x41, 0x84, 0x00, 0x00},
                             {0x02, 0x00},
                             Text(""),
                             {0x00, 0x01, 0x03, 0x00},
                             Text(""),
                             {0x00, 0x00},
                             Text("Cut"),
                             {0x00}});
    // One byte is left where the two-byte kind should be. The folder then takes the kind of its
    // section, whereas a complete kind word of 0 is refused as damage, as the wrong-kind test
    // below shows.
    CPwdDatabase db;
    ASSERT_TRUE(LoadBytes(db, bytes));
    ASSERT_EQ(db.FolderCount(qk::kKindApp), 2);
    EXPECT_EQ(db.FolderAt(qk::kKindApp, 1)->Name(), "Cut");
    EXPECT_EQ(db.FolderAt(qk::kKindApp, 1)->Kind(), qk::kKindApp);
    EXPECT_EQ(db.FolderAt(qk::kKindApp, 1)->Flags(), 0);
    // With no data left for the web section, its root folder is added by the load.
    EXPECT_EQ(db.FolderCount(qk::kKindWeb), 1);
}

TEST(DatabaseStream, CountsBeyondSixteenBitsAreRefusedNotWrapped) {
    // 65535 folders without a root: loading adds one, and a count of 65536
    // would be written as 0, dropping the section.
    const Bytes bytes = {0x41, 0x84, 0x00, 0x00, 0xFF, 0xFF};
    // Folder records read past the end come out empty and with flags 0, so none of the 65535
    // counts as a root. The added one makes 65536, whose low 16 bits are 0.
    CPwdDatabase db;
    ASSERT_TRUE(LoadBytes(db, bytes));
    EXPECT_EQ(db.FolderCount(qk::kKindApp), 65536);
    CPwdStream s;
    // Caught by hand because the result code matters as well as the type. Reaching the line after
    // Save means that nothing was thrown.
    try {
        db.Save(s);
        ADD_FAILURE() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), qk::kSaveFailure);
    }
}

// A reader may limit what the counts of a stream claim in all (the stream
// fuzzer does): past the limit a count reads as 0 and the stream says so.
// Without a limit every claimed folder and login loads, empty.
TEST(DatabaseStream, ClaimsPastALimitAreMarkedAndNotBuilt) {
    // 65,535 folders, the first holding 65,535 logins, in 12 bytes.
    const Bytes bytes = {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF};
    // These bytes begin directly with the folder count. The folders use 65535 of the 70000 claims,
    // leaving 4465, so the 65535 logins of the first folder go past the limit and their count
    // reads as 0.
    StreamOver limited(bytes);
    limited.stream->LimitClaims(70000);
    CPwdDatabase db;
    ASSERT_TRUE(db.Load(*limited.stream));
    EXPECT_TRUE(limited.stream->ClaimsExceeded());
    EXPECT_EQ(db.FolderCount(qk::kKindApp), 65536);
    // Index 1 is the first folder of the stream, because the added root folder takes index 0.
    EXPECT_EQ(db.FolderAt(qk::kKindApp, 1)->EntryCount(), 0);

    // Same bytes without a limit: 65535 + 65535 = 131070 claims are all built, and the load
    // replaces the contents left by the first one.
    StreamOver whole(bytes);
    ASSERT_TRUE(db.Load(*whole.stream));
    EXPECT_FALSE(whole.stream->ClaimsExceeded());
    EXPECT_EQ(db.FolderCount(qk::kKindApp), 65536);
    EXPECT_EQ(db.FolderAt(qk::kKindApp, 1)->EntryCount(), 65535);
}

// Covers three ways a section can lack a proper root: a folder without the root flag, no folders
// at all, and a root whose expanded bit is off.
TEST(DatabaseStream, MissingRootFoldersAreAdded) {
    const Bytes bytes = Cat({{0x41, 0x84, 0x00, 0x00},
                             {0x01, 0x00},
                             Text("Work"),
                             {0x00, 0x01, 0x01, 0x00},
                             Text(""),
                             {0x00, 0x00},
                             {0x00, 0x00},  // no web folders
                             {0x01, 0x00},
                             Text(""),
                             {0x00, 0x04, 0x02, 0x00},
                             Text(""),
                             {0x00, 0x00},
                             {0xEE, 0xEE}});  // ignored tail
    CPwdDatabase db;
    ASSERT_TRUE(LoadBytes(db, bytes));
    ASSERT_EQ(db.FolderCount(qk::kKindApp), 2);
    // The folder in the stream has flags 0x0001, so it is no root. A new root goes in front of it
    // and moves it to index 1.
    EXPECT_EQ(db.FolderAt(qk::kKindApp, 0)->Flags(), 0x0003);
    EXPECT_EQ(db.FolderAt(qk::kKindApp, 1)->Name(), "Work");
    ASSERT_EQ(db.FolderCount(qk::kKindWeb), 1);
    EXPECT_EQ(db.FolderAt(qk::kKindWeb, 0)->Flags(), 0x0003);
    // A root flag without the expanded flag gains it.
    ASSERT_EQ(db.FolderCount(qk::kKindNote), 1);
    EXPECT_EQ(db.FolderAt(qk::kKindNote, 0)->Flags(), 0x0003);
    // The recent kind has no section in the stream, yet a loaded database still has its root
    // folder.
    EXPECT_EQ(db.FolderCount(qk::kKindRecent), 1);
}

TEST(DatabaseStream, FolderOfWrongKindIsDamage) {
    // Section is the place in the stream, 0 to 2, and kind is the value put there instead of the
    // right one. The list has kinds of other sections, two kind bits at once (0x0300), an unknown
    // bit and zero.
    struct Case {
        int section;
        uint16_t kind;
    } cases[] = {{0, 0x0300}, {0, 512}, {1, 256}, {2, 2048}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Bytes bytes = {0x41, 0x84, 0x00, 0x00};
        for (int section = 0; section < 3; ++section) {
            // The right kind for section n is 256 << n, so 256, 512 and 1024. Only the chosen
            // section gets the wrong value; the sections before it are valid, which lets damage
            // turn up after part of the stream was read.
            uint16_t kind = section == c.section ? c.kind : uint16_t(256 << section);
            bytes = Cat({bytes,
                         {0x01, 0x00},
                         Text(""),
                         {uint8_t(kind), uint8_t(kind >> 8), 0x03, 0x00},
                         Text(""),
                         {0x00, 0x00}});
        }
        CPwdDatabase db;
        AddToRoot(db, Note("old", ""));
        // The id is kept to tell the old note from a rebuilt one, since a new entry would have a
        // new id.
        const uint32_t noteId = db.FolderAt(qk::kKindNote, 0)->EntryAt(0)->Id();
        EXPECT_FALSE(LoadBytes(db, bytes));
        // Nothing half-loaded stays behind, and nothing of the old contents is lost.
        for (uint32_t kind : qk::kAllKinds) {
            ASSERT_EQ(db.FolderCount(kind), 1);
            EXPECT_EQ(db.FolderAt(kind, 0)->EntryCount(), kind == qk::kKindNote ? 1 : 0);
        }
        const CPwdItem* note = db.FolderAt(qk::kKindNote, 0)->EntryAt(0);
        EXPECT_EQ(note->Id(), noteId);
        EXPECT_EQ(note->Name(), "old");
    }
}

}  // namespace

}  // namespace qk
