#pragma once
// Hexadecimal test vectors to bytes and back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

std::vector<uint8_t> FromHex(std::string_view hex);
std::string ToHex(const uint8_t* bytes, size_t n);
inline std::string ToHex(const std::vector<uint8_t>& v) { return ToHex(v.data(), v.size()); }
