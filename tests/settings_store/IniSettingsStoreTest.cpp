/*
 * Tests the INI-backed settings store on real files. Each store test begins with a TempConfigHome,
 * because CurrentUserPath follows XDG_CONFIG_HOME and must be asked for only after that points at
 * the temporary folder. In the round trips, values go in through a key as raw bytes plus a type
 * and are read back through a second store on the same path, so the file has to carry everything.
 * The remaining cases cover file permissions, missing keys, paths the store must refuse, COptions
 * on top of the store, and the value decoder by itself.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include "../common/hostile_paths.h"
#include "TempConfigHome.h"
#include "options/Options.h"
#include "settings/IniSettingsStore.h"
#include "settings/IniValueCodec.h"

namespace qk {

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Adds the closing zero byte, so "R" becomes the two bytes 'R' and 0.
std::vector<uint8_t> Terminated(std::string_view s) {
    auto bytes = Bytes(s);
    bytes.push_back(0);
    return bytes;
}

// A file that cannot be opened gives an empty string, so a later find() returns npos and the
// caller's expectation fails.
std::string FileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

TEST(IniSettingsStore, LivesInTheUsersConfigFolder) {
    TempConfigHome home;
    EXPECT_EQ(CIniSettingsStore::CurrentUserPath(), home.Path("Tarnwick/CurrentUser.ini"));
}

TEST(IniSettingsStore, ValuesKeepTheirTypeAndBytesAcrossStores) {
    TempConfigHome home;
    const QString path = home.Path("Tarnwick/CurrentUser.ini");
    // Each row holds something a careless encoding would change: a number with its top bit set,
    // text full of INI syntax, a lone 0xe9 that is not valid UTF-8, text without a closing zero,
    // and a one-byte number that must not come back as four bytes.
    const struct {
        const char* name;
        qk::ValueType type;
        std::vector<uint8_t> data;
    } values[] = {
        {"Number", qk::ValueType::kNumber, {0x2a, 0, 0, 0x80}},
        {"Text", qk::ValueType::kText, Terminated("a, b = c; [d] \"e\" #x \xc3\xa4")},
        {"Latin1Text", qk::ValueType::kText, Terminated("caf\xe9")},
        {"Unterminated", qk::ValueType::kText, Bytes("no zero")},
        {"Binary", qk::ValueType::kBinary, {0, 1, 2, 0xff, 0}},
        {"EmptyBinary", qk::ValueType::kBinary, {}},
        {"ShortNumber", qk::ValueType::kNumber, {7}},
    };
    {
        CIniSettingsStore store(path);
        auto key = store.OpenKey("Software\\Tarnwick\\Quillock\\Settings", true);
        ASSERT_NE(key, nullptr);
        for (const auto& v : values) ASSERT_TRUE(key->SetValue(v.name, v.type, v.data)) << v.name;
    }
    // The first store is destroyed by now, so nothing held in that object can supply the values.
    // Key paths and value names change case from here on, and lookup has to ignore that.
    CIniSettingsStore again(path);
    auto key = again.OpenKey("software\\TARNWICK\\quillock", false);
    ASSERT_NE(key, nullptr);
    auto settings = key->OpenSubkey("SETTINGS", false);
    ASSERT_NE(settings, nullptr);
    for (const auto& v : values) {
        auto read = settings->QueryValue(QString::fromUtf8(v.name).toLower().toStdString());
        ASSERT_TRUE(read.has_value()) << v.name;
        EXPECT_EQ(read->type, v.type) << v.name;
        EXPECT_EQ(read->data, v.data) << v.name;
    }
    EXPECT_FALSE(settings->QueryValue("Missing").has_value());
    const std::string file = FileText(path);
    // The bytes of a number are little-endian: 2a 00 00 80 reads as 0x8000002a and is written as
    // eight hex digits.
    EXPECT_NE(file.find("Tarnwick\\Quillock\\Settings\\Number=dword:8000002a"), std::string::npos) << file;
    EXPECT_NE(file.find("Binary=hex:000102ff00"), std::string::npos) << file;
    EXPECT_NE(FileText(path).find("Number=dword:8000002a"), std::string::npos);
}

TEST(IniSettingsStore, TheFileIsReadableByItsOwnerOnly) {
    TempConfigHome home;
    const QString path = home.Path("Tarnwick/CurrentUser.ini");
    // Under mask 022 a file created with mode 0666 would end up as 0644, so finding 0600 means the
    // store itself asks for the narrower mode. The mask belongs to the whole process, hence the
    // restore at the end.
    const mode_t previous = umask(022);
    CIniSettingsStore store(path);
    for (const char* text : {"first", "second"}) {  // a rewrite keeps the permissions
        auto key = store.OpenKey("Software\\Tarnwick\\Quillock\\Settings", true);
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(key->SetValue("DefaultPassphrase", qk::ValueType::kText, Terminated(text)));
        struct stat st {};
        // The file must already be there while the store and the key are still alive, so saving
        // cannot be left to a destructor.
        ASSERT_EQ(stat(path.toUtf8().constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << text;
    }
    umask(previous);
}

TEST(IniSettingsStore, MissingKeysAndValues) {
    TempConfigHome home;
    CIniSettingsStore store(CIniSettingsStore::CurrentUserPath());
    EXPECT_EQ(store.OpenKey("Software\\Tarnwick\\Quillock", false), nullptr);
    auto root = store.OpenKey("Software\\Tarnwick\\Quillock", true);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->OpenSubkey("Card", false), nullptr);
    auto card = root->OpenSubkey("Card", true);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->DeleteValue("ReaderName"));
    ASSERT_TRUE(card->SetValue("ReaderName", qk::ValueType::kText, Terminated("R")));
    // The same call gave null before the subkey was created.
    EXPECT_NE(root->OpenSubkey("Card", false), nullptr);
    EXPECT_TRUE(card->DeleteValue("readername"));
    EXPECT_FALSE(card->QueryValue("ReaderName").has_value());
}

TEST(IniSettingsStore, AWriteByAnotherStoreIsSeenAtTheNextOpen) {
    TempConfigHome home;
    CIniSettingsStore first(CIniSettingsStore::CurrentUserPath());
    CIniSettingsStore second(CIniSettingsStore::CurrentUserPath());
    // The second store has now seen K without V. If it kept that view, the OpenKey after the other
    // store's write would still find no value.
    ASSERT_NE(second.OpenKey("K", true), nullptr);
    first.OpenKey("K", true)->SetValue("V", qk::ValueType::kNumber, std::vector<uint8_t>{5, 0, 0, 0});
    auto value = second.OpenKey("K", false)->QueryValue("V");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->data[0], 5);
}

TEST(IniSettingsStore, OptionsSurviveOnRealFiles) {
    TempConfigHome home;
    CIniSettingsStore store(CIniSettingsStore::CurrentUserPath());
    COptions saved(store);
    ASSERT_TRUE(saved.LoadSettings());
    saved.SendListHotkey = "Ctrl+Alt+HOME";
    saved.ColumnSizes[1][1] = 99;
    saved.PwgPars.pwLength = 17;
    saved.Details = 1;
    saved.WinSizeDet = {900, 500};
    // Taken as zero-terminated text, this state would end at its first byte, so it has to travel
    // as binary.
    saved.DockState = {0, 0xff, 0x10};
    ASSERT_TRUE(saved.SaveSettings(qk::kSaveAll));
    ASSERT_TRUE(saved.SaveWindowPlacement());

    CIniSettingsStore reopened(CIniSettingsStore::CurrentUserPath());
    COptions loaded(reopened);
    ASSERT_TRUE(loaded.LoadSettings());
    // Settings and window placement are loaded by separate calls, just as they were saved.
    ASSERT_TRUE(loaded.LoadWindowPlacement());
    EXPECT_EQ(loaded.SendListHotkey, "Ctrl+Alt+HOME");
    EXPECT_EQ(loaded.ColumnSizes, saved.ColumnSizes);
    EXPECT_EQ(loaded.PwgPars, saved.PwgPars);
    EXPECT_EQ(loaded.WinSizeDet, (qk::WindowSize{900, 500}));
    EXPECT_EQ(loaded.DockState, saved.DockState);
    EXPECT_EQ(loaded.DefFilePath, saved.DefFilePath);
}

TEST(IniSettingsStore, AFolderThatCannotBeCreatedFailsTheLoad) {
    TempConfigHome home;
    QFile blocker(home.Path("Tarnwick"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The store's path needs Tarnwick to be a folder. A plain file of that name blocks it whatever
    // rights the user has, so the test does not depend on permission bits.
    CIniSettingsStore store(CIniSettingsStore::CurrentUserPath());
    COptions options(store);
    EXPECT_FALSE(options.LoadSettings());
    EXPECT_FALSE(options.SaveSettings(qk::kSaveAll));
    EXPECT_FALSE(options.LoadWindowPlacement());
}

TEST(IniValueCodec, HandEditedTextWithoutPrefixReadsAsText) {
    auto v = qk::DecodeIniValue(QStringLiteral("81"));
    EXPECT_EQ(v.type, qk::ValueType::kText);
    EXPECT_EQ(v.data, (std::vector<uint8_t>{'8', '1', 0}));
    // The prefix alone does not make a number: "zz" is not hexadecimal, so the entry falls back to
    // text.
    EXPECT_EQ(qk::DecodeIniValue(QStringLiteral("dword:zz")).type, qk::ValueType::kText);
}

TEST(IniSettingsStore, APathThatIsNoFileGivesNoKeysAndIsNeverWritten) {
    TempConfigHome home;
    auto hostile = HostilePaths(home.Path("").toStdString());
    ASSERT_EQ(hostile.size(), 5u);
    // More than a settings file ever needs.
    const QString big = home.Path("big.ini");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray line = "[Software]\nTarnwick\\Quillock\\Settings\\SendSpeed=dword:00000051\n";
        // The text is 63 bytes long. 2097152 / 63 gives 33288, and one more copy makes 2097207
        // bytes, just over 2 MiB. The lines name the very key opened below, so a null result
        // cannot be put down to a missing key.
        for (int i = 0; i < 2 * 1024 * 1024 / line.size() + 1; ++i) f.write(line);
    }
    hostile.push_back({"2 MiB file", big.toStdString()});
    for (const auto& [what, path] : hostile) {
        struct stat before {};
        // lstat looks at a link itself and not at its target, so replacing the link with a regular
        // file would show up as a changed mode.
        ASSERT_EQ(::lstat(path.c_str(), &before), 0) << what;
        CIniSettingsStore store(QString::fromStdString(path));
        EXPECT_EQ(store.OpenKey("Software\\Tarnwick\\Quillock\\Settings", false), nullptr) << what;
        // Asking to create the key must fail as well, and must leave the object at the path with
        // the same type, permissions and size.
        EXPECT_EQ(store.OpenKey("Software\\Tarnwick\\Quillock\\Settings", true), nullptr) << what;
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0) << what;
        EXPECT_EQ(after.st_mode, before.st_mode) << what;
        EXPECT_EQ(after.st_size, before.st_size) << what;
    }
}

}  // namespace

}  // namespace qk
