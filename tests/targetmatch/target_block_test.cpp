/*
 * Pins down the byte layout of target blocks and the rules for comparing them. A block holds
 * either texts or a ready-made pair of 32-bit words. Both forms are reduced to such a pair, and
 * two targets match when their pairs are equal. Different texts can therefore match, and some
 * tests fix exactly that as expected behaviour.
 */
#include <gtest/gtest.h>

#include <string>

#include "targets/TargetBlock.h"

namespace {

using qk::BuildTargetBlock;
using qk::Fingerprint;
using qk::TargetBlock;
using qk::TargetsMatch;

// Takes int so that characters and numbers can be mixed in one list without narrowing errors.
TargetBlock Bytes(std::initializer_list<int> values) {
    TargetBlock b;
    for (int v : values) b.push_back(static_cast<uint8_t>(v));
    return b;
}

TEST(TargetBlock, TextFormLayoutKeepsOnlySelectedTexts) {
    // A leading 1 marks the text form. Program, title and input follow, each ended by a zero, and
    // one more zero closes the block.
    EXPECT_EQ(BuildTargetBlock(qk::kMatchAll, "ab", "c", "d"), Bytes({1, 'a', 'b', 0, 'c', 0, 'd', 0, 0}));
    EXPECT_EQ(BuildTargetBlock(qk::kMatchWindowTitle, "ab", "c", "d"), Bytes({1, 0, 'c', 0, 0, 0}));
    // An unselected text still leaves its ending zero, so the fields keep their places: 1 + 3 + 1
    // = 5 bytes.
    EXPECT_EQ(BuildTargetBlock(0, "ab", "c", "d").size(), 5u);
}

TEST(TargetBlock, FingerprintFoldsEightByteWordsWithExclusiveOr) {
    // "abcdefgh" is one pair; "ijkl" starts the next one.
    const TargetBlock b = BuildTargetBlock(qk::kMatchProgramPath, "abcdefghijkl", "", "");
    const qk::TargetFingerprint fp = Fingerprint(qk::kMatchProgramPath, b);
    // Bytes are read lowest first, so "abcd" becomes 0x64636261. "ijkl" starts the second pair and
    // is folded into the low word; nothing follows it, so the high word holds "efgh" alone.
    EXPECT_EQ(fp.low, 0x64636261u ^ 0x6c6b6a69u);
    EXPECT_EQ(fp.high, 0x68676665u);
}

TEST(TargetBlock, PairFormGivesItsStoredPairWhateverTheFlags) {
    // A leading 0 marks the pair form, with the low word in the next four bytes and the high word
    // in the last four.
    const TargetBlock pair = Bytes({0, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68});
    EXPECT_EQ(Fingerprint(qk::kMatchWindowTitle, pair).low, 0x64636261u);
    const TargetBlock text = BuildTargetBlock(qk::kMatchAll, "abcdefgh", "", "");
    EXPECT_TRUE(TargetsMatch(qk::kMatchAll, pair, text));
    // A cut pair reads its missing bytes as zero.
    EXPECT_EQ(Fingerprint(0, Bytes({0, 1})), (qk::TargetFingerprint{1, 0}));
}

TEST(TargetBlock, OnlySelectedTextsTakePart) {
    const TargetBlock a = BuildTargetBlock(qk::kMatchAll, "/usr/bin/xterm", "Login", "0000/x/y");
    const TargetBlock b = BuildTargetBlock(qk::kMatchAll, "/opt/other", "Login", "0000/q/r");
    EXPECT_TRUE(TargetsMatch(qk::kMatchWindowTitle, a, b));
    EXPECT_FALSE(TargetsMatch(qk::kMatchAll, a, b));
}

TEST(TargetBlock, TextsCancellingInTheFoldCountAsTheSameTarget) {
    // "AAAAAAAA" + "BBBBBBBB" folds like "BBBBBBBB" + "AAAAAAAA", and two equal
    // eight-byte words cancel out to the fold of nothing.
    const TargetBlock a = BuildTargetBlock(qk::kMatchAll, "AAAAAAAA", "BBBBBBBB", "");
    const TargetBlock b = BuildTargetBlock(qk::kMatchAll, "BBBBBBBB", "AAAAAAAA", "");
    EXPECT_TRUE(TargetsMatch(qk::kMatchAll, a, b));
    const TargetBlock c = BuildTargetBlock(qk::kMatchAll, "ABCDEFGH", "ABCDEFGH", "");
    const TargetBlock empty = BuildTargetBlock(qk::kMatchAll, "", "", "");
    // Both blocks fold to zero in both words, so a target with texts equals one without any.
    EXPECT_TRUE(TargetsMatch(qk::kMatchAll, c, empty));
}

TEST(TargetBlock, TextsBeyond1024BytesDoNotCount) {
    const std::string path(1000, 'p');
    // 1000 + 24 bytes reach the limit of 1024 exactly, so "one", "two" and the input texts are not
    // counted.
    const TargetBlock a = BuildTargetBlock(qk::kMatchAll, path, std::string(24, 't') + "one", "x");
    const TargetBlock b = BuildTargetBlock(qk::kMatchAll, path, std::string(24, 't') + "two", "y");
    EXPECT_TRUE(TargetsMatch(qk::kMatchAll, a, b));
    // With one 't' fewer, the 'o' of "one" becomes byte 1024 and is counted, where the first block
    // has a 't'.
    const TargetBlock c = BuildTargetBlock(qk::kMatchAll, path, std::string(23, 't') + "one", "x");
    EXPECT_FALSE(TargetsMatch(qk::kMatchAll, a, c));
}

TEST(TargetBlock, DamagedBlocksReadMissingTextsAsEmpty) {
    const TargetBlock full = BuildTargetBlock(qk::kMatchAll, "app", "", "");
    // Neither the zero after "app" nor the other two fields are present; the end of the block ends
    // the text.
    EXPECT_TRUE(TargetsMatch(qk::kMatchAll, Bytes({1, 'a', 'p', 'p'}), full));
    EXPECT_TRUE(TargetsMatch(qk::kMatchAll, TargetBlock{}, BuildTargetBlock(qk::kMatchAll, "", "", "")));
    // A zero byte inside a text cannot shift the following fields.
    EXPECT_EQ(BuildTargetBlock(qk::kMatchAll, std::string("a\0b", 3), "t", ""), Bytes({1, 'a', 0, 't', 0, 0, 0}));
}

TEST(TargetBlock, ProgramFileNameCutsAtTheLastSlashAfterTheFirstCharacter) {
    struct Case {
        const char* path;
        const char* name;
    };
    // A slash at position 0 does not count, so "/xterm" stays whole, while a path that ends in a
    // slash gives an empty name.
    for (const Case& c : {Case{"/usr/bin/xterm", "xterm"}, Case{"xterm", "xterm"}, Case{"/xterm", "/xterm"},
                          Case{"server:/export/bin/app", "app"}, Case{"", ""}, Case{"/usr/bin/", ""}})
        EXPECT_EQ(qk::ProgramFileName(c.path), c.name) << c.path;
}

}  // namespace
