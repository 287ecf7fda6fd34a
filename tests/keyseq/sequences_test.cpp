/*
 * Exercises the text form of key sequences from both ends: the writers for standard login
 * sequences and editor items, and the readers that recognise tokens and keys in such text. The
 * standard-sequence tests write an option set, parse the text and write it again. Describe chains
 * the two readers as a sender would: MatchSequenceToken looks first, and ReadSequenceKey takes
 * over when the answer is kKey. The pause test also installs the global resource strings and has
 * to take them out again before it ends.
 */
#include <gtest/gtest.h>

#include "common/resource_strings.h"
#include "keyseq/EditorItems.h"
#include "keyseq/KeyReader.h"
#include "keyseq/SequenceToken.h"
#include "keyseq/StandardSequence.h"
#include "keyseq/VirtualKeys.h"
#include "rsc/string_table.h"

using namespace qk::keyseq;

namespace {

TEST(StandardSequence, WritesTheTokensThatApply) {
    EXPECT_EQ(WriteStandardSequence({true, true, true, true, true}), "<USERNAME><_TAB><PASSWORD><_TAB><_ENTER>");
    EXPECT_EQ(WriteStandardSequence({false, false, true, false, true}), "<PASSWORD><_ENTER>");
    EXPECT_EQ(WriteStandardSequence({}), "");
}

TEST(StandardSequence, EveryWrittenSequenceParsesBack) {
    // Five options make 32 combinations. The check compares text with text, not options with
    // options, because a tab without name or password beside it does not show which of the two tab
    // options wrote it.
    for (unsigned bits = 0; bits < 32; ++bits) {
        const StandardSequenceOptions o{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                                        (bits & 16) != 0};
        const std::string s = WriteStandardSequence(o);
        const ParsedStandardSequence p = ParseStandardSequence(s);
        EXPECT_TRUE(p.isStandard) << s;
        // Two tabs with neither name nor password read as the tab after the user name first.
        EXPECT_EQ(WriteStandardSequence(p.options), s);
    }
}

TEST(StandardSequence, NonStandardSequences) {
    // Each text breaks the form in one way: order, trailing text, <TAB> in place of <_TAB>, a
    // pause, a repeated token, or lower case.
    const char* cases[] = {
        "<PASSWORD><USERNAME>",      "<USERNAME><_TAB><PASSWORD><_ENTER>x",
        "<USERNAME><TAB><PASSWORD>", "<USERNAME><PAUSE><500><PASSWORD>",
        "<_ENTER><_ENTER>",          "<username>",
    };
    for (const char* s : cases) EXPECT_FALSE(ParseStandardSequence(s).isStandard) << s;
    // Options found before the parser meets text it cannot place stay set, so a caller can still
    // use them for a sequence that is not standard.
    const ParsedStandardSequence p = ParseStandardSequence("<USERNAME><_TAB><PASSWORD>x");
    EXPECT_TRUE(p.options.hasUserName && p.options.tabAfterUser && p.options.hasPassword);
}

TEST(SequenceToken, TestedInTheSendersOrder) {
    using K = SequenceTokenKind;
    struct Case {
        std::string text;
        K kind;
        // Length of the matched text. A pause counts its number too, so "<PAUSE><200>" is 7 + 5 =
        // 12, while "<PAUSE>x" stops at 7. For kKey it is 0: nothing was matched, and the key
        // reader must find the length.
        size_t consumed;
    };
    const Case cases[] = {
        {"<USERNAME>x", K::kUserName, 10}, {"<PAUSE><200>x", K::kPause, 12}, {"<_TAB>", K::kTab, 6},
        {"<_ENTER>", K::kEnter, 8},        {"<PASSWORD>", K::kPassword, 10}, {"<TAB>", K::kKey, 0},
        {"<PAUSE>x", K::kPause, 7},        {"<USERNAMEx", K::kKey, 0},
    };
    for (const auto& c : cases) {
        const SequenceToken t = MatchSequenceToken(c.text);
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.consumed, c.consumed) << c.text;
    }
    EXPECT_EQ(MatchSequenceToken("<PAUSE><200>").pause.ms, 200u);
}

// Walks a sequence the way the sender does and lists what it would do.
std::string Describe(std::string_view seq) {
    std::string out;
    while (!seq.empty()) {
        const SequenceToken t = MatchSequenceToken(seq);
        // Right for every kind but kKey, whose zero is replaced below. A step of zero would make
        // this loop run forever.
        size_t step = t.consumed;
        switch (t.kind) {
        case SequenceTokenKind::kUserName:
            out += "[user]";
            break;
        case SequenceTokenKind::kPassword:
            out += "[pwd]";
            break;
        case SequenceTokenKind::kTab:
            out += "[tab]";
            break;
        case SequenceTokenKind::kEnter:
            out += "[enter]";
            break;
        case SequenceTokenKind::kPause:
            // A pause without a usable number prints as 0, the same as an explicit zero would.
            out += "[pause " + std::to_string(t.pause.ms.value_or(0)) + "]";
            break;
        case SequenceTokenKind::kKey: {
            const SequenceKey k = ReadSequenceKey(seq);
            step = k.consumed;
            // Prints virtual key codes, not characters, so an unmodified HOME (0x24) shows as "$".
            // With a modifier the number is printed, as in "[key 36]".
            if (k.code >= 0x20 && !k.modifiers.Any())
                out += static_cast<char>(k.code);
            else
                out += "[key " + std::to_string(k.code) + "]";
            break;
        }
        }
        seq.remove_prefix(step);
    }
    return out;
}

TEST(SequenceWalk, EveryPositionAdvances) {
    // "<<>" is the escape for a single "<".
    EXPECT_EQ(Describe("a<<>b"), "a<b");
    EXPECT_EQ(Describe("<USERNAME><_TAB><PASSWORD><_ENTER>"), "[user][tab][pwd][enter]");
    // The group "<1 2>" is no number, yet it is consumed along with its pause; otherwise its
    // characters would appear before the y.
    EXPECT_EQ(Describe("<PAUSE>x<PAUSE><1 2>y"), "[pause 0]x[pause 0]y");
    // An unknown name is not skipped: "<bad>" comes out character by character, and a lone "<" at
    // the end stands for itself.
    EXPECT_EQ(Describe("<HOME><bad>z<"), "$<bad>z<");
    EXPECT_EQ(Describe("<KST><HOME>"), "[key 36]");
}

TEST(EditorItems, WriterPieces) {
    Modifiers ctrlAlt;
    ctrlAlt.ctrl = ctrlAlt.alt = true;
    Modifiers all{true, true, true, true};
    const std::vector<EditorItem> items = {
        EditorItem::UserName(),
        EditorItem::Tab(),
        EditorItem::Password(),
        EditorItem::Enter(),
        EditorItem::Key(ctrlAlt, qk::vk::kA + 23),  // "X": one character, bare
        EditorItem::Key(all, 0x74),                 // in the fixed order Ctrl, Alt, Shift, KST
        EditorItem::Key(ctrlAlt, 0x13),             // a key without a name: only its prefixes
        EditorItem::Text("a<b"),
        EditorItem::Pause(1500),
    };
    // The nameless key 0x13 leaves only <CTRL><ALT>, so the text item follows those prefixes
    // directly. Inside text, "<" is written as "<<>" to keep it from opening a token.
    EXPECT_EQ(WriteEditorItems(items),
              "<USERNAME><_TAB><PASSWORD><_ENTER><CTRL><ALT>X<CTRL><ALT><SHIFT><KST><F5>"
              "<CTRL><ALT>a<<>b<PAUSE><1500>");
}

TEST(EditorItems, EveryNamedKeyItemReadsBack) {
    // A key written by the editor is read back by the hot-key and editor readers.
    for (uint32_t code : {qk::vk::kA, qk::vk::kA + 25, qk::vk::k0 + 5, 0x74u, 0x24u, qk::vk::kOem5}) {
        const std::string written = WriteEditorItem(EditorItem::Key({}, code));
        EXPECT_EQ(ReadKey(written, true, false).code, code) << written;
    }
}

TEST(PauseItem, RoundingAndFormat) {
    struct Case {
        uint32_t in;
        uint32_t rounded;
    };
    // Rounds to the nearest 50 ms with ties going up: 124 falls to 100, 125 rises to 150, and 174
    // and 175 part in the same way around 150 and 200.
    const Case cases[] = {{100, 100}, {124, 100}, {125, 150},   {149, 150},
                          {174, 150}, {175, 200}, {4990, 5000}, {5000, 5000}};
    for (const auto& c : cases) EXPECT_EQ(RoundPause(c.in), c.rounded) << c.in;
    EXPECT_EQ(FormatPauseText("Pause", 1500), "Pause:\t 1.50 sec");
    EXPECT_EQ(FormatPauseText("Pause", 100), "Pause:\t 0.10 sec");
    EXPECT_EQ(FormatPauseText("Pause", 5000), "Pause:\t 5.00 sec");
    // FormatPauseItem takes its label from the installed strings, unlike FormatPauseText, which is
    // handed one. The strings are shared by the whole process, hence the reset to nullptr
    // afterwards.
    qk::SetResourceStrings(&qk::rsc::LinkedStrings());
    EXPECT_EQ(FormatPauseItem(250), qk::LoadString(1556) + ":\t 0.25 sec");
    qk::SetResourceStrings(nullptr);
}

}  // namespace
