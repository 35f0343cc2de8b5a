// The program as a whole: its two windows, with frmPad as the startup window.
#pragma once

#include "forms/core/Forms.hpp"

namespace ui {

inline constexpr const char* startupWindow = "frmPad";

// Makes frmPad and frmAbout known to the forms runtime by name.
void defineWindows(forms::Runtime& runtime);

// Runs the program on a backend until no window is loaded; returns the process's exit code.
int runProgram(forms::Platform& platform);

} // namespace ui
