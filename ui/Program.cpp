// The program's windows and its start.
#include "Program.hpp"

#include "FrmAbout.hpp"
#include "FrmPad.hpp"

namespace ui {

// Registers a factory for each window by name, then runs the startup window; defineWindows has to
// come before run, which is given only a name.
void defineWindows(forms::Runtime& runtime) {
    runtime.define("frmPad", [](forms::Runtime& rt) { return std::make_unique<FrmPad>(rt); });
    runtime.define("frmAbout", [](forms::Runtime& rt) { return std::make_unique<FrmAbout>(rt); });
}

int runProgram(forms::Platform& platform) {
    forms::Runtime runtime(platform);
    defineWindows(runtime);
    return runtime.run(startupWindow);
}

} // namespace ui
