// gromfpad-testbed for the page: the browser program with what only benchmarks need, a long text fed to
// Text1 through the forms runtime as the letter cycle assigns it (see TypedText.hpp):
//
//   Module.feedText("lines" | "line", LENGTH)
//
// The cycle position stays where it was, so the next typing key appends what it would have.
#include "TypedText.hpp"
#include "forms/web/Dom.hpp"
#include "forms/web/WebPlatform.hpp"
#include "ui/Program.hpp"

#include <emscripten/bind.h>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<forms::web::WebPlatform> platform;
std::unique_ptr<forms::Runtime> runtime;

void feedText(const std::string& shape, int length) {
    runtime->form("frmPad").control("Text1").setText(testbed::typedText(std::size_t(length), shape == "lines"));
}

} // namespace

int main() {
    platform = std::make_unique<forms::web::WebPlatform>();
    runtime = std::make_unique<forms::Runtime>(*platform);
    ui::defineWindows(*runtime);
    forms::web::onUncaught([](const std::exception& failure) { runtime->fail(failure); });
    return runtime->launch(ui::startupWindow);
}

EMSCRIPTEN_BINDINGS(gromfpad_testbed) { emscripten::function("feedText", &feedText); }
