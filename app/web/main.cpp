// The browser program's start routine: frmPad as the startup window on the page's desktop.
#include "forms/web/Dom.hpp"
#include "forms/web/WebPlatform.hpp"
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

#include <stdexcept>
#include <string>

int main() {
    try {
        // Both live as long as the page: the program returns to the browser between its events.
        static forms::web::WebPlatform platform(ui::identity);
        static forms::Runtime runtime(platform);
        ui::defineWindows(runtime);
        return runtime.run(ui::startupWindow);
    } catch (const std::runtime_error& failure) { // a page without its desktop
        forms::web::warnOnConsole(std::string("gromfpad: ") + failure.what());
        return 1;
    }
}
