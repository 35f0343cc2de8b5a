// The Linux program's process: a Qt application on the display, the Qt platform, and a program run on it.
// Free of Qt headers, so that the start routine needs only the forms interface.
#pragma once

#include "forms/core/Identity.hpp"
#include "forms/core/Platform.hpp"

namespace forms::qt {

// Runs the program on the display and returns the process's exit code. Without a display, or when the
// display or a window cannot be had, it says so in one line on stderr, after the program's file name, and
// returns 1. The identity lives as long as the process.
int runApplication(int argc, char* argv[], const Identity& identity, int (*program)(Platform&));

} // namespace forms::qt
