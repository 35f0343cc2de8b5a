// What one key costs in the program's text area, against the bare EDIT control appending a character the
// way an ordinary editor types, at several text lengths, in lines and as one long line; and what a
// whole-text load costs it, against the same EDIT loading the same text.
#pragma once

#include "Report.hpp"

#include <cstddef>
#include <vector>

namespace bench {

struct KeyCostOptions {
    std::vector<std::size_t> lengths; // characters of text before each key
    int keys = 400;                   // per length and shape, typing keys and Backspaces together
    int slowKeys = 200;               // the same for one line of a million characters or more
};

struct LoadOptions {
    std::size_t length = 1'000'000; // characters of the text loaded, in lines and as one line
    int rounds = 5;                 // loads of each text area, taken in turn with the other's
    int slowRounds = 3;             // the same for one line of a million characters or more
};

// Each runs the program in this process on the Win32 backend, measures, and returns the process's exit
// code.
int measureKeyCosts(const KeyCostOptions& options, Report& report);
int measureLoads(const LoadOptions& options, Report& report);

} // namespace bench
