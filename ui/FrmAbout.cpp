// frmAbout's design and its one handler.
#include "FrmAbout.hpp"

#include "Identity.hpp"

namespace ui {
namespace {

using namespace forms;

// Builds the About window from one constant table and gives its button a handler. The constructor
// passes the table to Form, then ties a click on Command1 to command1Click, which unloads the
// window by name. The table keeps only the addresses of the pictures, so it does not matter
// whether they are initialised before it. Positions count 15 units to a pixel: the 640 by 480
// backdrop is laid out at 9600 by 7200, and its top of -1440 leaves the first 96 pixel rows above
// the window's upper edge.
constexpr Rgb white{255, 255, 255};
constexpr Rgb silver{192, 192, 192};
constexpr Rgb grey{128, 128, 128};
// For the warranty line alone, the one label that is not transparent. It runs from 0 to 9255, past
// the client width of 9180, so its strip leaves no gap at the right.
constexpr Rgb red{255, 0, 0};

// Sizes are in points, unlike the positions in the design. The design sets no window font, so each
// label has to name its own through this.
Font verdanaBold(float points) {
    return {.name = u"Verdana", .points = points, .bold = true, .italic = false};
}

} // namespace

// clang-format off
const WindowDesign FrmAbout::design{
    .name = "frmAbout",
    .caption = u"About GromfPad...",
    .border = BorderStyle::FixedToolWindow,
    .controlBox = false,
    .showInTaskbar = false,
    .icon = nullptr,
    .picture = nullptr,
    .clientWidth = 9180,
    .clientHeight = 3345,
    .font = std::nullopt,
    .menu = {},
    .controls = {
        {.name = "Command1",
         .kind = ControlKind::CommandButton,
         .text = u"&OK",
         .left = 7560, .top = 2520, .width = 1215, .height = 375,
         .tabIndex = 1},
        {.name = "Line1",
         .kind = ControlKind::Line,
         .line = {.x1 = 240, .y1 = 840, .x2 = 2280, .y2 = 840},
         .foreColor = grey},
        {.name = "Label7",
         .kind = ControlKind::Label,
         .text = u"PAD",
         .left = 1320, .top = 435, .width = 1095, .height = 375,
         .foreColor = white, .font = verdanaBold(14.25f),
         .transparent = true, .tabIndex = 7},
        {.name = "Label6",
         .kind = ControlKind::Label,
         .text = u"gromf",
         .left = 840, .top = 240, .width = 2295, .height = 495,
         .foreColor = silver, .font = verdanaBold(15.75f),
         .transparent = true, .tabIndex = 6},
        {.name = "Image2",
         .kind = ControlKind::Picture,
         .left = 240, .top = 240, .width = 480, .height = 480,
         .picture = &programIcon},
        {.name = "Label5",
         .kind = ControlKind::Label,
         .text = u"gromf.example.org",
         .left = 6720, .top = 1200, .width = 2055, .height = 255,
         .foreColor = white, .font = verdanaBold(8.25f),
         .alignment = Alignment::Right, .transparent = true, .tabIndex = 5},
        {.name = "Label4",
         .kind = ControlKind::Label,
         .text = u"ole@example.org",
         .left = 6720, .top = 480, .width = 2055, .height = 255,
         .foreColor = white, .font = verdanaBold(8.25f),
         .alignment = Alignment::Right, .transparent = true, .tabIndex = 4},
        {.name = "Label3",
         .kind = ControlKind::Label,
         .text = u"Free of charge and without any warranty. Not to be recompiled or altered in any way.",
         .left = 0, .top = 3120, .width = 9255, .height = 255,
         .foreColor = red, .font = verdanaBold(8.25f),
         .alignment = Alignment::Left, .transparent = false, .tabIndex = 3},
        {.name = "Label2",
         .kind = ControlKind::Label,
         .text = u"produced by the Humbug Crew",
         .left = 5160, .top = 960, .width = 3615, .height = 255,
         .foreColor = white, .font = verdanaBold(8.25f),
         .alignment = Alignment::Right, .transparent = true, .tabIndex = 2},
        {.name = "Label1",
         .kind = ControlKind::Label,
         .text = u"written and designed by Ole Brummer of Humbug Crew",
         .left = 3240, .top = 240, .width = 5535, .height = 255,
         .foreColor = white, .font = verdanaBold(8.25f),
         .alignment = Alignment::Right, .transparent = true, .tabIndex = 0},
        {.name = "Image1",
         .kind = ControlKind::Picture,
         .left = 0, .top = -1440, .width = 9600, .height = 7200,
         .picture = &aboutBackdrop},
    },
};
// clang-format on

FrmAbout::FrmAbout(Runtime& runtime) : Form(runtime, design) {
    // The name must match the control's in the design. The handler captures this, so it may be
    // called only while the form lives.
    onClick("Command1", [this] { command1Click(); });
}

// The name must be the one FrmPad shows the window by. Unloading comes last, so nothing here uses
// the form afterwards.
void FrmAbout::command1Click() { runtime().unload("frmAbout"); }

} // namespace ui
