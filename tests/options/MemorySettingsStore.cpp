/*
 * Keeps settings as a tree of nodes in memory so that tests can save, load and inspect them.
 * OpenKey and OpenSubkey both find their node through Walk and hand out a CMemoryKey that refers
 * to it, so a write through one key shows at once in another key on the same node. Find and the
 * Put functions reach the tree directly and work even while broken is set.
 */
#include "MemorySettingsStore.h"

#include <functional>

// Holds references into the store, so a key must not outlive it. Nodes sit behind unique_ptr in a
// map, so adding more keys does not move a node that a CMemoryKey refers to.
class CMemoryKey : public qk::ISettingsKey {
public:
    CMemoryKey(CMemorySettingsStore& store, CMemorySettingsStore::Node& node) : m_store(store), m_node(node) {}

    std::unique_ptr<qk::ISettingsKey> OpenSubkey(std::string_view path, bool create) override {
        auto* node = m_store.Walk(&m_node, path, create);
        if (!node) return nullptr;
        return std::make_unique<CMemoryKey>(m_store, *node);
    }
    std::optional<qk::StoredValue> QueryValue(std::string_view name) const override {
        auto it = m_node.values.find(std::string(name));
        if (it == m_node.values.end()) return std::nullopt;
        return it->second;
    }
    bool SetValue(std::string_view name, qk::ValueType type, std::span<const uint8_t> data) override {
        // A refused name leaves neither a value nor a log entry. The set compares without case, so
        // "sendspeed" also blocks "SendSpeed".
        if (m_store.unwritable.count(std::string(name))) return false;
        m_node.values[std::string(name)] = {type, {data.begin(), data.end()}};
        m_store.writeLog.emplace_back(name);
        return true;
    }
    bool DeleteValue(std::string_view name) override { return m_node.values.erase(std::string(name)) > 0; }

private:
    CMemorySettingsStore& m_store;
    CMemorySettingsStore::Node& m_node;
};

CMemorySettingsStore::Node* CMemorySettingsStore::Walk(Node* from, std::string_view path, bool create) {
    Node* node = from;
    while (!path.empty()) {
        auto cut = path.find('\\');
        std::string part(path.substr(0, cut));
        // For "A\B" the first pass takes "A" and leaves "B"; the second finds no backslash, so the
        // rest becomes empty and the loop ends. An empty path returns the start node itself.
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
        auto it = node->keys.find(part);
        if (it == node->keys.end()) {
            if (!create) return nullptr;
            it = node->keys.emplace(part, std::make_unique<Node>()).first;
        }
        node = it->second.get();
    }
    return node;
}

std::unique_ptr<qk::ISettingsKey> CMemorySettingsStore::OpenKey(std::string_view path, bool create) {
    if (broken) return nullptr;
    Node* node = Walk(&m_root, path, create);
    if (!node) return nullptr;
    return std::make_unique<CMemoryKey>(*this, *node);
}

const qk::StoredValue* CMemorySettingsStore::Find(std::string_view keyPath, std::string_view name) const {
    // Walk does not change the tree when it is not asked to create.
    auto* node = const_cast<CMemorySettingsStore*>(this)->Walk(const_cast<Node*>(&m_root), keyPath, false);
    if (!node) return nullptr;
    auto it = node->values.find(std::string(name));
    return it == node->values.end() ? nullptr : &it->second;
}

void CMemorySettingsStore::Put(std::string_view keyPath, std::string_view name, qk::ValueType type,
                               std::vector<uint8_t> data) {
    // With create set, Walk has no null result, so the pointer is used untested. This path skips
    // unwritable and writeLog, so values a test prepares do not count as writes.
    Walk(&m_root, keyPath, true)->values[std::string(name)] = {type, std::move(data)};
}

void CMemorySettingsStore::PutNumber(std::string_view keyPath, std::string_view name, uint32_t v) {
    // Low byte first: 300 is stored as 0x2C, 1, 0, 0.
    Put(keyPath, name, qk::ValueType::kNumber,
        {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
         static_cast<uint8_t>(v >> 24)});
}

void CMemorySettingsStore::PutText(std::string_view keyPath, std::string_view name, std::string_view text) {
    std::vector<uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    Put(keyPath, name, qk::ValueType::kText, std::move(data));
}

size_t CMemorySettingsStore::ValueCount() const {
    // The lambda calls itself through count, which needs a spelled-out type because an auto
    // variable cannot be used in its own initializer.
    std::function<size_t(const Node&)> count = [&](const Node& n) {
        size_t total = n.values.size();
        for (const auto& [name, child] : n.keys) total += count(*child);
        return total;
    };
    return count(m_root);
}
