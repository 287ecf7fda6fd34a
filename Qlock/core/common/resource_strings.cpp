/*
 * Keeps one process-wide provider pointer and answers string lookups through it.
 */
#include "common/resource_strings.h"

#include <atomic>

namespace qk {

namespace {
std::atomic<const IResourceStrings*> g_provider{nullptr};
}

void SetResourceStrings(const IResourceStrings* provider) { g_provider.store(provider); }

const IResourceStrings* ResourceStrings() { return g_provider.load(); }

std::string LoadString(uint32_t id) {
    // Read once into a local, so the null check and the call use the same provider even if it is
    // replaced meanwhile.
    const IResourceStrings* p = g_provider.load();
    const char* text = p ? p->Find(id) : nullptr;
    return text ? std::string(text) : std::string();
}

bool HasString(uint32_t id) {
    const IResourceStrings* p = g_provider.load();
    return p && p->Find(id) != nullptr;
}

}  // namespace qk
