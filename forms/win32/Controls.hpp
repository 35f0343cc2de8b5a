// A window's controls: text boxes and push buttons as child windows, labels, lines and pictures
// painted by their window ("windowless", as they have no window of their own).
#pragma once

#include "Pictures.hpp"
#include "TextBox.hpp"
#include "Windows.hpp"
#include "forms/core/Scale.hpp"

#include "forms/core/Design.hpp"

#include <string>

namespace forms::win32 {

// A control as its window holds it: a child window, or a windowless one that the window paints.
struct NativeControl {
    const ControlDesign* design;
    int id;                        // the child window's identifier, also for a windowless control
    HWND hwnd = nullptr;           // null for a windowless control
    HFONT font = nullptr;          // owned by the window
    RECT box;                      // in client pixels
    const std::u16string* caption; // where the design or the core keeps it; a text box keeps its own text
};

bool isWindowless(ControlKind kind);

// Creates a text box (the program's own TextBox class) or push button as a child of parent; null where the
// system refused. A default push button is drawn as the one Enter presses.
HWND createNativeControl(Context& context, HWND parent, const NativeControl& control, bool defaultButton);

// A control's box in client pixels, at its designed left and top.
RECT controlBox(const ControlDesign& control, Twips width, Twips height, const Scale& scale);

void paintWindowless(HDC dc, const NativeControl& control, const Scale& scale, Pictures& pictures);

// Where a window's background picture goes: the top left of the client area, at the picture's own size
// (its pixels at 96 DPI, scaled to the desktop's DPI).
RECT backgroundBox(const Picture& picture, const Scale& scale);

// A window's background picture (or a picture control's) stretched over a box.
void paintPicture(HDC dc, const Picture* picture, const RECT& box, Pictures& pictures);

} // namespace forms::win32
