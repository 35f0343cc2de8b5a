// The browser program's start routine: frmPad as the startup window on the page's desktop.
#include "forms/web/WebPlatform.hpp"
#include "ui/Program.hpp"

int main() { return forms::web::startApplication(ui::defineWindows, ui::startupWindow); }
