#pragma once
// The per-user settings store, with the semantics of a registry branch: a tree
// of keys named by backslash paths ("Software\Tarnwick\Quillock\Settings"),
// each holding named, typed values. Key and value names compare without
// regard to case. The options object is written against this interface; the
// platform layer stores it in INI files, the tests in memory.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qk {

// The registry type numbers, so that a stored type reads the same everywhere.
enum class ValueType : uint32_t {
    kText = 1,    // REG_SZ: bytes including the terminating zero
    kBinary = 3,  // REG_BINARY
    kNumber = 4,  // REG_DWORD: 4 bytes little-endian
};

struct StoredValue {
    ValueType type = ValueType::kBinary;
    std::vector<uint8_t> data;
};

class ISettingsKey {
public:
    virtual ~ISettingsKey() = default;
    // A key below this one (path may hold several backslash-separated parts);
    // nullptr when it does not exist and create is false, or cannot be created.
    virtual std::unique_ptr<ISettingsKey> OpenSubkey(std::string_view path, bool create) = 0;
    virtual std::optional<StoredValue> QueryValue(std::string_view name) const = 0;
    // False when the value could not be written.
    virtual bool SetValue(std::string_view name, ValueType type, std::span<const uint8_t> data) = 0;
    // False when the value did not exist or could not be removed.
    virtual bool DeleteValue(std::string_view name) = 0;
};

// One root of the store (e.g. the current user's branch).
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    // nullptr when the key does not exist and create is false, or when the
    // store cannot be opened or created at all.
    virtual std::unique_ptr<ISettingsKey> OpenKey(std::string_view path, bool create) = 0;
};

}  // namespace qk
