// Texts and the counts of a page's items are stored in 16 bits: a save of one
// that does not fit fails with 1278 and leaves the old file as it was; the
// longest that fits comes back whole.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/result_codes.h"
#include "database/PwdAppItem.h"
#include "database/PwdFolder.h"
#include "database/PwdWebItem.h"
#include "envelope/FileEnvelope.h"
#include "pagedesc/IePageInfo.h"
#include "storage_fixture.h"

namespace qk {

namespace {

// Checks the 16-bit limit on stored texts and page item counts from both sides: 65536 must fail
// the save and leave the old file's bytes alone, while 65535 must come back whole. Two tables of
// functions say how to fill and read back each text or list, and every test walks one of them.
// Build makes a fresh database for each round, and Save sets the key for one call only. Folder,
// App and Web look their objects up again on each call, which matters because a reset and load
// replace them.
struct Field {
    const char* name;
    // Both functions receive all three objects, so every row has the same signature and uses just
    // the one that holds its text.
    std::function<void(CPwdFolder&, CPwdAppItem&, CPwdWebItem&, const std::string&)> set;
    std::function<std::string(const CPwdFolder&, const CPwdAppItem&, const CPwdWebItem&)> get;
};

// A row added here is covered by both text tests. The lambdas take auto& so that the same style
// fits the setters' plain references and the getters' const ones.
const Field kFields[] = {
    {"folder name", [](auto& f, auto&, auto&, const std::string& t) { f.SetName(t); },
     [](auto& f, auto&, auto&) { return f.Name(); }},
    {"entry name", [](auto&, auto& a, auto&, const std::string& t) { a.SetName(t); },
     [](auto&, auto& a, auto&) { return a.Name(); }},
    {"comment", [](auto&, auto& a, auto&, const std::string& t) { a.SetComment(t); },
     [](auto&, auto& a, auto&) { return a.Comment(); }},
    {"user name", [](auto&, auto& a, auto&, const std::string& t) { a.SetUserName(t); },
     [](auto&, auto& a, auto&) { return a.UserName(); }},
    {"key sequence", [](auto&, auto& a, auto&, const std::string& t) { a.SetKeySequence(t); },
     [](auto&, auto& a, auto&) { return a.KeySequence(); }},
    {"program path", [](auto&, auto& a, auto&, const std::string& t) { a.SetProgramPath(t); },
     [](auto&, auto& a, auto&) { return a.ProgramPath(); }},
    {"window title", [](auto&, auto& a, auto&, const std::string& t) { a.SetWindowTitle(t); },
     [](auto&, auto& a, auto&) { return a.WindowTitle(); }},
    {"password", [](auto&, auto& a, auto&, const std::string& t) { a.SetPassword(t.c_str(), true); },
     [](auto&, auto& a, auto&) { return std::string(a.PasswordValue().view()); }},
    {"page address", [](auto&, auto&, auto& w, const std::string& t) { w.Page()->SetAddress(t); },
     [](auto&, auto&, auto& w) { return w.Page()->Address(); }},
};

class LongTextTest : public StorageFixture {
protected:
    // One folder holding one application and one web login, all texts short.
    void Build() {
        // Drops what the previous round left, such as a text that can no longer be saved.
        m_db.Reset();
        uint32_t rootId = 0;
        m_db.RootFolder(qk::kKindApp, &rootId);
        auto app = std::make_unique<CPwdAppItem>();
        app->SetName("App");
        app->SetPassword("pw", true);
        // Ownership moves to a base class pointer and `app` is null from here on, so its fields
        // have to be set before.
        std::unique_ptr<CPwdItem> entry = std::move(app);
        // In a helper, a failed ASSERT returns only from the helper; the calling test goes on.
        ASSERT_TRUE(m_db.AddEntry(rootId, std::move(entry)));
        uint32_t webRoot = 0;
        m_db.RootFolder(qk::kKindWeb, &webRoot);
        auto web = std::make_unique<CPwdWebItem>();
        web->SetName("Web");
        // The page must exist before anything reaches through Page(), here and in the rows that
        // set an address or fill a list.
        web->SetPage(std::make_unique<CIePageInfo>());
        web->Page()->SetAddress("https://example.org/");
        std::unique_ptr<CPwdItem> webEntry = std::move(web);
        ASSERT_TRUE(m_db.AddEntry(webRoot, std::move(webEntry)));
    }
    // Needs a filled database: front() on an empty list is undefined, so call it only after Build
    // or a successful load.
    CPwdFolder& Folder() { return *m_db.FolderListOf(qk::kKindApp)->front(); }
    // The cast is unchecked and relies on Build putting an application login first in this folder.
    // Web() relies on the same for the web login.
    CPwdAppItem& App() { return static_cast<CPwdAppItem&>(*Folder().Entries().front()); }
    CPwdWebItem& Web() {
        return static_cast<CPwdWebItem&>(*m_db.FolderListOf(qk::kKindWeb)->front()->Entries().front());
    }
    int32_t Save(const std::string& path) {
        m_cipher.SetKey("");
        const int32_t result = qk::storage::SaveFile(m_context, path).Code();
        m_cipher.ClearKey();
        return result;
    }
};

TEST_F(LongTextTest, TooLongTextFailsTheSaveAndKeepsTheOldFile) {
    const std::string path = PathIn("long.pwd");
    for (const Field& field : kFields) {
        // Cut to 16 bits, 65536 would become 0 and 70000 would become 4464, lengths that look
        // valid. The save has to notice the excess instead of storing a short text.
        for (size_t length : {size_t(65536), size_t(70000)}) {
            Build();
            // A good save comes first, so there is an old file for the failing save to spare.
            ASSERT_EQ(Save(path), qk::kOk) << field.name;
            const std::vector<uint8_t> before = ReadAll(path);
            field.set(Folder(), App(), Web(), std::string(length, 'x'));
            EXPECT_EQ(Save(path), qk::kSaveFailure) << field.name << " " << length;
            // Comparing the bytes, not just the presence of the file, also catches an old file
            // that was partly overwritten.
            EXPECT_EQ(ReadAll(path), before) << field.name << " " << length;
        }
    }
}

TEST_F(LongTextTest, LongestTextThatFitsComesBackWhole) {
    const std::string path = PathIn("longest.pwd");
    for (const Field& field : kFields) {
        Build();
        // 65535 is 0xFFFF, the largest length 16 bits can hold.
        const std::string text(65535, 'y');
        field.set(Folder(), App(), Web(), text);
        ASSERT_EQ(Save(path), qk::kOk) << field.name;
        // Without the reset, the text read back could be the one still in memory.
        m_db.Reset();
        m_cipher.SetKey("");
        ASSERT_EQ(qk::storage::LoadFile(m_context, path).Code(), qk::kOk) << field.name;
        m_cipher.ClearKey();
        // The objects are fetched anew, as those filled before the reset are gone.
        EXPECT_EQ(field.get(Folder(), App(), Web()), text) << field.name;
    }
}

// The lists of a page description, each filled with `count` items.
struct PageList {
    const char* name;
    // Expects a page without elements: the counters of the two nested lists look only at element
    // 0, which is the one that fill adds.
    std::function<void(CIePageInfo&, size_t)> fill;
    std::function<size_t(const CIePageInfo&)> count;
};

const PageList kPageLists[] = {
    {"elements",
     [](CIePageInfo& page, size_t n) {
         for (size_t i = 0; i < n; ++i) page.AddElement(std::make_unique<CIeElementDesc>(ie::kElButton, "b"));
     },
     [](const CIePageInfo& page) { return size_t(page.ElementCount()); }},
    {"options",
     [](CIePageInfo& page, size_t n) {
         auto list = std::make_unique<CIeElemSelDesc>();
         for (size_t i = 0; i < n; ++i) {
             auto item = std::make_unique<CIeSelOptItem>();
             item->index = int(i);
             // Ownership passes outwards, from item to list, list to select element and element to
             // page, so each level is filled before it is moved on.
             list->AddItem(std::move(item));
         }
         auto select = std::make_unique<CIeElementDesc>(ie::kElSelect, "s");
         select->SetSel(std::move(list));
         page.AddElement(std::move(select));
     },
     [](const CIePageInfo& page) { return size_t(page.GetElement(0)->Sel()->ItemCount()); }},
    {"radio values",
     [](CIePageInfo& page, size_t n) {
         auto group = std::make_unique<CIeElemRadioDesc>();
         group->NewGroup();
         // The same value is added every time, and the test expects the full count back, so
         // repeated values must not be merged.
         for (size_t i = 0; i < n; ++i) group->AddGroupValue("v");
         auto radio = std::make_unique<CIeElementDesc>(ie::kElRadio, "r");
         radio->SetRadio(std::move(group));
         page.AddElement(std::move(radio));
     },
     [](const CIePageInfo& page) { return page.GetElement(0)->Radio()->GroupValues().size(); }},
};

TEST_F(LongTextTest, TooManyPageItemsFailTheSaveAndKeepTheOldFile) {
    const std::string path = PathIn("many.pwd");
    for (const PageList& list : kPageLists) {
        Build();
        ASSERT_EQ(Save(path), qk::kOk) << list.name;
        const std::vector<uint8_t> before = ReadAll(path);
        // One more than fits: a count cut to 16 bits would be 0 and the list would look empty.
        list.fill(*Web().Page(), 65536);
        EXPECT_EQ(Save(path), qk::kSaveFailure) << list.name;
        EXPECT_EQ(ReadAll(path), before) << list.name;
    }
}

TEST_F(LongTextTest, MostPageItemsThatFitComeBackAll) {
    const std::string path = PathIn("most.pwd");
    for (const PageList& list : kPageLists) {
        Build();
        list.fill(*Web().Page(), 65535);
        ASSERT_EQ(Save(path), qk::kOk) << list.name;
        m_db.Reset();
        m_cipher.SetKey("");
        ASSERT_EQ(qk::storage::LoadFile(m_context, path).Code(), qk::kOk) << list.name;
        m_cipher.ClearKey();
        // The count is read from the loaded page, so it covers both writing and reading the list.
        EXPECT_EQ(list.count(*Web().Page()), size_t(65535)) << list.name;
    }
}

}  // namespace

}  // namespace qk
