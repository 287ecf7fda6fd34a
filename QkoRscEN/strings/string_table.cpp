#include "rsc/string_table.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace qk::rsc {

namespace {

struct Entry {
    uint32_t id;
    const char* text;
};

// Sorted by id.
constexpr Entry kStrings[] = {
    {128, "Quillock\nQuillock Database\nQuillock Database\nQuillock Database Files (*.pwd)\n.pwd\nQuillock.Document\nQuillock Database"},
    {1007, "Quillock Password Database 2.0"},
};

class Linked final : public IResourceStrings {
public:
    const char* Find(uint32_t id) const override { return FindString(id); }
};

}  // namespace

const char* FindString(uint32_t id) {
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                               [](const Entry& e, uint32_t v) { return e.id < v; });
    return (it != std::end(kStrings) && it->id == id) ? it->text : nullptr;
}

const IResourceStrings& LinkedStrings() {
    static const Linked linked;
    return linked;
}

}  // namespace qk::rsc
