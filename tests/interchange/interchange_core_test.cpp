// Moving in, without a peer: auto-type translation, the CSV layouts with
// their quoting, the mapping into folders and entries with its summary, and
// hostile KeePass headers refused before any work is done.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdWebItem.h"
#include "interchange/AutoType.h"
#include "interchange/CsvImport.h"
#include "interchange/ImportMapping.h"
#include "interchange/KdbxContainer.h"
#include "pagedesc/SimplePage.h"

namespace qk {

using namespace qk::interchange;

namespace {

// KeePass notation goes in, ours comes out. Key names match without case and ~ means the same as
// {ENTER}. A literal < becomes <<>, because < opens a key name in our notation, while {{} and {}}
// become plain braces. A token without a counterpart is left out of the result and reported with
// its braces; an unclosed brace takes the rest of the text with it.
TEST(AutoType, TranslatesBothWays) {
    struct Case {
        std::string keePass, ours;
        std::vector<std::string> unknown;
    } cases[] = {
        {"{USERNAME}{TAB}{PASSWORD}{ENTER}", "<USERNAME><_TAB><PASSWORD><_ENTER>", {}},
        {"{username}{tab}{password}~", "<USERNAME><_TAB><PASSWORD><_ENTER>", {}},
        {"^a{DEL}{DELAY 500}x<y", "<CTRL>a<DEL><PAUSE><500>x<<>y", {}},
        {"+{F5}%{PGDN}{{}{}}", "<SHIFT><F5><ALT><PGDOWN>{}", {}},
        {"{USERNAME}{CLEARFIELD}{TOTP}", "<USERNAME>", {"{CLEARFIELD}", "{TOTP}"}},
        {"{UNCLOSED", "", {"{UNCLOSED"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> unknown;
        EXPECT_EQ(AutoTypeToKeySequence(c.keePass, unknown), c.ours) << c.keePass;
        EXPECT_EQ(unknown, c.unknown) << c.keePass;
    }
    // The round trip starts from our notation because KeePass has two spellings for some keys, so
    // the other direction could not give back the same text. In a{b}+c the braces and the plus are
    // plain text to us but special to KeePass: without escaping, the plus would come back as
    // <SHIFT>.
    for (const char* ours : {"<USERNAME><_TAB><PASSWORD><_ENTER>", "<CTRL>a<DEL><PAUSE><500>x<<>y", "a{b}+c"}) {
        std::vector<std::string> unknown;
        EXPECT_EQ(AutoTypeToKeySequence(KeySequenceToAutoType(ours), unknown), ours);
        EXPECT_TRUE(unknown.empty());
    }
}

// Reads the text and checks the result code, by default success. The checks do not stop the test,
// so the source is returned even after a refusal; callers that index its entries assert their
// number first.
CForeignSource ReadCsv(const std::string& text, CsvResult expected = CsvResult::kOk) {
    CForeignSource source;
    const Result<void> read = ReadCsvExport(reinterpret_cast<const uint8_t*>(text.data()), text.size(), source);
    EXPECT_EQ(CsvCode(read), expected) << (read ? "" : read.Err().Text());
    if (!read) {
        EXPECT_FALSE(read.Err().Text().empty()) << text;
    }
    return source;
}

TEST(CsvImportTest, EachPeersLayoutWithQuotingInsideFields) {
    // The text starts with a UTF-8 byte order mark, which must not become part of the first column
    // name. Its fields hold a comma, a doubled quote and a line break, all inside quotes, so none
    // of them may end a field or a record.
    const std::string keePassXc =
        "\xEF\xBB\xBF\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\",\"Last "
        "Modified\",\"Created\"\n"
        "\"Root/Work/Mail\",\"Mail, private\",\"ann\",\"pa\"\"ss,word\",\"https://mail.example\",\"two\nlines\","
        "\"otpauth://x\",\"0\",\"\",\"\"\n"
        "\"Root\",\"Shell\",\"bob\",\"pw\",\"\",\"\",\"\",\"0\",\"\",\"\"\n";
    CForeignSource kp = ReadCsv(keePassXc);
    EXPECT_EQ(kp.peer, "KeePassXC CSV");
    ASSERT_EQ(kp.entries.size(), 2u);
    // The leading Root is the peer's own top group and is dropped: Root/Work/Mail gives Work and
    // Mail, and plain Root gives an empty path.
    EXPECT_EQ(kp.entries[0].groupPath, (std::vector<std::string>{"Work", "Mail"}));
    EXPECT_EQ(kp.entries[0].title, "Mail, private");
    EXPECT_EQ(kp.entries[0].password.view(), "pa\"ss,word");
    EXPECT_EQ(kp.entries[0].notes, "two\nlines");
    // The seed is only counted here; the second row has an empty TOTP field.
    EXPECT_EQ(kp.entries[0].otpSeeds, 1u);
    EXPECT_TRUE(kp.entries[1].groupPath.empty());

    const std::string bitwarden =
        "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp\n"
        "Social,1,login,Forum,\"said \"\"hi\"\"\",,0,https://forum.example,carl,\"c,p\",\n"
        ",,card,Visa,,,,,,,\n"
        ",,login,Multi,,,0,\"https://a.example/x,androidapp://a,https://b.example\",mu,mp,\n";
    CForeignSource bw = ReadCsv(bitwarden);
    EXPECT_EQ(bw.peer, "Bitwarden CSV");
    ASSERT_EQ(bw.entries.size(), 2u);
    // The card row is not a login, so it is counted as skipped and makes no entry.
    EXPECT_EQ(bw.itemsSkipped, 1u);
    EXPECT_EQ(bw.entries[0].furtherUrls, 0u);
    EXPECT_EQ(bw.entries[1].url, "https://a.example/x");
    // The login_uri field holds three addresses parted by commas. The first becomes the entry's
    // address and the other two are only counted.
    EXPECT_EQ(bw.entries[1].furtherUrls, 2u);
    EXPECT_EQ(bw.entries[0].notes, "said \"hi\"");
    EXPECT_EQ(bw.entries[0].password.view(), "c,p");
    EXPECT_EQ(bw.entries[0].groupPath, (std::vector<std::string>{"Social"}));

    // The line break inside the quoted password belongs to the value, so this is still one record.
    CForeignSource chrome =
        ReadCsv("name,url,username,password,note\nshop.example,https://shop.example/,dora,\"d\nx\",\n");
    EXPECT_EQ(chrome.peer, "Chromium CSV");
    ASSERT_EQ(chrome.entries.size(), 1u);
    EXPECT_EQ(chrome.entries[0].password.view(), "d\nx");

    CForeignSource firefox = ReadCsv(
        "\"url\",\"username\",\"password\",\"httpRealm\",\"formActionOrigin\",\"guid\",\"timeCreated\","
        "\"timeLastUsed\",\"timePasswordChanged\"\n"
        "\"https://bank.example:8443\",\"eve\",\"e\"\"v\",,\"https://bank.example\",\"{1}\",\"1\",\"1\",\"1\"\n");
    EXPECT_EQ(firefox.peer, "Firefox CSV");
    ASSERT_EQ(firefox.entries.size(), 1u);
    // This layout has no title column, so the title is the host of the address, without scheme and
    // port.
    EXPECT_EQ(firefox.entries[0].title, "bank.example");
    EXPECT_EQ(firefox.entries[0].password.view(), "e\"v");

    ReadCsv("a,b,c\n1,2,3\n", CsvResult::kUnknownLayout);
    // The header is fine, but the quote opened in the second line never closes before the text
    // ends.
    ReadCsv("name,url,username,password\n\"unterminated,x,y,z\n", CsvResult::kMalformed);
}

// An entry with an address becomes a web login, one without becomes an application login. The
// three entries also carry things that cannot come along whole, so that the summary has something
// to report.
TEST(ImportMappingTest, FoldersEntriesAndTheSummary) {
    CPwdDatabase db;
    CForeignSource source;
    CForeignEntry web;
    web.groupPath = {"Work", "Mail"};
    web.title = "Webmail";
    web.userName = "ann";
    web.password = qk::SecureBuffer(std::string_view("pw-web"));
    web.url = "https://mail.example";
    web.attachments = 2;
    source.entries.push_back(std::move(web));
    CForeignEntry app;
    app.title = "Router";
    app.userName = "admin";
    app.password = qk::SecureBuffer(std::string_view("pw-app"));
    // {TOTP} has no counterpart in our key sequences, so it must vanish from the stored sequence
    // and turn up in the summary.
    app.autoTypeSequence = "{USERNAME}{TAB}{PASSWORD}{ENTER}{TOTP}";
    app.autoTypeWindow = "Router login";
    app.notes = std::string(1500, 'n');
    app.historyItems = 3;
    source.entries.push_back(std::move(app));
    // Same title and same folder as the entry before, to force a renamed copy.
    CForeignEntry twin;
    twin.title = "Router";
    source.entries.push_back(std::move(twin));

    // The same source is added twice, so the first call must leave it usable. The second call does
    // not merge into the first folder but opens a numbered one.
    const CImportSummary first = AddForeignEntries(db, source);
    EXPECT_EQ(first.folder, "Import");
    EXPECT_EQ(first.appLogins, 2u);
    EXPECT_EQ(first.webLogins, 1u);
    const CImportSummary second = AddForeignEntries(db, source);
    EXPECT_EQ(second.folder, "Import[1]");

    // Each kind has its own folder list, with an unnamed folder first. Nested groups become one
    // folder whose name joins the path with slashes. The web list has no plain Import folder,
    // because no web login lies directly in it.
    std::vector<std::string> folders;
    for (uint32_t kind : {qk::kKindApp, qk::kKindWeb})
        for (const auto& folder : *db.FolderListOf(kind)) folders.push_back(folder->Name());
    EXPECT_EQ(folders,
              (std::vector<std::string>{"", "Import", "Import[1]", "", "Import/Work/Mail", "Import[1]/Work/Mail"}));

    // Index 0 is the unnamed folder, so index 1 is the folder of the first import.
    const auto& appFolder = *db.FolderListOf(qk::kKindApp)->at(1);
    ASSERT_EQ(appFolder.Entries().size(), 2u);
    const auto& router = static_cast<const CPwdAppItem&>(*appFolder.Entries()[0]);
    EXPECT_EQ(router.KeySequence(), "<USERNAME><_TAB><PASSWORD><_ENTER>");
    EXPECT_EQ(router.WindowTitle(), "Router login");
    EXPECT_EQ(router.MatchFlags(), CPwdAppItem::kMatchWindowTitle);
    EXPECT_EQ(router.PasswordValue().view(), "pw-app");
    // The 1500 characters of notes are cut to 1024; the summary says so below.
    EXPECT_EQ(router.Comment().size(), 1024u);
    EXPECT_EQ(appFolder.Entries()[1]->Name(), "Router[1]");

    const auto& webEntry = static_cast<const CPwdWebItem&>(*db.FolderListOf(qk::kKindWeb)->at(1)->Entries()[0]);
    EXPECT_EQ(webEntry.Page()->Address(), "https://mail.example");
    EXPECT_TRUE(ie::IeIsSimplePage(webEntry.Page(), webEntry.WebMode()));

    // The lines are joined, so the checks do not depend on which line holds a text; on failure the
    // whole summary is printed.
    const std::vector<std::string> lines = SummaryLines(first);
    const std::string all = [&] {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }();
    EXPECT_NE(all.find("2 application logins, 1 web logins"), std::string::npos) << all;
    EXPECT_NE(all.find("2 attachments not carried over"), std::string::npos) << all;
    EXPECT_NE(all.find("3 history items not carried over"), std::string::npos) << all;
    EXPECT_NE(all.find("some notes were cut"), std::string::npos) << all;
    EXPECT_NE(all.find("{TOTP}"), std::string::npos) << all;
}

// A password is never cut: one that no entry can hold leaves its entry out, by
// name, and the rest comes in (the save refused the whole import before).
TEST(ImportMappingTest, AnEntryWhosePasswordCannotBeStoredIsLeftOutByName) {
    CPwdDatabase db;
    CForeignSource source;
    // 65535 bytes is the longest password an entry can hold and 65536 is one too many, so the
    // first two rows sit on either side of the limit. The short entry after the refused one shows
    // that the import goes on.
    for (const auto& [title, length] : std::vector<std::pair<std::string, size_t>>{
             {"Fits", 65535}, {"Huge", 65536}, {"Also fits", 8}, {"Huge too", 200000}}) {
        CForeignEntry entry;
        entry.title = title;
        entry.password = qk::SecureBuffer(std::string(length, 'p'));
        // The address would make this one a web login, so the limit is tried for both kinds of
        // entry.
        if (title == "Huge too") entry.url = "https://h.example/";
        source.entries.push_back(std::move(entry));
    }
    const CImportSummary summary = AddForeignEntries(db, source);
    EXPECT_EQ(summary.appLogins, 2u);
    EXPECT_EQ(summary.webLogins, 0u);
    std::string all;
    for (const std::string& line : SummaryLines(summary)) all += line + "\n";
    EXPECT_NE(all.find("2 entries left out, their password is longer than 65,535 bytes: \"Huge\", \"Huge too\"."),
              std::string::npos)
        << all;
    const auto& folder = *db.FolderListOf(qk::kKindApp)->at(1);
    ASSERT_EQ(folder.Entries().size(), 2u);
    // The longest allowed password arrives at its full length.
    EXPECT_EQ(static_cast<const CPwdAppItem&>(*folder.Entries()[0]).PasswordValue().size(), 65535u);
}

// A KDBX 4 header with the given key derivation parameters and nothing after it.
std::vector<uint8_t> Kdbx4Header(const std::vector<uint8_t>& kdfUuid, uint64_t memory, uint64_t iterations,
                                 uint64_t rounds) {
    std::vector<uint8_t> out;
    // Numbers go out with the low byte first: u32(0x00040000) appends 00 00 04 00.
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); };
    // A header field is its id, a four-byte length and then the data.
    auto field = [&](uint8_t id, const std::vector<uint8_t>& data) {
        out.push_back(id);
        u32(uint32_t(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    };
    // The file starts with two signature words and the version, whose upper half is the major
    // number 4.
    u32(0x9AA2D903);
    u32(0xB54BFB67);
    u32(0x00040000);
    field(2, {0x31, 0xc1, 0xf2, 0xe6, 0xbf, 0x71, 0x43, 0x50, 0xbe, 0x58, 0x05, 0x21, 0x6a, 0xfc, 0x5a, 0xff});
    field(3, {1, 0, 0, 0});
    field(4, std::vector<uint8_t>(32, 7));
    field(7, std::vector<uint8_t>(16, 9));
    std::vector<uint8_t> dict;
    // A dictionary item is a type byte, then name and value, each behind its own four-byte length.
    // The item S with 32 bytes of value takes 1 + 4 + 1 + 4 + 32 = 42 bytes.
    auto item = [&](uint8_t type, const std::string& name, const std::vector<uint8_t>& value) {
        dict.push_back(type);
        for (int i = 0; i < 4; ++i) dict.push_back(uint8_t(name.size() >> (8 * i)));
        dict.insert(dict.end(), name.begin(), name.end());
        for (int i = 0; i < 4; ++i) dict.push_back(uint8_t(value.size() >> (8 * i)));
        dict.insert(dict.end(), value.begin(), value.end());
    };
    // Eight bytes, low byte first. 64 GiB is 2 to the power of 36, so it becomes 00 00 00 00 10 00
    // 00 00.
    auto le64 = [](uint64_t v) {
        std::vector<uint8_t> b;
        for (int i = 0; i < 8; ++i) b.push_back(uint8_t(v >> (8 * i)));
        return b;
    };
    dict = {0x00, 0x01};
    item(0x42, "$UUID", kdfUuid);
    item(0x42, "S", std::vector<uint8_t>(32, 1));
    // Rounds, memory and iterations are written whatever the key derivation is; the cases pass 0
    // for those that do not belong to theirs.
    item(0x05, "R", le64(rounds));
    item(0x05, "M", le64(memory));
    item(0x05, "I", le64(iterations));
    item(0x04, "P", {2, 0, 0, 0});
    item(0x04, "V", {0x13, 0, 0, 0});
    // A zero type byte ends the dictionary. It must be added before the next line, which copies
    // the dictionary into its field.
    dict.push_back(0);
    field(11, dict);
    // The empty field with id 0 closes the header.
    field(0, {});
    return out;
}

TEST(KdbxContainerTest, HostileHeadersAreRefusedBeforeAnyWork) {
    const std::vector<uint8_t> argon2d = {0xef, 0x63, 0x6d, 0xdf, 0x8c, 0x29, 0x44, 0x4b,
                                          0x91, 0xf7, 0xa9, 0xa4, 0x03, 0xe3, 0x0a, 0x0c};
    const std::vector<uint8_t> aesKdf = {0xc9, 0xd9, 0xf3, 0x9a, 0x62, 0x8a, 0x44, 0x60,
                                         0xbf, 0x74, 0x0d, 0x08, 0xc1, 0x8a, 0x4f, 0xea};
    // Each costly row exceeds one limit only: the million iterations come with an ordinary 64 MiB.
    // Zero iterations is an invalid value rather than a costly one, so it has another code. Memory
    // is given in bytes, and 64 GiB needs the ull suffix, because the shift would overflow an int.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        KdbxResult expected;
    } cases[] = {
        {"Argon2 asking for 64 GiB", Kdbx4Header(argon2d, 64ull << 30, 2, 0), KdbxResult::kTooCostly},
        {"Argon2 with zero iterations", Kdbx4Header(argon2d, 64 << 20, 0, 0), KdbxResult::kNotKdbx},
        {"Argon2 with a million iterations", Kdbx4Header(argon2d, 64 << 20, 1'000'000, 0), KdbxResult::kTooCostly},
        {"AES-KDF with 10^12 rounds", Kdbx4Header(aesKdf, 0, 0, 1'000'000'000'000ull), KdbxResult::kTooCostly},
        {"an unknown key derivation", Kdbx4Header(std::vector<uint8_t>(16, 0x42), 0, 0, 0), KdbxResult::kUnsupported},
        {"not a KeePass file", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, KdbxResult::kNotKdbx},
    };
    // The key is properly made from a password, so a refusal comes from the file and not from a
    // missing key.
    const qk::SecureBuffer password(std::string_view("pw"));
    const qk::SecureBuffer key = KdbxCompositeKey(&password, nullptr);
    for (const Case& c : cases) {
        CKdbxContents contents;
        const Result<void> opened = OpenKdbx(c.file.data(), c.file.size(), key, CKdbxLimits{}, contents);
        // This stops the test on success, because the lines below read the error, which exists
        // only after a failure.
        ASSERT_FALSE(opened) << c.what;
        EXPECT_EQ(KdbxCode(opened), c.expected) << c.what;
        EXPECT_FALSE(opened.Err().Text().empty()) << c.what;
        // Every cut of the header is refused, never read past its end.
        if (c.expected == KdbxResult::kTooCostly)
            for (size_t length = 0; length < c.file.size(); ++length) {
                // The cut is copied into a vector of its own, so the data really ends there and a
                // memory checker can notice a read beyond it. The lengths run from 0, an empty
                // file, to one byte short of the whole.
                std::vector<uint8_t> cut(c.file.begin(), c.file.begin() + long(length));
                EXPECT_FALSE(OpenKdbx(cut.data(), cut.size(), key, CKdbxLimits{}, contents))
                    << c.what << " cut at " << length;
            }
    }
}

}  // namespace

}  // namespace qk
