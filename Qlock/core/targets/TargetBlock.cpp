/*
 * Serializes the identifying texts of a login target into a byte block and folds a block into two
 * 32-bit words for comparison. Matching goes through the fingerprint, so a block holding texts can
 * be compared with one holding only the stored pair. The match flags choose the texts both when a
 * block is built and when it is folded.
 */
#include "targets/TargetBlock.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qk {

namespace {

struct TextFields {
    std::string_view programPath;
    std::string_view windowTitle;
    std::string_view inputPath;
};

// Each text runs to its zero byte; a block cut short ends the text there.
std::string_view NextText(std::span<const uint8_t> block, std::size_t& pos) {
    if (pos >= block.size()) return {};
    const auto* begin = reinterpret_cast<const char*>(block.data()) + pos;
    const std::size_t left = block.size() - pos;
    const std::size_t len = strnlen(begin, left);
    // Steps over the zero byte. After a text without one, pos ends at size + 1, so the next call
    // returns an empty text.
    pos += len + 1;
    return {begin, len};
}

TextFields ReadTextFields(std::span<const uint8_t> block) {
    // Position 0 holds the form byte, so the texts start at 1.
    std::size_t pos = 1;
    TextFields f;
    f.programPath = NextText(block, pos);
    f.windowTitle = NextText(block, pos);
    f.inputPath = NextText(block, pos);
    return f;
}

uint32_t ReadLe32(std::span<const uint8_t> bytes, std::size_t at) {
    uint32_t v = 0;
    // Bytes past the end count as zero: a block ending after 01 02 reads as 0x0201.
    for (std::size_t i = 0; i < 4; ++i)
        if (at + i < bytes.size()) v |= uint32_t(bytes[at + i]) << (8 * i);
    return v;
}

}  // namespace

TargetBlock BuildTargetBlock(uint16_t matchFlags, const std::string& programPath, const std::string& windowTitle,
                             const std::string& inputPath) {
    auto pick = [matchFlags](uint16_t flag, const std::string& text) -> std::string_view {
        return (matchFlags & flag) ? std::string_view(text) : std::string_view();
    };
    TargetBlock block;
    // With only the title flag and title "Log" the block is 01 00 4C 6F 67 00 00 00: unselected
    // texts keep their zero byte, so the reader still finds each field by its order.
    block.push_back(kTargetBlockText);
    for (std::string_view text : {pick(kMatchProgramPath, programPath), pick(kMatchWindowTitle, windowTitle),
                                  pick(kMatchInputPath, inputPath)}) {
        // A text holding a zero byte would shift the fields after it.
        text = text.substr(0, text.find('\0'));
        block.insert(block.end(), text.begin(), text.end());
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

TargetFingerprint Fingerprint(uint16_t matchFlags, std::span<const uint8_t> block) {
    // A stored pair is returned as it is; matchFlags plays no part here.
    if (!block.empty() && block[0] == kTargetBlockPair) return {ReadLe32(block, 1), ReadLe32(block, 5)};

    std::array<uint8_t, kFingerprintBufferBytes> buffer{};
    std::size_t used = 0;
    auto append = [&](std::string_view text) {
        // Text beyond the 1024 bytes is dropped, so differences there do not affect the match.
        const std::size_t n = std::min(text.size(), buffer.size() - used);
        if (n == 0) return;  // an empty view may hold no pointer at all
        std::memcpy(buffer.data() + used, text.data(), n);
        used += n;
    };
    if (!block.empty()) {
        const TextFields f = ReadTextFields(block);
        if (matchFlags & kMatchProgramPath) append(f.programPath);
        if (matchFlags & kMatchWindowTitle) append(f.windowTitle);
        if (matchFlags & kMatchInputPath) append(f.inputPath);
    }
    TargetFingerprint fp;
    // XORs 128 groups of eight bytes; the zero fill leaves the result unchanged. "ABCDEFGHIJ"
    // gives low 0x44434241 ^ 0x00004A49 = 0x44430808 and high 0x48474645. Another fold would no
    // longer match stored pairs.
    for (std::size_t at = 0; at < buffer.size(); at += 8) {
        fp.low ^= ReadLe32(buffer, at);
        fp.high ^= ReadLe32(buffer, at + 4);
    }
    return fp;
}

bool TargetsMatch(uint16_t matchFlags, std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return Fingerprint(matchFlags, a) == Fingerprint(matchFlags, b);
}

std::string ProgramFileName(const std::string& programPath) {
    const std::size_t slash = programPath.rfind('/');
    // "/usr/bin/mail" gives "mail", but "/mail" stays whole.
    if (slash == std::string::npos || slash == 0) return programPath;
    return programPath.substr(slash + 1);
}

}  // namespace qk
