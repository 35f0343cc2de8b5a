// A text the letter cycle reads and replaces, held as a text box would hold it, counting replacements.
#pragma once

#include "cycle/LetterCycle.hpp"

#include <string>
#include <utility>

class PlainText final : public letterCycle::TextAccess {
public:
    const text::Text& text() const override { return text_; }
    void setText(text::Text text) override {
        text_ = std::move(text);
        ++replacements;
    }
    text::Text text_;
    int replacements = 0;
};
