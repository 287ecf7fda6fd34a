/*
 * Checks that key bytes print as lower-case hex, parse back from either case, and that malformed
 * or wrong-length text is refused.
 */
#include <gtest/gtest.h>

#include "crypto/KeyText.h"
#include "crypto/Md5.h"

using namespace qk::crypto;

TEST(KeyTextTest, PrintsLowerCaseAndReadsEitherCase) {
    const uint8_t bytes[] = {0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(MakeKeyText(bytes, 4).view(), "000fa0ff");
    qk::SecureBuffer back;
    ASSERT_TRUE(ParseKeyText("000FA0fF", 4, back));
    EXPECT_EQ(back, qk::SecureBuffer(bytes, 4));
}

TEST(KeyTextTest, RefusesNonHexAndWrongLength) {
    // Starts with three bytes, so the emptiness check below shows that a refused parse clears old
    // content.
    qk::SecureBuffer out(3);
    for (const char* text : {"000g", "00 1", "0x01", "000", "00000"}) {
        EXPECT_FALSE(ParseKeyText(text, 2, out)) << text;
        EXPECT_TRUE(out.empty());
    }
}

TEST(KeyTextTest, KeyTextOfAPassphraseIsItsMd5Printed) {
    qk::SecureBuffer digest = Md5Digest("abc", 3);
    EXPECT_EQ(MakeKeyText(digest).view(), "900150983cd24fb0d6963f7d28e17f72");
}
