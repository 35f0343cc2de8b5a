// A long text shown as blocks of whole lines, so that a change at its end touches only its last blocks.
// A view that lays out each block on its own (the page's text area) then pays for the changed block
// alone, however long the text is.
#pragma once

#include "text/Text.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// What a block view does to its blocks. Each block shows its lines joined by "\n", with no line break at
// its end: the break between two blocks is the boundary itself. There is always at least one block.
class BlockView {
public:
    virtual void clear() = 0;    // no block at all; addBlock follows at once
    virtual void addBlock() = 0; // a new, empty last block
    virtual void removeLastBlock() = 0;
    virtual void appendToLastBlock(std::u16string_view shown) = 0;
    virtual void truncateLastBlock(std::size_t shownLength) = 0;

protected:
    ~BlockView() = default;
};

// The program's text keeps CR LF, lone CRs and lone LFs exactly; each of them shows as one line break.
class TextBlocks {
public:
    explicit TextBlocks(std::size_t linesPerBlock = 100);

    // Brings the view from showing `before` to showing `after`. A text that grows or shrinks at its end
    // costs what changed; any other change rebuilds every block.
    void change(const text::Text& before, const text::Text& after, BlockView& view);

    // Shows the text anew in every block, whatever the view held.
    void rebuild(const text::Text& text, BlockView& view);

    // Where the text ends in its last block: the caret's place after a change.
    std::size_t lastBlockLength() const { return blocks_.back().shownLength; }

private:
    struct Block {
        std::size_t start;       // where its first line begins in the program's text
        std::size_t lines;       // 1 or more
        std::size_t shownLength; // what it shows, in UTF-16 units
    };

    void append(const text::Text& text, std::size_t from, BlockView& view);
    void truncate(const text::Text& before, std::size_t to, BlockView& view);

    std::size_t linesPerBlock_;
    std::vector<Block> blocks_;
};

} // namespace forms
