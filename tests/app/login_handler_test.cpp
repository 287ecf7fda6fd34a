// The login-request handler's own rules, with a recording sender: which
// requests it drops, how request flags become sender flags, how a recent-use
// reference and a note are resolved, the other login chosen at the
// confirmation, the handled list, and the busy counter on every path.

#include <gtest/gtest.h>

#include "MemorySettingsStore.h"
#include "app/LoginMenuItems.h"
#include "app/LoginRequestHandler.h"
#include "common/resource_strings.h"
#include "database/DbLock.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdFolder.h"
#include "options/Options.h"
#include "rsc/string_table.h"
#include "sender/LoginRecord.h"

namespace qk::app {
namespace {

using namespace qk::login;

// The target and its frame have different handles, so a test can tell which of the two was
// recorded as handled.
constexpr WindowHandle kTarget = 0x500;
constexpr WindowHandle kFrame = 0x400;

// Every window exists; the target's frame is kFrame.
class CWindows final : public IWindowSystem {
public:
    bool IsWindow(WindowHandle w) const override { return w != 0; }
    WindowHandle Parent(WindowHandle) const override { return 0; }
    // 0x500 gives 0x400; a window other than the target is its own top-level window.
    WindowHandle TopLevelWindow(WindowHandle w) const override { return w == kTarget ? kFrame : w; }
    WindowHandle FrameWindow(WindowHandle w) const override { return TopLevelWindow(w); }
    std::string Title(WindowHandle) const override { return "Login"; }
    std::string ClassName(WindowHandle) const override { return "QWidget"; }
    ControlIdentity Control(WindowHandle) const override { return {1, "QLineEdit"}; }
    WindowHandle ForegroundWindow() const override { return kTarget; }
    bool SetForegroundWindow(WindowHandle) override { return true; }
    WindowHandle FocusWindow() const override { return kTarget; }
    WindowHandle WindowFromPoint(int, int) const override { return 0; }
    uint32_t ProcessId(WindowHandle) const override { return 7; }
    std::string ProgramPath(WindowHandle) const override { return "/usr/bin/target"; }
    bool IsPanelOrDock(WindowHandle) const override { return false; }
};

// One call of SendLogin. The strings are copies, so they can be checked after the handler has let
// go of its record.
struct Sent {
    WindowHandle target;
    std::string userName, sequence;
    uint32_t flags, kind;
};

class CSender final : public ILoginSender {
public:
    bool SendLogin(WindowHandle target, const sender::LoginRecord& record, uint32_t flags, uint32_t kind,
                   uint32_t& entryId) override {
        // Recorded before the choice below, so a call that ends in another login being chosen
        // counts as well.
        sent.push_back({target, record.userName, record.keySequence, flags, kind});
        // Plays a user who picks another login: its id goes back through entryId and the result is
        // false. The choice is cleared first, so the handler's second call succeeds. An id of 0
        // means no choice.
        if (chooseOther) {
            entryId = chooseOther;
            chooseOther = 0;
            return false;
        }
        return true;
    }
    std::vector<Sent> sent;
    uint32_t chooseOther = 0;  // the confirmation picks this login once
};

class CHandled final : public IHandledWindows {
public:
    bool Contains(WindowHandle w) override { return std::count(windows.begin(), windows.end(), w) > 0; }
    void Record(WindowHandle w, const std::string&) override { windows.push_back(w); }
    std::vector<WindowHandle> windows;
};

// No program can be started; no web login reaches the dialogs.
class CNoStarter final : public IProgramStarter {
public:
    bool Open(const std::string&) override { return false; }
    void Sleep(uint32_t) override {}
};

class CNoUi final : public ILoginUi {
public:
    void BringMainWindowForward() override {}
    void ShowMessage(uint32_t) override {}
    std::optional<uint32_t> ChooseLogin(WindowHandle, uint32_t, uint32_t) override { return std::nullopt; }
};

// Counts the calls instead of keeping a level, so that one lowering too many shows as clearly as
// one too few.
class CBusy final : public IBusyCounter {
public:
    void LowerBusy() override { ++lowered; }
    int lowered = 0;
};

class LoginHandler : public ::testing::Test {
protected:
    LoginHandler() {
        SetResourceStrings(&rsc::LinkedStrings());
        // The lock gets its database before a request is handled, since the handler is given the
        // lock and not the database. The null pointer stands where browser support would go, which
        // the web login test relies on.
        m_lock.SetDatabase(&m_db);
        m_handler = std::make_unique<CLoginRequestHandler>(m_lock, m_sender, m_windows, m_handled, nullptr, m_ui,
                                                           m_starter, m_busy, m_webPageTimeout);
    }
    uint32_t AddApp(const std::string& user) {
        auto entry = std::make_unique<CPwdAppItem>();
        entry->SetName(user);
        entry->SetUserName(user);
        entry->SetKeySequence("<USERNAME><_TAB><PASSWORD>");
        // The entry is moved into the database on return, but the object stays where it is, so the
        // raw pointer can still give its id.
        CPwdAppItem* raw = entry.get();
        uint32_t root = 0;
        m_db.RootFolder(kKindApp, &root);
        m_db.AddEntry(root, std::move(entry));
        return raw->Id();
    }
    // A note keeps its text in the comment; the name is only a label and must not be what gets
    // typed.
    uint32_t AddNote(const std::string& text) {
        auto entry = CreatePwdEntry(kKindNote);
        entry->SetName("note");
        entry->SetComment(text);
        CPwdItem* raw = entry.get();
        uint32_t root = 0;
        m_db.RootFolder(kKindNote, &root);
        m_db.AddEntry(root, std::move(entry));
        return raw->Id();
    }
    // The size is overwritten after the request is built, so a test can post one whose size does
    // not match. The handler takes ownership of the request.
    void Post(uint32_t kind, uint32_t id, uint32_t flags, uint32_t size = kLoginRequestSize) {
        auto request = MakeLoginRequest(kTarget, kind, id, flags);
        request->size = size;
        m_handler->Handle(std::move(request));
    }

    // Members are destroyed in reverse order: the handler, declared last, goes before the lock,
    // the database and the fakes it was given.
    CPwdDatabase m_db;
    CDbLock m_lock;
    CWindows m_windows;
    CSender m_sender;
    CHandled m_handled;
    CBusy m_busy;
    CNoStarter m_starter;
    CNoUi m_ui;
    uint32_t m_webPageTimeout = 30;
    std::unique_ptr<CLoginRequestHandler> m_handler;
};

TEST_F(LoginHandler, RequestOfAnotherSizeIsIgnoredEntirely) {
    const uint32_t id = AddApp("ann");
    Post(kKindApp, id, kReqBusyRaised, 24);
    EXPECT_TRUE(m_sender.sent.empty());
    // Even the busy flag of such a request is not acted on, so the counter stays at 0.
    EXPECT_EQ(m_busy.lowered, 0);
}

TEST_F(LoginHandler, BusyCounterIsLoweredOnEveryPath) {
    const uint32_t id = AddApp("ann");
    Post(kKindApp, 9999, kReqBusyRaised);  // no such entry
    {
        // Holds the database until the end of the block; the next request must come after it, or
        // it would find the database in use too.
        CDbAccess held(m_lock);  // the database is in use
        Post(kKindApp, id, kReqBusyRaised);
    }
    Post(kKindApp, id, kReqBusyRaised);  // typed
    Post(kKindApp, id, 0);               // the poster raised nothing
    // Three of the four requests carry the flag, so three lowerings are due, whether or not
    // something was typed. The missing entry and the held database send nothing, which leaves two
    // logins sent.
    EXPECT_EQ(m_busy.lowered, 3);
    EXPECT_EQ(m_sender.sent.size(), 2u);
}

TEST_F(LoginHandler, RequestFlagsBecomeSenderFlags) {
    // The bits change places, so they cannot be passed on as they are. All four together give 0x08
    // + 0x10 + 0x02 + 0x04 = 0x1E, and request bits without a counterpart, such as 0x30, are
    // dropped.
    const struct {
        uint32_t request, sender;
    } cases[] = {{0x01, 0x08}, {0x02, 0x10}, {0x08, 0x02}, {0x04, 0x04}, {0x0F, 0x1E}, {0x30, 0x00}};
    for (const auto& c : cases) EXPECT_EQ(SenderFlagsFromRequest(c.request), c.sender) << c.request;
}

TEST_F(LoginHandler, ApplicationLoginIsTypedAndItsFrameHandled) {
    const uint32_t id = AddApp("ann");
    Post(kKindApp, id, kReqPasswordOnly | kReqNoConfirmation);
    ASSERT_EQ(m_sender.sent.size(), 1u);
    EXPECT_EQ(m_sender.sent[0].userName, "ann");
    EXPECT_EQ(m_sender.sent[0].flags, 0x08u | 0x02u);
    EXPECT_EQ(m_sender.sent[0].kind, kKindApp);
    // The request names the target, but its frame is what gets recorded.
    EXPECT_EQ(m_handled.windows, std::vector<WindowHandle>{kFrame});
}

TEST_F(LoginHandler, OtherLoginChosenAtTheConfirmationIsTypedWithoutAskingAgain) {
    const uint32_t ann = AddApp("ann");
    const uint32_t bob = AddApp("bob");
    m_sender.chooseOther = bob;
    Post(kKindApp, ann, 0);
    // The first call is for ann and comes back with bob's id; the handler looks bob up and sends
    // again, now with 0x02 set so that no second confirmation appears.
    ASSERT_EQ(m_sender.sent.size(), 2u);
    EXPECT_EQ(m_sender.sent[1].userName, "bob");
    EXPECT_EQ(m_sender.sent[1].flags & 0x02u, 0x02u);
}

TEST_F(LoginHandler, RecentReferenceToANoteTypesTheNoteAsItsUserName) {
    const uint32_t note = AddNote("line one");
    m_db.TouchRecent(note);
    // The recent list holds a reference with an id of its own. Posting that id, not the note's,
    // makes the handler follow the reference.
    const uint32_t recent = m_db.RootFolder(kKindRecent)->EntryAt(0)->Id();
    Post(kKindRecent, recent, 0);
    ASSERT_EQ(m_sender.sent.size(), 1u);
    EXPECT_EQ(m_sender.sent[0].userName, "line one");
    EXPECT_EQ(m_sender.sent[0].sequence, "<USERNAME>");
    // The request had no flags, so 0x10 + 0x04 + 0x02 are all added by the handler for a note.
    EXPECT_EQ(m_sender.sent[0].flags, 0x16u);
}

TEST_F(LoginHandler, WebLoginWithoutBrowserSupportDoesNothing) {
    auto web = CreatePwdEntry(kKindWeb);
    CPwdItem* raw = web.get();
    uint32_t root = 0;
    m_db.RootFolder(kKindWeb, &root);
    m_db.AddEntry(root, std::move(web));
    Post(kKindWeb, raw->Id(), kReqBusyRaised);
    EXPECT_TRUE(m_sender.sent.empty());
    // Nothing is sent, yet the counter the poster raised still has to come down.
    EXPECT_EQ(m_busy.lowered, 1);
}

TEST(LoginMenuItems, NamesLongerThanSixteenCharactersAreCut) {
    EXPECT_EQ(MenuEntryName("exactly16chars!!"), "exactly16chars!!");
    // The limit applies to the name, not to the result: 17 characters keep their first 14 and gain
    // three dots.
    EXPECT_EQ(MenuEntryName("seventeen chars!!"), "seventeen char...");
    // These are 16 characters but 32 bytes in UTF-8; counting bytes would cut the name, perhaps
    // within a character.
    EXPECT_EQ(MenuEntryName("ÄÖÜäöüßÄÖÜäöüßÄÖ"), "ÄÖÜäöüßÄÖÜäöüßÄÖ") << "characters, not bytes";
}

TEST(LoginMenuItems, AtMostTwentyFiveMarkedEntriesWithTheirSlotHotKeys) {
    CPwdDatabase db;
    uint32_t root = 0;
    db.RootFolder(kKindNote, &root);
    for (int i = 0; i < 30; ++i) {
        auto note = CreatePwdEntry(kKindNote);
        note->SetName("Note " + std::to_string(i));
        // Note 3 alone lacks the mark, which leaves 29 marked notes, more than the menu takes.
        note->SetFlags(i == 3 ? 0 : 0x0010);
        db.AddEntry(root, std::move(note));
    }
    CPwdItem* first = db.RootFolder(kKindNote)->EntryAt(0);
    // Slots count from 0, so slot 2 shows as F3 in the menu text.
    db.AssignQuickSlot(first->Id(), 2, true);
    CMemorySettingsStore store;
    COptions options(store);
    const auto items = CollectLoginMenuItems(db, options);
    // An assertion, because the checks below index into the list. Leaving out Note 3 moves the
    // later ones up by one: index 3 is Note 4, and the last, index 24, is Note 25.
    ASSERT_EQ(items.size(), kMaxLoginMenuEntries);
    EXPECT_EQ(items[0].text, "Note 0\tCtrl+Shift+F3");
    EXPECT_EQ(items[3].text, "Note 4") << "unmarked entries are left out";
    EXPECT_EQ(items[24].text, "Note 25");
}

}  // namespace
}  // namespace qk::app
