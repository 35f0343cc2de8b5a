// gromfpad-testbed.exe: gromfpad.exe's own program on the same backend, with what only tests need: a long
// text fed to Text1 before the event loop, a main window that counts its File title's Click, and a window
// that answers how many USER and GDI objects the process holds (see ObjectCount.cpp).
//
//   gromfpad-testbed.exe [--feed lines|line LENGTH] [--title-clicks]
//
// --feed gives Text1 a text of LENGTH characters as typing makes it (see TypedText.hpp), assigned through
// the forms runtime as the letter cycle assigns it. The cycle position stays where Load put it, so the next
// typing key appends "g".
// --title-clicks makes Text1 say how often the File title's Click was raised (see TitleClicks.hpp).
#include "ObjectCount.hpp"

#include "TitleClicks.hpp"
#include "TypedText.hpp"
#include "forms/win32/Win32Platform.hpp"
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

testbed::Feed feed;
bool titleClicks = false;

// The program's own start (ui::runProgram), with the feed between showing the startup window and the loop.
int runTestbed(forms::Platform& platform) {
    forms::Runtime runtime(platform);
    ui::defineWindows(runtime);
    if (titleClicks) testbed::countTitleClicks(runtime);
    runtime.start(ui::startupWindow);
    testbed::feedText1(runtime, feed);
    objectCount::startAnswering();
    return runtime.runLoop();
}

} // namespace

int main(int argc, char* argv[]) {
    feed = testbed::feedFrom(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--title-clicks") == 0) titleClicks = true;
    return forms::win32::runApplication(ui::identity, runTestbed);
}
