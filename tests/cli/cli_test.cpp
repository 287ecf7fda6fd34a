// quillock-cli end to end: the real binary on real files.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "cli_fixture.h"
#include "old_file_writer.h"
#include "rsc/string_ids.h"

namespace qk {

namespace {

using Args = std::vector<std::string>;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CliTest : public CliFixture {
protected:
    // Runs with --password-stdin and the given lines.
    CCliRun Stdin(Args args, const std::string& lines) {
        args.push_back("--password-stdin");
        return m_cli->Run(args, lines);
    }
    // Builds the line start the tool prints for a result code, from the same string table, so the
    // tests name an id and do not repeat the message text.
    static std::string Error(uint32_t id) { return "error " + std::to_string(id) + ": " + Text(id); }
};

TEST_F(CliTest, CreateAddListShowAndChangeThePassword) {
    const std::string file = PathIn("v.pwd");
    ASSERT_EQ(Stdin({"create", file}, "\n").status, 0);
    // The first input line is the master password (empty here) and the second the entry's. The
    // folder Work does not exist yet; add-app creates it.
    ASSERT_EQ(Stdin({"add-app", file, "Mail", "--user", "ann", "--folder", "Work", "--program", "/usr/bin/mutt"},
                    "\nmail-secret\n")
                  .status,
              0);
    ASSERT_EQ(Stdin({"add-note", file, "Ideas", "--text", "two\nlines"}, "\n").status, 0);

    CCliRun ls = Stdin({"ls", file}, "\n");
    ASSERT_EQ(ls.status, 0) << ls.err;
    // The columns are kind, folder, name and user, separated by tabs. An entry outside any folder
    // leaves the second column empty, and a note has no user, so its line ends in a tab.
    EXPECT_EQ(ls.out, "app-folder\tWork\napp\tWork\tMail\tann\nnote\t\tIdeas\t\n");

    CCliRun show = Stdin({"show", file, "Work/Mail"}, "\n");
    ASSERT_EQ(show.status, 0);
    EXPECT_NE(show.out.find("password: (hidden)\n"), std::string::npos);
    // Given as /usr/bin/mutt but stored as the file name alone, with program matching switched on.
    EXPECT_NE(show.out.find("programPath: mutt\n"), std::string::npos);
    EXPECT_NE(show.out.find("matchFlags: 1\n"), std::string::npos);
    EXPECT_EQ(show.out.find("mail-secret"), std::string::npos);
    // The name without its folder finds the entry too, as long as it is the only match.
    show = Stdin({"show", file, "Mail", "--show-password"}, "\n");
    EXPECT_NE(show.out.find("password: mail-secret\n"), std::string::npos);
    // A line break inside a value is printed as a backslash and n, so every field stays on one
    // line of output.
    EXPECT_NE(Stdin({"show", file, "Ideas"}, "\n").out.find("text: two\\nlines\n"), std::string::npos);

    // passwd reads the current master password first and then the new one.
    ASSERT_EQ(Stdin({"passwd", file}, "\nnew master pw\n").status, 0);
    CCliRun old = Stdin({"ls", file}, "\n");
    EXPECT_EQ(old.status, 1);
    EXPECT_NE(old.err.find(Error(qk::ids::kMsgWrongPasswordOrDamaged)), std::string::npos);
    // Equal to the listing taken before the change: the entries came through under the new
    // password.
    EXPECT_EQ(Stdin({"ls", file}, "new master pw\n").out, ls.out);
}

// An application and a web login may both be Work/Mail (each kind has its own
// folders): --kind tells them apart, and the message says so.
TEST_F(CliTest, ShowTellsKindsOfTheSameNameApart) {
    const std::string file = PathIn("kinds.pwd");
    ASSERT_EQ(Stdin({"create", file}, "\n").status, 0);
    ASSERT_EQ(Stdin({"add-app", file, "Mail", "--folder", "Work", "--user", "app-user"}, "\npw1\n").status, 0);
    ASSERT_EQ(
        Stdin({"add-web", file, "Mail", "--folder", "Work", "--user", "web-user", "--address", "https://m/"}, "\npw2\n")
            .status,
        0);
    // Two matches are a failure of the request (status 1), while the unknown kind "card" below is
    // a wrong command line (status 2).
    const CCliRun both = Stdin({"show", file, "Work/Mail"}, "\n");
    EXPECT_EQ(both.status, 1);
    EXPECT_NE(both.err.find("--kind"), std::string::npos) << both.err;
    const CCliRun app = Stdin({"show", file, "Work/Mail", "--kind", "app"}, "\n");
    ASSERT_EQ(app.status, 0) << app.err;
    EXPECT_NE(app.out.find("userName: app-user\n"), std::string::npos) << app.out;
    const CCliRun web = Stdin({"show", file, "Work/Mail", "--kind", "web"}, "\n");
    ASSERT_EQ(web.status, 0) << web.err;
    EXPECT_NE(web.out.find("address: https://m/\n"), std::string::npos) << web.out;
    EXPECT_EQ(Stdin({"show", file, "Work/Mail", "--kind", "card"}, "\n").status, 2);
}

// Passwords sent to a file ("> out.json" in a shell, made with the umask) make
// that file private first; output without passwords leaves it as it is.
TEST_F(CliTest, OutputWithPasswordsIntoAFileMakesItPrivate) {
    const std::string file = WriteRichDatabase("out.pwd", "");
    const std::string out = PathIn(".stdout");  // where the runner sends standard output
    // The csv and keepass-xml exports contain passwords without being asked to, so they count as
    // private even though --with-passwords is absent; plain export and show leave passwords out
    // and must not touch the mode.
    struct Case {
        Args args;
        mode_t mode;
    } cases[] = {
        {{"export", file, "--with-passwords"}, 0600},
        {{"export", file, "--format", "csv"}, 0600},
        {{"export", file, "--format", "keepass-xml"}, 0600},
        {{"show", file, "Shop", "--show-password"}, 0600},
        {{"generate", "--count", "2"}, 0600},
        {{"export", file}, 0644},
        {{"ls", file}, 0644},
        {{"show", file, "Shop"}, 0644},
    };
    for (const Case& c : cases) {
        // Makes the file in the first round and empties it later. The mode is set back each time
        // because an earlier case may have left 0600, which would fail the 0644 cases and let the
        // 0600 cases pass without the tool doing anything.
        std::ofstream(out).flush();
        ASSERT_EQ(::chmod(out.c_str(), 0644), 0);
        const CCliRun run = Stdin(c.args, "\n");
        EXPECT_EQ(run.status, 0) << c.args[0] << ": " << run.err;
        // Some output must have arrived, or the mode would say nothing about how output with
        // passwords is treated.
        EXPECT_FALSE(run.out.empty()) << c.args[0];
        struct stat st {};
        ASSERT_EQ(::stat(out.c_str(), &st), 0);
        // st_mode also holds the file type; the mask leaves the nine permission bits.
        EXPECT_EQ(st.st_mode & 0777, c.mode) << c.args[0] << " " << c.args.back();
    }
}

// Another program replaces the file while a command has it open (here between
// the master password and the entry's): the command does not save over it.
TEST_F(CliTest, AFileReplacedWhileACommandHasItOpenIsNotSavedOver) {
    const std::string file = PathIn("replaced.pwd");
    ASSERT_EQ(Stdin({"create", file}, "\n").status, 0);
    ASSERT_EQ(Stdin({"add-note", file, "Theirs", "--text", "x"}, "\n").status, 0);
    // These bytes are put back as the "other program's" file further down, so the replacement has
    // the same content as the original. The tool therefore cannot notice it by comparing contents
    // alone.
    const std::vector<uint8_t> theirs = ReadAll(file);
    // Group-writable: the open says so (message 1285), which tells the test the file was read.
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);

    // Run feeds all input at once and returns when the tool has ended. This test has to act in the
    // middle of a command, so it drives the process itself with the runner's environment and
    // folder.
    QProcess cli;
    QProcessEnvironment env;
    for (const std::string& entry : m_cli->Environment()) {
        // Cut at the first equals sign, since a value may hold more of them: ASAN_OPTIONS=a=1
        // gives the name ASAN_OPTIONS and the value a=1.
        const size_t eq = entry.find('=');
        env.insert(QString::fromStdString(entry.substr(0, eq)), QString::fromStdString(entry.substr(eq + 1)));
    }
    cli.setProcessEnvironment(env);
    cli.setWorkingDirectory(QString::fromStdString(m_folder.string()));
    cli.start(QString::fromStdString(CCliRunner::Binary()),
              {"add-app", QString::fromStdString(file), "Mine", "--password-stdin"});
    ASSERT_TRUE(cli.waitForStarted());
    cli.setReadChannel(QProcess::StandardError);  // what waitForReadyRead waits on
    // Just the master password. The channel stays open, so the tool opens the file and then waits
    // for the entry's password.
    cli.write("\n");
    // Standard error can arrive in pieces, so it is gathered here and the whole text is searched
    // after each piece. The wait gives up when nothing new comes for 30 seconds or the tool ends.
    QByteArray err;
    while (!err.contains("error 1285") && cli.waitForReadyRead(30000)) err += cli.readAllStandardError();
    err += cli.readAllStandardError();
    ASSERT_TRUE(err.contains("error 1285")) << err.toStdString();

    // The other program's save: a new file renamed over the old one.
    std::ofstream(PathIn("new.tmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(theirs.data()), std::streamsize(theirs.size()));
    // A rename puts a different file under the same name in one step, so the tool cannot meet a
    // half-written one. It must happen before the entry's password is sent, because that line lets
    // the command go on to its save.
    std::filesystem::rename(PathIn("new.tmp"), file);
    cli.write("entry-pw\n");
    cli.closeWriteChannel();
    ASSERT_TRUE(cli.waitForFinished(30000));
    err += cli.readAllStandardError();
    EXPECT_EQ(cli.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("error 1288")) << err.toStdString();
    // Still the other program's bytes: the entry "Mine" was not written.
    EXPECT_EQ(ReadAll(file), theirs);
}

// Writers at the same moment: each change is kept (they take turns on the
// file); none reports success for a change that a later save threw away.
TEST_F(CliTest, WritersAtTheSameTimeLoseNoChange) {
    const std::string file = PathIn("shared.pwd");
    ASSERT_EQ(Stdin({"create", file}, "\n").status, 0);
    std::ofstream(PathIn("chromium.csv")) << "name,url,username,password,note\nShop,https://shop.example/,bo,pw,\n";
    // The mix is deliberate in its effects: A2 and A4 both need the folder Work, so whichever
    // comes second must find the first one's folder, and the import writes through another command
    // than the add ones.
    const std::vector<std::pair<Args, std::string>> writers = {
        {{"add-app", file, "A1", "--user", "a"}, "\npw1\n"},
        {{"add-app", file, "A2", "--folder", "Work"}, "\npw2\n"},
        {{"add-note", file, "N1", "--text", "note"}, "\n"},
        {{"add-web", file, "W1", "--address", "https://w.example/", "--user", "w"}, "\npw3\n"},
        {{"import", file, PathIn("chromium.csv")}, "\n"},
        {{"add-app", file, "A3"}, "\npw4\n"},
        {{"add-note", file, "N2", "--folder", "Notes", "--text", "more"}, "\n"},
        {{"add-app", file, "A4", "--folder", "Work"}, "\npw5\n"},
    };
    // Sized before the threads start: each thread writes its own element and the vector does not
    // grow, so no lock is needed.
    std::vector<CCliRun> runs(writers.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < writers.size(); ++i) {
        // The index is copied because the loop changes it while threads run. The rest is captured
        // by reference and stays alive until the joins below.
        threads.emplace_back([&, i] {
            // A runner of its own: each run keeps its input and output in its own folder.
            const std::filesystem::path folder = m_folder / ("writer" + std::to_string(i));
            std::filesystem::create_directories(folder);
            Args args = writers[i].first;
            args.push_back("--password-stdin");
            // The separate folder also gives each run its own configuration. The database is
            // passed by its path in the test's folder, so it is the one thing the writers share.
            runs[i] = CCliRunner(folder.string()).Run(args, writers[i].second);
        });
    }
    for (std::thread& thread : threads) thread.join();
    // A writer that finds the file busy has to wait its turn; giving up with an error would fail
    // here.
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].status, 0) << writers[i].first[0] << ": " << runs[i].err;

    CCliRun ls = Stdin({"ls", file}, "\n");
    ASSERT_EQ(ls.status, 0) << ls.err;
    // The order of the lines depends on which writer came first, so each is looked for by itself.
    // Web lines have a fifth column, the address, and the imported login is in the folder Import.
    for (const char* line : {"app\t\tA1\ta\n", "app\tWork\tA2\t\n", "note\t\tN1\t\n",
                             "web\t\tW1\tw\thttps://w.example/\n", "web\tImport\tShop\tbo\thttps://shop.example/\n",
                             "app\t\tA3\t\n", "note\tNotes\tN2\t\n", "app\tWork\tA4\t\n"})
        EXPECT_NE(ls.out.find(line), std::string::npos) << line << " missing from\n" << ls.out;
}

// The program is stored as the program's own dialog stores it: the file name
// alone, or with --full-path the whole path and flag 0x0020 (compare in full).
TEST_F(CliTest, AddAppStoresTheProgramAsTheWindowCheckCompares) {
    struct Case {
        std::vector<std::string> options;
        std::string programPath;
        bool fullPathFlag;
    };
    const Case cases[] = {
        {{"--program", "/usr/bin/mutt"}, "mutt", false},
        {{"--program", "/usr/bin/mutt", "--full-path"}, "/usr/bin/mutt", true},
        {{"--program", "mutt"}, "mutt", false},
        {{}, "", false},
    };
    // Every case gets a new file, p0.pwd to p3.pwd, so the name Mail is free each time.
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = PathIn("p" + std::to_string(n++) + ".pwd");
        ASSERT_EQ(Stdin({"create", file}, "\n").status, 0);
        std::vector<std::string> args = {"add-app", file, "Mail"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(Stdin(args, "\npw\n").status, 0);
        const CCliRun show = Stdin({"show", file, "Mail"}, "\n");
        ASSERT_EQ(show.status, 0) << show.err;
        EXPECT_NE(show.out.find("programPath: " + c.programPath + "\n"), std::string::npos) << show.out;
        // The leading line break ties the match to a line that begins with "flags: ". The searched
        // text is 8 characters long, so at + 8 is where the number starts; stoul reads it as
        // decimal and stops at the line end. A value of 32, for instance, is 0x0020 and means the
        // full path is compared.
        const size_t at = show.out.find("\nflags: ");
        ASSERT_NE(at, std::string::npos) << show.out;
        const unsigned flags = unsigned(std::stoul(show.out.substr(at + 8)));
        EXPECT_EQ((flags & 0x0020) != 0, c.fullPathFlag) << show.out;
    }
}

// The program's recovery copy beside a file is the program's to offer: the
// tool neither asks about it nor deletes it when it saves the file.
TEST_F(CliTest, RecoveryCopyBesideTheFileIsLeftAlone) {
    const std::string file = PathIn("r.pwd");
    ASSERT_EQ(Stdin({"create", file}, "\n").status, 0);
    // The copy is a valid database itself, so it could be offered for recovery; a file of junk
    // might be passed over for other reasons.
    ASSERT_EQ(Stdin({"create", file + ".recovery"}, "\n").status, 0);
    ASSERT_EQ(Stdin({"add-note", file, "Ideas", "--text", "x"}, "\n").status, 0);
    EXPECT_TRUE(std::filesystem::exists(file + ".recovery"));
    // The single input line went to the master password, and the listing shows the file's own
    // note, not the empty copy.
    EXPECT_EQ(Stdin({"ls", file}, "\n").out, "note\t\tIdeas\t\n");
}

TEST_F(CliTest, ListShowsEveryKindAndTheWebAddress) {
    const std::string file = WriteRichDatabase("rich.pwd", "rich-master");
    CCliRun ls = Stdin({"ls", file}, "rich-master\n");
    ASSERT_EQ(ls.status, 0) << ls.err;
    // The kinds come in the order applications, web, notes, and a folder's line stands before its
    // entries. The 0xFF byte in the name is printed as it is, unlike in the JSON export.
    EXPECT_EQ(ls.out,
              "app\t\tMail\xFF\tann\n"
              "web-folder\tShops\n"
              "web\tShops\tShop\twendy\thttp://127.0.0.1:8080/login\n"
              "note\t\tIdeas\t\n");
}

TEST_F(CliTest, ExportIsJsonWithPasswordsOnlyOnRequest) {
    const std::string file = WriteRichDatabase("rich.pwd", "");
    for (bool withPasswords : {false, true}) {
        Args args = {"export", file};
        if (withPasswords) args.push_back("--with-passwords");
        const CCliRun run = Stdin(args, "\n");
        ASSERT_EQ(run.status, 0) << run.err;
        // Searches the raw text and not a JSON field, so a password that slipped into any other
        // place would be found as well.
        EXPECT_EQ(run.out.find("pw-app-1") != std::string::npos, withPasswords);
        EXPECT_EQ(run.out.find("pw-web-2") != std::string::npos, withPasswords);

        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        // Keyed by name, which works because the three entries have different names. at() throws
        // for a missing one, and that fails the test.
        std::map<std::string, QJsonObject> entries;
        for (const QJsonValue folder : json["folders"].toArray())
            for (const QJsonValue entry : folder["entries"].toArray())
                entries[entry["name"].toString().toStdString()] = entry.toObject();

        // JSON has to be valid Unicode, so the single byte 0xFF comes out as U+00FF, which is C3
        // BF in UTF-8.
        const QJsonObject app = entries.at("Mail\xC3\xBF");  // the stray byte read as Latin-1
        EXPECT_EQ(app["userName"].toString(), "ann");
        EXPECT_EQ(app["programPath"].toString(), "/usr/bin/xterm");
        EXPECT_EQ(app.contains("password"), withPasswords);
        if (withPasswords) {
            EXPECT_EQ(app["password"].toString(), "pw-app-1");
        }

        const QJsonObject web = entries.at("Shop");
        EXPECT_EQ(web["folder"].toString(), "Shops");
        EXPECT_EQ(web["address"].toString(), "http://127.0.0.1:8080/login");
        const QJsonArray elements = web["elements"].toArray();
        ASSERT_EQ(elements.size(), 2);
        EXPECT_EQ(elements[0]["value"].toString(), "wendy");
        EXPECT_EQ(elements[1]["name"].toString(), "pass");
        // Without passwords the element is still listed with its name, but has no "value" key at
        // all. The user field's value is exported either way.
        EXPECT_EQ(elements[1].toObject().contains("value"), withPasswords);

        EXPECT_EQ(entries.at("Ideas")["text"].toString(), "tab\there \"quoted\"");
    }
}

TEST_F(CliTest, FailuresGiveTheResultCodeAndItsText) {
    // Files for the cases below, made up front: one under a real master password, one that is no
    // database, one that exists already, one in the old format, one that can be read but not
    // written, and a CSV too large to store.
    const std::string locked = WriteRichDatabase("locked.pwd", "right one");
    std::ofstream(PathIn("junk.pwd")) << std::string(64, 'x');
    Stdin({"create", PathIn("taken.pwd")}, "\n");
    const std::vector<uint8_t> oldBytes = BuildOldFile(COldFile{}, "");
    std::ofstream(PathIn("old.pwd"), std::ios::binary)
        .write(reinterpret_cast<const char*>(oldBytes.data()), std::streamsize(oldBytes.size()));
    Stdin({"create", PathIn("readonly.pwd")}, "\n");
    ::chmod(PathIn("readonly.pwd").c_str(), 0400);
    {
        // 3,000 logins with notes that do not compress: more than a database file holds.
        std::ofstream csv(PathIn("big.csv"));
        csv << "name,url,username,password,note\n";
        uint32_t seed = 1;
        for (int i = 0; i < 3000; ++i) {
            std::string note(900, ' ');
            // A fixed seed gives the same letters on every run, and the unsigned arithmetic wraps
            // without harm. The first step gives 1103527590, whose remainder by 26 is 22, so the
            // first letter is "w". All notes together are 3,000 x 900 = 2,700,000 letters; at
            // about 4.7 bits for one of 26 letters that is still some 1.59 million bytes, above
            // the 1,048,576 of 1 MiB.
            for (char& c : note) c = char('a' + (seed = seed * 1103515245u + 12345u) % 26);
            csv << "site" << i << ",https://s" << i << ".example/,u,pw," << note << "\n";
        }
    }
    // Status 1 is a command that was understood but failed, status 2 a wrong command line. Input
    // that ends early is a case too: with no line at all the open counts as cancelled, and with
    // "right one\n" alone the file opens but the second password is missing, which each command
    // must report and not take as an empty password.
    struct Case {
        const char* label;
        Args args;
        std::string input;
        int status;
        std::string error;
    } cases[] = {
        {"not a database", {"ls", PathIn("junk.pwd")}, "\n", 1, Error(qk::ids::kMsgNotDatabaseFile)},
        {"missing",
         {"ls", PathIn("none.pwd")},
         "\n",
         1,
         Error(qk::ids::kMsgNotDatabaseFile) + " (" + PathIn("none.pwd") + ": No such file or directory)"},
        {"folder", {"ls", PathIn("")}, "\n", 1, ": not a regular file)"},
        {"wrong password", {"ls", locked}, "wrong\n", 1, Error(qk::ids::kMsgWrongPasswordOrDamaged)},
        {"no password given", {"export", locked}, "", 1, Error(qk::ids::kMsgOpenPasswordCancelled)},
        {"password too short", {"create", PathIn("short.pwd")}, "abc\n", 1, Error(qk::ids::kMsgPasswordTooShort)},
        {"file exists", {"create", PathIn("taken.pwd")}, "\n", 1, "exists"},
        {"name taken", {"add-note", locked, "Ideas"}, "right one\n", 1, Error(qk::ids::kMsgNameNotUnique)},
        {"old format", {"ls", PathIn("old.pwd")}, "\n", 1, "import-old"},
        {"no such entry", {"show", locked, "Nothing"}, "right one\n", 1, "no entry"},
        {"no entry password", {"add-app", locked, "New"}, "right one\n", 1, "no password was given for the entry"},
        {"no web password", {"add-web", locked, "New"}, "right one\n", 1, "no password was given for the entry"},
        {"no new master password", {"passwd", locked}, "right one\n", 1, "no new master password was given"},
        {"read-only file",
         {"add-note", PathIn("readonly.pwd"), "N"},
         "\n",
         1,
         Error(qk::ids::kMsgSaveFailed) + " (" + PathIn("readonly.pwd") + ": Permission denied)"},
        {"too large", {"import", PathIn("taken.pwd"), PathIn("big.csv")}, "\n", 1, "1 MiB a database file holds"},
        {"usage", {"ls"}, "", 2, "argument"},
        {"unknown option", {"ls", locked, "--frobnicate"}, "", 2, "unknown option"},
    };
    for (const Case& c : cases) {
        const CCliRun run = Stdin(c.args, c.input);
        EXPECT_EQ(run.status, c.status) << c.label << ": " << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.label << ": " << run.err;
        // Errors belong on standard error; a failed command must leave standard output empty for
        // scripts that read it.
        EXPECT_TRUE(run.out.empty()) << c.label;
    }
    // The short password is refused before any file is made.
    EXPECT_FALSE(std::filesystem::exists(PathIn("short.pwd")));
}

TEST_F(CliTest, ImportOldIntoANewFileThenIntoTheSameFileAgain) {
    COldFile old;
    COldRecord record;
    record.name = "Legacy";
    record.userName = "lee";
    record.password = "legacy-pw";
    old.records = {record};
    const std::vector<uint8_t> bytes = BuildOldFile(old, "old-master");
    std::ofstream(PathIn("old.pwd"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    const std::string file = PathIn("new.pwd");
    // The new file's master password is read first, then the one of the old file.
    CCliRun run = Stdin({"import-old", PathIn("old.pwd"), file}, "new-master\nold-master\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // This time new.pwd exists, so the first line has to open it instead of setting its password.
    run = Stdin({"import-old", PathIn("old.pwd"), file}, "new-master\nold-master\n");
    ASSERT_EQ(run.status, 0) << run.err;

    // Still saved under the file's own master password.
    const CCliRun ls = Stdin({"ls", file}, "new-master\n");
    ASSERT_EQ(ls.status, 0) << ls.err;
    // The second import does not merge into Import: it gets a folder of its own, Import[1], and
    // the earlier entry stays as it was.
    EXPECT_EQ(ls.out,
              "app-folder\tImport\napp\tImport\tLegacy\tlee\napp-folder\tImport[1]\napp\tImport[1]\tLegacy\tlee\n");
    EXPECT_NE(Stdin({"show", file, "Import[1]/Legacy", "--show-password"}, "new-master\n").out.find("legacy-pw"),
              std::string::npos);

    // The old file's password is wrong here, and other.pwd must not be left behind as an empty
    // database.
    run = Stdin({"import-old", PathIn("old.pwd"), PathIn("other.pwd")}, "x-master\nnot it\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(Error(qk::ids::kMsgWrongPasswordOrDamaged)), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(PathIn("other.pwd")));
}

TEST_F(CliTest, GenerateWithEachMethod) {
    // All three methods must obey the same length and class limits.
    for (const char* method : {"1", "2", "3"}) {
        const CCliRun run =
            m_cli->Run({"generate", "--method", method, "--length", "12", "--classes", "digits", "--count", "5"});
        ASSERT_EQ(run.status, 0) << method << run.err;
        std::istringstream lines(run.out);
        int count = 0;
        // The counter goes up after each line read, so it ends as the number of passwords printed.
        for (std::string line; std::getline(lines, line); ++count) {
            EXPECT_EQ(line.size(), 12u) << method;
            EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << method << " " << line;
        }
        EXPECT_EQ(count, 5) << method;
    }
    // The defaults: digits and letters of both cases, 8 characters.
    const CCliRun defaults = m_cli->Run({"generate"});
    // 8 characters and the line end.
    EXPECT_EQ(defaults.out.size(), 9u);
    // 3 is below the allowed lengths and 129 further down is above them. Both are failures with a
    // result code (status 1), not wrong command lines.
    EXPECT_NE(m_cli->Run({"generate", "--length", "3"}).err.find(Error(qk::ids::kMsgLengthOutOfRange)),
              std::string::npos);
    EXPECT_NE(m_cli->Run({"generate", "--method", "4"}).err.find(Error(qk::ids::kMsgNoMethodOrClass)),
              std::string::npos);
    EXPECT_EQ(m_cli->Run({"generate", "--length", "129"}).status, 1);
    // Symbols alone without symbol text: nothing to draw from, so no (empty) password.
    const CCliRun noSymbols = m_cli->Run({"generate", "--method", "1", "--classes", "symbols", "--symbols", ""});
    EXPECT_EQ(noSymbols.status, 1);
    EXPECT_EQ(noSymbols.out, "");
    EXPECT_NE(noSymbols.err.find(Error(qk::ids::kMsgNoMethodOrClass)), std::string::npos);
}

// Texts given as options are refused as a wrong command line (status 2), while those read from
// standard input are found too long later and give status 1. Either way the file must keep its
// bytes.
TEST_F(CliTest, TextsLongerThanAStoredTextCanHoldAreRefused) {
    const std::string file = PathIn("v.pwd");
    ASSERT_EQ(Stdin({"create", file}, "\n").status, 0);
    const std::vector<uint8_t> before = ReadAll(file);
    // One byte more than the 65,535 that the last check of this test accepts as a name.
    const std::string big(65536, 'x');
    // "é" is two bytes: 1,024 of them fit a comment, 1,025 do not.
    std::string accents;
    for (int i = 0; i < 1025; ++i) accents += "\xc3\xa9";
    struct Case {
        const char* what;
        Args args;
        std::string input;
        int status;
    } cases[] = {
        {"name", {"add-app", file, big}, "\npw\n", 2},
        {"user", {"add-app", file, "A", "--user", big}, "\npw\n", 2},
        {"program", {"add-app", file, "A", "--program", std::string(70000, '/')}, "\npw\n", 2},
        {"comment", {"add-app", file, "A", "--comment", accents}, "\npw\n", 2},
        {"address", {"add-web", file, "W", "--address", "https://e.org/?" + big}, "\npw\n", 2},
        {"note text", {"add-note", file, "N", "--text", std::string(1025, 'n')}, "\n", 2},
        {"note from input", {"add-note", file, "N", "--text-stdin"}, "\n" + std::string(1025, 'n'), 1},
        {"password", {"add-app", file, "A"}, "\n" + big + "\n", 1},
    };
    for (const Case& c : cases) {
        const CCliRun run = Stdin(c.args, c.input);
        EXPECT_EQ(run.status, c.status) << c.what << run.err;
        EXPECT_NE(run.err.find("longer than"), std::string::npos) << c.what << run.err;
        EXPECT_EQ(ReadAll(file), before) << c.what;
    }
    // What just fits is taken.
    accents.resize(accents.size() - 2);
    // Taking off two bytes removed one whole "é": 2,050 - 2 = 2,048 bytes, or 1,024 characters.
    // The name is at its own limit of 65,535 as well, so both edges are tested in one call.
    EXPECT_EQ(Stdin({"add-app", file, std::string(65535, 'a'), "--comment", accents}, "\npw\n").status, 0);
}

// The count is checked with the command line, hence status 2, unlike a wrong --length. The last
// value is a proper number but too large.
TEST_F(CliTest, GenerateWithAWrongCountIsAWrongCommandLine) {
    for (const char* count : {"0", "-1", "many", "100000000"})
        EXPECT_EQ(m_cli->Run({"generate", "--count", count}).status, 2) << count;
}

}  // namespace

// Without --format a new file is hardened; classic has to be asked for.
TEST_F(CliTest, FormatsCreateConvertAndInfo) {
    const std::string hardened = PathIn("h.pwd"), classic = PathIn("c.pwd");
    ASSERT_EQ(Stdin({"create", hardened}, "master pw\n").status, 0);
    ASSERT_EQ(Stdin({"create", classic, "--format", "classic"}, "master pw\n").status, 0);
    ASSERT_EQ(Stdin({"add-app", classic, "Mail", "--user", "ann"}, "master pw\nmail-secret\n").status, 0);

    // info is run without any password input, so what it prints must be readable from the file
    // without the master password.
    CCliRun info = m_cli->Run({"info", hardened});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("format: hardened"), std::string::npos);
    EXPECT_NE(info.out.find("key derivation: Argon2id, "), std::string::npos);
    EXPECT_NE(info.out.find("master password: yes\n"), std::string::npos);
    EXPECT_EQ(info.out.find("master pw"), std::string::npos);
    info = m_cli->Run({"info", classic});
    EXPECT_NE(info.out.find("format: classic"), std::string::npos);

    // Adding to a classic file keeps it classic; convert makes it hardened with every field.
    const std::string before = Stdin({"show", classic, "Mail", "--show-password"}, "master pw\n").out;
    // Makes sure the earlier output really holds the entry; otherwise two equal error results
    // would satisfy the comparison after the conversion.
    ASSERT_NE(before.find("password: mail-secret"), std::string::npos);
    // A wrong password must leave the file usable, which the successful conversion on the next
    // line shows.
    EXPECT_EQ(Stdin({"convert", classic}, "wrong pw\n").status, 1);
    ASSERT_EQ(Stdin({"convert", classic}, "master pw\n").status, 0);
    EXPECT_NE(m_cli->Run({"info", classic}).out.find("format: hardened"), std::string::npos);
    EXPECT_EQ(Stdin({"show", classic, "Mail", "--show-password"}, "master pw\n").out, before);
    // Converting twice is harmless: the second call reports that there is nothing to do.
    EXPECT_NE(Stdin({"convert", classic}, "master pw\n").out.find("already in the hardened format"), std::string::npos);

    EXPECT_EQ(Stdin({"create", PathIn("x.pwd"), "--format", "weird"}, "master pw\n").status, 2);
    std::ofstream(PathIn("text.pwd")) << "just some text, long enough to hold a header and more\n";
    // Text, a missing file and a folder all lead to the same result code, so callers need not tell
    // them apart.
    for (const std::string& notDatabase : {PathIn("text.pwd"), PathIn("missing.pwd"), m_folder.string()}) {
        CCliRun bad = m_cli->Run({"info", notDatabase});
        EXPECT_EQ(bad.status, 1) << notDatabase;
        EXPECT_NE(bad.err.find(Error(qk::ids::kMsgNotDatabaseFile)), std::string::npos) << notDatabase;
    }
}

}  // namespace qk
