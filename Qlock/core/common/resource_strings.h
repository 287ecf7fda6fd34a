#pragma once
// Access to the resource library's string table by number.
//
// The core never loads the library itself: the program installs a provider
// (the loaded libQkoRscEN.so), tests install the table linked in directly.

#include <cstdint>
#include <string>

namespace qk {

class IResourceStrings {
public:
    virtual ~IResourceStrings() = default;
    // The text of string `id`, or nullptr when the table has no such entry.
    virtual const char* Find(uint32_t id) const = 0;
};

// Installs the process-wide provider (borrowed; must outlive its use).
void SetResourceStrings(const IResourceStrings* provider);
const IResourceStrings* ResourceStrings();

// The text of string `id`; empty when no provider is installed or the id is unknown.
std::string LoadString(uint32_t id);
bool HasString(uint32_t id);

}  // namespace qk
