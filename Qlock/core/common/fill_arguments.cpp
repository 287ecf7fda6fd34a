/*
 * Copies a text and puts the arguments, in order, in place of its conversions.
 */
#include "common/fill_arguments.h"

namespace qk {

namespace {

constexpr std::string_view kFlagsAndWidth = "-+ #0123456789.";
constexpr std::string_view kLengths = "hlLqjzt";
constexpr std::string_view kConversions = "diuxXsc";

}  // namespace

std::string FillArguments(std::string_view text, std::initializer_list<std::string_view> arguments) {
    std::string out;
    out.reserve(text.size());
    auto next = arguments.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && kFlagsAndWidth.find(text[end]) != std::string_view::npos) ++end;
        while (end < text.size() && kLengths.find(text[end]) != std::string_view::npos) ++end;
        // Flags, width and length are skipped, not applied: "%-5s" with "ab" gives "ab".
        if (end < text.size() && kConversions.find(text[end]) != std::string_view::npos && next != arguments.end()) {
            out += *next++;
            i = end;
            continue;
        }
        // Only the percent sign is copied and `i` stays on it, so the following characters are
        // copied by the next rounds and "%5.2f" comes out unchanged.
        out += '%';
    }
    return out;
}

}  // namespace qk
