#pragma once
// How long a stored text may be: the stream keeps lengths in 16 bits, so a
// text holds at most 65,535 bytes of UTF-8; a comment (and a note's text) at
// most 1,024 characters. Editors and the command line refuse longer input
// with a clear message; a save refuses what slipped past them (1278).

#include <cstddef>
#include <string_view>

namespace qk {

inline constexpr size_t kMaxTextBytes = 0xFFFF;
inline constexpr size_t kMaxCommentChars = 1024;

// Characters (code points) of a UTF-8 text: bytes that do not continue one.
inline size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

inline bool FitsText(std::string_view text) { return text.size() <= kMaxTextBytes; }
inline bool FitsComment(std::string_view text) {
    return text.size() <= kMaxTextBytes && Utf8Length(text) <= kMaxCommentChars;
}

}  // namespace qk
