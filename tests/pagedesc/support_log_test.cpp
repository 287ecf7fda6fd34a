// The support log: its switch, where and how lines are written, and that no
// form value reaches it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/program_folder.h"
#include "page_fixtures.h"
#include "supportlog/IeSuppLog.h"

namespace qk {

namespace fs = std::filesystem;

namespace {

class SupportLog : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qk-supplog-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        IeSetSuppLogFolder(m_folder.string());
    }
    void TearDown() override {
        IeSetSuppLog(false);
        IeSetSuppLogFolder("");
        fs::remove_all(m_folder);
    }
    fs::path LogFile() const { return m_folder / "IeSuppLog.txt"; }
    std::string LogText() const {
        std::ifstream in(LogFile());
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    fs::path m_folder;
};

// Runs every operation of the page model once over a page holding values.
void ExerciseEveryOperation(const CIePageInfo& page) {
    auto copy = page.Clone();
    CIePageInfo target;
    target.CopyBasicData(page);
    target.CopyData(page);
    for (const auto& e : copy->Elements()) {
        e->SetValue(IEGetItemById(&page, e->Id()));
        e->MakeElementId("s");
        (void)e->Clone();
    }
    CPwdStream out;
    page.StoreToStream(out, ie::kVerDatabase);
    CPwdStream in(out.Buffer(), out.Size());
    CIePageInfo loaded;
    loaded.LoadFromStream(in, ie::kVerDatabase);
    IEGetFirstItemByType(&loaded, ie::kElPassword);
    loaded.GetElement(1);
    IEGetFirstItemByType(&loaded, ie::kElSelect)->Sel()->GetItem(0);
    loaded.RemoveTypes(ie::kElText);
    loaded.DestroyData();
}

}  // namespace

TEST_F(SupportLog, SwitchStartsOffAndOnlyOnWrites) {
    EXPECT_EQ(IeGetSuppLog(1), 1);  // the switch exists
    EXPECT_EQ(IeGetSuppLog(0), 0);
    { CIePageInfo page; }
    EXPECT_FALSE(fs::exists(LogFile()));

    IeSetSuppLog(true);
    EXPECT_EQ(IeGetSuppLog(0), 1);
    EXPECT_NE(LogText().find("\t::IeSetSuppLog - On\n"), std::string::npos) << "the file is there at once";
    { CIePageInfo page; }
    IeSetSuppLog(false);
    const std::string once = LogText();
    EXPECT_NE(once.find("\t::IeSetSuppLog - Off\n"), std::string::npos);
    { CIePageInfo page; }
    EXPECT_EQ(LogText(), once);

    IeSetSuppLog(true);
    { CIePageInfo page; }
    EXPECT_EQ(LogText().substr(0, once.size()), once);  // appended, not replaced
    EXPECT_GT(LogText().size(), once.size());
}

TEST_F(SupportLog, LineFormat) {
    IeSetSuppLog(true);
    auto page = EveryTypePage();
    IEGetFirstItemByType(page.get(), ie::kElText);
    page->GetElement(5)->Sel()->GetItem(3);
    page->RemoveTypes(ie::kElRadioAbsorbed);

    const std::regex line(R"(\d\d:\d\d:\d\d File:\\Ie[A-Za-z]+\.cpp\tLn:[1-9]\d*\t[^\n]*\n)");
    const std::string text = LogText();
    std::string rest = std::regex_replace(text, line, "");
    EXPECT_EQ(rest, "") << text;

    std::vector<std::string> expected = {
        "File:\\IePageInfo.cpp\tLn:",
        "\tCIePageInfo::CIePageInfo <",
        "\tCIePageInfo::AddElement <",
        "\tCIeElementDesc::MakeElementId <Itxt_user>\n",
        "\tCIeElementDesc::MakeElementId <Ise_lang>\n",
        "\tCIeElemSelDesc::AddItem ",
        "\tCIeElemSelDesc::GetItem 3\n",
        "\t::IEGetFirstItemByType - Entry\n",
        "\tCIePageInfo::RemoveTypes <",
    };
    for (const auto& piece : expected) EXPECT_NE(text.find(piece), std::string::npos) << piece;
    // Object numbers are 8 hex digits.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\tCIePageInfo::RemoveTypes <[0-9a-f]{8}, 5>\n)")));
}

TEST_F(SupportLog, NoFormValueIsEverWritten) {
    IeSetSuppLog(true);
    auto page = std::make_unique<CIePageInfo>();
    page->SetAddress("http://bob:AddressPass7@127.0.0.1/login");
    page->AddElement(TextElement(ie::kElText, "user", "UserValue7"));
    page->AddElement(TextElement(ie::kElPassword, "pass", "PassValue7"));
    page->AddElement(RadioGroup("r", {"RadioValue7"}, 0));
    auto sel = Selection("s", 0, 1);
    const_cast<CIeSelOptItem*>(sel->Sel()->GetItem(0))->value = "OptionValue7";
    page->AddElement(std::move(sel));
    page->AddElement(std::make_unique<CIeElementDesc>(ie::kElSubmit, "Go"));
    page->SetSubmit("Isub_Go");
    for (const auto& e : page->Elements()) e->MakeElementId();

    ExerciseEveryOperation(*page);
    page.reset();

    const std::string text = LogText();
    ASSERT_FALSE(text.empty());
    for (const char* value : {"UserValue7", "PassValue7", "RadioValue7", "OptionValue7", "AddressPass7"})
        EXPECT_EQ(text.find(value), std::string::npos) << value;
}

TEST(SupportLogAddress, CredentialsAndParameterValuesInAnAddressAreMasked) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080/login?next=a@b", "http://127.0.0.1:8080/login?next=***"},
        {"https://h/cb?code=4711&state=xyz", "https://h/cb?code=***&state=***"},
        {"https://h/r?tok3n&x=", "https://h/r?***&x=***"},
        {"https://h/cb#access_token=abc&expires=3600", "https://h/cb#access_token=***&expires=***"},
        {"https://h/page#section-2", "https://h/page#section-2"},
        {"https://bob:pw@h/p?otp=123456#a=b", "https://***@h/p?otp=***#a=***"},
        {"https://bob:pw@host/x", "https://***@host/x"},
        {"ftp://a@b:c@host", "ftp://***@host"},
        {"http://host/mail@x", "http://host/mail@x"},
        {"about:blank", "about:blank"},
        {"", ""},
    };
    for (const auto& [address, traced] : cases) EXPECT_EQ(IeLogAddress(address), traced);
}

TEST_F(SupportLog, TheLogIsCreatedForItsOwnerOnly) {
    const mode_t old = ::umask(0);
    IeSetSuppLog(true);
    IeSuppLogWrite(__FILE__, __LINE__, "first");
    IeSetSuppLog(false);
    ::umask(old);
    struct stat st;
    ASSERT_EQ(::stat(LogFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // An older log that others can read is tightened at the next line.
    ASSERT_EQ(::chmod(LogFile().c_str(), 0644), 0);
    IeSetSuppLog(true);
    IeSuppLogWrite(__FILE__, __LINE__, "second");
    IeSetSuppLog(false);
    ASSERT_EQ(::stat(LogFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SupportLog, LineThatCannotBeWrittenIsDropped) {
    IeSetSuppLogFolder((m_folder / "missing" / "folder").string());
    IeSetSuppLog(true);
    { CIePageInfo page; }
    EXPECT_FALSE(fs::exists(m_folder / "missing"));

    IeSetSuppLogFolder(m_folder.string());
    { CIePageInfo page; }
    EXPECT_TRUE(fs::exists(LogFile()));
}

TEST_F(SupportLog, DefaultsToTheProgramFolder) {
    IeSetSuppLogFolder("");
    EXPECT_EQ(IeSuppLogPath(), qk::InProgramFolder("IeSuppLog.txt"));
}

}  // namespace qk
