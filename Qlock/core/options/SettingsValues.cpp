/*
 * Reads and writes single typed values below an open root key. Reads go through Query and writes
 * through Write, and both open the subkey anew for each call. Reading does not create a subkey,
 * while writing creates a missing one. The stored type is not compared on reading; only the bytes
 * and their length decide the result.
 */
#include "options/SettingsValues.h"

#include <algorithm>

#include "common/little_endian.h"

namespace qk {

namespace {

// A missing subkey and a missing value look the same to the callers, which then return their
// default or nullopt.
std::optional<StoredValue> Query(ISettingsKey& root, std::string_view subkey, std::string_view name) {
    auto key = root.OpenSubkey(subkey, false);
    if (!key) return std::nullopt;
    return key->QueryValue(name);
}

// Text without a terminating zero counts in full; the bytes 'a', 'b', 0, 'c' give length 2.
size_t TextLength(const std::vector<uint8_t>& data) {
    auto zero = std::find(data.begin(), data.end(), uint8_t{0});
    return static_cast<size_t>(zero - data.begin());
}

bool Write(ISettingsKey& root, std::string_view subkey, std::string_view name, ValueType type,
           std::span<const uint8_t> data) {
    auto key = root.OpenSubkey(subkey, true);
    return key && key->SetValue(name, type, data);
}

}  // namespace

uint32_t ReadNumber(ISettingsKey& root, std::string_view subkey, std::string_view name, uint32_t def) {
    auto value = Query(root, subkey, name);
    // Up to four bytes are accepted and the missing high ones count as zero: 2C 01 reads as 300.
    // An empty value therefore reads as 0, not as the default, while five bytes give the default.
    if (!value || value->data.size() > 4) return def;
    uint8_t bytes[4] = {};
    std::copy(value->data.begin(), value->data.end(), bytes);
    return GetLe32(bytes);
}

std::string ReadText(ISettingsKey& root, std::string_view subkey, std::string_view name, const std::string& def) {
    auto value = Query(root, subkey, name);
    if (!value) return def;
    return std::string(value->data.begin(), value->data.begin() + TextLength(value->data));
}

SecureBuffer ReadSecretText(ISettingsKey& root, std::string_view subkey, std::string_view name,
                            const SecureBuffer& def) {
    auto value = Query(root, subkey, name);
    if (!value) return def;
    SecureBuffer text(value->data.data(), TextLength(value->data));
    // The wipe comes after the copy into `text` and covers the whole value, including anything
    // behind the zero, before the plain vector is freed.
    SecureWipe(value->data.data(), value->data.size());
    return text;
}

std::optional<size_t> ReadBinary(ISettingsKey& root, std::string_view subkey, std::string_view name,
                                 std::span<uint8_t> out) {
    auto value = Query(root, subkey, name);
    if (!value) return std::nullopt;
    std::copy_n(value->data.begin(), std::min(out.size(), value->data.size()), out.begin());
    // This is the stored size, not the number of bytes copied, so a caller can tell a value that
    // was cut or too short. With a shorter value the rest of `out` keeps its old contents.
    return value->data.size();
}

std::optional<std::vector<uint8_t>> ReadBlock(ISettingsKey& root, std::string_view subkey, std::string_view name) {
    auto value = Query(root, subkey, name);
    if (!value) return std::nullopt;
    return std::move(value->data);
}

bool WriteNumber(ISettingsKey& root, std::string_view subkey, std::string_view name, uint32_t value) {
    // Shifting puts the low byte first whatever the machine's byte order: 300 is stored as 2C 01
    // 00 00.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Write(root, subkey, name, ValueType::kNumber, bytes);
}

bool WriteText(ISettingsKey& root, std::string_view subkey, std::string_view name, std::string_view text) {
    // The extra byte holds the terminating zero that kText data includes, so "ab" takes three
    // bytes. Text with a zero inside would be read back only up to it.
    SecureBuffer withZero(text.size() + 1);  // the text may be a secret
    std::copy(text.begin(), text.end(), withZero.data());
    return Write(root, subkey, name, ValueType::kText, {withZero.data(), withZero.size()});
}

bool WriteBinary(ISettingsKey& root, std::string_view subkey, std::string_view name, std::span<const uint8_t> data) {
    return Write(root, subkey, name, ValueType::kBinary, data);
}

}  // namespace qk
