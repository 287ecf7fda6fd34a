#pragma once
// Text rules of the database: unique-name suffixes, comment summaries, the
// case-insensitive collation of the sorts and the substring test of the search.

#include <cstddef>
#include <locale>
#include <string>
#include <string_view>

namespace qk {

// "%s[%d]": 1, or one more than the bracketed number the name ends with
// (a bracket at position 0 does not count).
std::string NextUniqueName(std::string_view name);

// Runs of CR, LF and tab become one space (dropped at the start); longer than
// maxLength: the first max(maxLength - 3, 1) characters and "...".
std::string SummarizeComment(std::string_view comment, size_t maxLength);

// Both texts upper-cased, then compared in the collation order of `loc`.
int CompareNamesNoCase(std::string_view a, std::string_view b, const std::locale& loc);

// Substring test for the text search. Case-insensitive: both sides compared
// upper-cased byte by byte, without building upper-cased copies.
class CTextMatcher {
public:
    CTextMatcher(std::string_view needle, bool caseSensitive, const std::locale& loc);
    bool FoundIn(std::string_view haystack) const;

private:
    char Upper(char c) const { return m_ctype.toupper(c); }

    std::string m_needle;  // upper-cased when not case-sensitive
    bool m_caseSensitive;
    const std::ctype<char>& m_ctype;
};

}  // namespace qk
