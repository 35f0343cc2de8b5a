// The letter cycle: whatever is typed, the text grows by the next of "g", "r", "o", "m", "f", "!", " ".
#pragma once

#include "text/Text.hpp"

namespace letterCycle {

// Read and replace access to a whole text; the main window supplies it from its text area. What text()
// gives stays valid until the next setText. A text built from it shares its storage, so that a key costs
// what it adds, however long the text is.
class TextAccess {
public:
    virtual const text::Text& text() const = 0;
    virtual void setText(text::Text text) = 0;

protected:
    ~TextAccess() = default;
};

// Puts the cycle position back to its first entry.
void reset();

// Applies one key press with its character code: 8 removes the last character and steps back,
// 13 appends a line break and restarts, every other code appends the next cycle entry.
void keyPress(char16_t code, TextAccess& text);

} // namespace letterCycle
