// The Linux program's start: frmPad as the startup window on the Qt platform.
#include "forms/qt/Application.hpp"
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

int main(int argc, char* argv[]) {
    return forms::qt::runApplication(argc, argv, ui::identity, ui::runProgram);
}
