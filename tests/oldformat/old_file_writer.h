#pragma once
// Writes old-format database files for the tests and the fuzz seeds, with
// the same primitives the reader uses (archive strings, check word, Twofish).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qk {

class CArchiveWriter {
public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void Bytes(const void* data, size_t n);
    // Length prefix of 1, 3 or 7 bytes, then the bytes.
    void String(const std::string& text);
    const std::vector<uint8_t>& Data() const { return m_bytes; }
    std::vector<uint8_t>& Data() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

struct COldRecord {
    bool present = true;
    uint32_t flags = 0;
    std::string name, userName, password, keySequence;
    uint32_t matchFlags = 0;
    std::vector<uint8_t> target;  // target description block, written as is
};

struct COldFile {
    std::vector<COldRecord> records;
    std::optional<uint32_t> countOverride;  // N as stored, when it should lie
    uint32_t version = 0x10001;
    std::string innerHeader;  // default: string 1005 + 0x1A
    std::string header;       // default: string 1006 + 0x1A
    bool checkWord = true;
    std::optional<uint32_t> lengthOverride;  // L as stored
};

// The plain block before padding and check word.
std::vector<uint8_t> BuildOldPlainBlock(const COldFile& oldFile);
// The whole file, encrypted under `passphrase` ("" = the shipped default passphrase).
std::vector<uint8_t> BuildOldFile(const COldFile& oldFile, const std::string& passphrase);

// Target blocks in both forms.
std::vector<uint8_t> PairTarget(uint32_t first, uint32_t second);
std::vector<uint8_t> TextTarget(const std::string& program, const std::string& title, const std::string& input);

}  // namespace qk
