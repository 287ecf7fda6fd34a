#pragma once
// How a failure travels through the core: one Error with the result code the
// caller reports (a document result such as 1276, an import code, a KeePass
// result) and, where there is one, a text naming what failed for the user
// (never a secret). Functions answer Result<T>; a parser deep in a recursion
// throws the Error instead, and its entry point turns it back into a result.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace qk {

class Error {
public:
    explicit Error(int32_t code, std::string text = {}) : m_code(code), m_text(std::move(text)) {}
    int32_t Code() const { return m_code; }
    const std::string& Text() const { return m_text; }

private:
    int32_t m_code;
    std::string m_text;
};

// A value, or the Error that kept it from being made.
template <class T>
class Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool HasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return HasValue(); }
    T& Value() { return std::get<0>(m_state); }
    const T& Value() const { return std::get<0>(m_state); }
    // Only when !HasValue().
    const Error& Err() const { return std::get<1>(m_state); }

private:
    std::variant<T, Error> m_state;
};

// Success, or the Error of an operation that makes no value.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    bool HasValue() const { return !m_failed; }
    explicit operator bool() const { return HasValue(); }
    // Only when !HasValue().
    const Error& Err() const { return m_error; }
    // 0 on success.
    int32_t Code() const { return m_failed ? m_error.Code() : 0; }

private:
    Error m_error{0};
    bool m_failed = false;
};

}  // namespace qk
