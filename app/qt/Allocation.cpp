// The program's operator new and delete: the C library's, except that blocks of a long text are kept for
// reuse (app/LargeBlocks.hpp says why). Qt's own threads allocate through these too.
#include "app/LargeBlocks.hpp"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

// Large blocks start at a boundary of their granularity, so that delete tells almost every other block
// apart by its address alone, without the lock.
struct Heap {
    static void* allocate(std::size_t size) {
        return std::aligned_alloc(app::LargeBlocks<Heap>::granularity, size);
    }
    static void release(void* block) { std::free(block); }
};

using Blocks = app::LargeBlocks<Heap>;

constinit Blocks largeBlocks;
constinit std::mutex largeBlocksLock;

} // namespace

void* operator new(std::size_t size) {
    if (size >= Blocks::threshold) {
        const std::lock_guard locked(largeBlocksLock);
        if (void* block = largeBlocks.take(size)) return block;
    }
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    if (reinterpret_cast<std::uintptr_t>(block) % Blocks::granularity == 0 && block) {
        const std::lock_guard locked(largeBlocksLock);
        if (largeBlocks.give(block)) return;
    }
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
