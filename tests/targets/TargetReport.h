#pragma once
// Reads the report of a running qk_target_app (see target_app.cpp for its
// line format) as it grows, for tests and benchmarks.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace qk::test {

class TargetReport {
public:
    explicit TargetReport(std::filesystem::path path) : m_path(std::move(path)) {}
    const std::filesystem::path& Path() const { return m_path; }

    // Reads the lines written since the last call; returns how many there were.
    size_t Poll();
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The field's text after its last change (unescaped); "" before any.
    std::string LastText(const std::string& field) const;
    // When Poll last found new lines.
    std::chrono::steady_clock::time_point LastChange() const { return m_lastChange; }

    static std::string Unescape(const std::string& text);
    // Characters of `expected` lost, changed or added in `arrived` (edit
    // distance over code points).
    static size_t CharactersWrong(const std::string& expected, const std::string& arrived);
    static std::vector<uint32_t> CodePoints(const std::string& utf8);

private:
    std::filesystem::path m_path;
    std::ifstream m_in;
    std::string m_partial;
    std::vector<std::string> m_lines;
    std::map<std::string, std::string> m_texts;
    std::chrono::steady_clock::time_point m_lastChange = std::chrono::steady_clock::now();
};

}  // namespace qk::test
