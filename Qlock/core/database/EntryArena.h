#pragma once
// EntryArena: the memory of the logins read from one database file and of
// their texts. A few large blocks, filled front to back and never freed one
// piece at a time: opening a file costs a handful of allocations instead of
// several per login, and the whole arena is wiped and freed in one go when the
// last login that lives in it is destroyed. Each such login holds a share of
// its arena, so a login taken out of its database (cut, kept for undo) stays
// valid after that database was replaced or closed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace qk {

class EntryArena {
public:
    // `expectedBytes`: about how much the arena will hold (the size of the
    // stream being read); the first block is sized from it.
    static std::shared_ptr<EntryArena> Create(size_t expectedBytes);

    explicit EntryArena(size_t firstBlockBytes);
    ~EntryArena();  // wipes the used part of every block, then frees them
    EntryArena(const EntryArena&) = delete;
    EntryArena& operator=(const EntryArena&) = delete;

    // `size` bytes aligned to `align` (a power of two up to 16); never null.
    void* Allocate(size_t size, size_t align) {
        if (!m_blocks.empty()) {
            Block& block = m_blocks.back();
            const size_t start = (block.used + align - 1) & ~(align - 1);
            if (start <= block.size && size <= block.size - start) {
                block.used = start + size;
                return block.data + start;
            }
        }
        return AllocateInNewBlock(size, align);
    }
    // A zero-terminated copy of the text; its view (without the zero).
    std::string_view CopyText(std::string_view text);

    size_t BlockCount() const { return m_blocks.size(); }
    size_t UsedBytes() const;

private:
    struct Block {
        uint8_t* data;
        size_t size;
        size_t used;
    };
    void AddBlock(size_t atLeast);
    void* AllocateInNewBlock(size_t size, size_t align);

    std::vector<Block> m_blocks;
    size_t m_nextBlockBytes;
};

}  // namespace qk
