#pragma once
// Texts of the resource library with printf-style places ("%s", "%u", "%d")
// are filled by plain substitution: the library is loaded at run time, so its
// texts are never handed to printf as formats.

#include <initializer_list>
#include <string>
#include <string_view>

namespace qk {

// Each conversion in `text` (%, flags, width, precision, a length letter,
// then one of d i u x X s c) takes the next argument as written; "%%" gives
// "%". A conversion without an argument left, or one of another kind, stays
// as it is.
std::string FillArguments(std::string_view text, std::initializer_list<std::string_view> arguments);

}  // namespace qk
