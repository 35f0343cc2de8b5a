// How the probe asks the testbed for its own USER, GDI and accessible objects: a message to a message-only
// window.
#pragma once

#include "forms/win32/Windows.hpp"

namespace objectCount {

inline constexpr const wchar_t* windowClass = L"GromfPadObjectCount";

// Sent with one of the kinds below in wParam; the answer is the count.
inline constexpr UINT message = WM_APP + 1;

// GDI objects of one type are asked for by their OBJ_ type (OBJ_PEN 1 to OBJ_COLORSPACE 14).
enum Kind : WPARAM {
    windows = 100, // the process's windows, top-level, child and message-only
    menus,
    icons,      // icons and cursors
    gdi,        // GDI objects of every type, the stock objects included
    accessible, // the program's own objects for screen readers that are still alive
};

// Starts the answering window on the calling thread, which must run a message loop; the window lives as
// long as the thread.
void startAnswering();

} // namespace objectCount
