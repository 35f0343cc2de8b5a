// The testbed's count of its own USER, GDI and accessible objects, made inside the process and handed out
// through a message-only window. Wine's GetGuiResources counts nothing (it gives 0 for every process), and a
// GDI handle means nothing to another process, so an honest count has to be made here.
//
// Windows are found by walking every window and keeping this process's. GDI objects, menus and icons are
// found by trying every 16-bit handle index, which Wine accepts in place of the whole handle (with its
// upper half left 0): what answers is a live object of this process.
#include "ObjectCount.hpp"

#include "forms/win32/Accessible.hpp"

#include <stdexcept>

namespace objectCount {
namespace {

constexpr UINT_PTR handleIndices = 0x10000;

struct WindowTally {
    DWORD process;
    LRESULT count;
};

BOOL CALLBACK tallyWindow(HWND hwnd, LPARAM data) {
    auto* tally = reinterpret_cast<WindowTally*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process == tally->process) ++tally->count;
    return TRUE;
}

LRESULT countWindows() {
    WindowTally tally{GetCurrentProcessId(), 0};
    // Every window under the desktop, each top-level one with its children and theirs.
    EnumChildWindows(GetDesktopWindow(), tallyWindow, reinterpret_cast<LPARAM>(&tally));
    for (HWND only = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); only;
         only = FindWindowExW(HWND_MESSAGE, only, nullptr, nullptr)) {
        tallyWindow(only, reinterpret_cast<LPARAM>(&tally));
        EnumChildWindows(only, tallyWindow, reinterpret_cast<LPARAM>(&tally));
    }
    return tally.count;
}

LRESULT countMenus() {
    LRESULT count = 0;
    for (UINT_PTR index = 1; index < handleIndices; ++index)
        if (IsMenu(reinterpret_cast<HMENU>(index))) ++count;
    return count;
}

// Drawing is the one test for an icon that makes no new objects of its own to clean up.
LRESULT countIcons() {
    HDC canvas = CreateCompatibleDC(nullptr);
    HBITMAP pixel = CreateCompatibleBitmap(canvas, 1, 1);
    HGDIOBJ previous = SelectObject(canvas, pixel);
    LRESULT count = 0;
    for (UINT_PTR index = 1; index < handleIndices; ++index)
        if (DrawIconEx(canvas, 0, 0, reinterpret_cast<HICON>(index), 1, 1, 0, nullptr, DI_NORMAL)) ++count;
    SelectObject(canvas, previous);
    DeleteObject(pixel);
    DeleteDC(canvas);
    return count;
}

LRESULT countGdi(DWORD type) {
    LRESULT count = 0;
    for (UINT_PTR index = 1; index < handleIndices; ++index) {
        const DWORD found = GetObjectType(reinterpret_cast<HGDIOBJ>(index));
        if (found && (type == 0 || found == type)) ++count;
    }
    return count;
}

LRESULT CALLBACK answer(HWND hwnd, UINT message, WPARAM kind, LPARAM lParam) {
    if (message != objectCount::message) return DefWindowProcW(hwnd, message, kind, lParam);
    switch (kind) {
    case windows:
        return countWindows();
    case menus:
        return countMenus();
    case icons:
        return countIcons();
    case gdi:
        return countGdi(0);
    case accessible:
        return forms::win32::AccessibleTree::liveObjects();
    default:
        return kind >= OBJ_PEN && kind <= OBJ_COLORSPACE ? countGdi(static_cast<DWORD>(kind)) : -1;
    }
}

} // namespace

void startAnswering() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = answer;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = objectCount::windowClass;
    if (!RegisterClassExW(&windowClass) ||
        !CreateWindowExW(0, objectCount::windowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         windowClass.hInstance, nullptr))
        throw std::runtime_error("cannot create the object count window");
}

} // namespace objectCount
