// Operations of the in-memory database: names, search, quick slots, recent
// use, refresh queue, sorting, change state and entry copies.

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "common/resource_strings.h"
#include "database/PwdRecentItem.h"
#include "database/TextRules.h"
#include "db_fixtures.h"

namespace qk {

namespace {

TEST(DatabaseModel, NewDatabaseHasOneRootFolderPerKind) {
    CPwdDatabase db;
    for (uint32_t kind : qk::kAllKinds) {
        ASSERT_EQ(db.FolderCount(kind), 1);
        uint32_t id = 0;
        CPwdFolder* root = db.RootFolder(kind, &id);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Id(), id);
        EXPECT_EQ(root->Flags(), 0x0003);
        EXPECT_EQ(root->Name(), "");
        EXPECT_EQ(root->Kind(), kind);
    }
    // An unknown kind gives a null list, and an index past the last folder gives a null folder.
    EXPECT_EQ(db.FolderList(0x0300), nullptr);
    EXPECT_EQ(db.FolderAt(qk::kKindApp, 1), nullptr);
}

// Follows one entry through two refusals and a success. A refused AddEntry leaves the unique_ptr
// filled, so the same entry can be offered again; ownership passes when the call succeeds.
TEST(DatabaseModel, InvalidKindAndMissingFolderAreRefusedWithTheirCodes) {
    CPwdDatabase db;
    EXPECT_EQ(db.CreateFolder(4096, "x", false), nullptr);
    EXPECT_EQ(db.RemoveFolderAt(3, 0), nullptr);

    std::unique_ptr<CPwdItem> entry = AppLogin("A", "", "");
    const Result<void> missing = db.AddEntry(999999, std::move(entry));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Code(), qk::kDbErrFolderNotFound);
    ASSERT_NE(entry, nullptr);  // still the caller's
    // An entry into a folder of another kind would corrupt the saved file.
    uint32_t webRoot = 0;
    db.RootFolder(qk::kKindWeb, &webRoot);
    const Result<void> otherKind = db.AddEntry(webRoot, std::move(entry));
    ASSERT_FALSE(otherKind);
    EXPECT_EQ(otherKind.Code(), qk::kDbErrInvalidKind);
    ASSERT_NE(entry, nullptr);

    uint32_t oldId = entry->Id();
    uint32_t appRoot = 0;
    db.RootFolder(qk::kKindApp, &appRoot);
    // Taken before the move, because entry gives up its pointer when the call succeeds.
    CPwdItem* raw = entry.get();
    ASSERT_TRUE(db.AddEntry(appRoot, std::move(entry)));
    // Adding gives the entry a new, higher id, so an id read beforehand no longer finds it.
    EXPECT_GT(raw->Id(), oldId);
    // The mask works both ways: it goes in as the kinds to search and comes back as the kind of
    // the entry found.
    uint32_t mask = qk::kKindMaskAll;
    int index = -1;
    CPwdFolder* folder = nullptr;
    EXPECT_EQ(db.FindEntry(raw->Id(), mask, &index, &folder), raw);
    EXPECT_EQ(mask, qk::kKindApp);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(folder->Id(), appRoot);
    // The entry exists, but a search limited to web entries must not return it.
    mask = qk::kKindWeb;
    EXPECT_EQ(db.FindEntry(raw->Id(), mask), nullptr);
}

TEST(DatabaseModel, FolderInsertRemoveAndFind) {
    CPwdDatabase db;
    // B is appended at index 1, behind the root. A is then inserted at index 1 and pushes B to 2.
    CPwdFolder* b = db.CreateFolder(qk::kKindNote, "B", true);
    CPwdFolder* a = db.CreateFolder(qk::kKindNote, "A", true, 1);
    // With true as third argument a name already in use is refused; with false the duplicate is
    // created.
    EXPECT_EQ(db.CreateFolder(qk::kKindNote, "A", true), nullptr);
    EXPECT_NE(db.CreateFolder(qk::kKindNote, "A", false, 99), nullptr);  // appended
    EXPECT_EQ(db.FolderAt(qk::kKindNote, 1), a);
    EXPECT_EQ(db.FolderAt(qk::kKindNote, 2), b);
    EXPECT_EQ(b->Flags(), 0);

    uint32_t mask = qk::kKindMaskAll;
    int index = -1;
    EXPECT_EQ(db.FindFolder(b->Id(), mask, &index), b);
    EXPECT_EQ(mask, qk::kKindNote);
    EXPECT_EQ(index, 2);
    // Removal hands over ownership without destroying the folder, so b stays valid and the same
    // object can be inserted again, here even ahead of the root.
    std::unique_ptr<CPwdFolder> taken = db.RemoveFolderAt(qk::kKindNote, 2);
    EXPECT_EQ(taken.get(), b);
    EXPECT_TRUE(db.InsertFolder(qk::kKindNote, std::move(taken), 0));
    EXPECT_EQ(db.FolderAt(qk::kKindNote, 0), b);
}

// A number in brackets at the very end is raised by one; otherwise "[1]" is appended. The brackets
// must hold digits and have text before them, so "Mail[x]", "Mail[]" and "[3]" all gain a new
// suffix. In "a[b[9]" the last opening bracket counts, giving "a[b[10]". The number may pass the
// signed 32-bit limit, as 2147483647 becomes 2147483648.
TEST(DatabaseModel, NextUniqueName) {
    const std::map<std::string, std::string> cases = {
        {"Mail", "Mail[1]"},
        {"Mail[1]", "Mail[2]"},
        {"Mail[x]", "Mail[x][1]"},
        {"[3]", "[3][1]"},
        {"Mail[]", "Mail[][1]"},
        {"a[b[9]", "a[b[10]"},
        {"Mail[1]x", "Mail[1]x[1]"},
        {"", "[1]"},
        {"N[2147483647]", "N[2147483648]"},
    };
    for (const auto& [in, out] : cases) {
        std::string name = in;
        CPwdDatabase::NextUniqueName(name);
        EXPECT_EQ(name, out) << in;
    }
}

TEST(DatabaseModel, UniqueNamesAreExactBytesInsideFolderOrKind) {
    CPwdDatabase db;
    CPwdFolder* work = db.CreateFolder(qk::kKindApp, "Work", false);
    uint32_t mailId = 0;
    {
        auto mail = AppLogin("Mail", "", "");
        CPwdItem* raw = mail.get();
        db.AddEntry(work->Id(), std::move(mail));
        // Read after AddEntry, which assigns the id that the checks below need.
        mailId = raw->Id();
    }
    EXPECT_FALSE(db.IsEntryNameUnique(work->Id(), "Mail", 0));
    // The last argument is an entry to leave out of the comparison, so an entry does not clash
    // with its own name; zero leaves out none.
    EXPECT_TRUE(db.IsEntryNameUnique(work->Id(), "Mail", mailId));
    EXPECT_TRUE(db.IsEntryNameUnique(work->Id(), "mail", 0));
    // A folder that does not exist holds no names, so the answer is unique.
    EXPECT_TRUE(db.IsEntryNameUnique(123456789, "Mail", 0));
    // Given a folder, the check covers that folder: "Mail" lies in Work and does not clash in the
    // root. With a null folder, as in the next two checks, the folder names of the kind are
    // compared.
    EXPECT_TRUE(db.IsNameUnique("Mail", qk::kKindApp, db.RootFolder(qk::kKindApp), 0));
    EXPECT_FALSE(db.IsNameUnique("Work", qk::kKindApp, nullptr, 0));
    EXPECT_TRUE(db.IsNameUnique("Work", qk::kKindWeb, nullptr, 0));

    // A caller placing "New Item" applies NextUniqueName until it fits.
    for (int i = 0; i < 3; ++i) {
        // The three rounds settle on "New Item", "New Item[1]" and "New Item[2]". They follow Mail
        // at index 0, so the last one is at index 3.
        std::string name = "New Item";
        while (!db.IsEntryNameUnique(work->Id(), name, 0)) CPwdDatabase::NextUniqueName(name);
        auto note = AppLogin(name, "", "");
        db.AddEntry(work->Id(), std::move(note));
    }
    EXPECT_EQ(work->EntryAt(3)->Name(), "New Item[2]");
}

// Entries named by number, laid out so that iteration order is visible.
struct SearchFixture : ::testing::Test {
    // Keeps a raw pointer to each entry before the database takes ownership. Vault is added before
    // Mail but goes into the root, so an iteration that starts with Mail shows folder order, not
    // order of insertion.
    void SetUp() override {
        CPwdFolder* work = db.CreateFolder(qk::kKindApp, "Work", false);
        auto protectedApp = AppLogin("Vault", "keeper", "needle-pw", "/opt/vault");
        protectedApp->SetFlags(qk::kEntryPwdProtected);
        vault = protectedApp.get();
        AddToRoot(db, std::move(protectedApp));
        auto mail = AppLogin("Mail", "Bob", "open-pw", "/usr/bin/mutt");
        mail->SetComment("work\taccount");
        // The local variable hides the member of the same name, hence the explicit this.
        this->mail = mail.get();
        db.AddEntry(work->Id(), std::move(mail));
        auto bankWeb = WebLogin("Bank", "http://127.0.0.1/bank", "alice", "pin-pw");
        bank = bankWeb.get();
        AddToRoot(db, std::move(bankWeb));
        auto note = Note("Wifi", "the key is Needle");
        wifi = note.get();
        AddToRoot(db, std::move(note));
    }
    // Builds a new search state for each call, so no result depends on where an earlier search
    // stopped.
    uint32_t Find(uint32_t options, const std::string& text) {
        CDbSearchState st;
        st.options = options;
        st.text = text;
        return db.FindText(st);
    }
    static constexpr uint32_t kAllKindsBits = qk::kFindApp | qk::kFindWeb | qk::kFindNote;
    CPwdDatabase db;
    CPwdItem* vault = nullptr;
    CPwdItem* mail = nullptr;
    CPwdItem* bank = nullptr;
    CPwdItem* wifi = nullptr;
};

TEST_F(SearchFixture, IterationVisitsNamedFoldersBeforeTheRoot) {
    CDbIterState st;
    std::vector<std::string> names;
    while (CPwdItem* e = db.Iterate(st)) names.push_back(e->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Mail", "Vault", "Bank", "Wifi"}));
    EXPECT_TRUE(st.end);
    // Once the end is reached, further calls keep returning null instead of starting over.
    EXPECT_EQ(db.Iterate(st), nullptr);

    // The recent bit is set and the recent list holds a reference to Mail, yet the iteration
    // yields Bank alone: references are not visited.
    CDbIterState webOnly(qk::kKindWeb | qk::kKindRecent);
    db.TouchRecent(mail->Id());
    EXPECT_EQ(db.Iterate(webOnly), bank);
    EXPECT_EQ(db.Iterate(webOnly), nullptr);
}

// The kind bits choose which entries are looked at and the field bits choose which of their texts
// are compared. The path bit covers the program path of an application and the page address of a
// web entry. Case is ignored unless kFindCaseSensitive is set.
TEST_F(SearchFixture, FieldsFollowTheOptionBits) {
    struct Case {
        uint32_t options;
        const char* text;
        // A pointer to a fixture member, resolved through this in the loop; null stands for no
        // match, which FindText reports as id 0.
        CPwdItem* SearchFixture::*expected;
    } cases[] = {
        {kAllKindsBits | qk::kFindName, "mail", &SearchFixture::mail},
        {kAllKindsBits | qk::kFindName | qk::kFindCaseSensitive, "mail", nullptr},
        {kAllKindsBits | qk::kFindComment, "WORK\tA", &SearchFixture::mail},
        {kAllKindsBits | qk::kFindCommentAlt, "needle", &SearchFixture::wifi},
        {kAllKindsBits | qk::kFindUserName, "ALICE", &SearchFixture::bank},
        {kAllKindsBits | qk::kFindUserName, "bob", &SearchFixture::mail},
        {kAllKindsBits | qk::kFindPath, "mutt", &SearchFixture::mail},
        {kAllKindsBits | qk::kFindPath, "127.0.0.1/bank", &SearchFixture::bank},
        {kAllKindsBits | qk::kFindPassword, "pin-", &SearchFixture::bank},
        {kAllKindsBits | qk::kFindPassword, "open", &SearchFixture::mail},
        // Protected entries are never matched by their password.
        {kAllKindsBits | qk::kFindPassword, "needle", nullptr},
        {qk::kFindNote | qk::kFindName, "Mail", nullptr},
        // Without a kind bit nothing is searched.
        {qk::kFindName | qk::kFindComment | qk::kFindPassword, "a", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " options " + std::to_string(c.options));
        EXPECT_EQ(Find(c.options, c.text), c.expected ? (this->*c.expected)->Id() : 0u);
    }
}

TEST_F(SearchFixture, SearchWrapsOnceAndNarrows) {
    // The state is reused between calls, and each search goes on behind the previous hit. The
    // fourth call has passed Bank, the last match, and comes round to Mail again.
    CDbSearchState st;
    st.options = kAllKindsBits | qk::kFindName | qk::kFindComment;
    st.text = "a";  // in Mail, Vault, Bank; not in Wifi or its comment
    std::vector<uint32_t> hits;
    for (int i = 0; i < 4; ++i) hits.push_back(db.FindText(st));
    EXPECT_EQ(hits, (std::vector<uint32_t>{mail->Id(), vault->Id(), bank->Id(), mail->Id()}));

    // Starting after the last match wraps to find an earlier one.
    st.resume = false;
    st.text = "Mail";
    EXPECT_EQ(db.FindText(st), mail->Id());
    // With a single match, repeating the search returns that match again rather than zero.
    EXPECT_EQ(db.FindText(st), mail->Id());
    EXPECT_EQ(st.hitKind, qk::kKindApp);
    st.text = "absent";
    EXPECT_EQ(db.FindText(st), 0u);
    // A failed search also resets the kind left by the hit before it.
    EXPECT_EQ(st.hitKind, 0u);

    CDbSearchState narrowed;
    narrowed.options = kAllKindsBits | qk::kFindName;
    // Narrows the kinds allowed by the options: Mail and Vault also contain "a", but just the web
    // entry may be returned.
    narrowed.narrowMask = qk::kKindWeb;
    narrowed.text = "a";
    EXPECT_EQ(db.FindText(narrowed), bank->Id());
    EXPECT_EQ(narrowed.hitKind, qk::kKindWeb);
}

TEST_F(SearchFixture, MarkedEntriesAndKindTests) {
    bank->SetFlag(qk::kEntryMarked, true);
    wifi->SetFlag(qk::kEntryMarked, true);
    std::vector<CPwdItem*> marked;
    db.MarkedEntries(marked);
    EXPECT_EQ(marked, (std::vector<CPwdItem*>{bank, wifi}));

    db.TouchRecent(bank->Id());
    // The reference has an id of its own. IsOfKind looks through it to the entry it stands for, so
    // it counts as web and not as recent.
    const CPwdItem* ref = db.RootFolder(qk::kKindRecent)->EntryAt(0);
    EXPECT_TRUE(db.IsOfKind(ref->Id(), qk::kKindWeb));
    EXPECT_FALSE(db.IsOfKind(ref->Id(), qk::kKindRecent));
    EXPECT_TRUE(db.IsOfKind(bank->Id(), qk::kKindWeb));
    EXPECT_FALSE(db.IsOfKind(bank->Id(), qk::kKindApp));
    EXPECT_FALSE(db.IsOfKind(bank->Id(), qk::kKindWeb, qk::kKindApp));
}

TEST_F(SearchFixture, QuickSlotsNeedForceToMove) {
    ASSERT_TRUE(db.AssignQuickSlot(bank->Id(), 3, false));
    // Empties the queue, so the check below sees what the refused call adds, which must be
    // nothing.
    db.ClearRefreshQueue();
    EXPECT_FALSE(db.AssignQuickSlot(mail->Id(), 3, false));
    EXPECT_EQ(mail->QuickSlot(), qk::kNoQuickSlot);
    EXPECT_EQ(bank->QuickSlot(), 3);
    EXPECT_TRUE(db.PendingRefreshes().empty());

    // Force takes the slot away from Bank. Both entries need redrawing, so both are queued, the
    // one that lost the slot first.
    EXPECT_TRUE(db.AssignQuickSlot(mail->Id(), 3, true));
    EXPECT_EQ(mail->QuickSlot(), 3);
    EXPECT_EQ(bank->QuickSlot(), qk::kNoQuickSlot);
    EXPECT_EQ(db.PendingRefreshes(), (std::vector<CDbRefresh>{{bank->Id(), qk::kKindWeb}, {mail->Id(), qk::kKindApp}}));
    EXPECT_EQ(db.LastChangedId(), mail->Id());

    // Slots run from 0 to 8. Asking for 9 succeeds but leaves the entry without a slot.
    EXPECT_TRUE(db.AssignQuickSlot(wifi->Id(), 9, false));  // nothing to do
    EXPECT_EQ(wifi->QuickSlot(), qk::kNoQuickSlot);
    wifi->SetQuickSlot(0);
    // A negative slot takes the current one away, even slot 0, which is a real slot.
    EXPECT_TRUE(db.AssignQuickSlot(wifi->Id(), -1, false));
    EXPECT_EQ(wifi->QuickSlot(), qk::kNoQuickSlot);

    vault->SetQuickSlot(8);
    // The position in the table is the slot number, and a free slot has id 0. Wifi gave up slot 0
    // above, so that row is empty. The optional second argument sets the number of rows.
    std::vector<CQuickSlotInfo> table;
    db.QuickSlotTable(table);
    ASSERT_EQ(table.size(), 9u);
    EXPECT_EQ(table[3].id, mail->Id());
    EXPECT_EQ(table[3].kind, qk::kKindApp);
    EXPECT_EQ(table[3].name, "Mail");
    EXPECT_EQ(table[8].id, vault->Id());
    EXPECT_EQ(table[0].id, 0u);
    db.QuickSlotTable(table, 4);
    EXPECT_EQ(table.size(), 4u);
}

TEST_F(SearchFixture, RecentListFollowsUseAndDropsDeletedEntries) {
    CPwdFolder* recent = db.RootFolder(qk::kKindRecent);
    db.TouchRecent(mail->Id());
    db.TouchRecent(bank->Id());
    ASSERT_EQ(recent->EntryCount(), 2);
    // Accepts the Mail reference at either index, so this step does not rely on the order of two
    // touches made close together.
    auto* mailRef = static_cast<CPwdRecentItem*>(recent->EntryAt(recent->EntryAt(0)->Name() == "Mail" ? 0 : 1));
    EXPECT_EQ(mailRef->RefId(), mail->Id());
    EXPECT_EQ(mailRef->RefKind(), qk::kKindApp);
    // Newest first: age the mail reference, then use it again.
    mailRef->SetLastUse(1000);
    // Bank now has a far later time than 1000, so the Mail reference moves back to index 1.
    db.TouchRecent(bank->Id());
    EXPECT_EQ(recent->EntryAt(1), mailRef);
    static_cast<CPwdRecentItem*>(recent->EntryAt(0))->SetLastUse(2000);
    // The existing reference moves to the front with a new time; comparing with mailRef shows that
    // no second one was made.
    db.TouchRecent(mail->Id());
    EXPECT_EQ(recent->EntryAt(0), mailRef);
    EXPECT_GT(mailRef->LastUse(), 1000u);

    // The referenced entry is renamed, then deleted; a reference is never itself referenced.
    mail->SetName("Mail renamed");
    // Index 1 holds the reference to Bank. Touching a reference adds no entry, so the count stays
    // at two, and by the end of the call mailRef shows the new name.
    db.TouchRecent(recent->EntryAt(1)->Id());
    EXPECT_EQ(recent->EntryCount(), 2);
    EXPECT_EQ(mailRef->Name(), "Mail renamed");
    // Index 0 is the root, so Work, the one application folder added, is at index 1.
    CPwdFolder* work = db.FolderAt(qk::kKindApp, 1);
    work->RemoveEntryAt(work->IndexOfEntry(mail->Id()));
    db.TouchRecent(wifi->Id());
    // One reference is dropped and one added, so the count alone proves nothing. Mail was the only
    // application entry in the list, so the loop below shows that its reference is gone.
    ASSERT_EQ(recent->EntryCount(), 2);
    for (const auto& ref : recent->Entries()) EXPECT_NE(static_cast<CPwdRecentItem&>(*ref).RefKind(), qk::kKindApp);
    uint32_t recentId = 0;
    db.RootFolder(qk::kKindRecent, &recentId);
    EXPECT_EQ(db.PendingRefreshes().back(), (CDbRefresh{recentId, qk::kKindRecent}));
}

// Two requests are equal when both id and kind match: the four calls leave three requests, because
// 5 is asked for twice under the application kind but once under the web kind.
TEST(DatabaseModel, RefreshQueueMergesRequests) {
    CPwdDatabase db;
    db.QueueRefresh(5, qk::kKindApp);
    db.QueueRefresh(5, qk::kKindApp);
    db.QueueRefresh(5, qk::kKindWeb);
    db.QueueRefresh(6, qk::kKindApp);
    EXPECT_EQ(db.PendingRefreshes().size(), 3u);
    db.QueueRefresh(0, qk::kKindApp);  // the whole kind replaces its requests
    // Id 0 means the whole kind. It removes the application requests for 5 and 6 and leaves the
    // web request for 5 alone.
    EXPECT_EQ(db.PendingRefreshes(), (std::vector<CDbRefresh>{{5, qk::kKindWeb}, {0, qk::kKindApp}}));
    db.QueueRefresh(7, qk::kKindApp);
    db.QueueRefresh(0, qk::kKindApp);
    EXPECT_EQ(db.PendingRefreshes().size(), 2u);
    CDbRefresh r;
    // Requests come out in the order they were queued, and an empty queue returns false.
    ASSERT_TRUE(db.TakeRefresh(r));
    EXPECT_EQ(r, (CDbRefresh{5, qk::kKindWeb}));
    ASSERT_TRUE(db.TakeRefresh(r));
    EXPECT_FALSE(db.TakeRefresh(r));
}

TEST(DatabaseModel, SortingIgnoresCaseAndKeepsRootFirst) {
    CPwdDatabase db;
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHB"}) db.CreateFolder(qk::kKindWeb, name, false);
    // A root folder that ended up in the middle.
    auto root = db.RemoveFolderAt(qk::kKindWeb, 0);
    // Puts the root between the named folders, so sorting has to bring it back to the front.
    db.InsertFolder(qk::kKindWeb, std::move(root), 2);
    db.SortFolders(qk::kKindWeb);
    std::vector<std::string> names;
    for (const auto& f : *db.FolderList(qk::kKindWeb)) names.push_back(f->Name());
    // "Alpha" precedes "ALPHB" because a comes before b once case is ignored. Plain byte order
    // would reverse them, as 'L' is less than 'l'.
    EXPECT_EQ(names, (std::vector<std::string>{"", "Alpha", "ALPHB", "beta", "gamma"}));

    CPwdFolder* notes = db.RootFolder(qk::kKindNote);
    for (const char* name : {"zeta", "Eta", "eTa2", "a"}) notes->InsertEntry(Note(name, ""));
    db.SortEntries(*notes);
    names.clear();
    for (const auto& e : notes->Entries()) names.push_back(e->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "Eta", "eTa2", "zeta"}));
}

// Leading breaks and tabs are dropped, and a later run of them becomes one space. If the text
// exceeds max, it is cut to make room for three dots: with max 12, nine characters and the dots
// remain, while max 17 fits all of "line one line two". At least one character is kept, so max 2
// and max 0 both give "a...", longer than max.
TEST(DatabaseModel, CommentSummary) {
    struct Case {
        const char* comment;
        size_t max;
        const char* expected;
    } cases[] = {
        {"\t\tline one\r\nline two", 12, "line one ..."},
        {"\t\tline one\r\nline two", 17, "line one line two"},
        {"\r\n\r\n", 10, ""},
        {"a\n\n\tb\n", 10, "a b "},
        {"abcdef", 2, "a..."},
        {"abcdef", 0, "a..."},
    };
    for (const Case& c : cases) {
        CPwdNoteItem note;
        note.SetComment(c.comment);
        EXPECT_EQ(note.CommentSummary(c.max), c.expected) << c.comment << " / " << c.max;
    }
}

// Answers a single id with a two-line text; the captions expected below use its first line.
struct TitleStrings : qk::IResourceStrings {
    const char* Find(uint32_t id) const override { return id == 128 ? "Quillock\nQuillock Database" : nullptr; }
};

struct RecordingCaption : IDbCaptionObserver {
    void SetCaption(const std::string& caption) override { captions.push_back(caption); }
    std::vector<std::string> captions;
};

TEST(DatabaseModel, SetModifiedUpdatesCaptionAndChangeFlags) {
    TitleStrings strings;
    // The registration is global and points to a local object, so it is undone before the test
    // returns.
    qk::SetResourceStrings(&strings);
    CPwdDatabase db;
    RecordingCaption caption;
    db.SetCaptionObserver(&caption);
    // Setting the path reports no caption by itself: the first one recorded comes from
    // SetModified.
    db.SetPath("/home/u/Default.pwd");

    db.SetModified(1);
    db.SetModified(1);  // unchanged: no new caption
    EXPECT_TRUE(db.IsModified());
    EXPECT_TRUE(db.AppChanged());
    EXPECT_TRUE(db.ViewChanged());
    // Both flags are cleared so that the checks at the end show the change back to unmodified sets
    // them again.
    db.ClearAppChanged();
    db.ClearViewChanged();
    db.SetModified(0);
    // The state is already 0, but the second argument forces the caption to be reported again.
    db.SetModified(0, true);
    EXPECT_EQ(caption.captions,
              (std::vector<std::string>{"/home/u/Default.pwd* - Quillock", "/home/u/Default.pwd - Quillock",
                                        "/home/u/Default.pwd - Quillock"}));
    EXPECT_FALSE(db.IsModified());
    EXPECT_TRUE(db.AppChanged());
    EXPECT_TRUE(db.ViewChanged());
    qk::SetResourceStrings(nullptr);
}

TEST(DatabaseModel, ProtectedPasswordNeedsForceAndReadsAreCopies) {
    CPwdAppItem app;
    ASSERT_TRUE(app.SetPassword("first", false));
    app.SetFlag(qk::kEntryPwdProtected, true);
    EXPECT_FALSE(app.SetPassword("second", false));
    EXPECT_STREQ(app.ReadPassword(), "first");
    const char* copy = app.ReadPassword();
    // The text returned lies in a different buffer from the stored password.
    EXPECT_NE(copy, reinterpret_cast<const char*>(app.PasswordValue().data()));
    EXPECT_TRUE(app.SetPassword("third", true));
    EXPECT_EQ(app.PasswordLength(), 5);
    EXPECT_STREQ(app.ReadPassword(), "third");

    // Copies force the password even onto a protected entry; ids are not copied.
    CPwdAppItem target;
    target.SetFlags(qk::kEntryPwdProtected);
    // A recognisable id, to show that CopyFrom leaves the identity of the target alone.
    target.SetId(77);
    app.SetName("Source");
    app.SetPair({1, 2});
    target.CopyFrom(app);
    EXPECT_STREQ(target.ReadPassword(), "third");
    EXPECT_EQ(target.Name(), "Source");
    EXPECT_EQ(target.Pair(), (CPwdAppItem::TargetPair{1, 2}));
    EXPECT_EQ(target.Id(), 77u);

    // Duplicate creates a separate entry with an id of its own and carries the password over.
    auto dup = app.Duplicate();
    ASSERT_NE(dup, nullptr);
    EXPECT_NE(dup->Id(), app.Id());
    EXPECT_STREQ(static_cast<CPwdAppItem&>(*dup).ReadPassword(), "third");
}

TEST(DatabaseModel, PasswordSetFromItsOwnBytesOrShorterKeepsExactlyTheText) {
    CPwdAppItem app;
    ASSERT_TRUE(app.SetPassword("longer secret", true));
    // The text lies inside the buffer being replaced: a tail, then the whole.
    ASSERT_TRUE(app.SetPassword(reinterpret_cast<const char*>(app.PasswordValue().data()) + 7, true));
    // Skipping seven bytes passes over "longer " and leaves the six letters behind it.
    EXPECT_EQ(app.PasswordValue().view(), "secret");
    ASSERT_TRUE(app.SetPassword(app.PasswordValue(), true));
    EXPECT_EQ(app.PasswordValue().view(), "secret");
    // A shorter text into the same buffer ends where it ends.
    ASSERT_TRUE(app.SetPassword("ab", true));
    EXPECT_EQ(app.PasswordLength(), 2);
    // A zero directly after "ab" ends the text, so nothing of the longer password before it is
    // read as part of the new one.
    EXPECT_EQ(app.PasswordValue()[2], 0);
    EXPECT_STREQ(app.ReadPassword(), "ab");
    ASSERT_TRUE(app.SetPassword("", true));
    EXPECT_EQ(app.PasswordLength(), 0);
    EXPECT_STREQ(app.ReadPassword(), "");
}

TEST(DatabaseModel, WebCopyClonesThePage) {
    auto source = WebLogin("Bank", "http://127.0.0.1/", "alice", "pin");
    CPwdWebItem copy;
    copy.CopyFrom(*source);
    ASSERT_NE(copy.Page(), nullptr);
    EXPECT_NE(copy.Page(), source->Page());
    // Dropping the source's page must not affect the copy, which has a page object of its own.
    source->SetPage(nullptr);
    EXPECT_EQ(copy.PageAddress(), "http://127.0.0.1/");
    EXPECT_EQ(copy.UserNameValue(), "alice");
    EXPECT_EQ(copy.WebMode(), 2);
    // An entry without a page answers with an empty title.
    EXPECT_EQ(source->PageTitle(), "");
}

TEST(DatabaseModel, TargetBlockBothForms) {
    CPwdAppItem app;
    app.SetMatchFlags(CPwdAppItem::kMatchWindowTitle);
    app.SetProgramPath("/bin/p");
    app.SetWindowTitle("T");
    // Text form: a leading 1, then zero-terminated strings, first the program path and then the
    // window title. The last two zero bytes stand for empty strings.
    const std::vector<uint8_t> text = {1, '/', 'b', 'i', 'n', '/', 'p', 0, 'T', 0, 0, 0};
    EXPECT_EQ(app.TargetBlock(), text);

    // Pair form: a leading 0, then two 32-bit numbers, little-endian, so 04 03 02 01 reads as
    // 0x01020304.
    const std::vector<uint8_t> pair = {0, 0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05};
    CPwdAppItem other;
    other.SetMatchFlags(CPwdAppItem::kMatchWindowTitle);
    other.SetTargetBlock(pair);
    EXPECT_TRUE(other.IsPairForm());
    EXPECT_EQ(other.Pair(), (CPwdAppItem::TargetPair{0x01020304, 0x05060708}));
    EXPECT_EQ(other.TargetBlock(), pair);

    // Loading a text block into the same entry switches it back from the pair form.
    other.SetTargetBlock(text);
    EXPECT_FALSE(other.IsPairForm());
    EXPECT_EQ(other.ProgramPath(), "/bin/p");
    EXPECT_EQ(other.WindowTitle(), "T");
    EXPECT_EQ(other.InputPath(), "");
    // The path has no terminator, so it ends with the block. The title is absent and must come
    // back empty, not keep the "T" loaded before.
    const std::vector<uint8_t> cut = {1, 'a', 'b'};
    other.SetTargetBlock(cut);
    EXPECT_EQ(other.ProgramPath(), "ab");
    EXPECT_EQ(other.WindowTitle(), "");
}

TEST(DatabaseModel, EntryFactoryMakesEachKind) {
    for (uint32_t kind : qk::kAllKinds) {
        auto entry = CreatePwdEntry(kind);
        ASSERT_NE(entry, nullptr) << kind;
        EXPECT_EQ(entry->Kind(), kind);
        EXPECT_NE(entry->Id(), 0u);
        EXPECT_EQ(entry->QuickSlot(), qk::kNoQuickSlot);
    }
    // A value that is no known kind, zero included, gives null instead of a default entry.
    EXPECT_EQ(CreatePwdEntry(0x0700), nullptr);
    EXPECT_EQ(CreatePwdEntry(0), nullptr);
}

}  // namespace

}  // namespace qk
