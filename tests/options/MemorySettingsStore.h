#pragma once
// An in-memory settings store with the registry's rules, for the options
// tests. It can refuse to open its root and refuse to write chosen values.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <strings.h>

#include "options/SettingsStore.h"

class CMemorySettingsStore : public qk::ISettingsStore {
public:
    struct CaseLess {
        bool operator()(const std::string& a, const std::string& b) const {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        }
    };
    struct Node {
        std::map<std::string, qk::StoredValue, CaseLess> values;
        std::map<std::string, std::unique_ptr<Node>, CaseLess> keys;
    };

    std::unique_ptr<qk::ISettingsKey> OpenKey(std::string_view path, bool create) override;

    // The value at "Sub\Key" + name, or nullptr.
    const qk::StoredValue* Find(std::string_view keyPath, std::string_view name) const;
    void Put(std::string_view keyPath, std::string_view name, qk::ValueType type, std::vector<uint8_t> data);
    void PutNumber(std::string_view keyPath, std::string_view name, uint32_t v);
    void PutText(std::string_view keyPath, std::string_view name, std::string_view text);
    size_t ValueCount() const;

    bool broken = false;                         // the root can be neither opened nor created
    std::set<std::string, CaseLess> unwritable;  // value names whose writes fail
    std::vector<std::string> writeLog;           // value names in the order they were written

private:
    friend class CMemoryKey;
    Node* Walk(Node* from, std::string_view path, bool create);
    Node m_root;
};
