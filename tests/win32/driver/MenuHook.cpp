// gromfpad-menuhook.dll: tells the probe what a window's menus show, from inside the program's own thread.
// Wine gives another process no menu's items (GetMenuStringW and GetMenuItemRect fail on a foreign menu),
// so the probe hooks this library into the program and asks through one registered message; the answer,
// UTF-8 "key value" lines, goes into the probe's named memory.
#include "forms/win32/Windows.hpp"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    if (length > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    return result;
}

std::string box(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, " screen %ld %ld %ld %ld", r.left, r.top, r.right - r.left,
                  r.bottom - r.top);
    return text;
}

// One line per item: its position, caption as written (with its &), whether it is highlighted, and where
// it is drawn (only while it is shown).
void describeItems(std::string& out, const char* key, HWND owner, HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t caption[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), caption, 256, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        RECT r{};
        const bool placed = GetMenuItemRect(owner, menu, static_cast<UINT>(i), &r);
        std::string escaped;
        for (const char c : utf8(caption))
            escaped += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        out += std::string(key) + " " + std::to_string(i) + " \"" + escaped + "\"" +
               ((state & MF_SEPARATOR) ? " separator" : "") + ((state & MF_HILITE) ? " hilite" : "") +
               (placed ? box(r) : "") + "\n";
    }
}

struct Popups {
    DWORD thread;
    std::string* out;
    HWND owner;
};

BOOL CALLBACK describePopup(HWND hwnd, LPARAM data) {
    auto* popups = reinterpret_cast<Popups*>(data);
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    if (std::wcscmp(name, L"#32768") != 0 || !IsWindowVisible(hwnd) ||
        GetWindowThreadProcessId(hwnd, nullptr) != popups->thread)
        return TRUE;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(hwnd, MN_GETHMENU, 0, 0));
    HMENU bar = GetMenu(popups->owner);
    int title = -1;
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        if (GetSubMenu(bar, i) == menu) title = i;
    RECT r{};
    GetWindowRect(hwnd, &r);
    *popups->out += "popup " + std::to_string(title) + box(r) + "\n";
    describeItems(*popups->out, "item", popups->owner, menu);
    return TRUE;
}

void answer(HWND window, DWORD probe) {
    std::string out;
    describeItems(out, "title", window, GetMenu(window));
    Popups popups{GetCurrentThreadId(), &out, window};
    EnumWindows(describePopup, reinterpret_cast<LPARAM>(&popups));
    const std::wstring name = L"GromfPadProbeMenu" + std::to_wstring(probe);
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name.c_str());
    if (!mapping) return;
    if (auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0))) {
        std::strncpy(view, out.c_str(), 65535);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK gromfpadMenuHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT ask = RegisterWindowMessageW(L"GromfPadProbeMenu");
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message && message->message == ask)
        answer(message->hwnd, static_cast<DWORD>(message->wParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
