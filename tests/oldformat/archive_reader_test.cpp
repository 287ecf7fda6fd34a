/*
 * Feeds ArchiveReader with strings from CArchiveWriter and with handmade bytes, to pin down the
 * three length prefixes and the error raised for input it cannot read.
 */
#include <gtest/gtest.h>

#include "common/error_result.h"
#include "oldformat/ArchiveReader.h"
#include "oldformat/OldFormatCodes.h"
#include "old_file_writer.h"

namespace qk {

using namespace qk::oldformat;

TEST(ArchiveReaderTest, StringLengthPrefixesOfOneThreeAndSevenBytes) {
    struct Case {
        size_t length;
        size_t prefixBytes;
    };
    // The lengths sit on both sides of each limit. 255 no longer fits the one-byte form because
    // 0xFF announces a 16-bit count, and 0xFFFE moves on to the 32-bit count because that value
    // marks wide strings.
    for (const Case c : {Case{0, 1}, Case{254, 1}, Case{255, 3}, Case{0xFFFD, 3}, Case{0xFFFE, 7}, Case{0x10000, 7}}) {
        CArchiveWriter w;
        const std::string text(c.length, 'q');
        w.String(text);
        // A marker behind the text: reading one byte too many or too few would miss it.
        w.U8(0x77);
        ASSERT_EQ(w.Data().size(), c.prefixBytes + c.length + 1);
        CMemorySource source(w.Data().data(), w.Data().size());
        CArchiveReader reader(source);
        EXPECT_EQ(reader.ReadString(), text) << c.length;
        EXPECT_EQ(reader.ReadU8(), 0x77);
        EXPECT_EQ(source.Remaining(), 0u);
    }
}

TEST(ArchiveReaderTest, RefusesWideMarkerLongFormAndDataThatEndsEarly) {
    const std::vector<std::vector<uint8_t>> bad = {
        {0xFF, 0xFE, 0xFF, 0x01, 'a', 0},            // wide-string marker
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 64-bit form follows
        {0x05, 'a', 'b'},                            // text shorter than its count
        {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80},  // 2 GiB count, nothing behind it
        {0xFF, 0x01},                                // prefix cut
        {},
    };
    for (const auto& bytes : bad) {
        CMemorySource source(bytes.data(), bytes.size());
        CArchiveReader reader(source);
        try {
            reader.ReadString();
            // Reached only if nothing was thrown. An exception of another type leaves the loop and
            // fails the test as well.
            ADD_FAILURE() << "read a string from " << bytes.size() << " bytes";
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), int32_t(kImportReadFailed));
        }
    }
}

}  // namespace qk
