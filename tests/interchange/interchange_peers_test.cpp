// Moving in and out with the real peers: KeePass 2 databases made at test time
// by keepassxc-cli (KDBX 3.1, AES-KDF) and by pykeepass (KDBX 4, Argon2),
// imported by the real quillock-cli and every value compared; a wrong password
// and a damaged file change nothing; KeePassXC's CSV export; and our KeePass
// XML export read back by keepassxc-cli.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace {

using Args = std::vector<std::string>;

// Reads the raw bytes, with no change to line ends or spaces. A file that cannot be opened gives
// an empty vector, not an error.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a temporary folder and a new vault in it. The vault is created with an empty line
// as its password, which is why the input of every later Quillock call begins with a line break;
// the lines after it answer further password questions.
class InterchangePeers : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qk-peers-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so pattern holds the real folder
        // name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_cli = std::make_unique<CCliRunner>(m_folder);
        m_vault = In("vault.pwd");
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_EQ(Quillock({"create", m_vault}, "\n").status, 0);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string In(const std::string& name) const { return m_folder + "/" + name; }
    // The arguments are taken by value, so the added option does not reach the caller's list. The
    // lines are read from standard input in the order in which passwords are asked for.
    CCliRun Quillock(Args args, const std::string& lines) {
        args.push_back("--password-stdin");
        return m_cli->Run(args, lines);
    }
    // A peer's command line in the test folder, its input on standard input; its exit
    // status, and what it wrote to standard output.
    int Peer(const std::string& command, const std::string& input, std::string* output = nullptr) {
        // Both files are reused, so each call overwrites the input and output of the one before.
        // The unnamed stream closes at the end of its statement, so the input is on disk before
        // the shell starts. Standard error goes into the output file too. The command is not
        // quoted here: callers quote what the shell would split.
        const std::string in = In("peer-input"), out = In("peer-output");
        std::ofstream(in) << input;
        const int status =
            std::system(("cd '" + m_folder + "' && " + command + " <'" + in + "' >'" + out + "' 2>&1").c_str());
        if (output) {
            const auto bytes = ReadAll(out);
            output->assign(bytes.begin(), bytes.end());
        }
        // A peer that did not exit normally gives -1, which cannot be mistaken for the 0 that the
        // tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A failed call is reported but does not stop the test; the caller's search in the text then
    // fails as well.
    std::string Show(const std::string& entry) {
        CCliRun run = Quillock({"show", m_vault, entry, "--show-password"}, "\n");
        EXPECT_EQ(run.status, 0) << entry << ": " << run.err;
        return run.out;
    }

    std::string m_folder, m_vault;
    std::unique_ptr<CCliRunner> m_cli;
};

// Holds a quote and a comma, the characters that a CSV field must protect by quoting.
const std::string kOddPassword = "s3cr\"et,x";
// A line break and letters outside ASCII. The text goes into a shell command between single
// quotes, so it must not contain one itself.
const std::string kNotes = "first line\nzweite Zeile mit \xC3\xA4\xC3\xB6\xC3\xBC";

TEST_F(InterchangePeers, KeePassXcDatabaseWithNestedGroupsImportsEveryValue) {
    // A new password is asked for twice, so it stands twice in the input.
    ASSERT_EQ(Peer("keepassxc-cli db-create -p k.kdbx", "kpass\nkpass\n"), 0);
    ASSERT_EQ(Peer("keepassxc-cli mkdir k.kdbx Work", "kpass\n"), 0);
    ASSERT_EQ(Peer("keepassxc-cli mkdir k.kdbx Work/Mail", "kpass\n"), 0);
    // The first line opens the database, the next two are the entry's password and its repetition.
    ASSERT_EQ(Peer("keepassxc-cli add -u ann --url https://mail.example/login -p --notes '" + kNotes +
                       "' k.kdbx Work/Mail/Webmail",
                   "kpass\n" + kOddPassword + "\n" + kOddPassword + "\n"),
              0);
    ASSERT_EQ(Peer("keepassxc-cli add -u root -p k.kdbx Shell", "kpass\nshell-pw\nshell-pw\n"), 0);

    // The empty line opens the vault, the second line opens the KeePass file.
    CCliRun import = Quillock({"import", m_vault, In("k.kdbx")}, "\nkpass\n");
    ASSERT_EQ(import.status, 0) << import.err;
    // Webmail has an address and becomes a web login; Shell has none and becomes an application
    // login.
    EXPECT_NE(import.out.find("1 application logins, 1 web logins"), std::string::npos) << import.out;

    const std::string web = Show("Import/Work/Mail/Webmail");
    EXPECT_NE(web.find("userName: ann\n"), std::string::npos) << web;
    EXPECT_NE(web.find("address: https://mail.example/login\n"), std::string::npos) << web;
    EXPECT_NE(web.find("value: " + kOddPassword + "\n"), std::string::npos) << web;
    // Show prints the line break in the notes as a backslash and an n, so the comment stays on one
    // line.
    EXPECT_NE(web.find("comment: first line\\nzweite Zeile mit \xC3\xA4\xC3\xB6\xC3\xBC\n"), std::string::npos) << web;
    const std::string app = Show("Import/Shell");
    EXPECT_NE(app.find("userName: root\n"), std::string::npos) << app;
    EXPECT_NE(app.find("password: shell-pw\n"), std::string::npos) << app;
    // Shell was added without an auto-type sequence, so this is the default one.
    EXPECT_NE(app.find("keySequence: <USERNAME><_TAB><PASSWORD><_ENTER>\n"), std::string::npos) << app;

    // Wrong password, then a damaged copy: clear messages, the database file untouched.
    const std::vector<uint8_t> before = ReadAll(m_vault);
    CCliRun wrong = Quillock({"import", m_vault, In("k.kdbx")}, "\nnot it\n");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("wrong password or key file"), std::string::npos) << wrong.err;
    std::vector<uint8_t> damaged = ReadAll(In("k.kdbx"));
    // One flipped bit near the end leaves the start of the file as it was. The password is right
    // this time, so only the damage can cause the refusal.
    damaged[damaged.size() - 40] ^= 0x01;
    std::ofstream(In("damaged.kdbx"), std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
    CCliRun broken = Quillock({"import", m_vault, In("damaged.kdbx")}, "\nkpass\n");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("nothing was imported"), std::string::npos) << broken.err;
    EXPECT_EQ(ReadAll(m_vault), before);

    // KeePassXC's own CSV export of the same database.
    std::string exported;
    // The -q option keeps the password prompt out of the output, which would otherwise land in the
    // CSV text, since Peer collects standard error as well.
    ASSERT_EQ(Peer("keepassxc-cli export -q -f csv k.kdbx", "kpass\n", &exported), 0);
    std::ofstream(In("k.csv")) << exported;
    CCliRun csv = Quillock({"import", m_vault, In("k.csv")}, "\n");
    ASSERT_EQ(csv.status, 0) << csv.err << exported.substr(0, 200);
    // The folder is number 1, so the two refused imports used up no name.
    EXPECT_NE(Show("Import[1]/Work/Mail/Webmail").find("value: " + kOddPassword + "\n"), std::string::npos);
}

TEST_F(InterchangePeers, Kdbx4WithArgon2AndAnAutoTypeSequence) {
    // The doubled backslash lets Python, not C++, resolve the escape in the notes. The two tabs
    // make the sequence differ from the default one, so a default put in its place would be
    // noticed.
    const std::string script =
        "from pykeepass import create_database\n"
        "kp = create_database('p.kdbx', password='pypass')\n"
        "g = kp.add_group(kp.root_group, 'Team')\n"
        "e = kp.add_entry(g, 'Router', 'admin', 'rtr-secret', notes='n\\u00e4')\n"
        "e.autotype_sequence = '{USERNAME}{TAB}{TAB}{PASSWORD}{ENTER}{CLEARFIELD}'\n"
        "kp.save()\n"
        "print(kp.kdbx.header.value.major_version)\n";
    std::ofstream(In("make.py")) << script;
    std::string version;
    ASSERT_EQ(Peer("/usr/bin/python3 make.py", "", &version), 0) << version;
    // Makes sure that the peer really wrote version 4; otherwise the test would pass without
    // touching that format.
    EXPECT_EQ(version, "4\n");
    CCliRun import = Quillock({"import", m_vault, In("p.kdbx"), "--format", "kdbx"}, "\npypass\n");
    ASSERT_EQ(import.status, 0) << import.err;
    // The token without a counterpart is named in the summary and missing from the key sequence
    // checked below.
    EXPECT_NE(import.out.find("{CLEARFIELD}"), std::string::npos) << import.out;
    const std::string app = Show("Import/Team/Router");
    EXPECT_NE(app.find("password: rtr-secret\n"), std::string::npos) << app;
    EXPECT_NE(app.find("keySequence: <USERNAME><_TAB><_TAB><PASSWORD><_ENTER>\n"), std::string::npos) << app;
    EXPECT_NE(app.find("comment: n\xC3\xA4\n"), std::string::npos) << app;
}

TEST_F(InterchangePeers, OurKeePassXmlIsReadByKeePassXc) {
    ASSERT_EQ(
        Quillock({"add-app", m_vault, "Mail", "--user", "ann", "--folder", "Work"}, "\n" + kOddPassword + "\n").status,
        0);
    ASSERT_EQ(
        Quillock({"add-web", m_vault, "Shop", "--address", "https://shop.example/", "--user", "bo"}, "\nshop-pw\n")
            .status,
        0);
    CCliRun out = Quillock({"export", m_vault, "--format", "keepass-xml", "--output", In("out.xml")}, "\n");
    ASSERT_EQ(out.status, 0) << out.err;
    struct stat st {};
    ASSERT_EQ(::stat(In("out.xml").c_str(), &st), 0);
    // The export holds passwords in plain text, so only the owner may read or write the file. The
    // mask removes the file type bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(Peer("keepassxc-cli import -p out.xml rt.kdbx", "np\nnp\n"), 0);
    std::string shown;
    // The -s option makes the peer print the protected password, not a placeholder.
    ASSERT_EQ(Peer("keepassxc-cli show -q -s rt.kdbx Work/Mail", "np\n", &shown), 0) << shown;
    EXPECT_NE(shown.find("UserName: ann\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Password: " + kOddPassword + "\n"), std::string::npos) << shown;
    ASSERT_EQ(Peer("keepassxc-cli show -q -s rt.kdbx Shop", "np\n", &shown), 0) << shown;
    EXPECT_NE(shown.find("URL: https://shop.example/\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Password: shop-pw\n"), std::string::npos) << shown;

    // Our CSV export reads back in.
    ASSERT_EQ(Quillock({"export", m_vault, "--format", "csv", "--output", In("out.csv")}, "\n").status, 0);
    // The vault still holds the original entries. The imported ones go below Import, so the check
    // reads the copy and not the original.
    CCliRun again = Quillock({"import", m_vault, In("out.csv")}, "\n");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(Show("Import/Work/Mail").find("password: " + kOddPassword + "\n"), std::string::npos);
}

// A KeePass 2 XML document as other programs write it: no recycle bin named in
// its header (or the bin switched off), and texts beyond U+FFFF.
const std::string kKey = "\xF0\x9F\x94\x91";   // U+1F511
const std::string kGrin = "\xF0\x9F\x98\x80";  // U+1F600
// Built from the two strings above, which must stay defined before it: within one source file such
// objects are initialised in order. One entry lies directly in the root group and one two groups
// deep, with nothing but a group in Work between them.
const std::string kPlainXml =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KeePassFile><Meta><Generator>Other</Generator>"
    "<RecycleBinEnabled>False</RecycleBinEnabled></Meta><Root><Group><UUID>AAAAAAAAAAAAAAAAAAAAAQ==</UUID>"
    "<Name>Root</Name><Entry><UUID>AAAAAAAAAAAAAAAAAAAAEA==</UUID>"
    "<String><Key>Title</Key><Value>Door " +
    kKey +
    "</Value></String>"
    "<String><Key>UserName</Key><Value>\xC3\xBC" +
    kGrin +
    "</Value></String>"
    "<String><Key>Password</Key><Value ProtectInMemory=\"True\">p" +
    kGrin +
    "w</Value></String>"
    "<String><Key>Notes</Key><Value>n" +
    kKey +
    "</Value></String></Entry>"
    "<Group><UUID>AAAAAAAAAAAAAAAAAAAAAg==</UUID><Name>Work</Name><Group><UUID>AAAAAAAAAAAAAAAAAAAAAw==</UUID>"
    "<Name>Deep</Name><Entry><UUID>AAAAAAAAAAAAAAAAAAAAEQ==</UUID>"
    "<String><Key>Title</Key><Value>SSH</Value></String><String><Key>UserName</Key><Value>root</Value></String>"
    "<String><Key>Password</Key><Value>ssh-pw</Value></String></Entry></Group></Group>"
    "</Group></Root></KeePassFile>\n";

TEST_F(InterchangePeers, WithoutARecycleBinAndWithCharactersBeyondTheBasicPlane) {
    std::ofstream(In("plain.xml")) << kPlainXml;
    ASSERT_EQ(Peer("keepassxc-cli import -q -p plain.xml plain.kdbx", "kp\nkp\n"), 0);
    // The KeePassXC database, then the XML document itself: every entry, every character.
    const std::vector<std::pair<std::string, std::string>> sources = {{"plain.kdbx", "\nkp\n"}, {"plain.xml", "\n"}};
    for (size_t i = 0; i < sources.size(); ++i) {
        CCliRun import = Quillock({"import", m_vault, In(sources[i].first)}, sources[i].second);
        ASSERT_EQ(import.status, 0) << import.err;
        EXPECT_NE(import.out.find("2 application logins"), std::string::npos) << sources[i].first << import.out;
        // Both imports go into the same vault: the first lands in Import, the second in Import[1].
        const std::string folder = i == 0 ? "Import" : "Import[" + std::to_string(i) + "]";
        const std::string door = Show(folder + "/Door " + kKey);
        EXPECT_NE(door.find("userName: \xC3\xBC" + kGrin + "\n"), std::string::npos) << door;
        EXPECT_NE(door.find("password: p" + kGrin + "w\n"), std::string::npos) << door;
        EXPECT_NE(door.find("comment: n" + kKey + "\n"), std::string::npos) << door;
        EXPECT_NE(Show(folder + "/Work/Deep/SSH").find("password: ssh-pw\n"), std::string::npos);
    }

    // Our export keeps folders as nested groups, and reads back whole.
    ASSERT_EQ(Quillock({"export", m_vault, "--format", "keepass-xml", "--output", In("ours.xml")}, "\n").status, 0);
    ASSERT_EQ(Peer("keepassxc-cli import -q -p ours.xml ours.kdbx", "kp\nkp\n"), 0);
    std::string tree;
    ASSERT_EQ(Peer("keepassxc-cli ls -q -R ours.kdbx", "kp\n", &tree), 0) << tree;
    // The peer indents each level by two spaces, so this one text checks the nesting as well as
    // the names.
    EXPECT_NE(tree.find("Import/\n  Door " + kKey + "\n  Work/\n    Deep/\n      SSH\n"), std::string::npos) << tree;
    CCliRun again = Quillock({"import", m_vault, In("ours.xml")}, "\n");
    ASSERT_EQ(again.status, 0) << again.err;
    // The vault held two entries from each of the two imports, and all four come back.
    EXPECT_NE(again.out.find("4 application logins"), std::string::npos) << again.out;
    // This is the third import, hence Import[2]. The exported folders keep their names below it,
    // so the old Import folder appears inside the new one.
    EXPECT_NE(Show("Import[2]/Import/Door " + kKey).find("password: p" + kGrin + "w\n"), std::string::npos);
}

}  // namespace
