// Large blocks kept for the next request of about their size.
//
// The program's text is replaced whole on every key: the new text is made, a character longer or shorter,
// while the old one is still shown, and then the old one is freed. Left to the system, blocks that large
// cost on every key: Windows' heap gives each one pages of its own, zeroed and faulted in when it is made
// and handed back when it is freed (at a million characters, 2 MB a key), and the C library on Linux cannot
// fit the next, slightly longer text in the hole the last one left, so the heap grows by a third block.
// These blocks are made with room to grow, and the last one freed is kept for the next request that fits
// it: typing then goes back and forth between the same two blocks. Plain C++, so that its rules are tested
// on every platform; the desktop programs' operator new uses it.
#pragma once

#include <array>
#include <cstddef>

namespace app {

// System gives and takes the blocks: static void* allocate(std::size_t), null when it has no memory,
// and static void release(void*).
template <typename System, std::size_t Tracked = 8> class LargeBlocks {
public:
    static constexpr std::size_t threshold = 64 * 1024; // the smallest request worth it
    static constexpr std::size_t granularity = 64 * 1024;

    // A block of at least `size` bytes, or null for the caller to make one itself: when the system has no
    // memory, or Tracked blocks are already out.
    void* take(std::size_t size) {
        Block* slot = find(nullptr);
        if (!slot) return nullptr;
        if (kept_.address && (kept_.capacity < size || kept_.capacity / 2 > size)) {
            System::release(kept_.address); // too small now, or wasteful
            kept_ = {};
        }
        if (!kept_.address) {
            const std::size_t wanted = size + size / 8;
            const std::size_t capacity = (wanted / granularity + 1) * granularity;
            kept_ = {System::allocate(capacity), capacity};
            if (!kept_.address) return nullptr;
        }
        *slot = kept_;
        kept_ = {};
        return slot->address;
    }

    // Takes back a block that take gave, and says so; false for any other block.
    bool give(void* address) {
        Block* slot = address ? find(address) : nullptr;
        if (!slot) return false;
        Block freed = *slot;
        *slot = {};
        if (kept_.address && kept_.capacity >= freed.capacity) {
            System::release(freed.address);
        } else {
            if (kept_.address) System::release(kept_.address);
            kept_ = freed;
        }
        return true;
    }

private:
    struct Block {
        void* address = nullptr;
        std::size_t capacity = 0;
    };

    Block* find(void* address) {
        for (Block& block : live_)
            if (block.address == address) return &block;
        return nullptr;
    }

    std::array<Block, Tracked> live_{};
    Block kept_{};
};

} // namespace app
