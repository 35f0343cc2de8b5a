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
    int keys = 400;                   // per length, shape and series over all rounds, typing and Backspace
    // The baselines' keys on one line, one count for each length (a key of the bare EDIT on one long line
    // costs about as much as the line is long); missing: keys.
    std::vector<int> lineKeys;
    int rounds = 8;
    // Each round loads every text into each emptied text area before its keys; the loads of this length
    // are the load figure's samples (none where no length is this one).
    std::size_t loadLength = 1'000'000;
};

// Runs the program in this process on the Win32 backend, measures, and returns the process's exit code.
int measureKeyCosts(const KeyCostOptions& options, Report& report);

} // namespace bench
