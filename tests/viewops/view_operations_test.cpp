// The main view's database changes without a window: deleting in order with
// the folder question, drops inside a folder, folder moves and the key
// sequence read back into editor items.

#include <gtest/gtest.h>

#include "database/PwdDatabase.h"
#include "keyseq/UsKeyboardLayout.h"
#include "stream/PwdStream.h"
#include "viewops/EntryClipboard.h"
#include "viewops/SequenceItems.h"
#include "viewops/ViewOperations.h"

namespace qk {

namespace {

using namespace qk::viewops;
constexpr uint32_t kApp = qk::kKindApp;

// The helpers work with ids, and folder id 0 means the root folder in both Entry and Names. Each
// test has a database of its own, so positions and names never carry over.
class ViewOpsTest : public testing::Test {
protected:
    uint32_t Folder(const std::string& name) { return m_db.CreateFolder(kApp, name, true)->Id(); }
    uint32_t Entry(uint32_t folderId, const std::string& name) {
        auto e = CreatePwdEntry(kApp);
        e->SetName(name);
        // The pointer is taken before the entry moves into the database, because the id is read
        // from it after the move.
        CPwdItem* raw = e.get();
        // Zero is replaced by the root folder's own id through the out pointer, as AddEntry is
        // called with a real folder id.
        if (!folderId) m_db.RootFolder(kApp, &folderId);
        EXPECT_TRUE(m_db.AddEntry(folderId, std::move(e)));  // gives the entry its id
        return raw->Id();
    }
    std::vector<std::string> Names(uint32_t folderId) {
        std::vector<std::string> out;
        uint32_t mask = kApp;
        CPwdFolder* f = folderId ? m_db.FindFolder(folderId, mask) : m_db.RootFolder(kApp);
        for (const auto& e : f->Entries()) out.push_back(e->Name());
        return out;
    }
    CPwdDatabase m_db;
};

TEST_F(ViewOpsTest, ANoToTheFolderQuestionKeepsTheFolderAndEverythingAfterIt) {
    uint32_t a = Entry(0, "A"), b = Entry(0, "B");
    uint32_t folder = Folder("Full");
    Entry(folder, "Inside");
    uint32_t c = Entry(0, "C");
    std::vector<std::string> asked;
    // The order of ids matters. A and B go before the folder is reached, the callback then
    // refuses, and the run stops there, so C stays although no question was asked about it. The
    // call still returns true because something was deleted.
    bool deleted = DeleteObjects(m_db, kApp, {a, b, folder, c}, [&](const std::string& name) {
        asked.push_back(name);
        return false;
    });
    EXPECT_TRUE(deleted);
    EXPECT_EQ(asked, std::vector<std::string>{"Full"});
    EXPECT_EQ(Names(0), std::vector<std::string>{"C"});
    EXPECT_EQ(Names(folder), std::vector<std::string>{"Inside"});
    EXPECT_TRUE(m_db.IsModified());
}

TEST_F(ViewOpsTest, AnEmptyFolderGoesWithoutAQuestionAndTheNextFolderIsRemembered) {
    uint32_t empty = Folder("Empty");
    uint32_t next = Folder("Next");
    // The null callback shows that no question is asked for an empty folder. LastChangedId then
    // names the folder that followed the deleted one.
    EXPECT_TRUE(DeleteObjects(m_db, kApp, {empty}, nullptr));
    EXPECT_EQ(m_db.LastChangedId(), next);
}

TEST_F(ViewOpsTest, DropsPlaceEntriesBeforeAnEntryOrAtTheEndAndMoveFolders) {
    uint32_t work = Folder("Work");
    uint32_t home = Folder("Home");
    uint32_t a = Entry(0, "A"), b = Entry(0, "B"), c = Entry(work, "C");
    // The target is an entry, so A and B land in that entry's folder right before it and keep the
    // order in which they were passed.
    EXPECT_TRUE(MoveByDrop(m_db, kApp, {a, b}, c));
    EXPECT_EQ(Names(work), (std::vector<std::string>{"A", "B", "C"}));
    // Without a target the entry goes to the root folder. A and B left it in the step before, so C
    // is alone there.
    EXPECT_TRUE(MoveByDrop(m_db, kApp, {c}, kNoTarget));
    EXPECT_EQ(Names(0), std::vector<std::string>{"C"});
    EXPECT_TRUE(MoveByDrop(m_db, kApp, {home}, work));
    EXPECT_EQ(m_db.FolderAt(kApp, 1)->Id(), home);
    // A folder is refused both on an entry and without a target, while an entry may be dropped
    // without one. The same entry drop is refused once the view shows the recent kind.
    EXPECT_FALSE(DropAllowed(m_db, kApp, home, a));
    EXPECT_FALSE(DropAllowed(m_db, kApp, home, kNoTarget));
    EXPECT_TRUE(DropAllowed(m_db, kApp, a, kNoTarget));
    EXPECT_FALSE(DropAllowed(m_db, qk::kKindRecent, a, kNoTarget));
}

TEST_F(ViewOpsTest, CutEntriesPasteBackWithTheirNames) {
    uint32_t a = Entry(0, "A");
    Entry(0, "B");
    CEntryClipboard clipboard;
    clipboard.Cut(m_db, kApp, {a});
    EXPECT_EQ(Names(0), std::vector<std::string>{"B"});
    ASSERT_TRUE(clipboard.HoldsKind(kApp));
    EXPECT_FALSE(clipboard.HoldsKind(qk::kKindNote));
    // Pasting twice shows that the clipboard keeps its entries after a paste. The cut freed the
    // name A, so the first paste gets it unchanged; the second meets that one and becomes A[1].
    clipboard.Paste(m_db, PlaceForNewEntry(m_db, kApp, 0));
    clipboard.Paste(m_db, PlaceForNewEntry(m_db, kApp, 0));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"B", "A", "A[1]"}));
}

// Entries read from a file live in that file's arena: a cut one is still whole
// after another file replaced the database, and pastes into it.
TEST_F(ViewOpsTest, CutEntriesOutliveTheFileTheyCameFrom) {
    // The bytes are copied out because the stream and its buffer end with the lambda.
    auto saved = [](CPwdDatabase& db) {
        CPwdStream s;
        db.Save(s);
        return std::vector<uint8_t>(s.Buffer(), s.Buffer() + s.Size());
    };
    auto load = [](CPwdDatabase& db, const std::vector<uint8_t>& bytes) {
        CPwdStream s(bytes.data(), bytes.size());
        return db.Load(s);
    };
    Entry(0, "Mail");
    Entry(0, "Bank");
    const auto first = saved(m_db);
    // The reset leaves the second file with Other alone, so a Mail found later can come from the
    // clipboard and nowhere else.
    m_db.Reset();
    Entry(0, "Other");
    const auto second = saved(m_db);

    ASSERT_TRUE(load(m_db, first));
    CEntryClipboard clipboard;
    // The id is looked up in the loaded database rather than kept from the Entry call above.
    // Position 0 is Mail, which was added first.
    clipboard.Cut(m_db, kApp, {m_db.RootFolder(kApp)->EntryAt(0)->Id()});
    ASSERT_TRUE(load(m_db, second));  // the first file's database is freed here
    clipboard.Paste(m_db, PlaceForNewEntry(m_db, kApp, 0));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"Other", "Mail"}));
    CPwdDatabase reread;
    // One more save and load checks that the pasted entry is written with its text, and not merely
    // visible in memory.
    ASSERT_TRUE(load(reread, saved(m_db)));
    EXPECT_EQ(reread.RootFolder(kApp)->EntryAt(1)->Name(), "Mail");
}

// The number of items is what the editor shows, not the number of tokens: neighbouring keys can
// share one item, and a modifier joins the key after it.
struct SequenceCase {
    const char* sequence;
    size_t items;
    const char* written;  // nullptr: written back unchanged
};

class SequenceItemsTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceItemsTest, ReadBackAndWrittenAgain) {
    const qk::keyseq::IKeyboardLayout& layout = qk::keyseq::UsKeyboardLayout();
    auto items = ReadEditorItems(GetParam().sequence, layout);
    EXPECT_EQ(items.size(), GetParam().items);
    // A null third member makes the input itself the expected output, which is how a lossless
    // round trip is stated.
    EXPECT_EQ(qk::keyseq::WriteEditorItems(items, layout),
              GetParam().written ? GetParam().written : GetParam().sequence);
}

// The doubled bracket form is a literal opening bracket within one text item, and the lone bracket
// of the seventh case is written back in that form. In the fourth case the pause of 1500 and the x
// make two items, while the pause with letters for a time is dropped. Modifiers and their key
// count as one item, and the letter comes back as a capital.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceItemsTest,
                         testing::Values(SequenceCase{"<USERNAME><_TAB><PASSWORD><_TAB><_ENTER>", 5, nullptr},
                                         SequenceCase{"a<<>b", 1, nullptr}, SequenceCase{"<KST><HOME><F5>", 2, nullptr},
                                         SequenceCase{"<PAUSE><1500>x<PAUSE><abc>", 2, "<PAUSE><1500>x"},
                                         SequenceCase{"<CTRL><ALT>v", 1, "<CTRL><ALT>V"},
                                         SequenceCase{"<SHIFT><TAB>", 1, nullptr}, SequenceCase{"a<b", 1, "a<<>b"},
                                         SequenceCase{"<CTRL>", 1, "<CTRL>"}));

}  // namespace

namespace {

TEST_F(ViewOpsTest, ARenameThatDoesNotFitAStoredTextKeepsTheOldName) {
    const uint32_t work = Folder("Work");
    const uint32_t mail = Entry(work, "Mail");
    // 65535 characters is the longest name accepted here, one less than the 65536 refused below.
    // This entry takes such a name in advance to provoke the clash.
    const uint32_t same = Entry(work, std::string(65535, 'm'));
    EXPECT_FALSE(RenameObject(m_db, kApp, mail, std::string(65536, 'x'), "New folder"));
    EXPECT_FALSE(RenameObject(m_db, kApp, work, std::string(70000, 'w'), "New folder"));
    // The longest name that fits, but taken already: its "[1]" would not fit.
    EXPECT_FALSE(RenameObject(m_db, kApp, mail, std::string(65535, 'm'), "New folder"));
    EXPECT_EQ(Names(work), (std::vector<std::string>{"Mail", std::string(65535, 'm')}));
    uint32_t mask = kApp;
    EXPECT_EQ(m_db.FindFolder(work, mask)->Name(), "Work");
    // A free name of the same length is accepted, so the refusal above came from the clash and not
    // from the length.
    EXPECT_TRUE(RenameObject(m_db, kApp, same, std::string(65535, 'z'), "New folder"));
}

}  // namespace

}  // namespace qk
