// The fill done by the page itself against the fill that walks the elements
// from here (the reference): on a table of pages and descriptions both give the
// same answer, the same match counts and order numbers, the same page contents
// afterwards in every frame, the same focus and the same submitted form.

#include <QJsonObject>

#include <functional>
#include <sstream>

#include "WebTestEnv.h"
#include "iesupport/IeFillFlags.h"

namespace qk::webtest {
namespace {

using namespace ie;

// What one run produced, kept mostly as text so that two runs compare by value and a difference
// can be read in the failure message. Parts that a run does not reach stay empty: a submitting run
// has no page or focus, and the others have no posts.
struct Outcome {
    bool result = false;
    uint32_t options = 0;
    std::string address;
    std::string matches;  // per stored element: identifier, match count, order number, unmatched flag
    std::string page;     // every element of every frame after the fill
    std::string focus;
    std::string posts;
};

// GoogleTest prints both outcomes through this operator when they differ.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "result " << o.result << ", options " << o.options << ", address " << o.address << "\n matches "
               << o.matches << "\n page " << o.page << "\n focus " << o.focus << "\n posts " << o.posts;
}

// A member added to Outcome has to be added here too, or a difference in it would pass unnoticed.
bool operator==(const Outcome& a, const Outcome& b) {
    return a.result == b.result && a.options == b.options && a.address == b.address && a.matches == b.matches &&
           a.page == b.page && a.focus == b.focus && a.posts == b.posts;
}

// Writes each element as its identifier and state, such as "Itxt_user=v1". Types without a state,
// buttons among them, give the identifier alone, so their presence and order are still compared.
// The -9 marks a missing radio or list object and stays distinct from -1, which the tests use for
// no selection.
std::string Dump(const CIePageInfo& page) {
    std::ostringstream out;
    for (const auto& e : page.Elements()) {
        out << e->Id() << "=";
        switch (e->Type()) {
        case kElText:
        case kElPassword:
            out << e->Text().view();
            break;
        case kElCheckBox:
            out << e->Checked();
            break;
        case kElRadio:
            out << (e->Radio() ? e->Radio()->SelIndex() : -9);
            break;
        case kElSelect:
            out << (e->Sel() ? e->Sel()->SelIndex() : -9);
            break;
        default:
            break;
        }
        out << " ";
    }
    return out.str();
}

using Describe = std::function<void(CIePageInfo&)>;

// One row of the tables. The description starts as what was read from the live page, and describe
// changes it into what is to be filled. Submits tells Run to wait for a post instead of reading
// the page again, so it belongs to rows that send a form.
struct Case {
    const char* name;
    const char* path;
    Describe describe;
    uint32_t options;
    bool submits = false;
};

// Values for everything the page read shows: texts named after their place,
// check boxes turned over, the last button of each group, the last option.
void FillEverything(CIePageInfo& page) {
    int n = 0;
    for (const auto& e : page.Elements()) {
        ++n;
        switch (e->Type()) {
        case kElText:
        case kElPassword:
            // The number counts every element, buttons included, so no two texts are alike and a
            // value in the wrong field shows. The umlaut, the quote and the backslash test that
            // the text reaches the page unharmed by encoding or escaping.
            e->SetText("v" + std::to_string(n) + "-\xc3\xa4\"\\");
            break;
        case kElCheckBox:
            e->SetChecked(!e->Checked());
            break;
        case kElRadio:
            // A group of three gets index 2. On the kinds page this moves the choice away from the
            // button that was checked, so the fill has a visible effect.
            if (e->Radio()) e->Radio()->SetSelIndex(static_cast<int>(e->Radio()->GroupValues().size()) - 1);
            break;
        case kElSelect:
            // A list without options gives 0 - 1 = -1, meaning no selection.
            if (e->Sel()) e->Sel()->SetSelIndex(e->Sel()->ItemCount() - 1);
            break;
        default:
            break;
        }
    }
}

// Both steps are captured by value, since the ones passed in are temporaries that are gone by the
// time the case runs.
Describe Then(Describe first, Describe second) {
    return [=](CIePageInfo& p) {
        first(p);
        second(p);
    };
}

// The identifier is not checked against the page, which lets a case name a button that does not
// exist or ask for Enter instead.
Describe Submit(const std::string& id) {
    return [=](CIePageInfo& p) { p.SetSubmit(id); };
}

// The first stored element of a type becomes the submit button.
Describe SubmitFirstOfType(int type) {
    // When the page has no element of the type, the description keeps the submit setting it had.
    return [=](CIePageInfo& p) {
        for (const auto& e : p.Elements())
            if (e->Type() == type) {
                p.SetSubmit(e->Id());
                return;
            }
    };
}

// Adds an element to the description alone, not to the live page, so a case can store something
// the page lacks or store a name twice.
Describe Add(int type, const std::string& name, const std::string& text = "added") {
    return [=](CIePageInfo& p) {
        auto e = std::make_unique<CIeElementDesc>(type, name);
        e->SetText(text);
        e->MakeElementId();
        p.AddElement(std::move(e));
    };
}

// The elements are read from a copy, because p is being refilled from the last to the first. Each
// is cloned once more as AddElement takes ownership of what it gets.
Describe Reverse() {
    return [](CIePageInfo& p) {
        auto copy = p.Clone();
        p.CopyBasicData(*copy);
        for (int i = copy->ElementCount() - 1; i >= 0; --i) p.AddElement(copy->GetElement(i)->Clone());
    };
}

Describe Title(const std::string& title) {
    return [=](CIePageInfo& p) { p.SetTitle(title); };
}

// Types are removed by number from 1 up to kElImage, so a type numbered above that would remain in
// the description.
Describe Keep(int type) {
    return [=](CIePageInfo& p) {
        for (int t = 1; t <= kElImage; ++t)
            if (t != type) p.RemoveTypes(t);
    };
}

const uint32_t kAllChecks = kFillCheckTitle | kFillCheckAddress | kFillCheckComplete | kFillCheckOrder;

class WebFillInPageTest : public WebTest {
protected:
    void TearDown() override {
        // The automation is shared by all suites, and a comparison may leave either mode set, so
        // the in-page fill is switched back on for whatever runs next.
        Automation().SetFillInPage(true);
        WebTest::TearDown();
    }

    // The page afresh in the window of the test (a new window takes a second to open).
    ie::WndHandle Fresh(const std::string& path) {
        // A new query for every load, such as "?run2", lets the wait below tell the new document
        // from the one still shown. The server ignores it when it looks up the page.
        const std::string query = "?run" + std::to_string(++m_run);
        if (!m_window) return m_window = Open(path + query);
        // An evaluation that meets the navigation fails; it is asked again.
        auto ask = [this](const std::string& expression) {
            try {
                return Eval(m_window, expression).toString().toStdString();
            } catch (const IeAutomationError&) {
                return std::string();
            }
        };
        // The wait is 300 rounds of 20 ms, about six seconds plus the time of the calls. The
        // navigation is requested in rounds 0, 100 and 200, in case a request was lost.
        for (int i = 0; i < 300; ++i) {
            if (i % 100 == 0) ask("location.href = '" + path + query + "'; ''");
            // Both parts are needed: the old document may be complete but has the old query, and
            // the new one has the right query before it has finished loading.
            if (ask("location.search + ' ' + document.readyState") == query + " complete") return m_window;
            Conn().Pump(20);
        }
        ADD_FAILURE() << "the page did not load: " << path;
        return 0;
    }

    // Runs one case in one mode from a fresh load: read the page, change the description, fill,
    // then collect what can be observed. The posts are cleared first so that those found later
    // belong to this run. The two modes differ in the SetFillInPage call alone; everything read
    // before and after the fill takes the same way.
    Outcome Run(const Case& c, bool inPage) {
        Outcome o;
        s_server->ClearPosts();
        Automation().SetFillInPage(inPage);
        ie::WndHandle w = Fresh(c.path);
        if (!w) return o;
        CIePageInfo page;
        EXPECT_TRUE(IEGetPageInfo(Automation(), w, &page, false));
        c.describe(page);
        o.options = c.options;
        o.result = IeSetPageContent(Automation(), w, page, o.options, &o.address);
        // The run number differs between the two runs being compared, so "/login?run1" and
        // "/login?run2" are both cut to "/login". An address without it is kept whole.
        o.address = o.address.substr(0, o.address.find("?run"));  // each run loads the page anew
        // The counts are read from the description after the fill, which records in it how often
        // each element matched and at which place.
        for (const auto& e : page.Elements())
            o.matches += e->Id() + ":" + std::to_string(e->MatchCount()) + "/" + std::to_string(e->MatchPos()) + "/" +
                         std::to_string(e->Unmatched()) + " ";
        if (c.submits) {
            // The page goes to the answer: what it sent is what it held.
            for (const auto& post : WaitForPosts()) {
                o.posts += post.path + ":";
                for (const auto& [k, v] : post.fields) o.posts += k + "=" + v + "&";
            }
            // The page with the form is gone by now, so reading elements or focus would describe
            // the answer page instead.
            return o;
        }
        CIePageInfo after;
        EXPECT_TRUE(IEGetPageInfo(Automation(), w, &after, false));
        o.page = Dump(after);
        // The name is empty for elements without one. With nothing focused this gives the body,
        // and with the focus inside a frame it gives the frame element, as the question is put to
        // the top document.
        o.focus = Eval(w, "document.activeElement.tagName + ':' + (document.activeElement.name || '')")
                      .toString()
                      .toStdString();
        return o;
    }

    // The walk runs first and is the expected side. Each case is loaded twice, so nothing that the
    // first fill wrote is left for the second.
    void Compare(const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            const Outcome walked = Run(c, false);
            const Outcome inPage = Run(c, true);
            EXPECT_EQ(inPage, walked) << c.name;
            // Two runs that both failed to load would yield equal empty outcomes, so a case also
            // has to have described at least one element.
            EXPECT_FALSE(walked.matches.empty()) << c.name;
        }
    }

    // GoogleTest makes a new fixture object for each test, so the window is shared by the cases of
    // one test and not between tests.
    ie::WndHandle m_window = 0;
    int m_run = 0;
};

TEST_F(WebFillInPageTest, SameOutcomeAsTheWalkOnFormsOfEveryKind) {
    // Each row differs from a plain fill in one respect, and most turn on just the check
    // concerned, so a disagreement points to its cause. No row states whether the fill should
    // succeed; what counts is that both ways give the same answer. Rows ending in true send the
    // form and are judged by the posted fields.
    Compare({
        {"login, all checks, stored button", "/login", Then(FillEverything, Submit("Isub_Sign in")), kAllChecks, true},
        {"login, title differs", "/login", Then(FillEverything, Title("Other")), kFillCheckTitle},
        {"login, title differs in ASCII case", "/login", Then(FillEverything, Title("LOGIN")), kFillCheckTitle},
        {"login, address differs", "/login",
         Then(FillEverything, [](CIePageInfo& p) { p.SetAddress(p.Address() + "x"); }), kFillCheckAddress},
        {"login, order reversed", "/login", Then(FillEverything, Reverse()), kFillCheckOrder},
        {"login, element missing", "/login", Then(FillEverything, Add(kElText, "absent")), kFillCheckComplete},
        {"login, match only", "/login", FillEverything, kFillMatchOnly | kFillCheckComplete},
        {"login, password only", "/login", Then(FillEverything, Submit("Isub_Sign in")), kFillPasswordOnly},
        {"login, all but password", "/login", FillEverything, kFillAllButPassword},
        {"login, Enter", "/login", Then(FillEverything, Submit(kSubmitEnter)), kFillCheckComplete},
        {"login, Enter with nothing written", "/login", Then(Keep(kElSubmit), Submit(kSubmitEnter)), 0},
        {"login, missing button", "/login", Then(FillEverything, Submit("Isub_Nope")), 0},
        {"kinds: radio groups, lists, hidden and file fields", "/kinds", FillEverything,
         kFillCheckComplete | kFillCheckOrder},
        {"kinds: nothing selected, beyond the list", "/kinds",
         [](CIePageInfo& p) {
             // The identifiers must be on the page, because the results are used without a test.
             // The first two lose a selection the page starts with; the third list has two
             // options, so index 5 lies beyond its end.
             IEGetItemById(&p, "Irad_sex")->Radio()->SetSelIndex(-1);
             IEGetItemById(&p, "Ise_lang")->Sel()->SetSelIndex(-1);
             IEGetItemById(&p, "Ise_none")->Sel()->SetSelIndex(5);
         },
         kFillCheckComplete},
        {"controlled inputs", "/controlled", FillEverything, kFillCheckComplete},
    });
}

TEST_F(WebFillInPageTest, SameOutcomeAsTheWalkWithFramesNamesAndButtons) {
    // The two title rows are a pair: the page title has a small accented i, which the first row
    // stores as a capital and the second leaves alone, changing ASCII letters only. The literals
    // are split because a C after the hex escape would be read as a further digit. In the row with
    // added elements a1 is stored a second time, while d9 is on no page, the deep fields ending at
    // d7.
    Compare({
        {"mixed: same names, unnamed fields, a name beyond ASCII", "/mixed", FillEverything, kAllChecks},
        {"mixed: no checks", "/mixed", FillEverything, 0},
        {"mixed: title differs in a letter beyond ASCII only", "/mixed",
         Then(FillEverything, Title("MIXED \xc3\x9c"
                                    "N\xc3\x8f"
                                    "CODE")),
         kFillCheckTitle},
        {"mixed: title differs in ASCII case only", "/mixed",
         Then(FillEverything, Title("mIXED \xc3\x9c"
                                    "n\xc3\xaf"
                                    "code")),
         kFillCheckTitle},
        {"mixed: image button submits", "/mixed", Then(FillEverything, SubmitFirstOfType(kElImage)), 0, true},
        {"mixed: submit button without a value", "/mixed", Then(FillEverything, Submit("Isub_send")), 0, true},
        {"mixed: Enter after the last written field", "/mixed", Then(FillEverything, Submit(kSubmitEnter)), 0},
        {"mixed: only passwords", "/mixed", Then(FillEverything, Keep(kElPassword)), kFillCheckComplete},
        {"order: frames before a frame's forms, images last, five levels", "/order", FillEverything, kAllChecks},
        {"order: elements missing and added twice", "/order",
         Then(FillEverything, Then(Add(kElText, "a1", "again"), Add(kElText, "d9"))), kFillCheckComplete},
        {"two frames of two sites, one form", "/twoframes", FillEverything, kFillCheckComplete | kFillCheckOrder},
        {"two frames, texts only", "/twoframes", Then(FillEverything, Keep(kElText)), 0},
        {"another site's frame first", "/crosssitefirst", FillEverything, kFillCheckOrder},
    });
}

// A fill after the frames went to other documents and a frame was added: the
// kept worlds and frame ids are found stale and made anew, as the walk finds them.
TEST_F(WebFillInPageTest, SameOutcomeAfterFramesNavigatedOrWereAdded) {
    // The whole sequence is repeated for each mode from a fresh page, as the frame changes have to
    // be met by both ways of filling.
    auto run = [this](bool inPage) {
        Automation().SetFillInPage(inPage);
        Outcome o;
        ie::WndHandle w = Fresh("/twoframes");
        if (!w) return o;
        CIePageInfo first;
        EXPECT_TRUE(IEGetPageInfo(Automation(), w, &first, false));
        uint32_t options = 0;
        // This first fill writes back what was read. It is there so that the automation has
        // already worked with the frames before their documents change.
        EXPECT_TRUE(IeSetPageContent(Automation(), w, first, options, nullptr));
        // The two existing frames are redirected before the new one is inserted at the top;
        // inserted earlier, it would take index 0 and be redirected itself.
        Eval(w,
             "document.querySelectorAll('iframe')[0].src = '/login'; document.querySelectorAll('iframe')[1].src = '" +
                 s_server->Url("/login", "localhost") + "'; document.body.insertAdjacentHTML('afterbegin', " +
                 "'<iframe src=\"/framelogin\"></iframe>'); true");
        auto page = std::make_unique<CIePageInfo>();
        for (int i = 0; i < 100; ++i) {
            page = std::make_unique<CIePageInfo>();
            // The count tells when all frames have loaded: 1 field in the top document, 2 in the
            // added frame and 4 in each of the two login pages make 11. Before the change there
            // were 5. Each try reads into a new object, for up to 100 rounds of 100 ms.
            if (IEGetPageInfo(Automation(), w, page.get(), false) && page->ElementCount() == 11) break;
            Conn().Pump(100);
        }
        EXPECT_EQ(page->ElementCount(), 11) << Dump(*page);
        FillEverything(*page);
        o.options = kFillCheckComplete;
        o.result = IeSetPageContent(Automation(), w, *page, o.options, nullptr);
        for (const auto& e : page->Elements())
            o.matches += e->Id() + ":" + std::to_string(e->MatchCount()) + "/" + std::to_string(e->MatchPos()) + " ";
        CIePageInfo after;
        EXPECT_TRUE(IEGetPageInfo(Automation(), w, &after, false));
        o.page = Dump(after);
        return o;
    };
    const Outcome walked = run(false);
    const Outcome inPage = run(true);
    EXPECT_EQ(inPage, walked);
    // Agreement is not enough here, since both ways could be wrong alike, so the expected answer
    // is stated as well.
    EXPECT_FALSE(inPage.result) << "the same login in two frames matched twice";
    // A false result does not mean that nothing was written: the user field still holds a text
    // starting with the v from FillEverything, which shows that the fill reached the new
    // documents.
    EXPECT_NE(inPage.page.find("Itxt_user=v"), std::string::npos) << inPage.page;
}

}  // namespace
}  // namespace qk::webtest
