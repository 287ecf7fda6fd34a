// The settings sheet's rules without a window: the inactivity minutes, the
// keyboard page's hot keys, the key names and what a confirmed sheet applies.

#include <gtest/gtest.h>

#include <algorithm>

#include "MemorySettingsStore.h"
#include "options/SettingsSheetRules.h"

namespace {

using namespace qk;

// Whole numbers from 1 to 120 are accepted, both ends included. Spaces around the number are
// dropped but one inside it is refused, and a leading zero does not mean octal: "010" gives 10.
TEST(SettingsSheetRules, InactivityMinutes) {
    struct Case {
        const char* text;
        std::optional<int32_t> minutes;
    };
    const Case cases[] = {{"0", std::nullopt},
                          {"121", std::nullopt},
                          {"12a", std::nullopt},
                          {"", std::nullopt},
                          {"-5", std::nullopt},
                          {"1 2", std::nullopt},
                          {" 7 ", 7},
                          {"1", 1},
                          {"120", 120},
                          {"010", 10}};
    for (const Case& c : cases) EXPECT_EQ(ReadInactivityMinutes(c.text), c.minutes) << '"' << c.text << '"';
}

// The text is empty while the box is unticked, and Stored then gives -1. Ticking fills in 10 the
// first time and later brings back the text that unticking removed, here 25.
TEST(SettingsSheetRules, InactivityFieldFollowsItsBox) {
    InactivityField field = InactivityField::Load(-1);
    EXPECT_FALSE(field.ticked);
    EXPECT_EQ(field.text, "");
    EXPECT_EQ(field.Check(), 0u);  // an unticked box leaves the field unchecked
    field.SetTicked(true);
    EXPECT_EQ(field.text, "10") << "ticked the first time";
    field.text = "25";
    field.SetTicked(false);
    EXPECT_EQ(field.text, "");
    EXPECT_EQ(field.Stored(), -1);
    field.SetTicked(true);
    EXPECT_EQ(field.text, "25") << "the value from before comes back";
    EXPECT_EQ(field.Stored(), 25);
    field.text = "121";
    EXPECT_EQ(field.Check(), kMsgInactivityMinutes);
    // A stored 0 is shown as it is, with the box ticked, and not turned into a valid number; Check
    // then reports it.
    EXPECT_EQ(InactivityField::Load(0).text, "0");
    EXPECT_EQ(InactivityField::Load(0).Check(), kMsgInactivityMinutes);
}

// Names match without regard to case and come back in upper case. F13 and Hello show that neither
// the look of a function key nor being a word is enough.
TEST(SettingsSheetRules, KeyNames) {
    struct Case {
        const char* name;
        std::optional<std::string> canonical;
    };
    const Case cases[] = {
        {"F5", "F5"}, {"f5", "F5"},   {"Home", "HOME"},   {"PgDown", "PGDOWN"},  {"l", "L"},
        {"7", "7"},   {"Tab", "TAB"}, {"", std::nullopt}, {"F13", std::nullopt}, {"Hello", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(CanonicalKeyName(c.name), c.canonical) << c.name;
    const std::vector<std::string> names = KeyListNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "PgUp"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Z"), names.end());
    // Ties the two functions together: a name offered in the list has to be one that
    // CanonicalKeyName accepts, whatever its spelling, such as "PgUp".
    for (const std::string& name : names) EXPECT_TRUE(CanonicalKeyName(name)) << name;
}

// Follows one page object through load, edit and store, then loads texts it does not know. Later
// steps build on the state that earlier ones left, so their order matters.
TEST(SettingsSheetRules, KeyboardPageSplitsAndJoinsTheHotKeys) {
    CMemorySettingsStore store;
    COptions options(store);
    options.SendListHotkey = "Alt+Z";
    options.SendSeqHotkey = "Ctrl+Shift+F1..F10";
    KeyboardPage page = KeyboardPage::Load(options);
    EXPECT_EQ(page.listKey, "Z");
    EXPECT_TRUE(page.listAlt);
    EXPECT_FALSE(page.listCtrl);
    EXPECT_EQ(page.keySet, KeySet::kFunctionKeys);
    EXPECT_TRUE(page.setCtrl && page.setShift && !page.setAlt);

    // Lower case on purpose: Store has to write the canonical "L". listAlt is still set from the
    // load, hence "Ctrl+Alt+L" below.
    page.listKey = "l";
    page.listCtrl = true;
    page.keySet = KeySet::kDigits;
    page.setCtrl = false;
    page.setShift = false;
    page.setAlt = true;
    ASSERT_EQ(page.Check(), 0u);
    page.Store(options);
    EXPECT_EQ(options.SendListHotkey, "Ctrl+Alt+L");
    EXPECT_EQ(options.SendSeqHotkey, "Alt+1..9, 0");

    page.listKey.clear();  // the list's first item: no hot key
    page.keySet = KeySet::kNone;
    // The modifier flags are still set from the steps above, but without a key both settings
    // become empty, not a bare "Ctrl+Alt+".
    page.Store(options);
    EXPECT_EQ(options.SendListHotkey, "");
    EXPECT_EQ(options.SendSeqHotkey, "");

    page.listKey = "Hello";
    EXPECT_EQ(page.Check(), kMsgUnknownKey);

    // An unknown stored key shows the first item with its boxes cleared.
    options.SendListHotkey = "Ctrl+WHATEVER";
    // A..Z is neither of the two key sets, so the page falls back to kNone and drops the Alt that
    // came with it.
    options.SendSeqHotkey = "Alt+A..Z";
    page = KeyboardPage::Load(options);
    EXPECT_EQ(page.listKey, "");
    EXPECT_FALSE(page.listCtrl);
    EXPECT_EQ(page.keySet, KeySet::kNone);
    EXPECT_FALSE(page.setAlt);
}

// The mask names only what has to be applied again after the sheet is confirmed. A changed speed
// gives 0, changed hot keys give kApplyHotkeys, and a new default path adds kApplyOpenDefault.
TEST(SettingsSheetRules, WhatAConfirmedSheetApplies) {
    CMemorySettingsStore store;
    COptions before(store);
    before.DefFilePath = "/a.pwd";
    before.SendListHotkey = "Alt+Z";
    before.SendSeqHotkey = "Ctrl+Shift+F1..F10";
    COptions after(before);
    after.SendSpeed = before.SendSpeed + 5;
    EXPECT_EQ(SheetApplyMask(before, after), 0) << "only the speed changed";
    after.SendListHotkey = "Alt+Q";
    EXPECT_EQ(SheetApplyMask(before, after), kApplyHotkeys);
    // The changed hot key from the step above is kept, so this checks that the two bits combine.
    after.DefFilePath = "/b.pwd";
    EXPECT_EQ(SheetApplyMask(before, after), kApplyHotkeys | kApplyOpenDefault);
}

}  // namespace

#include "options/RecentFiles.h"

namespace {

// Five paths go in and four stay: "/a.pwd", the oldest, drops out.
TEST(RecentFiles, FourMostRecentFirstWithoutRepeats) {
    std::string stored;
    for (const char* path : {"/a.pwd", "/b.pwd", "/c.pwd", "/d.pwd", "/e.pwd"})
        stored = qk::WithRecentFile(stored, path);
    EXPECT_EQ(qk::RecentFileList(stored), (std::vector<std::string>{"/e.pwd", "/d.pwd", "/c.pwd", "/b.pwd"}));
    // "/c.pwd" is already third in the list, so it moves to the front and the list stays at four.
    stored = qk::WithRecentFile(stored, "/c.pwd");
    EXPECT_EQ(qk::RecentFileList(stored), (std::vector<std::string>{"/c.pwd", "/e.pwd", "/d.pwd", "/b.pwd"}));
    stored = qk::WithoutRecentFile(stored, "/e.pwd");
    EXPECT_EQ(qk::RecentFileList(stored), (std::vector<std::string>{"/c.pwd", "/d.pwd", "/b.pwd"}));
    // A path with a line break is not added: the list stays at three entries although it has room
    // for a fourth.
    EXPECT_EQ(qk::RecentFileList(qk::WithRecentFile(stored, "/x\ny.pwd")), qk::RecentFileList(stored));
    EXPECT_TRUE(qk::RecentFileList("").empty());
}

}  // namespace
