// The Windows program's reuse of large blocks, driven as the program's text drives it: each key makes the
// new text while the old one is still in use, then frees the old one.
#include "app/LargeBlocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// The heap, counted: what was made, and what is still out.
struct CountedHeap {
    static inline int made = 0;
    static inline std::set<void*> out;
    static inline bool full = false;

    static void* allocate(std::size_t size) {
        if (full) return nullptr;
        void* block = std::malloc(size);
        ++made;
        out.insert(block);
        return block;
    }
    static void release(void* block) {
        EXPECT_EQ(out.erase(block), 1u) << "released a block the heap never gave";
        std::free(block);
    }
};

using Blocks = app::LargeBlocks<CountedHeap, 4>;
constexpr std::size_t large = Blocks::threshold;

class LargeBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        CountedHeap::made = 0;
        CountedHeap::full = false;
    }
    // The program keeps its last block for its whole life; a test hands back what is still out.
    void TearDown() override {
        for (void* block : CountedHeap::out)
            std::free(block);
        CountedHeap::out.clear();
    }
};

// A text as a block that holds its bytes, made and replaced as the letter cycle replaces it.
struct Text {
    void* block = nullptr;
    std::size_t size = 0;
};

// The ends of each block are written: enough to see two texts never share one.
void mark(const Text& text, unsigned char with) {
    auto* bytes = static_cast<unsigned char*>(text.block);
    std::memset(bytes, with, 64);
    std::memset(bytes + text.size - 64, with, 64);
}

bool marked(const Text& text, unsigned char with) {
    const auto* bytes = static_cast<const unsigned char*>(text.block);
    auto all = [with](const unsigned char* from) {
        return std::all_of(from, from + 64, [with](unsigned char b) { return b == with; });
    };
    return all(bytes) && all(bytes + text.size - 64);
}

Text replaced(Blocks& blocks, const Text& old, std::size_t size) {
    Text next{blocks.take(size), size};
    EXPECT_NE(next.block, nullptr);
    EXPECT_NE(next.block, old.block) << "the new text was given the block the old one is still in";
    if (!next.block) return next;
    mark(next, 'n');
    if (old.block) {
        EXPECT_TRUE(marked(old, 'o')) << "the old text was written over while the new one was made";
        EXPECT_TRUE(blocks.give(old.block));
    }
    mark(next, 'o');
    return next;
}

TEST_F(LargeBlocksTest, TypingReusesTwoBlocksAndAsksTheHeapRarely) {
    Blocks blocks;
    struct Case {
        const char* what;
        int step; // bytes a key adds, negative for Backspace; large, to cross many blocks' room
    };
    for (const Case c : {Case{"typing", 64}, Case{"Enter", 128}, Case{"Backspace", -64}}) {
        CountedHeap::made = 0;
        Text text = replaced(blocks, {}, 4 * large);
        for (int key = 0; key < 2000; ++key)
            text = replaced(blocks, text, text.size + c.step);
        EXPECT_LE(CountedHeap::made, 20) << c.what << ": the heap was asked for a block every few keys";
        EXPECT_LE(CountedHeap::out.size(), 2u) << c.what << ": the text and one kept block, no more";
        EXPECT_TRUE(blocks.give(text.block));
        EXPECT_EQ(CountedHeap::out.size(), 1u) << c.what << ": one block kept";
    }
}

TEST_F(LargeBlocksTest, KeptBlockIsNotGivenToARequestItDoesNotFit) {
    Blocks blocks;
    Text text = replaced(blocks, {}, 8 * large);
    text = replaced(blocks, text, 8 * large + 2); // one block out, one kept
    // A text cut to a sixth takes a block of its own size: the kept one would waste most of itself.
    void* small = blocks.take(large + 1);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(CountedHeap::out.size(), 2u);
    // A text grown far beyond the kept block's room gets a new block.
    EXPECT_TRUE(blocks.give(small));
    void* big = blocks.take(64 * large);
    ASSERT_NE(big, nullptr);
    std::memset(big, 0, 64 * large);
    EXPECT_TRUE(blocks.give(big));
    EXPECT_TRUE(blocks.give(text.block));
}

TEST_F(LargeBlocksTest, BlocksItDidNotGiveAreLeftToTheirMaker) {
    Blocks blocks;
    int own = 0;
    EXPECT_FALSE(blocks.give(&own));
    EXPECT_FALSE(blocks.give(nullptr));

    // Beyond the blocks it tracks, the caller makes its own.
    std::vector<void*> taken;
    for (int i = 0; i < 4; ++i)
        taken.push_back(blocks.take(large));
    EXPECT_EQ(std::count(taken.begin(), taken.end(), nullptr), 0);
    EXPECT_EQ(blocks.take(large), nullptr);

    // With the heap out of memory, only the kept block can be given.
    EXPECT_TRUE(blocks.give(taken.back()));
    CountedHeap::full = true;
    void* kept = blocks.take(large);
    EXPECT_NE(kept, nullptr);
    EXPECT_TRUE(blocks.give(kept));
    EXPECT_EQ(blocks.take(16 * large), nullptr);
    CountedHeap::full = false;
    taken.pop_back();
    for (void* block : taken)
        EXPECT_TRUE(blocks.give(block));
}

} // namespace
