/*
 * Tells a database file's format from its first bytes and copies out the lengths and cost stored
 * there, without a key or any decryption. The old format is tried first; then the length field and
 * header text separate classic from hardened. Each read follows a size check, so a header cut
 * short gives nullopt.
 */
#include "envelope/FileInfo.h"

#include <algorithm>

#include "common/little_endian.h"
#include "common/resource_strings.h"
#include "envelope/EnvelopeCodec.h"
#include "envelope/HardenedFormat.h"
#include "rsc/string_ids.h"

namespace qk::storage {

std::optional<CFileInfo> DescribeFile(const std::vector<uint8_t>& bytes) {
    CFileInfo info;
    const std::string oldHeader = LoadString(ids::kOldFormatHeader) + '\x1A';
    // The old header puts a one-byte length before its text, so more bytes than the text are
    // needed; empty input fails here before bytes[0] is read.
    if (bytes.size() > oldHeader.size() && bytes[0] == oldHeader.size() &&
        std::equal(oldHeader.begin(), oldHeader.end(), bytes.begin() + 1)) {
        info.format = CFileInfo::Format::kOldFormat;
        return info;
    }
    const std::string classic = DatabaseFileHeader();
    const std::string hardened = HardenedFileHeader();
    const size_t textEnd = 4 + classic.size();
    if (bytes.size() < textEnd || GetLe32(bytes.data()) != classic.size()) return std::nullopt;
    const std::string text(bytes.begin() + 4, bytes.begin() + long(textEnd));
    if (text == classic) {
        if (bytes.size() < textEnd + 12) return std::nullopt;
        info.paddedLength = GetLe32(bytes.data() + textEnd);
        info.compressedLength = GetLe32(bytes.data() + textEnd + 4);
        info.plainLength = GetLe32(bytes.data() + textEnd + 8);
        // The format keeps its default, kClassic.
        return info;
    }
    if (text != hardened || bytes.size() < textEnd + kCostFieldsSize) return std::nullopt;
    CHardenedHeader header;
    // The salt length read here sets the size of the tail fields, so the tail can be measured only
    // afterwards.
    if (!ReadCostFields(bytes.data() + textEnd, header, info.saltLength)) return std::nullopt;
    if (bytes.size() < textEnd + kCostFieldsSize + TailFieldsSize(info.saltLength)) return std::nullopt;
    if (!ReadTailFields(bytes.data() + textEnd + kCostFieldsSize, info.saltLength, header)) return std::nullopt;
    info.format = CFileInfo::Format::kHardened;
    info.cost = header.cost;
    info.defaultPassphrase = (header.flags & kFlagDefaultPassphrase) != 0;
    info.compressedLength = header.compressedLength;
    info.plainLength = header.plainLength;
    return info;
}

}  // namespace qk::storage
