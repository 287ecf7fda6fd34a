#pragma once
// Reading and writing single values below the options' root key, with the
// registry's rules: each access opens the subkey, uses it and closes it; a
// missing subkey or value, or any failure, gives the caller's default; writes
// create the subkey when it is missing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/secure_buffer.h"
#include "options/SettingsStore.h"

namespace qk {

// Takes the value's bytes whatever its type, as a 4-byte buffer would: a value
// longer than 4 bytes does not fit and gives the default.
uint32_t ReadNumber(ISettingsKey& root, std::string_view subkey, std::string_view name, uint32_t def);
// The bytes up to the first zero.
std::string ReadText(ISettingsKey& root, std::string_view subkey, std::string_view name, const std::string& def);
SecureBuffer ReadSecretText(ISettingsKey& root, std::string_view subkey, std::string_view name,
                            const SecureBuffer& def);
// Copies at most out.size() bytes into out and answers the stored length, so a
// caller can tell a value of the wrong size; nullopt when nothing was read.
std::optional<size_t> ReadBinary(ISettingsKey& root, std::string_view subkey, std::string_view name,
                                 std::span<uint8_t> out);
// A value of any length (the docking state).
std::optional<std::vector<uint8_t>> ReadBlock(ISettingsKey& root, std::string_view subkey, std::string_view name);

bool WriteNumber(ISettingsKey& root, std::string_view subkey, std::string_view name, uint32_t value);
// Written with its terminating zero.
bool WriteText(ISettingsKey& root, std::string_view subkey, std::string_view name, std::string_view text);
bool WriteBinary(ISettingsKey& root, std::string_view subkey, std::string_view name, std::span<const uint8_t> data);

}  // namespace qk
