// The letter cycle: whatever is typed, the text grows by the next of "g", "r", "o", "m", "f", "!", " ".
#pragma once

#include <string>

namespace letterCycle {

// Read and replace access to a whole text; the main window supplies it from its text area. What text()
// gives stays valid until the next setText, which takes the new text over: a key then costs one copy of
// the text, however long it is.
class TextAccess {
public:
    virtual const std::u16string& text() const = 0;
    virtual void setText(std::u16string text) = 0;

protected:
    ~TextAccess() = default;
};

// Puts the cycle position back to its first entry.
void reset();

// Applies one key press with its character code: 8 removes the last character and steps back,
// 13 appends a line break and restarts, every other code appends the next cycle entry.
void keyPress(char16_t code, TextAccess& text);

} // namespace letterCycle
