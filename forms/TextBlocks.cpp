// Blocks of whole lines over the program's exact text, changed at the end where the text changed.
#include "TextBlocks.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace forms {
namespace {

bool isBreak(char16_t unit) { return unit == u'\r' || unit == u'\n'; }

// The LF of a CR LF pair: the CR before it already broke the line.
bool isHidden(const std::u16string& text, std::size_t i) {
    return text[i] == u'\n' && i > 0 && text[i - 1] == u'\r';
}

// Asked of the whole text on every key. WebAssembly's memcmp goes byte by byte, and took a third of a key's
// time at 1 000 000 characters; a run of words compared with no early exit inside it is one the compiler
// can turn into vector instructions.
bool isPrefix(const std::u16string& prefix, const std::u16string& text) {
    if (prefix.size() > text.size()) return false;
    const char16_t *a = prefix.data(), *b = text.data();
    constexpr std::size_t run = 64; // units
    std::size_t i = 0;
    for (; i + run <= prefix.size(); i += run) {
        std::uint64_t differs = 0;
        for (std::size_t j = i; j < i + run; j += 4) {
            std::uint64_t x, y;
            std::memcpy(&x, a + j, sizeof x);
            std::memcpy(&y, b + j, sizeof y);
            differs |= x ^ y;
        }
        if (differs) return false;
    }
    return std::equal(a + i, a + prefix.size(), b + i);
}

} // namespace

TextBlocks::TextBlocks(std::size_t linesPerBlock)
    : linesPerBlock_(std::max<std::size_t>(linesPerBlock, 1)), blocks_{{0, 1, 0}} {}

void TextBlocks::change(const std::u16string& before, const std::u16string& after, BlockView& view) {
    if (isPrefix(before, after))
        append(after, before.size(), view);
    else if (isPrefix(after, before))
        truncate(before, after.size(), view);
    else
        rebuild(after, view);
}

void TextBlocks::append(const std::u16string& text, std::size_t from, BlockView& view) {
    std::u16string pending;
    const auto flush = [&] {
        if (pending.empty()) return;
        view.appendToLastBlock(pending);
        blocks_.back().shownLength += pending.size();
        pending.clear();
    };
    for (std::size_t i = from; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isHidden(text, i)) {
            // A block that began after the CR begins after the whole pair.
            if (blocks_.back().start == i) blocks_.back().start = i + 1;
        } else if (!isBreak(unit)) {
            pending += unit;
        } else if (blocks_.back().lines < linesPerBlock_) {
            pending += u'\n';
            ++blocks_.back().lines;
        } else {
            flush();
            view.addBlock();
            blocks_.push_back({i + 1, 1, 0});
        }
    }
    flush();
}

void TextBlocks::truncate(const std::u16string& before, std::size_t to, BlockView& view) {
    // Blocks go while the line break in front of them goes; a CR left of a CR LF still breaks the line.
    std::size_t contentEnd = before.size();
    while (blocks_.size() > 1) {
        Block& last = blocks_.back();
        const std::size_t breakStart = isHidden(before, last.start - 1) ? last.start - 2 : last.start - 1;
        if (to > breakStart) break;
        contentEnd = breakStart;
        view.removeLastBlock();
        blocks_.pop_back();
    }
    Block& last = blocks_.back();
    std::size_t removed = 0, breaks = 0;
    for (std::size_t i = std::max(to, last.start); i < contentEnd; ++i) {
        if (isHidden(before, i)) continue;
        ++removed;
        if (isBreak(before[i])) ++breaks;
    }
    if (to < last.start) last.start = to; // the CR of a CR LF is now the last unit
    if (removed == 0) return;
    last.shownLength -= removed;
    last.lines -= breaks;
    view.truncateLastBlock(last.shownLength);
}

void TextBlocks::rebuild(const std::u16string& text, BlockView& view) {
    view.clear();
    view.addBlock();
    blocks_.assign(1, {0, 1, 0});
    append(text, 0, view);
}

} // namespace forms
