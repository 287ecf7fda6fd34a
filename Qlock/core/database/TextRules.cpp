/*
 * Pure text functions that work on bytes and keep no state between calls, plus a matcher that
 * prepares its search text once and can then test many texts. Where case is ignored, both sides
 * are upper-cased through the ctype facet of the given locale.
 */
#include "database/TextRules.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace qk {

std::string NextUniqueName(std::string_view name) {
    std::string_view base = name;
    int64_t number = 1;
    if (!name.empty() && name.back() == ']') {
        // For "Mail[7]" the bracket is at 4 and the digits are "7", giving "Mail[8]". "Mail[x]"
        // and "[7]" keep their whole text as the base and become "Mail[x][1]" and "[7][1]".
        size_t open = name.rfind('[', name.size() - 1);
        if (open != std::string_view::npos && open > 0) {
            std::string_view digits = name.substr(open + 1, name.size() - open - 2);
            int value = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // The parse has to reach the closing bracket: "[7a]" stops at the letter, and a number
            // too large for an int sets ec, so both count as plain text.
            if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) {
                base = name.substr(0, open);
                // Computed wide so that [2147483647] does not overflow.
                number = int64_t(value) + 1;
            }
        }
    }
    return std::string(base) + "[" + std::to_string(number) + "]";
}

std::string SummarizeComment(std::string_view comment, size_t maxLength) {
    std::string out;
    out.reserve(std::min(comment.size(), maxLength + 1));
    bool inRun = false;
    for (char c : comment) {
        if (c == '\r' || c == '\n' || c == '\t') {
            inRun = true;
            continue;
        }
        // The space waits until the next ordinary character, so "a\r\n\tb" gives "a b" with a
        // single space and a leading run gives none.
        if (inRun && !out.empty()) out += ' ';
        inRun = false;
        out += c;
    }
    if (inRun && !out.empty()) out += ' ';
    if (out.size() <= maxLength) return out;
    // A limit of 10 keeps 7 characters plus the dots, exactly 10. For limits of 4 or less one
    // character is kept, so a limit of 2 still yields 4 characters.
    size_t keep = maxLength > 4 ? maxLength - 3 : 1;
    out.resize(keep);
    return out + "...";
}

int CompareNamesNoCase(std::string_view a, std::string_view b, const std::locale& loc) {
    const auto& ctype = std::use_facet<std::ctype<char>>(loc);
    std::string ua(a), ub(b);
    ctype.toupper(ua.data(), ua.data() + ua.size());
    ctype.toupper(ub.data(), ub.data() + ub.size());
    const auto& coll = std::use_facet<std::collate<char>>(loc);
    return coll.compare(ua.data(), ua.data() + ua.size(), ub.data(), ub.data() + ub.size());
}

// Holds a reference to the facet but no copy of the locale, so a locale that contains the facet
// has to outlive the matcher.
CTextMatcher::CTextMatcher(std::string_view needle, bool caseSensitive, const std::locale& loc)
    : m_needle(needle), m_caseSensitive(caseSensitive), m_ctype(std::use_facet<std::ctype<char>>(loc)) {
    if (!m_caseSensitive) m_ctype.toupper(m_needle.data(), m_needle.data() + m_needle.size());
}

bool CTextMatcher::FoundIn(std::string_view haystack) const {
    if (m_caseSensitive) return haystack.find(m_needle) != std::string_view::npos;
    auto it = std::search(haystack.begin(), haystack.end(), m_needle.begin(), m_needle.end(),
                          [this](char h, char n) { return Upper(h) == n; });
    // An empty needle matches at the start, which in an empty haystack is also the end; the second
    // test makes that count as found.
    return it != haystack.end() || m_needle.empty();
}

}  // namespace qk
