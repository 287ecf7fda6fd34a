/*
 * Checks what travels when a COptions is copied. Change fills a source, ExpectSettingsCopied tests
 * the six settings that must arrive, and the first two tests check DockState and OptionsChanged
 * themselves, since copy construction and assignment treat those two differently.
 */
#include <gtest/gtest.h>

#include "OptionsFixture.h"

namespace qk {

namespace {

// Filled in place: returning an options object would itself be a copy.
void Change(COptions& o) {
    o.SendSpeed = 5;
    o.DefFilePath = "/x.pwd";
    o.DatabaseOpen = 1;
    o.SearchHistory = {"bank", "mail"};
    o.PwgPars.pwLength = 30;
    o.DefaultPassphrase = qk::SecureBuffer(std::string_view("p"));
    o.DockState = {7, 7, 7};
    o.OptionsChanged = 1;
}

void ExpectSettingsCopied(const COptions& o) {
    EXPECT_EQ(o.SendSpeed, 5u);
    EXPECT_EQ(o.DefFilePath, "/x.pwd");
    EXPECT_EQ(o.DatabaseOpen, 1u);
    EXPECT_EQ(o.SearchHistory, (std::vector<std::string>{"bank", "mail"}));
    EXPECT_EQ(o.PwgPars.pwLength, 30);
    EXPECT_EQ(o.DefaultPassphrase.view(), "p");
}

TEST(OptionsCopy, ANewCopyStartsWithEmptyDockStateAndClearFlag) {
    CMemorySettingsStore store;
    COptions source(store);
    Change(source);
    COptions copy(source);
    ExpectSettingsCopied(copy);
    EXPECT_TRUE(copy.DockState.empty());
    EXPECT_EQ(copy.OptionsChanged, 0u);
}

TEST(OptionsCopy, AnAssignedObjectKeepsItsOwnDockStateAndFlag) {
    CMemorySettingsStore store, other;
    COptions source(store);
    Change(source);
    COptions target(other);
    // The single byte 1 matches neither the source's three sevens nor an empty vector, so the
    // check catches both copying and clearing.
    target.DockState = {1};
    target.OptionsChanged = 0;
    target = source;
    ExpectSettingsCopied(target);
    EXPECT_EQ(target.DockState, (std::vector<uint8_t>{1}));
    EXPECT_EQ(target.OptionsChanged, 0u);
}

TEST(OptionsCopy, ACopyUsesTheSameStore) {
    OptionsFixture f;
    COptions sheet(f.options);
    sheet.IconSet = 2;
    // The sheet writes through the store it shares with f.options, whose own IconSet becomes 2
    // only with the reload below.
    ASSERT_TRUE(sheet.SaveSettings(qk::kSaveGeneral));
    ASSERT_TRUE(f.options.LoadSettings());
    EXPECT_EQ(f.options.IconSet, 2u);
}

}  // namespace

}  // namespace qk
