// frmPad's design and handlers.
#include "FrmPad.hpp"

#include "Identity.hpp"
#include "cycle/LetterCycle.hpp"

namespace ui {
namespace {

using namespace forms;

// Lays out the main window and passes its events on. The constructor hands the design to Form and
// registers a handler for loading, resizing, key presses in Text1 and the two menu items. Keys go
// to the letter cycle, which reads and replaces the text through TextOf; the menu items show or
// unload windows by name.
const Font verdana825BoldItalic{.name = u"Verdana", .points = 8.25f, .bold = true, .italic = true};

// The frame, title bar and menu bar, as the resize rule allows for them: 8 pixels across, 45 down.
constexpr Twips frameAcross = 120;
constexpr Twips frameDown = 675;

// Text1's whole text, as the letter cycle reads and replaces it.
class TextOf final : public letterCycle::TextAccess {
public:
    explicit TextOf(Control control) : control_(control) {}
    const text::Text& text() const override { return control_.text(); }
    void setText(text::Text text) override { control_.setText(std::move(text)); }

private:
    Control control_;
};

} // namespace

// clang-format off
const WindowDesign FrmPad::design{
    .name = "frmPad",
    .caption = u"GromfPad",
    .border = BorderStyle::Sizable,
    .controlBox = true,
    .showInTaskbar = true,
    .icon = &programIcon,
    .picture = &programIcon,
    .clientWidth = 8415,
    .clientHeight = 6360,
    .font = verdana825BoldItalic,
    .menu = {{.name = "mnuFile",
              .caption = u"&File",
              .items = {{.name = "mnuFileAbout", .caption = u"&About"},
                        {.name = "mnubar", .caption = u"-"},
                        {.name = "mnuFileExit", .caption = u"E&xit"}}}},
    .controls = {{.name = "Text1",
                  .kind = ControlKind::TextBox,
                  .text = u"",
                  .left = 0,
                  .top = 0,
                  .width = 8415,
                  .height = 6375,
                  .font = verdana825BoldItalic,
                  .tabIndex = 0,
                  .multiLine = true,
                  .scrollBars = true,
                  .locked = true}},
};
// clang-format on

FrmPad::FrmPad(Runtime& runtime) : Form(runtime, design) {
    onLoad([this] { formLoad(); });
    onResize([this] { formResize(); });
    onKeyPress("Text1", [this](char16_t code) { text1KeyPress(code); });
    onClick("mnuFileAbout", [this] { mnuFileAboutClick(); });
    onClick("mnuFileExit", [this] { mnuFileExitClick(); });
}

// The form holds no cycle state of its own, so each load has to start the cycle afresh here.
void FrmPad::formLoad() { letterCycle::reset(); }

// Keeps Text1 filling the window from its top left corner: a width() of 9000 and a height() of
// 7000 give it 8880 by 6325.
void FrmPad::formResize() {
    control("Text1").setWidth(width() - frameAcross);
    control("Text1").setHeight(height() - frameDown);
}

// The adapter lives for this one call, so the cycle must not keep a reference to it.
void FrmPad::text1KeyPress(char16_t code) {
    TextOf text1(control("Text1"));
    letterCycle::keyPress(code, text1);
}

void FrmPad::mnuFileAboutClick() { runtime().show("frmAbout"); }

// The program runs until no window is loaded, so this ends it only if frmAbout is not loaded
// either.
void FrmPad::mnuFileExitClick() { runtime().unload("frmPad"); }

} // namespace ui
