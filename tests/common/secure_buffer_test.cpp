// The wiping buffer: contents through growth and self-copies (an append of
// its own bytes that makes it grow must not read freed memory; ASan shows it).

#include <gtest/gtest.h>

#include <string>

#include "common/secure_buffer.h"

namespace {

using qk::SecureBuffer;

TEST(SecureBuffer, AppendingItsOwnBytesWhileGrowing) {
    SecureBuffer b(std::string_view("pass"));
    for (int i = 0; i < 4; ++i) b.append(b.data(), b.size());
    std::string expected;
    for (int i = 0; i < 16; ++i) expected += "pass";
    EXPECT_EQ(b.view(), expected);
    b.append(b.data() + 1, 2);
    EXPECT_EQ(b.size(), 66u);
    EXPECT_EQ(b.view().substr(64), "as");
    EXPECT_EQ(b.c_str()[b.size()], '\0');
}

TEST(SecureBuffer, AssignFromInsideItselfAndResize) {
    SecureBuffer b(std::string_view("0123456789"));
    b.assign(b.data() + 3, 4);
    EXPECT_EQ(b.view(), "3456");
    b.resize(2);
    EXPECT_EQ(b.view(), "34");
    b.resize(5);
    EXPECT_EQ(b.size(), 5u);
    EXPECT_EQ(b[2], 0) << "grown bytes are zero, not what was cut off";
    b.clear();
    EXPECT_TRUE(b.empty());
    EXPECT_STREQ(b.c_str(), "");
}

TEST(SecureBuffer, CopiesMovesAndComparison) {
    SecureBuffer a(std::string_view("secret"));
    SecureBuffer copy = a;
    EXPECT_EQ(copy, a);
    SecureBuffer moved = std::move(copy);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved buffer is empty
    EXPECT_EQ(moved, a);
    EXPECT_FALSE(moved == SecureBuffer(std::string_view("secreT")));
    EXPECT_FALSE(moved == SecureBuffer(std::string_view("secre")));
}

TEST(SecureBuffer, GrowingAfterAnExactAssignReadsZeros) {
    // Assign and ForOverwrite allocate exactly and skip the zero fill; a later
    // growth within or beyond the capacity must still show zeros.
    SecureBuffer b(std::string_view("secret"));
    b.resize(3);
    b.resize(6);
    EXPECT_EQ(std::string(b.view()), std::string("sec\0\0\0", 6));
    b.resize(40);
    for (size_t i = 3; i < 40; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(b.c_str()[40], '\0');

    SecureBuffer o = SecureBuffer::ForOverwrite(5);
    ASSERT_EQ(o.size(), 5u);
    EXPECT_EQ(o.c_str()[5], '\0');
    for (size_t i = 0; i < 5; ++i) o[i] = uint8_t('a' + i);
    o.resize(8);
    EXPECT_EQ(std::string(o.view()), std::string("abcde\0\0\0", 8));
}

}  // namespace
