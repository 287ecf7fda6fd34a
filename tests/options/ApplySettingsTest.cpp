/*
 * Runs the settings applier against fake hot keys, windows and a document, and compares the calls
 * they recorded. Each run first unregisters ids from 1 upwards until one is refused, then
 * registers slots 1 to 9 until one is refused, and finally registers the list key as 12. The exact
 * order of calls matters, because a refusal early in one run decides what the next run can
 * release. The remaining tests cover opening the default file and giving the foreground back.
 */
#include <gtest/gtest.h>

#include "OptionsFixture.h"

namespace qk {

namespace {

using Call = CFakeHotkeys::Call;
constexpr uint32_t kVkF1 = 0x70;
constexpr uint32_t kCtrlShift = qk::kHotkeyModControl | qk::kHotkeyModShift;

// Expected calls for a run of ids. The refused one is still listed, since it was attempted, and
// nothing follows it. Ids start at 1, so 0 means that none fails.
std::vector<Call> Registrations(int from, int to, int failingId = 0) {
    std::vector<Call> calls;
    for (int id = from; id <= to; ++id) {
        calls.push_back({'R', id, id != failingId});
        if (id == failingId) break;
    }
    return calls;
}

TEST(ApplyHotkeys, DefaultsRegisterNineFunctionKeysForTheNineSlotsAndAltZ) {
    OptionsFixture f;
    f.applier.Apply(f.options, qk::kApplyHotkeys);
    std::vector<Call> expected = {{'U', 1, false}};  // nothing registered yet: the first refusal stops
    auto regs = Registrations(1, 9);                 // F10 has no slot
    expected.insert(expected.end(), regs.begin(), regs.end());
    expected.push_back({'R', 12, true});
    EXPECT_EQ(f.hotkeys.calls, expected);
    // Slot and key move together: id 1 is F1 (0x70) and id 9 is F9 (0x78).
    for (int id = 1; id <= 9; ++id) EXPECT_EQ(f.hotkeys.keys[id], std::make_pair(kCtrlShift, kVkF1 + id - 1)) << id;
    EXPECT_EQ(f.hotkeys.keys[12], std::make_pair(qk::kHotkeyModAlt, uint32_t{'Z'}));
}

TEST(ApplyHotkeys, DigitKeySetRegistersOneToNine) {
    OptionsFixture f;
    f.options.SendSeqHotkey = "Alt+Shift+1..9, 0";
    f.options.SendListHotkey = "ctrl+home";
    f.applier.Apply(f.options, qk::kApplyHotkeys);
    for (int id = 1; id <= 9; ++id) EXPECT_EQ(f.hotkeys.keys[id].second, uint32_t('0' + id)) << id;
    EXPECT_EQ(f.hotkeys.keys.count(10), 0u);  // "0" has no slot
    EXPECT_EQ(f.hotkeys.keys[1].first, qk::kHotkeyModAlt | qk::kHotkeyModShift);
    EXPECT_EQ(f.hotkeys.keys[12], std::make_pair(qk::kHotkeyModControl, uint32_t{0x24}));  // VK_HOME
}

TEST(ApplyHotkeys, OtherKeyPartsRegisterNoSlotKeys) {
    // The list keys: a name outside the key table, and "no hot key".
    const char* listKeys[] = {"Alt+NOSUCHKEY", ""};
    int i = 0;
    // None of these key parts is an accepted set, not even "1..9,0", which differs from the
    // working "1..9, 0" only by a space. The two list keys alternate, so each is tried with two
    // settings.
    for (const char* setting : {"Ctrl+Q", "", "Ctrl+F1..F9", "Alt+1..9,0"}) {
        OptionsFixture f;
        f.options.SendSeqHotkey = setting;
        f.options.SendListHotkey = listKeys[i++ % 2];
        f.applier.Apply(f.options, qk::kApplyHotkeys);
        // The single refused unregistration is all that may happen: neither a slot nor the list
        // key gets registered.
        EXPECT_EQ(f.hotkeys.calls, (std::vector<Call>{{'U', 1, false}})) << setting;
    }
}

TEST(ApplyHotkeys, ATakenKeyStopsRegistrationAndTheNextUnregistrationStopsThere) {
    OptionsFixture f;
    f.hotkeys.taken = {kVkF1 + 3};  // F4, hot key 4, belongs to another program
    f.applier.Apply(f.options, qk::kApplyHotkeys);
    // Slots 5 to 9 are not tried after the refusal at 4, but the list key is registered
    // independently of the slots.
    EXPECT_EQ(f.hotkeys.registered, (std::set<int>{1, 2, 3, 12}));

    f.hotkeys.calls.clear();
    f.hotkeys.taken.clear();
    f.options.SendListHotkey = "Alt+X";
    f.applier.Apply(f.options, qk::kApplyHotkeys);
    // The release stops at 4, which was never registered, and so does not reach 12. Alt+Z keeps
    // that id, and registering Alt+X under it is refused.
    std::vector<Call> expected = {{'U', 1, true}, {'U', 2, true}, {'U', 3, true}, {'U', 4, false}};
    auto regs = Registrations(1, 9);
    expected.insert(expected.end(), regs.begin(), regs.end());
    expected.push_back({'R', 12, false});  // the old list key stayed registered under 12
    EXPECT_EQ(f.hotkeys.calls, expected);
    EXPECT_EQ(f.hotkeys.keys[12].second, uint32_t{'Z'});

    // With all nine slots registered, the next run releases 12 as well.
    f.hotkeys.calls.clear();
    f.applier.Apply(f.options, qk::kApplyHotkeys);
    // Index 9 is the tenth call: the nine slots are released first, then 12. Only now can Alt+X
    // take the place of Alt+Z.
    EXPECT_EQ(f.hotkeys.calls[9], (Call{'U', 12, true}));
    EXPECT_EQ(f.hotkeys.keys[12].second, uint32_t{'X'});
}

TEST(ApplyHotkeys, ARefusedFirstSlotRegistersNoOtherSlot) {
    OptionsFixture f;
    f.hotkeys.taken = {kVkF1};
    f.applier.Apply(f.options, qk::kApplyHotkeys);
    // The refusal of slot 1 ends the slots at once, while 12 still follows.
    std::vector<Call> expected = {{'U', 1, false}, {'R', 1, false}, {'R', 12, true}};
    EXPECT_EQ(f.hotkeys.calls, expected);
}

TEST(ApplyOpenDefault, OpensTheDefaultFileAndGivesTheForegroundBack) {
    const struct {
        const char* what;
        int32_t mask;
        uint32_t device;
        bool opens;
    } cases[] = {
        {"file", qk::kApplyOpenDefault, qk::kStorageFile, true},
        {"file, card rule", qk::kApplyOpenDefault | qk::kApplySkipOpenOnCard, qk::kStorageFile, true},
        {"card without the card rule", qk::kApplyOpenDefault, qk::kStorageSmartCard, true},
        {"card with the card rule", qk::kApplyOpenDefault | qk::kApplySkipOpenOnCard, qk::kStorageSmartCard, false},
        {"card rule alone", qk::kApplySkipOpenOnCard, qk::kStorageFile, false},
        {"hot keys only", qk::kApplyHotkeys, qk::kStorageFile, false},
    };
    for (const auto& c : cases) {
        OptionsFixture f;
        f.options.DefFilePath = "/data/Default.pwd";
        f.options.CurrentStorageDev = c.device;
        f.windows.foreground = 0x400001;
        // The window has to be listed as alive as well as in the foreground, or it would not be
        // raised.
        f.windows.alive = {0x400001};
        f.applier.Apply(f.options, c.mask);
        EXPECT_EQ(f.document.opened,
                  c.opens ? std::vector<std::string>{"/data/Default.pwd"} : std::vector<std::string>{})
            << c.what;
        // Depends on the open bit alone. With the card rule on a smart card nothing is opened, yet
        // the window is still raised.
        bool touchedWindows = c.mask & qk::kApplyOpenDefault;
        EXPECT_EQ(f.windows.raised, touchedWindows ? std::vector<uint32_t>{0x400001} : std::vector<uint32_t>{})
            << c.what;
    }
}

TEST(ApplyOpenDefault, AWindowThatVanishedIsNotRaised) {
    OptionsFixture f;
    // The handle is left out of the alive list, so the file opens but no window is raised.
    f.windows.foreground = 0x400001;  // closed while the database opened
    f.applier.Apply(f.options, qk::kApplyOpenDefault);
    EXPECT_EQ(f.document.opened.size(), 1u);
    EXPECT_TRUE(f.windows.raised.empty());
}

}  // namespace

}  // namespace qk
