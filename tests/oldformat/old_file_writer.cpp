/*
 * Builds old-format files in memory for the reader tests. BuildOldPlainBlock lays out the records,
 * and BuildOldFile pads that block, adds the check word, encrypts it and puts the readable header
 * and length in front. The overrides in COldFile change only what is stored in a field, not the
 * data around it, so a test can make one field lie.
 */
#include "old_file_writer.h"

#include "common/resource_strings.h"
#include "rsc/string_ids.h"
#include "envelope/PwdCipher.h"
#include "envelope/WordSum.h"

namespace qk {

void CArchiveWriter::U16(uint16_t v) {
    // Low byte first, so 0x1234 becomes 34 12. U32 is built from two of these, low half first.
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void CArchiveWriter::U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
}

void CArchiveWriter::Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + n);
}

void CArchiveWriter::String(const std::string& text) {
    const size_t n = text.size();
    // 0xFF in the byte and 0xFFFE and 0xFFFF in the 16-bit field are markers, so a length must
    // stay below them to use the shorter form. A length of 300 is written as FF 2C 01.
    if (n < 0xFF) {
        U8(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
        U8(0xFF);
        U16(static_cast<uint16_t>(n));
    } else {
        U8(0xFF);
        U16(0xFFFF);
        U32(static_cast<uint32_t>(n));
    }
    Bytes(text.data(), n);
}

std::vector<uint8_t> BuildOldPlainBlock(const COldFile& oldFile) {
    CArchiveWriter block;
    // Empty means "use the default", so a file with an empty inner header cannot be requested this
    // way.
    block.String(oldFile.innerHeader.empty() ? qk::LoadString(qk::ids::kOldFormatInnerHeader) + '\x1A'
                                             : oldFile.innerHeader);
    block.U32(oldFile.version);
    block.U32(oldFile.countOverride.value_or(static_cast<uint32_t>(oldFile.records.size())));
    for (const COldRecord& r : oldFile.records) {
        block.U8(r.present ? 1 : 0);
        // An absent slot is just its zero byte, yet it still counts in the number of records
        // stored above.
        if (!r.present) continue;
        block.U32(0xDEADBEEF);  // reserved
        block.U32(r.flags);
        block.String(r.name);
        block.String(r.userName);
        block.String(r.password);
        block.String(r.keySequence);
        block.U32(r.matchFlags);
        block.U32(static_cast<uint32_t>(r.target.size()));
        block.Bytes(r.target.data(), r.target.size());
    }
    return block.Data();
}

std::vector<uint8_t> BuildOldFile(const COldFile& oldFile, const std::string& passphrase) {
    std::vector<uint8_t> bytes = BuildOldPlainBlock(oldFile);
    // Zero padding, then the check word in the last four bytes of a whole block.
    bytes.resize((bytes.size() + 4 + 15) & ~size_t(15), 0);
    // Must come after padding and before encryption, as the word belongs to the padded plain
    // block. The size always leaves room for it: 21 bytes grow to 32, and 29 grow to 48 because 32
    // would leave only three.
    if (oldFile.checkWord) qk::storage::PlaceCheckWord(bytes.data(), bytes.size());
    CPwdCipher cipher;
    cipher.SetKey(std::string_view(passphrase));
    cipher.Encrypt(bytes.data(), bytes.size(), CPwdCipher::kTwofish);

    CArchiveWriter file;
    file.String(oldFile.header.empty() ? qk::LoadString(qk::ids::kOldFormatHeader) + '\x1A' : oldFile.header);
    // Stored unencrypted. With an override the full data still follows, so the number and the real
    // size disagree.
    file.U32(oldFile.lengthOverride.value_or(static_cast<uint32_t>(bytes.size())));
    file.Bytes(bytes.data(), bytes.size());
    return file.Data();
}

std::vector<uint8_t> PairTarget(uint32_t first, uint32_t second) {
    CArchiveWriter w;
    w.U8(0);
    w.U32(first);
    w.U32(second);
    return w.Data();
}

std::vector<uint8_t> TextTarget(const std::string& program, const std::string& title, const std::string& input) {
    CArchiveWriter w;
    w.U8(1);
    for (const std::string* text : {&program, &title, &input}) {
        w.Bytes(text->data(), text->size());
        w.U8(0);
    }
    // One more zero closes the block after the three terminated texts.
    w.U8(0);
    return w.Data();
}

}  // namespace qk
