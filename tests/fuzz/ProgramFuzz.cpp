// Fuzz target: random sessions of keys, reloads, About and resizes run through the whole program on the
// scripted backend, with every step checked against a small model of what the user should see.
#include "forms/scripted/ScriptedPlatform.hpp"

#include "cycle/Module1.hpp"
#include "ui/Program.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace {

using scripted::ScriptedPlatform;
using scripted::ScriptedWindow;
using scripted::Twips;

// How the input's bytes read as steps. Plain ASCII types itself, so a corpus file can be written by hand.
//   'A'          File > About
//   'O'          About's OK, when About is open
//   'X', 'C'     File > Exit, or the close box: frmPad unloads. With About open the program runs on, and the
//                next step that needs frmPad shows it again (a second Load); otherwise the program ends,
//                and the next step that needs frmPad starts it anew
//   'R' w w h h  the main window takes a new outer size, as a native size change reports it (see
//   nativeSize()) 0x80-0x9F    Backspace, and 0xA0-0xBF Enter, so that random input has plenty of both
//   0xC0-0xFF    then lo hi: a key with any 16-bit code
//   other bytes  a key with the byte as its code
constexpr char16_t backspace = 8, enter = 13;

// A native outer size in twips from 16 bits: with the top bit clear a small window of 0 to 1023 twips,
// often below what the frame takes; with it set, any size up to 32 767 twips.
Twips nativeSize(std::uint16_t bits) {
    return static_cast<Twips>(bits & 0x8000 ? bits & 0x7FFF : bits % 1024);
}

// What the user should see, worked out from the program's rules alone.
struct Model {
    std::u16string text;
    int position = 0; // survives every window, as the cycle position does
    Twips outerWidth = 0, outerHeight = 0;
    bool running = false, padLoaded = false, aboutOpen = false;
    int aboutShown = 0; // how often the open About window was shown

    void load(Twips width, Twips height) {
        text.clear();
        position = 0;
        outerWidth = width;
        outerHeight = height;
        padLoaded = true;
    }
    void key(char16_t code) {
        if (code == backspace) {
            if (text.empty()) return;
            text.pop_back();
            position = (position + 6) % 7;
        } else if (code == enter) {
            text += u"\r\n";
            position = 0;
        } else {
            text += u"gromf! "[position];
            position = (position + 1) % 7;
        }
    }
    Twips text1Width() const { return std::max(outerWidth - 120, Twips{0}); }
    Twips text1Height() const { return std::max(outerHeight - 675, Twips{0}); }
};

std::string escaped(const std::u16string& text, std::size_t from, std::size_t count) {
    std::string out;
    for (std::size_t i = from; i < text.size() && i < from + count; ++i) {
        const char16_t c = text[i];
        char buffer[8];
        if (c == u'\r')
            out += "\\r";
        else if (c == u'\n')
            out += "\\n";
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out;
}

class Session {
public:
    explicit Session(std::string_view steps) : steps_(steps) {}

    void run() {
        // Left over from an earlier run in this process: Load has to reset it.
        Module1::intNextLetter = 3;
        needPad();
        check();
        while (at_ < steps_.size()) {
            step();
            check();
        }
    }

private:
    struct Program {
        Program() { ui::defineWindows(runtime); }
        ScriptedPlatform platform;
        forms::Runtime runtime{platform};
        std::size_t sizesChecked = 0;
    };

    std::uint8_t next() { return at_ < steps_.size() ? static_cast<std::uint8_t>(steps_[at_++]) : 0; }
    std::uint16_t next16() {
        const unsigned low = next();
        return static_cast<std::uint16_t>(low | next() << 8);
    }

    ScriptedWindow* pad() const { return program_->platform.window("frmPad"); }
    ScriptedWindow* about() const { return program_->platform.window("frmAbout"); }

    // The window every step but OK acts on: a program that has ended starts anew, and a frmPad unloaded
    // while About kept the program going is shown again.
    ScriptedWindow& needPad() {
        if (!model_.running) {
            program_.reset(); // the old program's windows go before the new one's are built
            program_ = std::make_unique<Program>();
            program_->runtime.start(ui::startupWindow);
            model_.running = true;
        } else if (!model_.padLoaded) {
            program_->runtime.show(ui::startupWindow);
        } else {
            return *pad();
        }
        ScriptedWindow* shown = pad();
        if (!shown) fail("frmPad shown", "no window", "a window");
        model_.load(shown->outerWidth(), shown->outerHeight());
        return *shown;
    }

    void step() {
        const std::uint8_t op = next();
        switch (op) {
        case 'A':
            describe("File > About");
            needPad().clickMenu("mnuFileAbout");
            model_.aboutShown = model_.aboutOpen ? model_.aboutShown + 1 : 1;
            model_.aboutOpen = true;
            break;
        case 'O':
            describe("OK");
            if (!model_.running || !model_.aboutOpen) break;
            about()->clickButton("Command1");
            model_.aboutOpen = false;
            model_.running = model_.padLoaded;
            break;
        case 'X':
        case 'C':
            describe(op == 'X' ? "File > Exit" : "the close box");
            if (op == 'X')
                needPad().clickMenu("mnuFileExit");
            else
                needPad().close();
            model_.padLoaded = false;
            model_.running = model_.aboutOpen;
            break;
        case 'R': {
            const Twips width = nativeSize(next16()), height = nativeSize(next16());
            describe("resize to " + std::to_string(width) + " x " + std::to_string(height));
            needPad().resizeOuter(width, height);
            model_.outerWidth = width;
            model_.outerHeight = height;
            break;
        }
        default:
            if (op >= 0xC0)
                key(next16());
            else if (op >= 0xA0)
                key(enter);
            else if (op >= 0x80)
                key(backspace);
            else
                key(op);
        }
    }

    void key(char16_t code) {
        describe("key " + std::to_string(code));
        needPad().type(std::u16string(1, code));
        model_.key(code);
    }

    void check() const {
        ScriptedPlatform& platform = program_->platform;
        expect("cycle position", int{Module1::intNextLetter}, model_.position);
        const auto& given = platform.sizesGiven();
        for (; program_->sizesChecked < given.size(); ++program_->sizesChecked)
            if (given[program_->sizesChecked] < 0)
                fail("a control size given", std::to_string(given[program_->sizesChecked]), "never negative");
        expect("program ended", platform.quitRequested(), !model_.running);
        if (!model_.running) {
            expect("windows left", platform.windowCount(), std::size_t{0});
            expect("windows loaded", program_->runtime.loadedCount(), std::size_t{0});
            return;
        }
        expect("frmPad open", pad() != nullptr, model_.padLoaded);
        expect("frmAbout open", about() != nullptr, model_.aboutOpen);
        if (model_.aboutOpen) expect("frmAbout shown", about()->timesShown(), model_.aboutShown);
        if (!model_.padLoaded) return;
        const ScriptedWindow::ControlState& text1 = pad()->state("Text1");
        expect("Text1 width", text1.width, model_.text1Width());
        expect("Text1 height", text1.height, model_.text1Height());
        if (text1.text != model_.text) {
            std::size_t first = 0;
            while (first < text1.text.size() && first < model_.text.size() &&
                   text1.text[first] == model_.text[first])
                ++first;
            const std::size_t from = first < 16 ? 0 : first - 16;
            const std::string where = " units, from unit " + std::to_string(from) + ": ";
            fail("Text1 text", std::to_string(text1.text.size()) + where + escaped(text1.text, from, 48),
                 std::to_string(model_.text.size()) + where + escaped(model_.text, from, 48));
        }
    }

    template <typename T> void expect(const char* what, const T& program, const T& model) const {
        if (!(program == model)) fail(what, std::to_string(program), std::to_string(model));
    }

    [[noreturn]] void fail(const char* what, const std::string& program, const std::string& model) const {
        std::fprintf(stderr,
                     "\nDivergence in %s after step %zu (%s) of the input:\n  program: %s\n  model:   %s\n",
                     what, stepsTaken_, last_.c_str(), program.c_str(), model.c_str());
        std::abort();
    }

    void describe(std::string step) {
        last_ = std::move(step);
        ++stepsTaken_;
    }

    std::string_view steps_;
    std::size_t at_ = 0, stepsTaken_ = 0;
    std::string last_ = "start";
    std::unique_ptr<Program> program_;
    Model model_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Session(std::string_view(reinterpret_cast<const char*>(data), size)).run();
    return 0;
}
