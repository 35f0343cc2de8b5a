// A locked, multi-line text area built of blocks of lines: it keeps the program's text exactly, shows it
// with a caret and selection of the browser's own, and reports every character a key, an on-screen keyboard
// or an input method produces instead of inserting it. What it shows is only ever the program's text: an
// input method composes out of sight.
#pragma once

#include "Dom.hpp"
#include "ScrollBars.hpp"
#include "forms/core/Composition.hpp"
#include "forms/text/TextBlocks.hpp"

#include <functional>
#include <string>

namespace forms::web {

class TextBox final : private BlockView {
public:
    // Called with each code before the area acts on the key.
    using KeyPressed = std::function<void(char16_t code)>;

    TextBox(val parent, std::u16string name, KeyPressed keyPressed);

    val node() const { return box_; }
    const text::Text& text() const { return text_; }
    // Leaves the caret at the end, in view.
    void setText(text::Text text);
    void focus();

private:
    void keyDown(val event);
    void beforeInput(val event);
    void compositionStart(val event);
    void compositionEnd(val event);
    bool lastBlockIntact() const;
    void raise(const std::u16string& codes);
    void showAgain();
    void caretToEnd();
    void placeComposer();

    // BlockView
    void clear() override;
    void addBlock() override;
    void removeLastBlock() override;
    void appendToLastBlock(std::u16string_view shown) override;
    void truncateLastBlock(std::size_t shownLength) override;

    KeyPressed keyPressed_;
    val box_;
    std::vector<val> blocks_; // each a block element holding one text node
    std::vector<val> groups_; // the blocks, a few dozen to a group, so that a layout walks few of them
    // Empty, after the last block's text: where the text ends on the screen, found without measuring text.
    val end_;
    // Where an input method composes: first in the area, so that the program's text can change while it
    // composes without moving it (the browser places its caret by counting characters from the start),
    // placed over the end of the text, and nothing of its text shows.
    val composer_;
    TextBlocks layout_;
    text::Text text_;
    Composition composition_;
    std::u16string composed_;         // the codes of the composition's latest change, raised once it is in
    bool compositionStrayed_ = false; // some of it went into the program's text, which is then shown again
    bool keyDown_ = false;            // a key of the keyboard's own is down: its input events raise nothing
    ScrollBars bars_;
    Listeners listeners_;
};

} // namespace forms::web
