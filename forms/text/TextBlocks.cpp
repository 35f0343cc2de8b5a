// Blocks of whole lines over the program's exact text, changed at the end where the text changed.
#include "TextBlocks.hpp"

#include "LineBreaks.hpp"
#include "TextChange.hpp"

#include <algorithm>

namespace forms {

TextBlocks::TextBlocks(std::size_t linesPerBlock)
    : linesPerBlock_(std::max<std::size_t>(linesPerBlock, 1)), blocks_{{0, 1, 0}} {}

void TextBlocks::change(const text::Text& before, const text::Text& after, BlockView& view) {
    switch (textChange(before, after)) {
    case TextChange::Grown:
        append(after, before.size(), view);
        break;
    case TextChange::Cut:
        truncate(before, after.size(), view);
        break;
    case TextChange::Replaced:
        rebuild(after, view);
        break;
    }
}

void TextBlocks::append(const text::Text& text, std::size_t from, BlockView& view) {
    std::u16string pending;
    const auto flush = [&] {
        if (pending.empty()) return;
        view.appendToLastBlock(pending);
        blocks_.back().shownLength += pending.size();
        pending.clear();
    };
    for (std::size_t i = from; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isHiddenLf(text, i)) {
            // A block that began after the CR begins after the whole pair.
            if (blocks_.back().start == i) blocks_.back().start = i + 1;
        } else if (!isLineBreak(unit)) {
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

void TextBlocks::truncate(const text::Text& before, std::size_t to, BlockView& view) {
    // Blocks go while the line break in front of them goes; a CR left of a CR LF still breaks the line.
    std::size_t contentEnd = before.size();
    while (blocks_.size() > 1) {
        Block& last = blocks_.back();
        const std::size_t breakStart = lineBreakBefore(before, last.start);
        if (to > breakStart) break;
        contentEnd = breakStart;
        view.removeLastBlock();
        blocks_.pop_back();
    }
    Block& last = blocks_.back();
    std::size_t removed = 0, breaks = 0;
    for (std::size_t i = std::max(to, last.start); i < contentEnd; ++i) {
        if (isHiddenLf(before, i)) continue;
        ++removed;
        if (isLineBreak(before[i])) ++breaks;
    }
    if (to < last.start) last.start = to; // the CR of a CR LF is now the last unit
    if (removed == 0) return;
    last.shownLength -= removed;
    last.lines -= breaks;
    view.truncateLastBlock(last.shownLength);
}

void TextBlocks::rebuild(const text::Text& text, BlockView& view) {
    view.clear();
    view.addBlock();
    blocks_.assign(1, {0, 1, 0});
    append(text, 0, view);
}

} // namespace forms
