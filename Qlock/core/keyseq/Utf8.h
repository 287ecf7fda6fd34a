#pragma once
// One character of a UTF-8 byte string. A byte that does not start a valid
// UTF-8 sequence stands for itself (code 0x80..0xFF), so that texts in an old
// single-byte code page still read one character per byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qk::keyseq {

struct Utf8Char {
    uint32_t code = 0;
    size_t length = 0;  // bytes; 0 only for an empty text
};

Utf8Char DecodeUtf8Char(std::string_view text);
void AppendUtf8(std::string& out, uint32_t code);

}  // namespace qk::keyseq
