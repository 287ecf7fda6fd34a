// quillock-cli add-web: the simple form, named fields and a page read in the
// program's headless browser (served by the test on 127.0.0.1), each shown
// back by the tool; options that do not fit and fields not on the page fail
// with the file untouched.

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestHttpServer.h"
#include "cli_fixture.h"

namespace qk {

namespace {

using Args = std::vector<std::string>;

// Two plain text fields come before the password field, so "the first text field" (email) and a
// field chosen by name (user) lead to different results. A captured login numbers them in page
// order: email 0, user 1, pass 2, keep 3 and the button 4.
const char kLoginPage[] =
    "<html><head><title>Sign in</title></head><body>"
    "<form action=\"/submit\" method=\"post\"><input name=\"email\"><input name=\"user\">"
    "<input type=\"password\" name=\"pass\"><input type=\"checkbox\" name=\"keep\">"
    "<input type=\"submit\" name=\"go\" value=\"Sign in\"></form></body></html>";

// Both tests share one page server, but every test starts from a new web.pwd of its own, so the
// entry names used in one do not matter to the other.
class AddWebTest : public CliFixture {
protected:
    // gtest calls this once from within RUN_ALL_TESTS, so the application object made in main
    // already exists when the server is created.
    static void SetUpTestSuite() {
        s_server = new TestHttpServer();
        s_server->AddPage("/login", kLoginPage);
    }
    void SetUp() override {
        // The base goes first: it makes m_folder and m_cli, which PathIn and AddEnvironment use
        // below.
        CliFixture::SetUp();
        // The capture's temporary profile must be made here and gone afterwards.
        std::filesystem::create_directory(PathIn("tmp"));
        // The runner keeps its own .stdin, .stdout and .stderr directly in the test folder, not in
        // tmp, so whatever is found in tmp after a run was put there by the tool or its browser.
        m_cli->AddEnvironment("TMPDIR=" + PathIn("tmp"));
        m_file = PathIn("web.pwd");
        ASSERT_EQ(Stdin({"create", m_file}, "\n").status, 0);
    }
    // The tool reads the master password from the first line and the entry's password from the
    // second: "\nsimple-pw\n" is an empty master password followed by simple-pw.
    CCliRun Stdin(Args args, const std::string& lines) {
        args.push_back("--password-stdin");
        return m_cli->Run(args, lines);
    }
    // Uses EXPECT because gtest's ASSERT macros need a function that returns void; after a failure
    // the text is still returned and the caller's checks run on it.
    std::string Show(const std::string& entry) {
        const CCliRun run = Stdin({"show", m_file, entry, "--show-password"}, "\n");
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
    std::string FileBytes() {
        std::ifstream in(m_file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static TestHttpServer* s_server;
    std::string m_file;
};
TestHttpServer* AddWebTest::s_server = nullptr;

// The added line end makes an expected "submit: " mean an empty value, since any text after the
// colon and space would break the match. The start of the line is not checked.
void ExpectLines(const std::string& shown, const std::vector<std::string>& lines, const char* label) {
    for (const std::string& line : lines)
        EXPECT_NE(shown.find(line + "\n"), std::string::npos) << label << ": no \"" << line << "\" in\n" << shown;
}

TEST_F(AddWebTest, SimpleNamedAndCapturedLogins) {
    const std::string login = s_server->Url("/login");
    ASSERT_EQ(Stdin({"add-web", m_file, "Any page", "--user", "ann"}, "\nsimple-pw\n").status, 0);
    // Named fields give exactly two elements, user and then password, and "enter" is stored as a
    // carriage return and line feed, which show prints escaped.
    ASSERT_EQ(Stdin({"add-web", m_file, "Named", "--folder", "Shops", "--address", login, "--user-field", "user",
                     "--user", "bob", "--password-field", "pass", "--submit", "enter"},
                    "\nnamed-pw\n")
                  .status,
              0);
    // Naming the field "user" must leave the earlier email field empty and put carol into element
    // 1. The button is given by its caption and stored as "Isub_Sign in"; --mode 1 replaces the
    // mode 3 seen in the next capture.
    const CCliRun captured = Stdin({"add-web", m_file, "Captured", "--capture", login, "--user-field", "user", "--user",
                                    "carol", "--submit", "Sign in", "--mode", "1"},
                                   "\ncaptured-pw\n");
    ASSERT_EQ(captured.status, 0) << captured.err;
    // Without --user-field the name goes into the page's first text field, so dan lands in email
    // and user stays empty.
    const CCliRun firstFields =
        Stdin({"add-web", m_file, "First fields", "--capture", login, "--user", "dan"}, "\nfirst-pw\n");
    ASSERT_EQ(firstFields.status, 0) << firstFields.err;

    std::string shown = Show("Any page");
    ExpectLines(shown,
                {"webMode: 4", "address: ", "elements[0].name: _T", "elements[0].value: ann", "elements[1].name: _P",
                 "elements[1].value: simple-pw", "submit: "},
                "simple");
    EXPECT_EQ(shown.find("elements[2]"), std::string::npos);
    shown = Show("Shops/Named");
    ExpectLines(shown,
                {"webMode: 3", "address: " + login, "elements[0].name: user", "elements[0].value: bob",
                 "elements[1].name: pass", "elements[1].value: named-pw", "submit: \\r\\n"},
                "named");
    shown = Show("Captured");
    ExpectLines(
        shown,
        {"webMode: 1", "address: " + login, "pageTitle: Sign in", "elements[0].name: email",
         "elements[0].value: ", "elements[1].name: user", "elements[1].value: carol", "elements[2].value: captured-pw",
         "elements[3].name: keep", "elements[4].name: Sign in", "submit: Isub_Sign in"},
        "captured");
    shown = Show("First fields");
    ExpectLines(shown,
                {"webMode: 3", "elements[0].name: email", "elements[0].value: dan",
                 "elements[1].value: ", "elements[2].value: first-pw", "submit: "},
                "first fields");
    EXPECT_TRUE(std::filesystem::is_empty(PathIn("tmp"))) << "the capture left its browser profile behind";
}

TEST_F(AddWebTest, WrongRequestsFailAndLeaveTheFile) {
    const std::string login = s_server->Url("/login");
    // Read once before the loop: no case may write, so all of them are compared with the same
    // bytes.
    const std::string before = FileBytes();
    struct Case {
        const char* label;
        Args args;
        int status;
        std::string error;
    } cases[] = {
        {"mode out of range", {"--mode", "5"}, 2, "--mode"},
        {"capture and address", {"--capture", login, "--address", login}, 2, "--address"},
        {"named field without address", {"--user-field", "user"}, 2, "--address"},
        {"button without fields", {"--submit", "Isub_Go"}, 2, "button"},
        {"field not on the page", {"--capture", login, "--user-field", "login"}, 1, "no text field \"login\""},
        {"password field not on the page", {"--capture", login, "--password-field", "pin"}, 1, "no password field"},
        {"button not on the page", {"--capture", login, "--submit", "Go"}, 1, "no button \"Go\""},
        {"nothing to fill", {"--user", ""}, 1, "user name or a password"},
    };
    for (const Case& c : cases) {
        Args args = {"add-web", m_file, "Entry"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Wrong command lines (status 2) get no input, so they must be refused without a password.
        // The others get two empty lines, the master password and an empty entry password;
        // together with --user "" the latter leaves nothing to fill.
        const CCliRun run = Stdin(args, c.status == 2 ? "" : "\n\n");
        EXPECT_EQ(run.status, c.status) << c.label << ": " << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.label << ": " << run.err;
        EXPECT_EQ(FileBytes(), before) << c.label;
    }
    EXPECT_TRUE(std::filesystem::is_empty(PathIn("tmp")));
}

}  // namespace

}  // namespace qk

int main(int argc, char** argv) {
    // The page server's sockets need an application object.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
