// gromfpad-testbed.exe: gromfpad.exe's own program on the same backend, with two things only tests need:
// a long text fed to Text1 before the event loop, and a window that answers how many USER and GDI objects
// the process holds (see ObjectCount.cpp).
//
//   gromfpad-testbed.exe [--feed lines|line LENGTH]
//
// --feed gives Text1 a text of LENGTH characters as typing makes it (see TypedText.hpp), assigned through
// the forms runtime as the letter cycle assigns it. The cycle position stays where Load put it, so the next
// typing key appends "g".
#include "ObjectCount.hpp"

#include "TypedText.hpp"
#include "forms/win32/Win32Platform.hpp"
#include "ui/Program.hpp"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Feed {
    bool wanted = false;
    bool inLines = true;
    std::size_t length = 0;
} feed;

// The program's own start (ui::runProgram), with the feed between showing the startup window and the loop.
int runTestbed(forms::Platform& platform) {
    forms::Runtime runtime(platform);
    ui::defineWindows(runtime);
    runtime.start(ui::startupWindow);
    if (feed.wanted)
        runtime.form(ui::startupWindow)
            .control("Text1")
            .setText(testbed::typedText(feed.length, feed.inLines));
    objectCount::startAnswering();
    if (runtime.loadedCount() > 0) platform.runLoop();
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--feed") == 0 && i + 2 < argc) {
            feed.wanted = true;
            feed.inLines = std::strcmp(argv[i + 1], "line") != 0;
            feed.length = std::strtoul(argv[i + 2], nullptr, 10);
            i += 2;
        }
    }
    return forms::win32::runApplication(runTestbed);
}
