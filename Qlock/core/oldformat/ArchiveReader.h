#pragma once
// Reads the archive encoding of old-format database files: little-endian integers and archive
// strings, whose length prefix is one byte n (n < 0xFF), or 0xFF and a u16 n
// (n < 0xFFFE), or 0xFF, 0xFFFF and a u32 n. The wide-string marker (0xFF
// 0xFFFE) and the 64-bit form never occur in old database files and are
// refused.
//
// Running out of data, or a refused prefix, throws Error(7).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/secure_buffer.h"

namespace qk::oldformat {

// Where the archive's bytes come from.
class IArchiveSource {
public:
    virtual ~IArchiveSource() = default;
    // Copies up to n bytes; the number copied (fewer only at the end).
    virtual size_t Read(void* out, size_t n) = 0;
    // Bytes left, or SIZE_MAX when the source cannot tell.
    virtual size_t Remaining() const = 0;
};

// A source over a borrowed memory block.
class CMemorySource final : public IArchiveSource {
public:
    CMemorySource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    size_t Read(void* out, size_t n) override;
    size_t Remaining() const override { return m_size - m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

class CArchiveReader {
public:
    explicit CArchiveReader(IArchiveSource& source) : m_source(source) {}

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    void ReadBytes(void* out, size_t n);
    std::vector<uint8_t> ReadBlock(size_t n);
    // The length prefix of an archive string.
    uint32_t ReadStringLength();
    std::string ReadString();
    // An archive string read straight into wiping memory (passwords).
    SecureBuffer ReadSecretString();

private:
    // Refuses a length the source cannot hold before anything is allocated.
    void RequireAvailable(size_t n) const;

    IArchiveSource& m_source;
};

}  // namespace qk::oldformat
