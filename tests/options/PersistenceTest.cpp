/*
 * Checks how COptions moves its settings to and from a store: defaults, full round trips, partial
 * saves by mask, and stored data of odd size or type. A test usually prepares the in-memory store
 * or the options, calls LoadSettings or SaveSettings, and then looks at the other side. Tables
 * build a new fixture for each case, since the store, its write log and the options would
 * otherwise carry over from one case to the next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "OptionsFixture.h"
#include "common/program_folder.h"
#include "common/user_data_folder.h"

namespace qk {

namespace {

// Wraps a braced list in a call, whose parentheses keep the list's commas from splitting the
// arguments of the EXPECT macros.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> b) { return b; }

// Reads a number straight from the store, past COptions, so a test sees what was really written. A
// missing value is reported as a failure and gives 0, because EXPECT does not stop the function
// and the pointer would be used next.
uint32_t StoredNumber(const CMemorySettingsStore& store, const char* key, const char* name) {
    const qk::StoredValue* v = store.Find(key, name);
    EXPECT_NE(v, nullptr) << name;
    if (!v) return 0;
    EXPECT_EQ(v->type, qk::ValueType::kNumber) << name;
    uint32_t n = 0;
    // Copies at most four bytes; shorter data leaves the remaining bytes of n at zero.
    std::memcpy(&n, v->data.data(), std::min<size_t>(4, v->data.size()));
    return n;
}

TEST(OptionsPersistence, FirstStartWithEmptyStoreGivesEveryDefault) {
    OptionsFixture f;
    ASSERT_TRUE(f.options.LoadSettings());
    const COptions& o = f.options;
    EXPECT_EQ(o.DefFilePath, qk::UserDataFolder() + "/Default.pwd");
    EXPECT_EQ(o.WebPageTout, 30u);
    EXPECT_EQ(o.ClipboardClearSeconds, 10u);
    EXPECT_EQ(o.SendSpeed, 81u);
    EXPECT_EQ(o.WaitInactiveToClose, -1);
    EXPECT_EQ(o.SendAlwChkPwdField, 0u);
    EXPECT_EQ(o.IconSet, 1u);
    EXPECT_EQ(o.AutoReadAtStart, 0);
    EXPECT_EQ(o.AutoSave, 0);
    EXPECT_EQ(o.DestroyAftOp, 0);
    EXPECT_EQ(o.TestPwdDst, 1);
    EXPECT_EQ(o.OpenToDef, 0u);
    EXPECT_EQ(o.SendSeqHotkey, "Ctrl+Shift+F1..F10");
    EXPECT_EQ(o.SendListHotkey, "Alt+Z");
    EXPECT_EQ(o.StorageDev, 1u);
    EXPECT_EQ(o.CurrentStorageDev, 1u);
    EXPECT_EQ(o.AutoCloseAtRemove, 1u);
    EXPECT_EQ(o.AutoReadAtInsert, 1u);
    EXPECT_EQ(o.CardPinSame, 1u);
    EXPECT_EQ(o.ReaderName, "");
    EXPECT_EQ(o.CardName, "");
    EXPECT_EQ(o.DefaultPassphrase.view(), qk::kShippedDefaultPassphrase);
    for (const auto& list : o.ColumnSizes) EXPECT_EQ(list, (std::array<int32_t, 5>{100, 50, 200, 200, 200}));
    EXPECT_EQ(o.PwgPars, PwgPars{});
    EXPECT_EQ(o.PwgPars.pwLength, 8);
    // Loading creates the root key but writes nothing.
    EXPECT_EQ(f.store.ValueCount(), 0u);
    // Opening without create succeeds only if the key is already there, so this shows that
    // LoadSettings made it.
    EXPECT_NE(f.store.OpenKey(kRoot, false), nullptr);
}

// The path stays empty until LoadSettings fills in the one in the user data folder, as the test
// above expects; the other defaults checked here are there from construction.
TEST(OptionsPersistence, ConstructionDefaultsLeaveTheDefaultPathEmpty) {
    CMemorySettingsStore store;
    COptions o(store);
    EXPECT_EQ(o.DefFilePath, "");
    EXPECT_EQ(o.WebPageTout, 30u);
    EXPECT_EQ(o.SearchFlags, (std::array<uint32_t, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(o.WinSizeDet, (qk::WindowSize{750, 350}));
    EXPECT_EQ(o.WinSize, (qk::WindowSize{365, 350}));
}

// Values are moved off their defaults, TestPwdDst to 0 for instance because it starts at 1, so
// that one lost on the way comes back as the default and fails its check.
TEST(OptionsPersistence, EveryValueSurvivesAFullSaveAndLoad) {
    OptionsFixture f;
    COptions& o = f.options;
    o.DefFilePath = "/home/u/Mine.pwd";
    o.AutoReadAtStart = 1;
    o.AutoSave = 1;
    o.DestroyAftOp = 1;
    o.TestPwdDst = 0;
    o.SendSeqHotkey = "Alt+1..9, 0";
    o.SendListHotkey = "Ctrl+HOME";
    o.OpenToDef = 1;
    o.WaitInactiveToClose = 15;
    o.SendSpeed = 40;
    o.SendAlwChkPwdField = 1;
    o.WebPageTout = 90;
    o.IconSet = 3;
    o.AutoCloseAtRemove = 0;
    o.AutoReadAtInsert = 0;
    o.CardPinSame = 0;
    o.ReaderName = "Reader \xc3\xa4";
    o.CardName = "Card";
    o.ColumnSizes[2][4] = 321;
    o.ColumnSizes[3][0] = -5;
    o.PwgPars.useSymbols = 1;
    o.PwgPars.pwLength = 24;
    o.PwgPars.methodIndex = 2;
    o.PwgPars.SetSymbolText("#%");
    o.DefaultPassphrase = qk::SecureBuffer(std::string_view("my own default"));
    o.OptionsChanged = 1;
    ASSERT_TRUE(o.SaveSettings(qk::kSaveAll));
    EXPECT_EQ(o.OptionsChanged, 0u);

    // A second object on the same store: what it holds after loading can only have come through
    // the stored bytes, not from the members of o.
    COptions back(f.store);
    ASSERT_TRUE(back.LoadSettings());
    EXPECT_EQ(static_cast<const qk::COptionsFields&>(back).DefFilePath, o.DefFilePath);
    EXPECT_EQ(back.AutoReadAtStart, 1);
    EXPECT_EQ(back.AutoSave, 1);
    EXPECT_EQ(back.DestroyAftOp, 1);
    EXPECT_EQ(back.TestPwdDst, 0);
    EXPECT_EQ(back.SendSeqHotkey, o.SendSeqHotkey);
    EXPECT_EQ(back.SendListHotkey, o.SendListHotkey);
    EXPECT_EQ(back.OpenToDef, 1u);
    EXPECT_EQ(back.WaitInactiveToClose, 15);
    EXPECT_EQ(back.SendSpeed, 40u);
    EXPECT_EQ(back.SendAlwChkPwdField, 1u);
    EXPECT_EQ(back.WebPageTout, 90u);
    EXPECT_EQ(back.IconSet, 3u);
    EXPECT_EQ(back.AutoCloseAtRemove, 0u);
    EXPECT_EQ(back.AutoReadAtInsert, 0u);
    EXPECT_EQ(back.CardPinSame, 0u);
    EXPECT_EQ(back.ReaderName, o.ReaderName);
    EXPECT_EQ(back.CardName, "Card");
    EXPECT_EQ(back.ColumnSizes, o.ColumnSizes);
    EXPECT_EQ(back.PwgPars, o.PwgPars);
    EXPECT_EQ(back.PwgPars.SymbolText(), "#%");
    EXPECT_EQ(back.DefaultPassphrase.view(), "my own default");

    // Texts carry their terminating zero; -1 is stored as its 32-bit pattern.
    EXPECT_EQ(f.store.Find(kSettings, "CardName"), nullptr);
    // The card's name lives under the Card key, not under Settings, and its four letters take five
    // bytes.
    EXPECT_EQ(f.store.Find(kCard, "CardName")->data, Bytes({'C', 'a', 'r', 'd', 0}));
    o.WaitInactiveToClose = -1;
    o.SaveSettings(qk::kSaveGeneral);
    EXPECT_EQ(StoredNumber(f.store, kSettings, "WaitInactiveToClose"), 0xFFFFFFFFu);
}

TEST(OptionsPersistence, StorageDevTwoIsWrittenBackButNeverRead) {
    OptionsFixture f;
    // A 2 already in the store loads as 1, and so does the 2 that the save below writes. The
    // choice therefore reaches the store but does not come back with the next load.
    f.store.PutNumber(kSettings, "StorageDev", 2);
    ASSERT_TRUE(f.options.LoadSettings());
    EXPECT_EQ(f.options.StorageDev, 1u);
    EXPECT_EQ(f.options.CurrentStorageDev, 1u);

    f.options.StorageDev = 2;  // chosen in the settings sheet
    ASSERT_TRUE(f.options.SaveSettings(qk::kSaveAll));
    EXPECT_EQ(StoredNumber(f.store, kSettings, "StorageDev"), 2u);
    ASSERT_TRUE(f.options.LoadSettings());
    EXPECT_EQ(f.options.StorageDev, 1u);
    EXPECT_EQ(f.options.CurrentStorageDev, 1u);
}

TEST(OptionsPersistence, SaveMasksWriteTheirGroupsInOrder) {
    // The order matters, since the write log is compared element by element. DefaultPassphrase and
    // Browser are absent because a new options object holds the values that a save leaves out.
    const std::vector<std::string> general = {
        "DefFilePath",       "AutoReadAtStart",    "AutoSave",         "DestroyAftOp", "TestPwdDst",
        "SendSeqHotkey",     "SendListHotkey",     "OpenToDef",        "StorageDev",   "WaitInactiveToClose",
        "SendSpeed",         "SendAlwChkPwdField", "WebPageTout",      "IconSet",      "ClipboardClearSeconds",
        "CloseOnScreenLock", "AutoCloseAtRemove",  "AutoReadAtInsert", "CardPinSame",  "ReaderName",
        "CardName"};
    auto all = general;
    all.push_back("ColumnSizes");
    all.push_back("PwgPars");
    // The masks combine as bits, but the write order stays fixed: general values first, then
    // ColumnSizes, then PwgPars, whichever way the mask was put together. Mask 0 writes nothing,
    // yet it still succeeds and clears OptionsChanged.
    const struct {
        int32_t mask;
        std::vector<std::string> written;
    } cases[] = {
        {qk::kSaveGeneral, general},
        {qk::kSavePwgPars, {"PwgPars"}},
        {qk::kSaveColumnSizes, {"ColumnSizes"}},
        {qk::kSavePwgPars | qk::kSaveColumnSizes, {"ColumnSizes", "PwgPars"}},
        {qk::kSaveAll, all},
        {0, {}},
    };
    for (const auto& c : cases) {
        OptionsFixture f;
        f.options.OptionsChanged = 1;
        ASSERT_TRUE(f.options.SaveSettings(c.mask));
        EXPECT_EQ(f.store.writeLog, c.written) << "mask " << c.mask;
        EXPECT_EQ(f.options.OptionsChanged, 0u);
    }
}

TEST(OptionsPersistence, BlocksHaveTheirStoredSizes) {
    OptionsFixture f;
    ASSERT_TRUE(f.options.SaveSettings(qk::kSaveAll));
    // Four lists of five 32-bit widths: 4 * 5 * 4 = 80 bytes.
    EXPECT_EQ(f.store.Find(kSettings, "ColumnSizes")->data.size(), 80u);
    EXPECT_EQ(f.store.Find(kSettings, "ColumnSizes")->type, qk::ValueType::kBinary);
    const auto& pwg = f.store.Find(kSettings, "PwgPars")->data;
    ASSERT_EQ(pwg.size(), 96u);
    // These are the first seven 32-bit words, low byte first. The first holds the block's own
    // size, 96, which loading checks; the last has all bits set. The symbol text follows at offset
    // 28.
    EXPECT_EQ(std::vector<uint8_t>(pwg.begin(), pwg.begin() + 28),
              Bytes({96, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// The passphrase needs both a value other than the shipped one and a mask with the general group.
// The first save fails the first condition and the last save the second, so only the middle one
// writes.
TEST(OptionsPersistence, DefaultPassphraseIsWrittenOnlyWhenChanged) {
    OptionsFixture f;
    ASSERT_TRUE(f.options.SaveSettings(qk::kSaveAll));
    EXPECT_EQ(f.store.Find(kSettings, "DefaultPassphrase"), nullptr);

    f.options.DefaultPassphrase = qk::SecureBuffer(std::string_view("site-wide passphrase"));
    ASSERT_TRUE(f.options.SaveSettings(qk::kSaveGeneral));
    ASSERT_NE(f.store.Find(kSettings, "DefaultPassphrase"), nullptr);

    f.options.DefaultPassphrase = qk::SecureBuffer(std::string_view("other"));
    ASSERT_TRUE(f.options.SaveSettings(qk::kSavePwgPars));  // not a full save: left as stored
    // Loading replaces "other" in memory with the stored text, which proves that the save before
    // it left the store alone.
    ASSERT_TRUE(f.options.LoadSettings());
    EXPECT_EQ(f.options.DefaultPassphrase.view(), "site-wide passphrase");
}

// Ties the loaded setting to the cipher: with an empty password the key text has to follow from
// the default passphrase. The first half loads one from the store, the second half starts with an
// empty store and has to end up at the shipped one.
TEST(OptionsPersistence, TheLoadedDefaultPassphraseKeysFilesWithoutAPassword) {
    // Works out the expected key text with a cipher of its own that gets the passphrase directly,
    // so no key text has to be written into the test.
    auto keyTextOfEmptyPassword = [](std::string_view defaultPassphrase) {
        CPwdCipher reference;
        reference.SetDefaultPassphrase(defaultPassphrase);
        reference.SetKey(std::string_view());
        return std::string(reference.KeyText());
    };
    OptionsFixture f;
    f.store.PutText(kSettings, "DefaultPassphrase", "company passphrase");
    ASSERT_TRUE(f.options.LoadSettings());
    CPwdCipher cipher;
    cipher.SetDefaultPassphrase(f.options.DefaultPassphrase.view());
    cipher.SetKey(std::string_view());
    EXPECT_EQ(cipher.KeyText(), keyTextOfEmptyPassword("company passphrase"));

    OptionsFixture fresh;
    ASSERT_TRUE(fresh.options.LoadSettings());
    CPwdCipher shipped;
    shipped.SetDefaultPassphrase(fresh.options.DefaultPassphrase.view());
    shipped.SetKey(std::string_view());
    EXPECT_EQ(shipped.KeyText(), keyTextOfEmptyPassword(qk::kShippedDefaultPassphrase));
}

TEST(OptionsPersistence, NumbersAreReadAsFourBytesWhateverTheirType) {
    const struct {
        const char* name;
        qk::ValueType type;
        std::vector<uint8_t> data;
        // A pointer to member lets one table check different fields; the loop applies it to the
        // loaded options with .*c.field.
        uint32_t qk::COptionsFields::*field;
        uint32_t expected;
    } cases[] = {
        // a two-byte text fills the low bytes
        {"SendSpeed", qk::ValueType::kText, {'7', 0}, &qk::COptionsFields::SendSpeed, 0x37},
        // longer than four bytes: does not fit, the default stays
        {"SendSpeed", qk::ValueType::kBinary, {1, 2, 3, 4, 5}, &qk::COptionsFields::SendSpeed, 81},
        {"IconSet", qk::ValueType::kBinary, {2, 0, 0, 0}, &qk::COptionsFields::IconSet, 2},
        // 0/1 flags take the low byte only
        {"OpenToDef", qk::ValueType::kNumber, {0, 1, 0, 0}, &qk::COptionsFields::OpenToDef, 0},
        {"OpenToDef", qk::ValueType::kNumber, {1, 1, 0, 0}, &qk::COptionsFields::OpenToDef, 1},
        {"WebPageTout", qk::ValueType::kNumber, {0x2C, 1, 0, 0}, &qk::COptionsFields::WebPageTout, 300},
    };
    for (const auto& c : cases) {
        OptionsFixture f;
        f.store.Put(kSettings, c.name, c.type, c.data);
        ASSERT_TRUE(f.options.LoadSettings());
        EXPECT_EQ(f.options.*c.field, c.expected) << c.name;
    }
    OptionsFixture f;
    f.store.PutNumber(kSettings, "AutoSave", 0x101);
    // 0x100 has a low byte of 0, so the flag turns off although its default is 1. The 0x101 above
    // keeps only its low byte 1.
    f.store.PutNumber(kSettings, "TestPwdDst", 0x100);
    ASSERT_TRUE(f.options.LoadSettings());
    EXPECT_EQ(f.options.AutoSave, 1);
    EXPECT_EQ(f.options.TestPwdDst, 0);
}

// Loading copies the stored bytes over the widths already in memory and does not reset them first.
// Eight bytes cover two widths, so 10 and 20 replace the first two, the 77 set beforehand stays,
// and the other lists keep their values.
TEST(OptionsPersistence, ShortColumnSizesReplaceOnlyWhatTheyCover) {
    OptionsFixture f;
    f.options.ColumnSizes[0][2] = 77;
    f.store.Put(kSettings, "ColumnSizes", qk::ValueType::kBinary, {10, 0, 0, 0, 20, 0, 0, 0});
    ASSERT_TRUE(f.options.LoadSettings());
    EXPECT_EQ(f.options.ColumnSizes[0], (std::array<int32_t, 5>{10, 20, 77, 200, 200}));
    EXPECT_EQ(f.options.ColumnSizes[3], (std::array<int32_t, 5>{100, 50, 200, 200, 200}));
}

// Unlike ColumnSizes, this block is taken whole or not at all: it must be exactly 96 bytes long
// and its first word must be 96. Otherwise the defaults come back, even over a value that was set
// in memory.
TEST(OptionsPersistence, PwgParsOfTheWrongShapeIsIgnoredAsAWhole) {
    PwgPars stored;
    stored.pwLength = 20;
    stored.useDigits = 0;
    auto good = stored.ToBlock();
    std::vector<uint8_t> wrongWord(good.begin(), good.end());
    // Changes only the low byte of the first word, from 96 to 95, while the length stays right, so
    // this case fails on the word alone.
    wrongWord[0] = 95;
    const struct {
        const char* what;
        std::vector<uint8_t> block;
        int32_t expectedLength;
    } cases[] = {
        {"96 bytes, first word 96", {good.begin(), good.end()}, 20},
        {"95 bytes", {good.begin(), good.end() - 1}, 8},
        {"97 bytes",
         [&] {
             std::vector<uint8_t> v(good.begin(), good.end());
             v.push_back(0);
             return v;
         }(),
         8},
        {"first word 95", wrongWord, 8},
        {"empty", {}, 8},
    };
    for (const auto& c : cases) {
        OptionsFixture f;
        f.options.PwgPars.pwLength = 50;  // not kept: a bad block gives the defaults
        f.store.Put(kSettings, "PwgPars", qk::ValueType::kBinary, c.block);
        ASSERT_TRUE(f.options.LoadSettings());
        EXPECT_EQ(f.options.PwgPars.pwLength, c.expectedLength) << c.what;
        EXPECT_EQ(f.options.PwgPars.blockSize, 96u) << c.what;
        // The stored block turns digits off and the default has them on, so a length of 20 must
        // come with 0 and a length of 8 with 1. A mix would mean that a bad block was partly used.
        EXPECT_EQ(f.options.PwgPars.useDigits, c.expectedLength == 20 ? 0u : 1u) << c.what;
    }
}

TEST(OptionsPersistence, UnterminatedSymbolTextIsCutAtSixtyFourCharacters) {
    PwgPars p;
    auto block = p.ToBlock();
    // Fills 65 bytes from offset 28 with no zero among them, one more than the 64 characters that
    // may come back, so reading has to stop by length.
    std::fill(block.begin() + 28, block.begin() + 93, uint8_t{'#'});
    auto read = PwgPars::FromBlock(block);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->SymbolText(), std::string(64, '#'));
    // The setter keeps the same limit: 100 characters are cut to 64.
    p.SetSymbolText(std::string(100, '!'));
    EXPECT_EQ(p.SymbolText().size(), 64u);
}

// SaveSettings returns true although two writes were refused, so its result does not promise that
// each value was stored. CardName comes after SendSpeed in the write order, so finding it shows
// that saving went on past the refusal.
TEST(OptionsPersistence, AnUnwritableValueIsSkippedAndTheRestIsSaved) {
    OptionsFixture f;
    f.store.unwritable = {"SendSpeed", "PwgPars"};
    f.options.IconSet = 2;
    ASSERT_TRUE(f.options.SaveSettings(qk::kSaveAll));
    EXPECT_EQ(f.store.Find(kSettings, "SendSpeed"), nullptr);
    EXPECT_EQ(f.store.Find(kSettings, "PwgPars"), nullptr);
    EXPECT_EQ(StoredNumber(f.store, kSettings, "IconSet"), 2u);
    EXPECT_NE(f.store.Find(kCard, "CardName"), nullptr);
}

// With no root key, the load and save calls for settings and for window placement all return
// false. OptionsChanged has to stay set, or the unsaved changes would look saved.
TEST(OptionsPersistence, AStoreThatCannotBeOpenedFailsEverything) {
    OptionsFixture f;
    f.store.broken = true;
    f.options.OptionsChanged = 1;
    EXPECT_FALSE(f.options.LoadSettings());
    EXPECT_FALSE(f.options.SaveSettings(qk::kSaveAll));
    EXPECT_FALSE(f.options.LoadWindowPlacement());
    EXPECT_FALSE(f.options.SaveWindowPlacement());
    EXPECT_EQ(f.options.OptionsChanged, 1u);  // nothing was saved
}

}  // namespace

// An empty Browser is not written, so the first full save leaves no value behind.
TEST(OptionsPersistence, BrowserIsReadAndWrittenOnlyWhenSet) {
    OptionsFixture f;
    EXPECT_EQ(f.options.Browser, "");
    ASSERT_TRUE(f.options.SaveSettings(qk::kSaveAll));
    EXPECT_EQ(f.store.Find(kSettings, "Browser"), nullptr);

    f.options.Browser = "/opt/google/chrome/chrome";
    ASSERT_TRUE(f.options.SaveSettings(qk::kSaveAll));
    // Emptied in memory so that the path checked below can only come from the store.
    f.options.Browser.clear();
    ASSERT_TRUE(f.options.LoadSettings());
    EXPECT_EQ(f.options.Browser, "/opt/google/chrome/chrome");
}

}  // namespace qk
