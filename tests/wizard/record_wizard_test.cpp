// The wizards' logic: the page chain (kept, dropped and refused pages) and the
// record wizard's page order, checks, load and store.

#include <gtest/gtest.h>

#include "database/PwdAppItem.h"
#include "wizard/PageChain.h"
#include "wizard/RecordWizardData.h"

namespace qk {

namespace {

using namespace qk::wizard;

// The chain grows to 252, 257, 253, 254, and two steps back make 257 current while 253 and 254
// stay stored. Choosing 253 again therefore reuses them, whereas choosing 256 from 257 discards
// both, reported from the last page backwards.
TEST(PageChain, BackAndAnotherChoiceDropsTheLaterPagesAndTheTenthIsTheLast) {
    CPageChain chain(252);
    EXPECT_EQ(chain.Next(257), CPageChain::Step::kCreated);
    EXPECT_EQ(chain.Next(253), CPageChain::Step::kCreated);
    EXPECT_EQ(chain.Next(254), CPageChain::Step::kCreated);
    ASSERT_TRUE(chain.Back());
    ASSERT_TRUE(chain.Back());
    EXPECT_EQ(chain.Current(), 257);
    // The same choice again keeps the pages made before.
    EXPECT_EQ(chain.Next(253), CPageChain::Step::kKept);
    ASSERT_TRUE(chain.Back());
    std::vector<int> dropped;
    EXPECT_EQ(chain.Next(256, &dropped), CPageChain::Step::kCreated);
    EXPECT_EQ(dropped, (std::vector<int>{254, 253}));
    EXPECT_EQ(chain.Codes(), (std::vector<int>{252, 257, 256}));

    // The start page counts towards the limit: page 1 and nine more fill the chain. A refused page
    // must leave both the list and the current page as they were.
    CPageChain longChain(1);
    for (int code = 2; code <= 10; ++code) ASSERT_EQ(longChain.Next(code), CPageChain::Step::kCreated);
    EXPECT_EQ(longChain.Next(11), CPageChain::Step::kRefused);
    EXPECT_EQ(longChain.Codes().size(), CPageChain::kMaxPages);
    EXPECT_EQ(longChain.Current(), 10);
    EXPECT_FALSE(CPageChain(1).Back());
}

TEST(RecordWizard, PageOrderFollowsTheAnswers) {
    struct Case {
        const char* label;
        bool generate, defineTarget;
        std::vector<int> steps;
    } cases[] = {
        {"generated, target later", true, false, {0, 1, 2, 3, 5}},
        {"typed, target now", false, true, {0, 1, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        CRecordWizardData data;
        data.generatePassword = c.generate;
        data.defineTarget = c.defineTarget;
        // Follows the answers from the first step until kNoStep comes back, so the loop ends only
        // if the step order has no cycle. Generating goes through 2 and 3 where typing goes
        // through 4, both meet at 5, and steps 6 and 7 come only when the target is defined now.
        std::vector<int> steps = {kStepUserName};
        while (RecordNextStep(steps.back(), data) != kNoStep) steps.push_back(RecordNextStep(steps.back(), data));
        EXPECT_EQ(steps, c.steps) << c.label;
    }
    EXPECT_EQ(RecordStepTemplate(kStepNameTyped), 155u);
    EXPECT_EQ(RecordStepPictures(kStepTargetWindow).large, 183u);
    EXPECT_EQ(RecordStepPictures(kStepOptions).small, 220u);
}

TEST(RecordWizard, GeneratorAndTargetChecks) {
    CRecordWizardData data;
    EXPECT_EQ(CheckGeneratorSettings(data, true), 0u);
    // Lengths 3 and 129 are refused while 128 passes the length check. The 3429 at length 128
    // comes from the false argument, as the same settings pass with true further down once a
    // character class is chosen.
    data.genLength = 3;
    EXPECT_EQ(CheckGeneratorSettings(data, true), 1200u);
    data.genLength = 129;
    EXPECT_EQ(CheckGeneratorSettings(data, true), 1200u);
    data.genLength = 128;
    EXPECT_EQ(CheckGeneratorSettings(data, false), 3429u);
    // With the three class flags off there is nothing to draw characters from; symbols alone are
    // enough to make the settings valid again.
    data.genDigits = data.genUpper = data.genLower = false;
    EXPECT_EQ(CheckGeneratorSettings(data, true), 3429u);
    data.genSymbols = "#!";
    EXPECT_EQ(CheckGeneratorSettings(data, true), 0u);
    EXPECT_EQ(GeneratorClasses(data), 0x2u);

    // Only texts whose match flag is set are required: with 0x0007 the missing program path is an
    // error, while with 0x0001 the title may be absent.
    data.matchFlags = 0x0007;
    data.windowTitle = "Mail";
    data.inputPath = "frame/text";
    EXPECT_EQ(CheckTargetTexts(data), 1250u) << "no program path";
    data.programPath = "/usr/bin/mutt";
    EXPECT_EQ(CheckTargetTexts(data), 0u);
    data.matchFlags = 0x0001;
    data.windowTitle.reset();
    EXPECT_EQ(CheckTargetTexts(data), 0u);
}

TEST(RecordWizard, StoreBuildsTheSequenceAndTheTarget) {
    struct Case {
        const char* label;
        std::optional<std::string> user;
        std::optional<std::string> password;
        bool tabAfterUser, tabAfterPassword, enter;
        uint16_t match;
        std::string sequence, program, title;
    } cases[] = {
        {"everything", "ann", "pw", true, true, true, 0x0003, "<USERNAME><_TAB><PASSWORD><_TAB><_ENTER>", "mutt",
         "Mail"},
        {"no user name", std::nullopt, "pw", true, false, true, 0x0001, "<_TAB><PASSWORD><_ENTER>", "mutt", ""},
        {"password deleted", "ann", "", false, false, false, 0, "<USERNAME>", "", ""},
    };
    // The entry starts with an old sequence and flags so that leftovers would show after storing.
    // A missing user name or an empty password drops its own placeholder only; the tab after the
    // user name depends on its own switch, so the second case begins with <_TAB>. The program is
    // stored by file name, and program and title only when bits 0x0001 and 0x0002 of the match
    // flags are set.
    for (const Case& c : cases) {
        CPwdAppItem entry;
        entry.SetUserName("old user");
        entry.SetKeySequence("<USERNAME>{hand written}");
        entry.SetFlags(0x0008 | 0x0020);
        CRecordWizardData data;
        data.entryName = "Mail";
        data.userName = c.user;
        // An empty password still sets a buffer, which is different from leaving passwordText
        // unset.
        if (c.password) data.passwordText = qk::SecureBuffer(*c.password);
        data.tabAfterUser = c.tabAfterUser;
        data.tabAfterPassword = c.tabAfterPassword;
        data.enterAtEnd = c.enter;
        data.matchFlags = c.match;
        data.programPath = "/usr/bin/mutt";
        data.windowTitle = "Mail";
        data.inputPath = "frame/text";
        data.option1 = true;
        data.option2 = false;
        StoreRecordWizard(data, entry);
        EXPECT_EQ(entry.KeySequence(), c.sequence) << c.label;
        EXPECT_EQ(entry.ProgramPath(), c.program) << c.label;
        EXPECT_EQ(entry.WindowTitle(), c.title) << c.label;
        EXPECT_EQ(entry.InputPath(), "") << c.label;
        // The options replace the old flags instead of being added to them: 0x0008 and 0x0020 are
        // gone, and option1 alone gives 0x0001.
        EXPECT_EQ(entry.Flags(), 0x0001) << c.label;
        EXPECT_EQ(entry.Name(), "Mail") << c.label;
    }
}

// Loading turns the sequence into switches and storing builds it anew from them, so hand-written
// parts don't survive. Here {pause} and the <_ENTER> behind it are lost, while the tab between
// user name and password is kept.
TEST(RecordWizard, LoadThenStoreRebuildsTheStandardSequence) {
    CPwdAppItem entry;
    entry.SetName("Shell");
    entry.SetUserName("root");
    entry.SetPassword("toor", true);
    entry.SetKeySequence("<USERNAME><_TAB><PASSWORD>{pause}<_ENTER>");
    entry.SetMatchFlags(0x0003);
    entry.SetProgramPath("xterm");
    entry.SetWindowTitle("Login");
    entry.SetFlags(0x0002);
    CRecordWizardData data;
    LoadRecordWizard(data, entry);
    EXPECT_TRUE(data.defineTarget);
    EXPECT_TRUE(data.tabAfterUser);
    EXPECT_EQ(data.passwordText->view(), "toor");
    EXPECT_FALSE(data.option1);
    EXPECT_TRUE(data.option2);
    StoreRecordWizard(data, entry);
    EXPECT_EQ(entry.KeySequence(), "<USERNAME><_TAB><PASSWORD>");
    EXPECT_EQ(entry.WindowTitle(), "Login");
}

}  // namespace

}  // namespace qk
