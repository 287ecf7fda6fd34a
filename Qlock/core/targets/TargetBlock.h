#pragma once
// The stored target of an application login and its fingerprint.
//
// Text form: 0x01, program path, 0, window title, 0, input path, 0, 0.
// Pair form: 0x00, then the 64-bit fingerprint as two little-endian u32.
// The program writes only the text form; pair-form blocks come from files.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qk {

// Match flags of an application login.
inline constexpr uint16_t kMatchProgramPath = 0x0001;
inline constexpr uint16_t kMatchWindowTitle = 0x0002;
inline constexpr uint16_t kMatchInputPath = 0x0004;
inline constexpr uint16_t kMatchAll = kMatchProgramPath | kMatchWindowTitle | kMatchInputPath;
inline constexpr uint16_t kMatchPairForm = 0x1000;

inline constexpr uint8_t kTargetBlockText = 1;
inline constexpr uint8_t kTargetBlockPair = 0;
// The fingerprint folds the selected texts cut at this many bytes.
inline constexpr std::size_t kFingerprintBufferBytes = 1024;

using TargetBlock = std::vector<uint8_t>;

struct TargetFingerprint {
    uint32_t low = 0;
    uint32_t high = 0;
    friend bool operator==(const TargetFingerprint&, const TargetFingerprint&) = default;
};

// A text-form block; texts whose flag is not in matchFlags are written empty.
TargetBlock BuildTargetBlock(uint16_t matchFlags, const std::string& programPath, const std::string& windowTitle,
                             const std::string& inputPath);

// The stored pair of a pair-form block, or the fold of a text-form block's
// selected texts. A cut or empty block reads its missing parts as empty/zero.
TargetFingerprint Fingerprint(uint16_t matchFlags, std::span<const uint8_t> block);

bool TargetsMatch(uint16_t matchFlags, std::span<const uint8_t> a, std::span<const uint8_t> b);

// The file-name part of a program path: after its last '/', when there is one
// after the first character; otherwise the whole path.
std::string ProgramFileName(const std::string& programPath);

}  // namespace qk
