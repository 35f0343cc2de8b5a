// gromfpad-testbed for the page: the browser program with what only benchmarks and tests need, a long text
// fed to Text1 through the forms runtime as the letter cycle assigns it (see TypedText.hpp):
//
//   Module.feedText("lines" | "line", LENGTH)
//
// The cycle position stays where it was, so the next typing key appends what it would have. The text
// reaches the page the way typing leaves it: see oneByteTexts below.
// Opened as index.html?title-clicks, the main window's Text1 says how often the File title's Click was
// raised (see TitleClicks.hpp).
#include "TitleClicks.hpp"
#include "TypedText.hpp"
#include "forms/web/Dom.hpp"
#include "forms/web/WebPlatform.hpp"
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <cstdio>
#include <memory>
#include <string>

// Gives every text node under the page's text areas its text again, as a string of one byte a character.
// The whole text reaches the page through embind's std::u16string conversion, which decodes anything of
// more than 16 code units with a UTF-16 TextDecoder: Chromium (and WebKit) then hold the text node's text
// as two bytes a character, and keep it so as keys append to it. Typed text never is: each key appends a
// character or two, which the conversion builds with String.fromCharCode, and the node stays one byte a
// character. The engine lays out and paints the two kinds at different costs (bench/notes.md).
// The body is JavaScript, which clang-format would take for C++.
// clang-format off
EM_JS(void, oneByteTexts, (), {
    const oneByte = (text) => {
        const pieces = [];
        for (let start = 0; start < text.length; start += 4096) {
            const codes = [];
            for (let i = start; i < Math.min(start + 4096, text.length); ++i) codes.push(text.charCodeAt(i));
            pieces.push(String.fromCharCode.apply(null, codes));
        }
        return pieces.join("");
    };
    for (const box of document.querySelectorAll(".textbox")) {
        const walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) node.data = oneByte(node.data);
    }
});
// clang-format on

namespace {

std::unique_ptr<forms::web::WebPlatform> platform;
std::unique_ptr<forms::Runtime> runtime;

void feedText(const std::string& shape, int length) {
    runtime->load("frmPad").control("Text1").setText(
        testbed::typedText(std::size_t(length), shape == "lines"));
    oneByteTexts();
}

} // namespace

int main() {
    platform = std::make_unique<forms::web::WebPlatform>(ui::identity);
    runtime = std::make_unique<forms::Runtime>(*platform);
    ui::defineWindows(*runtime);
    if (emscripten::val::global("location")["search"].as<std::string>() == "?title-clicks")
        testbed::countTitleClicks(*runtime);
    return runtime->run(ui::startupWindow);
}

EMSCRIPTEN_BINDINGS(gromfpad_testbed) { emscripten::function("feedText", &feedText); }
