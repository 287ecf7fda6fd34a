#pragma once
// What one page description can keep: the stream counts its elements, a
// list's options and a group's values in 16 bits and keeps texts of at most
// 65,535 bytes. A page read from a browser is cut to fit, so that a login
// made from any page can be saved; the reader says when it left something out.

#include <cstddef>
#include <string>
#include <string_view>

#include "stream/PwdStream.h"

namespace qk {

class CIePageInfo;

inline constexpr size_t kMaxPageItems = CPwdStream::kMaxCount;
inline constexpr size_t kMaxPageTextBytes = CPwdStream::kMaxTextBytes;

// How many bytes of `text` to keep: all of it when it fits, else the most
// that fit without splitting a UTF-8 character.
size_t FittingLength(std::string_view text, size_t limit = kMaxPageTextBytes);
// `text` cut to its fitting length; `cut` is set when something went.
std::string FitText(std::string text, bool& cut);
// Drops the elements past kMaxPageItems; `cut` is set when there were any.
void FitElementCount(CIePageInfo& page, bool& cut);

}  // namespace qk
