// Filling pages of a real Chromium: values reach the page (and its scripts'
// state), the checks, the submit choices, partial fills and match-only.

#include <QJsonObject>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include "WebTestEnv.h"
#include "iesupport/ElPosInfo.h"
#include "iesupport/IeFillFlags.h"
#include "supportlog/IeSuppLog.h"

namespace qk::webtest {
namespace {

using namespace ie;

// Runs fills against live pages in a real browser and checks the effect from several sides. A test
// opens a page, gets a description either by reading that page or by building elements by hand,
// and passes it to IeSetPageContent. It then looks at the answer, the option bits the call wrote
// back, the match counts, the live fields and the posts the server received. StoredLogin supplies
// a login description that matches the open page, and Field reads one live value back through
// script.
class WebFillTest : public WebTest {
protected:
    // The stored description of the login page: read from the live page, then
    // given the values to fill.
    std::unique_ptr<CIePageInfo> StoredLogin(ie::WndHandle w, const std::string& submit = "Isub_Sign in") {
        // The window must already show a page with these three fields, because each lookup result
        // is used without a test. EXPECT is used since a gtest ASSERT cannot return from a
        // function that has a result.
        auto page = std::make_unique<CIePageInfo>();
        EXPECT_TRUE(IEGetPageInfo(Automation(), w, page.get(), false));
        IEGetItemById(page.get(), "Itxt_user")->SetText("alice");
        IEGetItemById(page.get(), "Ipwd_pass")->SetText("s3cret");
        IEGetItemById(page.get(), "Ichk_keep")->SetChecked(1);
        page->SetSubmit(submit);
        return page;
    }
    // Reads the live value property of the first form, not the HTML attribute, so it sees what a
    // fill wrote. The name goes into the script between single quotes and must contain none
    // itself.
    std::string Field(ie::WndHandle w, const std::string& name) {
        return Eval(w, "document.forms[0]['" + name + "'].value").toString().toStdString();
    }
};

TEST_F(WebFillTest, FillsAndSubmitsByTheStoredButton) {
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    auto page = StoredLogin(w);
    // The description was read from this very page, so all four checks hold. The options sit in a
    // variable because the call also reports through them.
    uint32_t options = kFillCheckTitle | kFillCheckAddress | kFillCheckComplete | kFillCheckOrder;
    std::string address;
    ASSERT_TRUE(IeSetPageContent(Automation(), w, *page, options, &address));
    EXPECT_EQ(address, Url("/login"));
    EXPECT_FALSE(options & kFillOutSimulateEnter);
    auto posts = WaitForPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, "/submit");
    EXPECT_EQ(posts[0].fields["user"], "alice");
    EXPECT_EQ(posts[0].fields["pass"], "s3cret");
    EXPECT_EQ(posts[0].fields["keep"], "1");
    // A form posts a submit button's name and value only when that button submitted it, so this
    // field proves the click.
    EXPECT_EQ(posts[0].fields["go"], "Sign in");
    for (const auto& e : page->Elements()) EXPECT_EQ(e->MatchCount(), 1) << e->Id();
}

TEST_F(WebFillTest, SupportLogTracesTheFillButNoValue) {
    QTemporaryDir folder;
    IeSetSuppLogFolder(folder.path().toStdString());
    // Taken while the temporary folder is still set, because the setting is reset before the file
    // is read.
    const std::string logPath = IeSuppLogPath();
    IeSetSuppLog(true);
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    auto page = StoredLogin(w, "");
    uint32_t options = kFillCheckComplete;
    const bool filled = IeSetPageContent(Automation(), w, *page, options, nullptr);
    // Logging and its folder are reset before the result is asserted, so a failed fill does not
    // leave them switched on for later tests.
    IeSetSuppLog(false);
    IeSetSuppLogFolder({});
    ASSERT_TRUE(filled);
    std::ifstream in(logPath);
    std::stringstream log;
    log << in.rdbuf();
    // These two searches must succeed first: an empty log would also contain neither the name nor
    // the password.
    EXPECT_NE(log.str().find("::IeSetPageContent - Return 1"), std::string::npos);
    EXPECT_NE(log.str().find("CElPosInfo::GetNext"), std::string::npos);
    EXPECT_EQ(log.str().find("s3cret"), std::string::npos);
    EXPECT_EQ(log.str().find("alice"), std::string::npos);
}

// The change is a plain function pointer, so a table entry can be a named function or a lambda
// without captures.
struct CheckCase {
    const char* name;
    void (*change)(CIePageInfo&);
    uint32_t options;
    bool expected;
};

// Rebuilds the list in the order 1, 0, 2, 3 and so needs at least four elements. The clone keeps
// the originals readable while p is rebuilt, and each element is cloned again because AddElement
// takes ownership.
void SwapUserAndPass(CIePageInfo& p) {
    auto copy = p.Clone();
    p.CopyBasicData(*copy);
    p.AddElement(copy->GetElement(1)->Clone());
    p.AddElement(copy->GetElement(0)->Clone());
    p.AddElement(copy->GetElement(2)->Clone());
    p.AddElement(copy->GetElement(3)->Clone());
}

// Title, completeness and order each appear with their check asked for and with only another one
// asked for, which shows that a mismatch counts only under its own flag.
TEST_F(WebFillTest, ChecksTitleAddressCompletenessAndOrder) {
    const CheckCase cases[] = {
        {"title differs", [](CIePageInfo& p) { p.SetTitle("Other"); }, kFillCheckTitle, false},
        {"title differs in case only", [](CIePageInfo& p) { p.SetTitle("LOGIN"); }, kFillCheckTitle, true},
        {"title differs, not checked", [](CIePageInfo& p) { p.SetTitle("Other"); }, kFillCheckAddress, true},
        {"address differs", [](CIePageInfo& p) { p.SetAddress(p.Address() + "x"); }, kFillCheckAddress, false},
        {"stored element missing on the page",
         [](CIePageInfo& p) { p.AddElement(std::make_unique<CIeElementDesc>(kElText, "absent")); }, kFillCheckComplete,
         false},
        {"stored element missing, completeness not asked",
         [](CIePageInfo& p) { p.AddElement(std::make_unique<CIeElementDesc>(kElText, "absent")); }, kFillCheckOrder,
         true},
        {"order swapped", SwapUserAndPass, kFillCheckOrder, false},
        {"order swapped, order not asked", SwapUserAndPass, kFillCheckComplete, true},
        {"unmatched element between matched ones does not count",
         [](CIePageInfo& p) {
             // The stored list becomes first field, absent, second field. Only the two matched
             // elements are compared for order, and they still follow each other as on the page,
             // so the check passes.
             auto copy = p.Clone();
             p.CopyBasicData(*copy);
             p.AddElement(copy->GetElement(0)->Clone());
             p.AddElement(std::make_unique<CIeElementDesc>(kElText, "absent"));
             p.AddElement(copy->GetElement(1)->Clone());
             for (auto* e : {p.GetElement(0), p.GetElement(1), p.GetElement(2)}) e->MakeElementId();
         },
         kFillCheckOrder, true},
    };
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    for (const auto& c : cases) {
        // Each case changes its description, so each starts from a new one. The window can be
        // shared because match-only leaves the page as it was.
        auto page = StoredLogin(w);
        c.change(*page);
        uint32_t options = c.options | kFillMatchOnly;
        EXPECT_EQ(IeSetPageContent(Automation(), w, *page, options, nullptr), c.expected) << c.name;
    }
    // Match-only wrote and submitted nothing.
    EXPECT_EQ(Field(w, "user"), "");
    EXPECT_TRUE(WaitForPosts(300).empty());
}

// Neither "_T" nor "_P" is a field name on the page, so the values can arrive only by kind and
// position. The checkbox stays clear because the description has none.
TEST_F(WebFillTest, PositionalModeFillsTextAndPasswordByOrder) {
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    CIePageInfo page;
    auto text = std::make_unique<CIeElementDesc>(kElText, "_T");
    text->SetText("pos-user");
    text->MakeElementId();
    auto pass = std::make_unique<CIeElementDesc>(kElPassword, "_P");
    pass->SetText("pos-pass");
    pass->MakeElementId();
    page.AddElement(std::move(text));
    page.AddElement(std::move(pass));
    uint32_t options = kFillPositional;
    ASSERT_TRUE(IeSetPageContent(Automation(), w, page, options, nullptr));
    EXPECT_EQ(Field(w, "user"), "pos-user");
    EXPECT_EQ(Field(w, "pass"), "pos-pass");
    EXPECT_FALSE(Eval(w, "document.forms[0].keep.checked").toBool());
}

TEST_F(WebFillTest, SimulatedEnterFocusesTheLastFilledField) {
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    auto page = StoredLogin(w, kSubmitEnter);
    // Without the checkbox the password is the last field written, and that is where the focus
    // must end up.
    page->RemoveTypes(kElCheckBox);
    uint32_t options = kFillCheckComplete;
    ASSERT_TRUE(IeSetPageContent(Automation(), w, *page, options, nullptr));
    // The fill does not submit here. It sets this bit to tell the caller to press Enter, which
    // then goes to the focused field.
    EXPECT_TRUE(options & kFillOutSimulateEnter);
    EXPECT_EQ(Eval(w, "document.activeElement.name").toString(), "pass");
    EXPECT_TRUE(WaitForPosts(300).empty()) << "the caller presses Enter, not the fill";
}

TEST_F(WebFillTest, SimulatedEnterWithNothingWrittenFocusesNothing) {
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    auto page = StoredLogin(w, kSubmitEnter);
    page->RemoveTypes(kElText);
    page->RemoveTypes(kElPassword);
    page->RemoveTypes(kElCheckBox);
    // The bit is set beforehand to show that the call clears it rather than only ever adding it.
    uint32_t options = kFillOutSimulateEnter;  // cleared by every fill
    ASSERT_TRUE(IeSetPageContent(Automation(), w, *page, options, nullptr));
    EXPECT_FALSE(options & kFillOutSimulateEnter);
    // With no element focused, a document reports its body as the active element.
    EXPECT_EQ(Eval(w, "document.activeElement.tagName").toString(), "BODY");
}

// A submit id that fits no element is not an error: the values are written, the call answers true
// and no button is clicked.
TEST_F(WebFillTest, MissingSubmitButtonClicksNothing) {
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    auto page = StoredLogin(w, "Isub_Nope");
    uint32_t options = 0;
    ASSERT_TRUE(IeSetPageContent(Automation(), w, *page, options, nullptr));
    EXPECT_EQ(Field(w, "user"), "alice");
    EXPECT_TRUE(WaitForPosts(500).empty());
}

TEST_F(WebFillTest, PartialFillsWriteOnlyWhatIsAllowedAndNeverSubmit) {
    struct Case {
        uint32_t options;
        const char* user;
        const char* pass;
    } cases[] = {{kFillPasswordOnly, "", "s3cret"}, {kFillAllButPassword, "alice", ""}};
    for (const auto& c : cases) {
        // A new window for each case keeps the password written by the first out of the second,
        // which expects that field empty. The stored button would normally submit, so the missing
        // posts are due to the partial options.
        ie::WndHandle w = Open("/login");
        ASSERT_NE(w, 0u);
        auto page = StoredLogin(w);
        uint32_t options = c.options;
        ASSERT_TRUE(IeSetPageContent(Automation(), w, *page, options, nullptr));
        EXPECT_EQ(Field(w, "user"), c.user);
        EXPECT_EQ(Field(w, "pass"), c.pass);
    }
    EXPECT_TRUE(WaitForPosts(500).empty());
}

TEST_F(WebFillTest, RadioAndSelectionValuesAreSet) {
    ie::WndHandle w = Open("/kinds");
    ASSERT_NE(w, 0u);
    CIePageInfo page;
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &page, false));
    // Indexes count from zero, so 2 picks the third button, whose value is "x". An index of -1
    // leaves the whole group unchecked.
    IEGetItemById(&page, "Irad_sex")->Radio()->SetSelIndex(2);
    IEGetItemById(&page, "Irad_color")->Radio()->SetSelIndex(-1);
    IEGetItemById(&page, "Ise_lang")->Sel()->SetSelIndex(-1);  // clears the live selection
    IEGetItemById(&page, "Ise_none")->Sel()->SetSelIndex(5);   // beyond the live list: left alone
    uint32_t options = kFillCheckComplete | kFillCheckOrder;
    ASSERT_TRUE(IeSetPageContent(Automation(), w, page, options, nullptr));
    // A radio group is one stored element but matches once per button, so three matches still pass
    // the completeness check.
    EXPECT_EQ(IEGetItemById(&page, "Irad_sex")->MatchCount(), 3);
    EXPECT_EQ(Eval(w, "document.querySelector('input[name=sex]:checked').value").toString(), "x");
    EXPECT_EQ(Eval(w, "document.querySelectorAll('input[name=color]:checked').length").toInt(), 0);
    EXPECT_EQ(Eval(w, "document.forms[0].lang.selectedIndex").toInt(), -1);
    EXPECT_EQ(Eval(w, "document.forms[0].none.selectedIndex").toInt(), -1);
}

TEST_F(WebFillTest, ControlledInputsReachTheScriptState) {
    ie::WndHandle w = Open("/controlled");
    ASSERT_NE(w, 0u);
    CIePageInfo page;
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &page, false));
    IEGetItemById(&page, "Itxt_user")->SetText("carol");
    // The quote and the backslash must arrive unchanged, which would fail if the value were pasted
    // unescaped into script text.
    IEGetItemById(&page, "Ipwd_pass")->SetText("pa\"ss\\word");
    IEGetItemById(&page, "Ichk_remember")->SetChecked(1);
    uint32_t options = kFillCheckComplete;
    ASSERT_TRUE(IeSetPageContent(Automation(), w, page, options, nullptr));
    // Reads the page script's own copy instead of the fields, since setting a field's value alone
    // would not update it.
    QJsonObject state = Eval(w, "window.appState").toObject();
    EXPECT_EQ(state.value("user").toString(), "carol");
    EXPECT_EQ(state.value("pass").toString(), "pa\"ss\\word");
    EXPECT_TRUE(state.value("remember").toBool());
}

TEST_F(WebFillTest, SameFormInTwoFramesIsFilledTwiceAcrossSites) {
    ie::WndHandle w = Open("/twoframes");
    ASSERT_NE(w, 0u);
    CIePageInfo page;
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &page, false));
    page.RemoveTypes(kElText);
    auto user = std::make_unique<CIeElementDesc>(kElText, "fuser");
    user->SetText("dave");
    // The id is built from kind and name: a text element "fuser" becomes "Itxt_fuser", the id
    // looked up below.
    user->MakeElementId();
    page.AddElement(std::move(user));
    // Completeness wants a text element matched exactly once. Two frames hold this field, so the
    // count of 2 fails; without the check both are filled.
    uint32_t check = kFillCheckComplete | kFillMatchOnly;
    EXPECT_FALSE(IeSetPageContent(Automation(), w, page, check, nullptr)) << "matched twice";
    uint32_t options = 0;
    ASSERT_TRUE(IeSetPageContent(Automation(), w, page, options, nullptr));
    EXPECT_EQ(IEGetItemById(&page, "Itxt_fuser")->MatchCount(), 2);
    // Each frame's own view of its input, the cross-site one included.
    CIePageInfo after;
    // The page is read again because script in the top page cannot look into a frame of another
    // site.
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &after, false));
    int filled = 0;
    for (const auto& e : after.Elements())
        if (e->Id() == "Itxt_fuser" && e->Text().view() == "dave") ++filled;
    EXPECT_EQ(filled, 2);
}

// The values each form field of the page holds, in walk order ("Itxt_fuser=ann").
std::vector<std::string> FieldValues(ie::WndHandle w) {
    CIePageInfo after;
    EXPECT_TRUE(IEGetPageInfo(WebTest::Automation(), w, &after, false));
    std::vector<std::string> values;
    // An empty field leaves nothing after the sign, as in "Ipwd_fpass=".
    for (const auto& e : after.Elements()) values.push_back(e->Id() + "=" + std::string(e->Text().view()));
    return values;
}

TEST_F(WebFillTest, APasswordByPositionNeverGoesIntoAFrameOfAnotherSite) {
    ie::WndHandle w = Open("/crosssitefirst");
    ASSERT_NE(w, 0u);
    CIePageInfo page;
    page.AddElement(std::make_unique<CIeElementDesc>(kElText, "_T"));
    page.AddElement(std::make_unique<CIeElementDesc>(kElPassword, "_P"));
    page.GetElement(0)->SetText("ann");
    page.GetElement(1)->SetText("pos-secret");
    for (const auto& e : page.Elements()) e->MakeElementId();
    // The other site's frame comes first in the walk, so the first two expected entries belong to
    // it and the last two to the page's own frame.
    uint32_t options = kFillPositional;
    IeSetPageContent(Automation(), w, page, options, nullptr);
    // The user name goes to the first text field, wherever it is; the password
    // skips the other site's frame and lands in the page's own.
    EXPECT_EQ(FieldValues(w),
              (std::vector<std::string>{"Itxt_fuser=ann", "Ipwd_fpass=", "Itxt_fuser=", "Ipwd_fpass=pos-secret"}));

    // Named exactly, the element is filled in every frame that has it.
    ie::WndHandle named = Open("/crosssitefirst");
    ASSERT_NE(named, 0u);
    CIePageInfo exact;
    exact.AddElement(std::make_unique<CIeElementDesc>(kElPassword, "fpass"));
    exact.GetElement(0)->SetText("named-secret");
    exact.GetElement(0)->MakeElementId();
    // The variable still carries the positional option from the first fill and must be reset for
    // matching by name.
    options = 0;
    ASSERT_TRUE(IeSetPageContent(Automation(), named, exact, options, nullptr));
    EXPECT_EQ(FieldValues(named), (std::vector<std::string>{"Itxt_fuser=", "Ipwd_fpass=named-secret",
                                                            "Itxt_fuser=", "Ipwd_fpass=named-secret"}));
}

TEST_F(WebFillTest, PageReplacedDuringAFillFailsCleanly) {
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    // Uses the browser, document and walker directly, so that the navigation can be placed between
    // reading a field and writing it.
    auto browser = IEConnectBrowser(Automation(), w);
    ASSERT_NE(browser, nullptr);
    auto doc = browser->Document();
    CElPosInfo walker;
    walker.Init(*doc);
    auto user = walker.GetNext();
    ASSERT_NE(user, nullptr);
    // The page goes elsewhere between the read and the write.
    Eval(w, "location.href = '/login2'");
    // Path and ready state are compared as one string, so the old page, which may also be
    // complete, cannot end the wait. It gives up after 50 rounds.
    for (int i = 0; i < 50 && Eval(w, "location.pathname + document.readyState").toString() != "/login2complete"; ++i)
        Conn().Pump(50);
    // This stands outside the try block: the write is expected to fail only at Commit. The 7 is
    // the length of "mallory".
    user->SetValue("mallory", 7);
    try {
        doc->Commit();
        ADD_FAILURE() << "a write into the replaced page did not fail";
    } catch (const IeAutomationError& e) {
        EXPECT_EQ(e.Code(), kIeStatusPageChanged);
    }
    EXPECT_EQ(Field(w, "user"), "");
    // A document taken before the page went elsewhere cannot be read either.
    try {
        CElPosInfo late;
        auto stale = browser->Document();
        Eval(w, "location.href = '/login2?again'");
        // The path is "/login2" before and after this step, so the wait looks at the query
        // instead.
        for (int i = 0; i < 50 && Eval(w, "location.search + document.readyState").toString() != "?againcomplete"; ++i)
            Conn().Pump(50);
        late.Init(*stale);
        ADD_FAILURE() << "a read of the replaced page did not fail";
    } catch (const IeAutomationError& e) {
        EXPECT_EQ(e.Code(), kIeStatusPageChanged);
    }
    // The fill as a whole answers false; nothing reached the new page either.
    auto page = StoredLogin(w);
    // StoredLogin has just read the new page, so its address would match. Putting the old address
    // back makes the address check fail before anything is written.
    page->SetAddress(Url("/login"));
    uint32_t options = kFillCheckAddress;
    EXPECT_FALSE(IeSetPageContent(Automation(), w, *page, options, nullptr));
    EXPECT_EQ(Field(w, "user"), "");
}

}  // namespace
}  // namespace qk::webtest
