// GromfPad's name and pictures, where each build keeps them: the page's folder and Qt's resources by file
// name (app/web, app/qt), gromfpad.exe by resource number (resources/windows/gromfpad.rc).
#include "Identity.hpp"

#include "resources/windows/resource.h"

namespace ui {

const forms::Picture programIcon{
    .what = "the program icon",
    .width = 32,
    .height = 32,
    .files = {{"gromfpad-16.png", 16}, {"gromfpad-32.png", 32}, {"gromfpad-64.png", 64}},
    .resource = IDI_GROMFPAD,
    .icon = true,
    .description = u"GromfPad icon: a hand writing with a yellow pencil on a notepad",
};

const forms::Picture aboutBackdrop{
    .what = "the About backdrop",
    .width = 640,
    .height = 480,
    .files = {{"backdrop.jpg", 640}},
    .resource = IDR_BACKDROP,
    .icon = false,
    .description = u"", // decoration: the labels over it say all there is
};

const forms::Identity identity{
    .name = u"GromfPad",
    .fileName = "gromfpad",
    .pictures = {&programIcon, &aboutBackdrop},
};

} // namespace ui
