/*
 * Tests the password generator through the class bits, the method and the length range a caller
 * passes in. Password wraps one Generate call over a marked buffer, and Allowed states the
 * alphabet that call may use, so a test can compare the two. Because the output is random, the
 * coverage tests gather many draws in a set, enough that a missing character is very unlikely. The
 * remaining tests pin the edges: refused lengths, an empty alphabet, unknown methods and the
 * return value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "generator/PasswordGenerator.h"

namespace {

constexpr uint32_t kAll = qk::kClassDigits | qk::kClassSymbols | qk::kClassUpper | qk::kClassLower;
const std::string kDigits = "0123456789";
const std::string kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kLower = "abcdefghijklmnopqrstuvwxyz";
const std::string kPunctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

// The buffer has room for the terminator and starts out as 0x7f, a byte outside the alphabets
// above. If Generate wrote nothing, a request for 8 would come back as nine such bytes and fail
// both a length check and a comparison with an empty string.
std::string Password(int length, uint32_t classes, int method, const char* symbols = nullptr) {
    std::string out(static_cast<size_t>(length) + 1, '\x7f');
    qk::Generate(out.data(), length, length, classes, method, symbols);
    out.resize(std::strlen(out.c_str()));
    return out;
}

// The characters a request allows, as each method defines its alphabet.
std::string Allowed(uint32_t classes, int method, const std::string& symbols) {
    std::string allowed;
    if (classes & qk::kClassDigits) allowed += kDigits;
    if (classes & qk::kClassUpper) allowed += kUpper;
    if (classes & qk::kClassLower) allowed += kLower;
    // The caller's symbol text is the alphabet only for the simple method. With "#%&" passed in,
    // that method may use three symbols, while the table methods may use all 32.
    if (classes & qk::kClassSymbols) allowed += method == qk::kMethodSimple ? symbols : kPunctuation;
    return allowed;
}

TEST(PasswordTable, HoldsEveryPrintableCharacterOnceWithItsClass) {
    const auto& table = qk::PasswordTable();
    std::string order;
    std::string awkward;
    for (const auto& e : table) {
        order += e.ch;
        if (e.classes == qk::kAwkwardPunctuation) awkward += e.ch;
    }
    // Lower case fills 0 to 25, upper case 26 to 51, digits 52 to 61 with the zero last, and
    // punctuation 62 to 93, which makes 94 entries. The checks by index below rest on this order.
    EXPECT_EQ(order, kLower + kUpper + "1234567890" + kPunctuation);
    EXPECT_EQ(awkward, "\"$'?\\`|");
    EXPECT_EQ(table[0].classes, qk::kClassLower);
    EXPECT_EQ(table[26].classes, qk::kClassUpper);
    EXPECT_EQ(table[52].classes, qk::kClassDigits);
    EXPECT_EQ(table[62].classes, qk::kClassSymbols);  // '!'
}

TEST(PasswordGenerator, EveryMethodKeepsTheLengthAndTheClassRequest) {
    const uint32_t requests[] = {qk::kClassDigits,
                                 qk::kClassUpper,
                                 qk::kClassLower,
                                 qk::kClassSymbols,
                                 qk::kClassDigits | qk::kClassLower,
                                 qk::kClassUpper | qk::kClassSymbols,
                                 kAll};
    const std::string symbols = "#%&";
    for (int method : {qk::kMethodSimple, qk::kMethodCast, qk::kMethodAes}) {
        for (uint32_t classes : requests) {
            std::string allowed = Allowed(classes, method, symbols);
            for (int length : {1, 4, 8, 128}) {
                std::string pw = Password(length, classes, method, symbols.c_str());
                ASSERT_EQ(pw.size(), static_cast<size_t>(length)) << method << "/" << classes;
                EXPECT_EQ(pw.find_first_not_of(allowed), std::string::npos)
                    << "method " << method << " classes " << classes << ": " << pw;
            }
        }
    }
}

TEST(PasswordGenerator, LowerCaseOnlyNeverGivesUpperCase) {
    for (int method : {qk::kMethodSimple, qk::kMethodCast, qk::kMethodAes}) {
        // At 128 characters, upper-case letters in the alphabet would almost surely show up.
        std::string pw = Password(128, qk::kClassLower | qk::kClassDigits, method);
        EXPECT_EQ(pw.find_first_of(kUpper), std::string::npos) << method;
    }
}

TEST(PasswordGenerator, TableMethodsWithSymbolsGiveAllPunctuationIncludingTheAwkward) {
    for (int method : {qk::kMethodCast, qk::kMethodAes}) {
        std::set<char> seen;
        // 512 draws over 32 characters give about 16 of each.
        for (int i = 0; i < 4; ++i)
            for (char c : Password(128, qk::kClassSymbols, method)) seen.insert(c);
        // The set iterates in character order and kPunctuation is written in ascending ASCII, so
        // the two strings are equal only when nothing is missing or extra.
        EXPECT_EQ(std::string(seen.begin(), seen.end()), kPunctuation) << method;
    }
}

TEST(PasswordGenerator, AwkwardRuleExcludesTheSevenWhenBothBitsAreAsked) {
    // A request of symbols and awkward together leaves exactly 0x12 on the
    // awkward entries, which the table methods skip.
    std::string pw = Password(128, qk::kClassSymbols | qk::kClassAwkward, qk::kMethodCast);
    EXPECT_EQ(pw.find_first_of("\"$'?\\`|"), std::string::npos) << pw;
    // Asked for alone, the awkward bit selects just those seven characters.
    std::string onlyAwkward = Password(64, qk::kClassAwkward, qk::kMethodAes);
    EXPECT_EQ(onlyAwkward.find_first_not_of("\"$'?\\`|"), std::string::npos) << onlyAwkward;
}

TEST(PasswordGenerator, SimpleMethodWithTwoSymbolsAloneUsesOnlyThose) {
    std::set<char> seen;
    for (int i = 0; i < 4; ++i)
        for (char c : Password(64, qk::kClassSymbols, qk::kMethodSimple, "#!")) seen.insert(c);
    EXPECT_EQ(seen, (std::set<char>{'!', '#'}));
}

TEST(PasswordGenerator, SimpleMethodCoversEveryAllowedCharacter) {
    std::string allowed = Allowed(kAll, qk::kMethodSimple, "@+");
    std::set<char> seen;
    // There are 64 allowed characters and 2560 draws, about 40 of each. Only the counts are
    // compared here; membership is checked by the test of lengths and classes above.
    for (int i = 0; i < 20; ++i)
        for (char c : Password(128, kAll, qk::kMethodSimple, "@+")) seen.insert(c);
    EXPECT_EQ(seen.size(), allowed.size());
}

TEST(PasswordGenerator, TableMethodsCoverEveryAllowedCharacter) {
    for (int method : {qk::kMethodCast, qk::kMethodAes}) {
        std::set<char> seen;
        // 1536 draws over 94 characters: a miss is a one-in-100000 event.
        for (int i = 0; i < 12; ++i)
            for (char c : Password(128, kAll, method)) seen.insert(c);
        EXPECT_EQ(seen.size(), 94u) << method;
    }
}

TEST(PasswordGenerator, SimpleMethodDoesNotRepeatWithinOneSecond) {
    // The former time seeding gave equal passwords for calls in the same second.
    EXPECT_NE(Password(16, kAll, qk::kMethodSimple, "#"), Password(16, kAll, qk::kMethodSimple, "#"));
}

TEST(PasswordGenerator, EmptyAlphabetGivesAnEmptyPassword) {
    // Symbols asked for with no symbol text and no other class: nothing to draw from.
    EXPECT_EQ(Password(8, qk::kClassSymbols, qk::kMethodSimple, ""), "");
    // A null symbol text has to behave like an empty one.
    EXPECT_EQ(Password(8, qk::kClassSymbols, qk::kMethodSimple, nullptr), "");
    // The symbol text counts only when symbols are asked for.
    EXPECT_EQ(Password(8, qk::kClassDigits, qk::kMethodSimple, "#").find('#'), std::string::npos);
}

TEST(PasswordGenerator, TableMethodsRefuseBadLengthsAndLeaveTheBufferAlone) {
    // In turn: a zero minimum, a zero maximum, a minimum above the maximum, two maxima above 255
    // and a negative minimum.
    const struct {
        int min;
        int max;
    } bad[] = {{0, 8}, {8, 0}, {9, 8}, {1, 256}, {256, 256}, {-1, 4}};
    for (int method : {qk::kMethodCast, qk::kMethodAes}) {
        for (const auto& c : bad) {
            // Longer than the largest length asked for, so a request that was filled after all
            // would still stay inside the array.
            char out[300];
            std::memset(out, 'X', sizeof out);
            qk::Generate(out, c.min, c.max, kAll, method, nullptr);
            EXPECT_EQ(out[0], 'X') << c.min << ".." << c.max;
        }
    }
    // 255 is the longest length accepted, and 256 bytes hold it with its terminator.
    char out[256];
    qk::Generate(out, 255, 255, kAll, qk::kMethodAes, nullptr);
    EXPECT_EQ(std::strlen(out), 255u);
}

TEST(PasswordGenerator, TableMethodsDrawTheLengthBetweenMinimumAndMaximum) {
    std::set<size_t> lengths;
    for (int i = 0; i < 60; ++i) {
        // Room for the maximum of 8 and the terminator. A caller has to size by the maximum, since
        // the drawn length is known only afterwards.
        char out[9];
        qk::Generate(out, 5, 8, qk::kClassLower, qk::kMethodCast, nullptr);
        lengths.insert(std::strlen(out));
    }
    // If the four lengths are equally likely, 60 draws miss one of them less than once in a
    // million runs.
    EXPECT_EQ(lengths, (std::set<size_t>{5, 6, 7, 8}));
}

TEST(PasswordGenerator, ResultFlagAndUnknownMethods) {
    char out[16];
    EXPECT_EQ(qk::Generate(out, 8, 8, kAll, qk::kMethodSimple, nullptr), 1);
    EXPECT_EQ(qk::Generate(out, 8, 8, kAll, qk::kMethodCast, nullptr), 1);
    // The AES method returns 0 although it fills the buffer, and an unknown method returns 0 as
    // well, so the return value alone does not tell a caller whether a password was written.
    EXPECT_EQ(qk::Generate(out, 8, 8, kAll, qk::kMethodAes, nullptr), 0);
    for (int method : {0, 4, -1}) {
        std::memset(out, 'X', sizeof out);
        EXPECT_EQ(qk::Generate(out, 8, 8, kAll, method, nullptr), 0);
        EXPECT_EQ(out[0], 'X') << method;
    }
}

TEST(PasswordGenerator, WipingBufferForm) {
    qk::SecureBuffer pw = qk::GeneratePassword(12, qk::kClassDigits, qk::kMethodSimple);
    ASSERT_EQ(pw.size(), 12u);
    EXPECT_EQ(pw.view().find_first_not_of(kDigits), std::string::npos);
    // This form returns no flag; an unknown method shows as an empty buffer.
    EXPECT_TRUE(qk::GeneratePassword(8, qk::kClassDigits, 9).empty());
}

}  // namespace
