#include "database/EntryArena.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "common/secure_buffer.h"

namespace qk {

namespace {
constexpr size_t kMinBlockBytes = 16 * 1024;
constexpr size_t kAlignment = 16;

// One wiped block of an arena that is gone, kept for the next one: the open
// that replaces a database then writes into memory that is already mapped
// instead of faulting in fresh pages for every login it reads, as the heap
// does for small allocations it got back.
struct SpareBlock {
    std::mutex mutex;
    uint8_t* data = nullptr;
    size_t size = 0;
};

SpareBlock& Spare() {
    static SpareBlock spare;
    return spare;
}

void FreeBlock(uint8_t* data) { ::operator delete(data, std::align_val_t(kAlignment)); }

// Keeps the block as the spare when it is larger than the one kept; frees the other.
void OfferSpare(uint8_t* data, size_t size) {
    SpareBlock& spare = Spare();
    {
        std::lock_guard lock(spare.mutex);
        if (size > spare.size) {
            std::swap(data, spare.data);
            std::swap(size, spare.size);
        }
    }
    if (data) FreeBlock(data);
}

// The spare when it holds at least `size` bytes.
uint8_t* TakeSpare(size_t atLeast, size_t& size) {
    SpareBlock& spare = Spare();
    std::lock_guard lock(spare.mutex);
    if (!spare.data || spare.size < atLeast) return nullptr;
    size = std::exchange(spare.size, 0);
    return std::exchange(spare.data, nullptr);
}
}  // namespace

std::shared_ptr<EntryArena> EntryArena::Create(size_t expectedBytes) {
    // The logins' objects take about as much room again as their texts.
    return std::make_shared<EntryArena>(expectedBytes * 2 + kMinBlockBytes);
}

EntryArena::EntryArena(size_t firstBlockBytes) : m_nextBlockBytes(std::max(firstBlockBytes, kMinBlockBytes)) {}

EntryArena::~EntryArena() {
    for (Block& block : m_blocks) {
        SecureWipe(block.data, block.used);
        OfferSpare(block.data, block.size);
    }
}

void EntryArena::AddBlock(size_t atLeast) {
    size_t size = std::max(atLeast, m_nextBlockBytes);
    uint8_t* data = m_blocks.empty() ? TakeSpare(size, size) : nullptr;
    if (!data) data = static_cast<uint8_t*>(::operator new(size, std::align_val_t(kAlignment)));
    m_blocks.push_back({data, size, 0});
    m_nextBlockBytes = std::max(size / 2, kMinBlockBytes);  // later blocks only take what did not fit
}

void* EntryArena::AllocateInNewBlock(size_t size, size_t align) {
    AddBlock(size + align);
    Block& block = m_blocks.back();
    block.used = size;
    return block.data;
}

std::string_view EntryArena::CopyText(std::string_view text) {
    auto* bytes = static_cast<char*>(Allocate(text.size() + 1, 1));
    if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = 0;
    return {bytes, text.size()};
}

size_t EntryArena::UsedBytes() const {
    size_t used = 0;
    for (const Block& block : m_blocks) used += block.used;
    return used;
}

}  // namespace qk
