/*
 * Turns a growing report file into whole lines and the latest text of each field, and measures how
 * far an arrived text differs from the expected one. Poll reads on from where it stopped, keeps an
 * unfinished line in m_partial and feeds m_lines and m_texts, which the getters then read.
 * CharactersWrong works apart from that state, on code points from CodePoints.
 */
#include "TargetReport.h"

#include <algorithm>

namespace qk::test {

size_t TargetReport::Poll() {
    if (!m_in.is_open()) {
        m_in.open(m_path, std::ios::binary);
        if (!m_in.is_open()) return 0;
    }
    // The previous call ended by hitting the end of the file; without clearing that state, no
    // later read would deliver anything.
    m_in.clear();
    size_t added = 0;
    char buffer[4096];
    while (m_in.read(buffer, sizeof buffer) || m_in.gcount() > 0) {
        m_partial.append(buffer, static_cast<size_t>(m_in.gcount()));
        for (size_t nl; (nl = m_partial.find('\n')) != std::string::npos;) {
            std::string line = m_partial.substr(0, nl);
            m_partial.erase(0, nl + 1);
            if (line.starts_with("text ")) {
                // Only the first space after the field name separates: "text user ab c" gives
                // field "user" and text "ab c".
                const size_t sp = line.find(' ', 5);
                const std::string field = line.substr(5, sp == std::string::npos ? std::string::npos : sp - 5);
                m_texts[field] = sp == std::string::npos ? std::string() : Unescape(line.substr(sp + 1));
            }
            m_lines.push_back(std::move(line));
            ++added;
        }
    }
    if (added) m_lastChange = std::chrono::steady_clock::now();
    return added;
}

std::string TargetReport::LastText(const std::string& field) const {
    const auto it = m_texts.find(field);
    return it == m_texts.end() ? std::string() : it->second;
}

std::string TargetReport::Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == 'r')
            out += '\r';
        else if (c == 'x' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

std::vector<uint32_t> TargetReport::CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte: for C3 A9, n is 2, C3 & 1F is 3, and (3
        // << 6) | 29 gives E9.
        uint32_t c = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

size_t TargetReport::CharactersWrong(const std::string& expected, const std::string& arrived) {
    const auto a = CodePoints(expected), b = CodePoints(arrived);
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // One row of the edit distance table is enough, because diagonal saves the old row[j - 1]
        // before it is overwritten. "abc" against "ac" ends at 1.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace qk::test
