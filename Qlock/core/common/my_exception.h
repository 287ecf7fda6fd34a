#pragma once
// The failure carried inside load, save and import: a numeric code that the
// catching procedure turns into its result.

#include <cstdint>

namespace qk {

struct CMyException {
    explicit CMyException(int32_t code) : m_code(code) {}
    int32_t Code() const { return m_code; }

private:
    int32_t m_code;
};

}  // namespace qk
