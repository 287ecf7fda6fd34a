// The string table holds every identifier the program names, and the texts
// that other code formats or parses keep the shape that code relies on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/string_ids.h"
#include "rsc/string_table.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path SourceDir() {
    const char* dir = std::getenv("QK_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(QK_TEST_SOURCE_DIR);
}

// Name -> number of every `constexpr <integer> kName = N;` in a text.
void CollectConstants(const std::string& text, std::map<std::string, uint32_t>& into) {
    static const std::regex constant(
        R"(constexpr\s+(?:std::)?(?:uint32_t|int32_t|int|unsigned)\s+(k\w+)\s*=\s*(\d+)\s*;)");
    for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it) {
        into.emplace((*it)[1], static_cast<uint32_t>(std::stoul((*it)[2])));
    }
}

// The two id headers: messages and list texts, and the dialog texts.
std::map<std::string, uint32_t> MessageIds() {
    std::map<std::string, uint32_t> ids;
    CollectConstants(ReadFile(SourceDir() / "QkoRscEN/include/rsc/string_ids.h"), ids);
    return ids;
}

std::map<std::string, uint32_t> DialogTextIds() {
    std::map<std::string, uint32_t> ids;
    CollectConstants(ReadFile(SourceDir() / "QkoRscEN/include/rsc/dialog_text_ids.h"), ids);
    return ids;
}

std::map<std::string, uint32_t> NamedStringIds() {
    std::map<std::string, uint32_t> ids = MessageIds();
    for (const auto& [name, id] : DialogTextIds()) {
        EXPECT_TRUE(ids.emplace(name, id).second) << name << " is named in both headers";
    }
    return ids;
}

// Texts that the id header also holds (formats applied to a string, not ids).
std::set<std::string> NamedTextConstants() {
    const std::string header = ReadFile(SourceDir() / "QkoRscEN/include/rsc/string_ids.h");
    const std::regex text(R"(constexpr\s+char\s+(k\w+)\s*\[\])");
    std::set<std::string> names;
    for (std::sregex_iterator it(header.begin(), header.end(), text), end; it != end; ++it) names.insert((*it)[1]);
    return names;
}

struct Use {
    std::string where;
    std::string token;  // a constant's name or a decimal number
};

struct CodeScan {
    std::vector<Use> uses;
    // Constants the code defines itself, for lookups written with a local name.
    std::map<std::string, uint32_t> localConstants;
};

// String identifiers used by the program's code: qk::ids constants anywhere,
// and numbers or constants handed to the string lookups.
CodeScan ScanCode() {
    const std::regex named(R"(\bids::(k\w+))");
    const std::regex lookup(R"(\b(?:LoadString|HasString|FindString)\s*\(\s*(?:qk::)?(?:ids::)?(k\w+|\d+)\s*\))");
    CodeScan scan;
    for (const char* top : {"Qlock", "IESupport", "hookmod", "winexe"}) {
        const fs::path root = SourceDir() / top;
        if (!fs::exists(root)) continue;
        for (const auto& file : fs::recursive_directory_iterator(root)) {
            const std::string ext = file.path().extension().string();
            if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = ReadFile(file.path());
            CollectConstants(text, scan.localConstants);
            for (const std::regex* re : {&named, &lookup}) {
                for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it) {
                    scan.uses.push_back({fs::relative(file.path(), SourceDir()).string(), (*it)[1]});
                }
            }
        }
    }
    return scan;
}

// The printf conversions of a text, e.g. "sd" for "%s ... %d"; "%%" is no conversion.
std::string Conversions(const std::string& text) {
    static const std::regex conversion(R"(%([-+ #0]*)(\d+|\*)?(\.(\d+|\*))?(hh|h|ll|l|L|z|j|t)?([diouxXeEfgGcsp%]))");
    std::string result;
    for (std::sregex_iterator it(text.begin(), text.end(), conversion), end; it != end; ++it) {
        const std::string conv = (*it)[6];
        if (conv != "%") result += conv;
    }
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line, '\n');) lines.push_back(line);
    return lines;
}

class StringTable : public ::testing::Test {
protected:
    void SetUp() override { qk::SetResourceStrings(&qk::rsc::LinkedStrings()); }
    void TearDown() override { qk::SetResourceStrings(nullptr); }
};

TEST_F(StringTable, EveryNamedIdentifierHasAText) {
    const auto ids = NamedStringIds();
    ASSERT_GT(ids.size(), 100u) << "the id header could not be read";
    for (const auto& [name, id] : ids) {
        const char* text = qk::rsc::FindString(id);
        ASSERT_NE(text, nullptr) << name << " = " << id;
        EXPECT_NE(*text, '\0') << name << " = " << id;
    }
}

TEST_F(StringTable, EveryIdentifierUsedInTheCodeExists) {
    const auto ids = NamedStringIds();
    const auto texts = NamedTextConstants();
    const CodeScan scan = ScanCode();
    for (const Use& use : scan.uses) {
        if (texts.count(use.token)) continue;
        uint32_t id = 0;
        if (std::isdigit(static_cast<unsigned char>(use.token[0]))) {
            id = static_cast<uint32_t>(std::stoul(use.token));
        } else if (auto named = ids.find(use.token); named != ids.end()) {
            id = named->second;
        } else if (auto local = scan.localConstants.find(use.token); local != scan.localConstants.end()) {
            id = local->second;
        } else {
            ADD_FAILURE() << use.where << ": " << use.token << " is no known string id";
            continue;
        }
        EXPECT_TRUE(qk::HasString(id)) << use.where << ": string " << use.token << " (" << id
                                       << ") is not in the table";
    }
}

// Dialog texts own 40000 + template * 100 + n; a number outside that block,
// or one a message already uses, would give a control another text.
TEST_F(StringTable, DialogTextsKeepToTheirBlock) {
    const auto dialogTexts = DialogTextIds();
    ASSERT_GT(dialogTexts.size(), 50u) << "the dialog text header could not be read";
    std::set<uint32_t> messages;
    for (const auto& [name, id] : MessageIds()) messages.insert(id);
    std::map<uint32_t, std::string> seen;
    for (const auto& [name, id] : dialogTexts) {
        EXPECT_GE(id, 40000u) << name;
        EXPECT_LT(id, 40000u + 1000u * 100u) << name;
        EXPECT_EQ(messages.count(id), 0u) << name << " = " << id << " is also a message number";
        auto [it, fresh] = seen.emplace(id, name);
        EXPECT_TRUE(fresh) << name << " and " << it->second << " share " << id;
    }
    EXPECT_LT(*messages.rbegin(), 40000u) << "a message number reaches into the dialog texts";
}

TEST_F(StringTable, ResultCodesAreMessages) {
    for (int32_t code :
         {qk::kNotDatabaseFile, qk::kSavePromptCancelled, qk::kWrongPasswordOrDamaged, qk::kOtherLoadFailure,
          qk::kSaveFailure, qk::kOpenPromptCancelled, qk::kInternalErrorReported}) {
        EXPECT_TRUE(qk::HasString(static_cast<uint32_t>(code))) << code;
    }
    for (uint32_t id = 1274; id <= 1282; ++id) EXPECT_TRUE(qk::HasString(id)) << id;
}

TEST_F(StringTable, FormattedTextsTakeTheirArgumentsAndNoOthers) {
    const std::map<uint32_t, std::string> expected = {
        {qk::ids::kMsgInternalError, "sd"},       // module name, location number
        {qk::ids::kPaneCounts, "uuu"},            // entries of the kind, all entries, file size
        {qk::ids::kMsgQuickSlotTaken, "s"},       // hot-key text of the slot
        {qk::ids::kMsgOthersCanChangeFile, "s"},  // the database file's path
        {qk::ids::kMsgDeleteFolder, "s"},         // folder name
        {qk::ids::kDragImageRowCount, "u"},       // number of dragged rows
        {qk::ids::kImportPasswordPrompt, "s"},    // file name
        {qk::ids::kMsgImportFailed, "s"},         // the reason
        {qk::ids::kMsgExportFailed, "s"},         // file name
        {qk::ids::kMsgExportDone, "s"},           // file name
        {qk::ids::kMsgRecentFileMissing, "s"},    // the path
        {qk::ids::kNoteEmptySlot, "s"},           // the slot's hot key
        {qk::ids::kGenStrengthBits, "s"},         // whole bits
    };
    for (const qk::rsc::StringEntry& e : qk::rsc::AllStrings()) {
        auto it = expected.find(e.id);
        EXPECT_EQ(Conversions(e.text), it == expected.end() ? "" : it->second) << "string " << e.id;
        if (it == expected.end()) {
            EXPECT_EQ(std::string(e.text).find('%'), std::string::npos) << "string " << e.id;
        }
    }
    EXPECT_STREQ(qk::ids::kStartupErrorFormat, "%s\nError Code #%i");
}

TEST_F(StringTable, TextsWithAFormatRole) {
    EXPECT_EQ(Lines(qk::LoadString(qk::ids::kAppTitle)).front(), "Quillock");
    EXPECT_EQ(qk::LoadString(qk::ids::kDatabaseFileHeader), "Quillock Password Database 2.0");

    // The three file headers are followed by 0x1A in files and must tell the formats apart.
    const std::set<std::string> headers = {qk::LoadString(qk::ids::kDatabaseFileHeader),
                                           qk::LoadString(qk::ids::kOldFormatHeader),
                                           qk::LoadString(qk::ids::kOldFormatInnerHeader)};
    EXPECT_EQ(headers.size(), 3u);
    for (const std::string& h : headers) EXPECT_EQ(h.find('\x1A'), std::string::npos) << h;

    // Column headers: one line per column, as many as the detailed lists fill.
    const std::vector<std::pair<uint32_t, size_t>> columns = {
        {qk::ids::kColumnsAppDetailed, 5},    {qk::ids::kColumnsWebDetailed, 4}, {qk::ids::kColumnsNoteDetailed, 2},
        {qk::ids::kColumnsRecentDetailed, 2}, {qk::ids::kColumnsAppSimple, 1},   {qk::ids::kColumnsWebSimple, 1},
        {qk::ids::kColumnsNoteSimple, 1},     {qk::ids::kColumnsRecentSimple, 1}};
    for (const auto& [id, count] : columns) EXPECT_EQ(Lines(qk::LoadString(id)).size(), count) << id;

    // The tray tooltip is cut to 63 characters; ours fits whole.
    EXPECT_LE(qk::LoadString(qk::ids::kTrayTooltip).size(), 63u);
}

TEST(StringLookup, UnknownIdentifierAndNoProvider) {
    EXPECT_EQ(qk::rsc::FindString(0), nullptr);
    EXPECT_EQ(qk::rsc::FindString(129), nullptr);
    EXPECT_EQ(qk::rsc::FindString(0xFFFFFFFFu), nullptr);
    qk::SetResourceStrings(nullptr);
    EXPECT_EQ(qk::LoadString(qk::ids::kAppTitle), "");
    EXPECT_FALSE(qk::HasString(qk::ids::kAppTitle));
}

}  // namespace
