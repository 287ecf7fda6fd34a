/*
 * Decodes little-endian integers, byte blocks and length-prefixed strings from a byte source. The
 * typed reads all end in ReadBytes, which checks the length against the source and then demands
 * the full count, so a caller gets a whole value or an exception. The read position lives in the
 * source, so values must be read in the order they were written.
 */
#include "oldformat/ArchiveReader.h"

#include <cstring>

#include "common/error_result.h"
#include "oldformat/OldFormatCodes.h"

namespace qk::oldformat {

namespace {

[[noreturn]] void EndOfArchive() { throw Error(kImportReadFailed); }

}  // namespace

size_t CMemorySource::Read(void* out, size_t n) {
    const size_t count = std::min(n, m_size - m_pos);
    if (count) std::memcpy(out, m_data + m_pos, count);
    m_pos += count;
    return count;
}

void CArchiveReader::RequireAvailable(size_t n) const {
    const size_t left = m_source.Remaining();
    // SIZE_MAX means the source cannot tell, so the check passes and a short read is caught in
    // ReadBytes instead.
    if (left != SIZE_MAX && n > left) EndOfArchive();
}

void CArchiveReader::ReadBytes(void* out, size_t n) {
    RequireAvailable(n);
    if (m_source.Read(out, n) != n) EndOfArchive();
}

uint8_t CArchiveReader::ReadU8() {
    uint8_t v;
    ReadBytes(&v, 1);
    return v;
}

uint16_t CArchiveReader::ReadU16() {
    uint8_t b[2];
    ReadBytes(b, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t CArchiveReader::ReadU32() {
    uint8_t b[4];
    ReadBytes(b, 4);
    // The casts keep the shift by 24 out of signed int, where a top byte of 0x80 or more would not
    // fit.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

std::vector<uint8_t> CArchiveReader::ReadBlock(size_t n) {
    RequireAvailable(n);
    std::vector<uint8_t> block(n);
    if (n) ReadBytes(block.data(), n);
    return block;
}

// A longer form follows only when the shorter one is all ones: the bytes FF 2C 01 give 0x012C =
// 300.
uint32_t CArchiveReader::ReadStringLength() {
    const uint8_t shortLength = ReadU8();
    if (shortLength < 0xFF) return shortLength;
    const uint16_t mediumLength = ReadU16();
    if (mediumLength == 0xFFFE) EndOfArchive();  // wide-string marker
    if (mediumLength < 0xFFFF) return mediumLength;
    const uint32_t longLength = ReadU32();
    if (longLength == 0xFFFFFFFFu) EndOfArchive();  // 64-bit form
    return longLength;
}

std::string CArchiveReader::ReadString() {
    const uint32_t n = ReadStringLength();
    RequireAvailable(n);
    std::string text(n, '\0');
    if (n) ReadBytes(text.data(), n);
    return text;
}

SecureBuffer CArchiveReader::ReadSecretString() {
    const uint32_t n = ReadStringLength();
    RequireAvailable(n);
    SecureBuffer text(n);
    if (n) ReadBytes(text.data(), n);
    return text;
}

}  // namespace qk::oldformat
