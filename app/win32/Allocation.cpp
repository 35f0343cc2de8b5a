// The program's operator new and delete: the heap's, except that blocks of a long text are kept for reuse
// (app/LargeBlocks.hpp says why).
#include "app/LargeBlocks.hpp"
#include "forms/win32/Windows.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

struct Heap {
    static void* allocate(std::size_t size) { return std::malloc(size); }
    static void release(void* block) { std::free(block); }
};

constinit app::LargeBlocks<Heap> largeBlocks;
// Only the window's thread runs the program's code, so the lock is never waited for; it is there for a
// thread that some system library might start.
constinit std::atomic_flag largeBlocksBusy = ATOMIC_FLAG_INIT;

class Locked {
public:
    Locked() {
        while (largeBlocksBusy.test_and_set(std::memory_order_acquire))
            Sleep(0);
    }
    ~Locked() { largeBlocksBusy.clear(std::memory_order_release); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

} // namespace

void* operator new(std::size_t size) {
    if (size >= app::LargeBlocks<Heap>::threshold) {
        Locked locked;
        if (void* block = largeBlocks.take(size)) return block;
    }
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    {
        Locked locked;
        if (largeBlocks.give(block)) return;
    }
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
