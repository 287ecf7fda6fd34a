#pragma once
// A text for typing tests and benchmarks.

#include <string>

namespace qk::test {

// 200+ characters: ASCII with every printable sign, Latin-1 and Latin
// Extended, Greek, Cyrillic, Hebrew, Arabic, CJK, symbols and emoji. More
// distinct characters than an X server has spare keycodes, so keycodes are lent more than once.
inline const std::string kMixedText =
    "Hello, World! 0123456789 ~`!@#$%^&*()-_=+[{]}\\|;:'\",<.>/? "
    "\xC3\xA9\xC3\xA0\xC3\xBC\xC3\xB6\xC3\xA4\xC3\x9F\xC3\xB1\xC3\xA7\xC3\x85\xC3\x98\xC5\x93\xC5\x82 "  // éàüöäßñçÅØœł
    "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xA9 "                                                          // αβγδΩ
    "\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C \xD1\x89\xD1\x91 "                  // Жизнь щё
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 "          // שלום سلام
    "\xE4\xB8\xAD\xE6\x96\x87\xE6\xBC\xA2\xE5\xAD\x97 \xE3\x81\x8B\xE3\x81\xAA "  // 中文漢字 かな
    "\xE2\x82\xAC\xC2\xA3\xC2\xA5\xE2\x84\xA2\xC2\xA9\xE2\x88\x9E\xE2\x89\xA0 "   // €£¥™©∞≠
    "\xF0\x9F\x94\x91\xF0\x9F\x98\x80\xF0\x9F\x8E\x89 "                           // 🔑😀🎉
    "The quick brown fox jumps over the lazy dog; THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG. "
    "aaa\xC3\xA9\xC3\xA9\xC3\xA9zzz\xE4\xB8\xAD\xE4\xB8\xAD end";

}  // namespace qk::test
