// What a program tells the runtime of itself, so that the runtime speaks of no program of its own: its
// name, and every picture its designs show.
#pragma once

#include "Design.hpp"

#include <string>
#include <vector>

namespace forms {

struct Identity {
    std::u16string name;  // as the user reads it: a failure's title, the page's end
    std::string fileName; // as its files are named: the command, the desktop entry, on stderr
    std::vector<const Picture*>
        pictures; // loaded before the first window, so that a broken one stops the start
};

} // namespace forms
