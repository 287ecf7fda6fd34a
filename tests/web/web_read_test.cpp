// Reading pages of a real Chromium: the walk order over forms, frames and
// image buttons, and the element descriptions.

#include <QJsonObject>

#include "WebTestEnv.h"
#include "iesupport/ElPosInfo.h"
#include "stream/PwdStream.h"

namespace qk::webtest {
namespace {

class WebReadTest : public WebTest {};

std::vector<std::string> Ids(const CIePageInfo& page) {
    std::vector<std::string> ids;
    for (const auto& e : page.Elements()) ids.push_back(e->Id());
    return ids;
}

TEST_F(WebReadTest, ReadsPlainLoginForm) {
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    CIePageInfo simplex;
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &simplex, true));
    EXPECT_EQ(simplex.Title(), "Login");
    EXPECT_EQ(simplex.Address(), Url("/login"));
    EXPECT_EQ(simplex.PageComplete(), 1);
    EXPECT_EQ(simplex.ElementCount(), 0);

    Eval(w, "document.forms[0].user.value = 'typed'; document.forms[0].keep.checked = true");
    CIePageInfo page;
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &page, false));
    EXPECT_EQ(Ids(page), (std::vector<std::string>{"Itxt_user", "Ipwd_pass", "Ichk_keep", "Isub_Sign in"}));
    EXPECT_EQ(page.GetElement(0)->Text().view(), "typed");
    EXPECT_EQ(page.GetElement(2)->Checked(), 1);
}

TEST_F(WebReadTest, WalksFormsThenFramesThenImagesUpToFiveLevels) {
    ie::WndHandle w = Open("/order");
    ASSERT_NE(w, 0u);
    CIePageInfo page;
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &page, false));
    // Frames five levels deep (d5 and below) are skipped; the form without
    // elements and the frame without forms give nothing; the image button in
    // the form comes twice with the same identifier.
    auto ids = Ids(page);
    ASSERT_EQ(ids.size(), 11u) << testing::PrintToString(ids);
    EXPECT_EQ(ids[0], "Itxt_a1");
    EXPECT_EQ(ids[1].rfind("Iimg_", 0), 0u);
    EXPECT_EQ(ids[1].substr(ids[1].find(':')), ":go.gif");
    EXPECT_EQ((std::vector<std::string>(ids.begin() + 2, ids.begin() + 9)),
              (std::vector<std::string>{"Itxt_a2", "Itxt_c1", "Itxt_b1", "Itxt_d4", "Itxt_d3", "Itxt_d2", "Itxt_d1"}));
    EXPECT_EQ(ids[9], ids[1]);
    EXPECT_EQ(ids[10].substr(ids[10].find(':')), ":outside.png");
}

TEST_F(WebReadTest, DescribesRadioGroupsSelectionsAndButtons) {
    ie::WndHandle w = Open("/kinds");
    ASSERT_NE(w, 0u);
    CIePageInfo page;
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &page, false));
    // Hidden, file and textarea elements are not described; an input without
    // a type (or of a type the classic model did not know) is a text input.
    EXPECT_EQ(Ids(page),
              (std::vector<std::string>{"Irad_sex", "Irad_color", "Ise_lang", "Ise_empty", "Ise_none", "Itxt_notype",
                                        "Itxt_mail", "Isub_go", "Isub_", "Ibut_Press", "Ires_Clear"}));
    const CIeElemRadioDesc* sex = page.GetElement(0)->Radio();
    ASSERT_NE(sex, nullptr);
    EXPECT_EQ(sex->GroupValues(), (std::vector<std::string>{"m", "f", "x"}));
    EXPECT_EQ(sex->SelIndex(), 1);
    EXPECT_EQ(page.GetElement(1)->Radio()->SelIndex(), 0) << "no button checked keeps index 0";

    const CIeElemSelDesc* lang = page.GetElement(2)->Sel();
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(lang->SelIndex(), 1);
    EXPECT_EQ(lang->PageOptCount(), 2);
    ASSERT_EQ(lang->ItemCount(), 2);
    EXPECT_EQ(lang->GetItem(1)->text, "Deutsch");
    EXPECT_EQ(lang->GetItem(1)->value, "de");
    EXPECT_EQ(lang->GetItem(1)->index, 1);
    EXPECT_EQ(page.GetElement(3)->Sel()->PageOptCount(), 0);
    EXPECT_EQ(page.GetElement(3)->Sel()->ItemCount(), 0);
    EXPECT_EQ(page.GetElement(4)->Sel()->SelIndex(), -1);
    EXPECT_EQ(page.GetElement(5)->Text().view(), "v");
}

TEST_F(WebReadTest, ReadsCrossSiteFramesAndHidesItselfFromThePage) {
    ie::WndHandle w = Open("/twoframes");
    ASSERT_NE(w, 0u);
    CIePageInfo page;
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &page, false));
    EXPECT_EQ(Ids(page),
              (std::vector<std::string>{"Itxt_top", "Itxt_fuser", "Ipwd_fpass", "Itxt_fuser", "Ipwd_fpass"}));
    // Our code ran in a world of its own: the page's globals know nothing of it.
    EXPECT_EQ(Eval(w, "typeof globalThis.__qk").toString(), "undefined");
}

// Reads until the element ids are the expected ones (the frames load after the
// script that changed them returns); the last ids read.
std::vector<std::string> ReadUntil(ie::WndHandle w, const std::vector<std::string>& expected) {
    std::vector<std::string> ids;
    for (int i = 0; i < 100 && ids != expected; ++i) {
        CIePageInfo page;
        if (IEGetPageInfo(WebTest::Automation(), w, &page, false)) ids = Ids(page);
        if (ids != expected) WebTest::Conn().Pump(100);
    }
    return ids;
}

TEST_F(WebReadTest, KeptWorldsFollowFramesThatNavigateOrChange) {
    ie::WndHandle w = Open("/twoframes");
    ASSERT_NE(w, 0u);
    const std::vector<std::string> frameLogin{"Itxt_fuser", "Ipwd_fpass"};
    const std::vector<std::string> login{"Itxt_user", "Ipwd_pass", "Ichk_keep", "Isub_Sign in"};
    auto cat = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    EXPECT_EQ(ReadUntil(w, cat({{"Itxt_top"}, frameLogin, frameLogin})), cat({{"Itxt_top"}, frameLogin, frameLogin}));
    // Both frames show another document: the same-site one and the cross-site
    // one (its own renderer, whose navigation we hear nothing of).
    Eval(w, "document.querySelectorAll('iframe')[0].src = '/login'; document.querySelectorAll('iframe')[1].src = '" +
                s_server->Url("/login", "localhost") + "'; true");
    EXPECT_EQ(ReadUntil(w, cat({{"Itxt_top"}, login, login})), cat({{"Itxt_top"}, login, login}));
    // A frame added before the others: the frames are found again.
    Eval(w, "document.body.insertAdjacentHTML('afterbegin', '<iframe src=\"/framelogin\"></iframe>'); true");
    EXPECT_EQ(ReadUntil(w, cat({{"Itxt_top"}, frameLogin, login, login})),
              cat({{"Itxt_top"}, frameLogin, login, login}));
}

TEST_F(WebReadTest, PageScriptsCannotForgeWhatWeRead) {
    ie::WndHandle w = Open("/controlled");
    ASSERT_NE(w, 0u);
    EXPECT_EQ(Eval(w, "document.title").toString(), "forged");
    CIePageInfo page;
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &page, true));
    EXPECT_EQ(page.Title(), "App");
}

TEST_F(WebReadTest, WindowsThatAreNotOursAreNotBrowsers) {
    CIePageInfo page;
    EXPECT_FALSE(IEGetPageInfo(Automation(), 0, &page, true));
    EXPECT_FALSE(IEGetPageInfo(Automation(), ie::kHeadlessWindowBit | 0x7fff, &page, true));
    EXPECT_EQ(IEConnectBrowser(Automation(), 0), nullptr);
    IePointInfo info;
    EXPECT_FALSE(IEGetWndInfo(Automation(), 0, info));
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(IEGetWndInfo(Automation(), w, info));
    EXPECT_EQ(info.topWindow, w);
    EXPECT_EQ(info.windowTitle, "Login");
}

// Pages with more than a stored page can keep: 65,540 buttons, a list of
// 65,540 options, a radio group of 65,540 buttons, a field value of 80,000
// bytes and a title of 90,000. The description keeps the first 65,535 of each
// list and texts cut between characters, says so, and saves.
class WebCaptureLimitTest : public WebReadTest {
protected:
    // The page made by a script that writes the `parts` of `build` into its
    // form and then runs `after`, read whole.
    void Read(const std::string& path, const std::string& build, const std::string& after, CIePageInfo& page,
              bool& leftOut) {
        s_server->AddPage(path,
                          "<html><head><title>Huge</title></head><body><form id=\"f\"></form><script>\n"
                          "const n = 65540, parts = [];\n" +
                              build + "\ndocument.getElementById('f').innerHTML = parts.join('');\n" + after +
                              "\n</script></body></html>");
        // Building the page takes the browser a while: a longer wait than Open's.
        const ie::WndHandle w = IEOpenExplorer(Automation(), Url(path), 0, 120);
        ASSERT_NE(w, 0u);
        m_opened.push_back(w);
        leftOut = false;
        ASSERT_TRUE(IEGetPageInfo(Automation(), w, &page, false, &leftOut));
        CPwdStream out;
        ASSERT_NO_THROW(page.StoreToStream(out, ie::kVerDatabase));
        CPwdStream in(out.Buffer(), out.Size());
        CIePageInfo back;
        back.LoadFromStream(in, ie::kVerDatabase);
        EXPECT_EQ(back.ElementCount(), page.ElementCount());
    }
};

TEST_F(WebCaptureLimitTest, TooManyElementsAndTooLongTexts) {
    CIePageInfo page;
    bool leftOut = false;
    ASSERT_NO_FATAL_FAILURE(Read("/many-buttons", R"(
parts.push('<input type="text" name="long">');
for (let i = 0; i < n; ++i) parts.push('<input type="button" name="b' + i + '">');)",
                                 R"(document.getElementById('f').elements.long.value = '\u00e9'.repeat(40000);
document.title = '\u20ac'.repeat(30000);)",
                                 page, leftOut));
    EXPECT_TRUE(leftOut);
    ASSERT_EQ(page.ElementCount(), 65535);
    EXPECT_EQ(page.Title().size(), 65535u);                // 21,845 whole characters of three bytes
    EXPECT_EQ(page.GetElement(0)->Text().size(), 65534u);  // 32,767 characters of two bytes
    EXPECT_EQ(page.GetElement(65534)->Name(), "b65533");
}

TEST_F(WebCaptureLimitTest, TooManyOptionsAndRadioButtons) {
    CIePageInfo page;
    bool leftOut = false;
    ASSERT_NO_FATAL_FAILURE(Read("/many-options", R"(
parts.push('<select name="many">');
for (let i = 0; i < n; ++i) parts.push('<option value="' + i + '">o' + i);
parts.push('</select>');)",
                                 "", page, leftOut));
    EXPECT_TRUE(leftOut);
    ASSERT_EQ(page.ElementCount(), 1);
    ASSERT_TRUE(page.GetElement(0)->Sel());
    EXPECT_EQ(page.GetElement(0)->Sel()->ItemCount(), 65535);
    EXPECT_EQ(page.GetElement(0)->Sel()->GetItem(65534)->value, "65534");

    CIePageInfo group;
    ASSERT_NO_FATAL_FAILURE(Read("/many-radios", R"(
for (let i = 0; i < n; ++i) parts.push('<input type="radio" name="r" value="v' + i + '"' + (i == n - 1 ? ' checked' : '') + '>');)",
                                 "", group, leftOut));
    EXPECT_TRUE(leftOut);
    ASSERT_EQ(group.ElementCount(), 1);
    ASSERT_TRUE(group.GetElement(0)->Radio());
    EXPECT_EQ(group.GetElement(0)->Radio()->GroupValues().size(), 65535u);
    EXPECT_EQ(group.GetElement(0)->Radio()->GroupValues().back(), "v65534");
}

TEST_F(WebCaptureLimitTest, APageThatFitsIsTakenWithoutAWord) {
    const ie::WndHandle w = Open("/kinds");
    ASSERT_NE(w, 0u);
    CIePageInfo page;
    bool leftOut = true;
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &page, false, &leftOut));
    EXPECT_GT(page.ElementCount(), 0);
    EXPECT_FALSE(leftOut);
}

}  // namespace
}  // namespace qk::webtest
