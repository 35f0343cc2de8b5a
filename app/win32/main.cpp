// The Windows program's start routine: frmPad as the startup window on the Win32 backend.
#include "forms/win32/Win32Platform.hpp"
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

int main() { return forms::win32::runApplication(ui::identity, ui::runProgram); }
