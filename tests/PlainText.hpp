// A text the letter cycle reads and replaces, held as a text box would hold it, counting replacements.
#pragma once

#include "cycle/LetterCycle.hpp"

#include <string>
#include <utility>

class PlainText final : public letterCycle::TextAccess {
public:
    const std::u16string& text() const override { return text_; }
    void setText(std::u16string text) override {
        text_ = std::move(text);
        ++replacements;
    }
    std::u16string text_;
    int replacements = 0;
};
