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
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

testbed::Feed feed;

// The program's own start (ui::runProgram), with the feed between showing the startup window and the loop.
int runTestbed(forms::Platform& platform) {
    forms::Runtime runtime(platform);
    ui::defineWindows(runtime);
    runtime.start(ui::startupWindow);
    testbed::feedText1(runtime, feed);
    objectCount::startAnswering();
    return runtime.runLoop();
}

} // namespace

int main(int argc, char* argv[]) {
    feed = testbed::feedFrom(argc, argv);
    return forms::win32::runApplication(ui::identity, runTestbed);
}
