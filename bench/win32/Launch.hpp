// The program as a process of its own: how long it takes to be ready for keys, against Wine's notepad, and
// how much memory it holds after many keys, against itself idle.
#pragma once

#include "Report.hpp"

#include <string>

namespace bench {

// Starts the program and notepad in turn, after one start of each that is not counted; the exit code.
int measureStartUp(const std::wstring& program, int runs, Report& report);

// Types keys into a started program (a line break after every 79 letters) and compares its peak working
// set with the one it had idle; the exit code.
int measureMemory(const std::wstring& program, int keys, Report& report);

} // namespace bench
