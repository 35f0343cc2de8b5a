// The program as a process of its own: how long it takes to be ready for keys, against Wine's notepad, and
// how much memory it holds after many keys, against itself idle.
#pragma once

#include "Report.hpp"

#include <string>

namespace bench {

// Rounds of starts in turn: the program, notepad, and notepad again as a series of its own, after one start
// of each program that is not counted; the exit code.
int measureStartUp(const std::wstring& program, int rounds, Report& report);

// Types keys into a started program (a line break after every 79 letters) and compares its peak working
// set with the one it had idle, in each of PROCESSES started one after the other; the exit code.
int measureMemory(const std::wstring& program, int keys, int processes, Report& report);

} // namespace bench
