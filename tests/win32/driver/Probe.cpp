// gromfpad-probe: reads the state of GromfPad's windows from outside, for the end-to-end tests.
// Run in the same Wine prefix as the program; prints "key value" lines.
//
//   gromfpad-probe [--desktop NAME] COMMAND ARGS...
//
// --desktop joins the program's Wine virtual desktop (explorer /desktop=NAME), whose windows a process
// started on the default desktop does not see.
//
//   windows [EXE]                       every top-level window: handle, process, class, visibility, caption;
//                                       or only the shown ones of that program, menus left out ("shown
//                                       CAPTION")
//   count CAPTION [N [MS]]              how many top-level windows have that caption (waits up to MS for N)
//   window CAPTION                      its class, styles, outer and client sizes, position, state
//   control CAPTION CLASS               its first child of that class: id, styles, box, text
//   text CAPTION [EXPECTED [MS]]        the text box's text, escaped (waits up to MS for EXPECTED)
//   caret CAPTION                       the text box's selection, text length, first shown line,
//                                       whether the caret lies in its client area, and its length limit
//   message CAPTION [shown|gone [MS]]   a message box of that caption: its text, and its process's other
//                                       shown windows, each enabled or not (waits up to MS for it to be
//                                       shown or gone)
//   focus                               the foreground window and the control with the keyboard focus: its
//                                       class, text and accessible name
//   alive EXE [0|1 [MS]]                whether a process of that file name runs (waits up to MS for it)
//   version PATH                        the version record of a file
//   icons PATH                          the images of a file's first icon group
//   resize CAPTION WIDTH HEIGHT         gives the window that outer size in pixels
//   show CAPTION maximize|minimize|restore   as the title bar's buttons do (WM_SYSCOMMAND)
//   activate CAPTION                    brings the window to the foreground
//   menu CAPTION                        the window's menu bar titles and its shown popup menu's items:
//                                       "title N CAPTION [hilite] screen X Y W H", "popup TITLE-N screen
//                                       X Y W H", "item N CAPTION [separator] [hilite] screen X Y W H"
//   clipboard [TEXT]                    puts TEXT on the clipboard, or prints what is on it
//   screen                              the screen's DPI and the desktop's work area
//   memory EXE                          a process's working set and private bytes in KB, and what
//                                       GetGuiResources says of its USER and GDI objects
//   objects                             the testbed's own count of its USER, GDI and accessible objects
//   place CAPTION N                     where the text box draws character N (EM_POSFROMCHAR): "client X Y"
//                                       in its client pixels and "screen X Y", and its client size
//   tail CAPTION N                      the text box's length and its last N characters, escaped,
//                                       once the program is free to answer
//   keywait CAPTION MS                  prints "ready" with the text box's length, then waits up to MS
//                                       for the length to change, and prints when it changed and when the
//                                       window had painted since ("changed LENGTH MS", "shown MS":
//                                       milliseconds since 1970, as the shell's date +%s%3N gives them)
//   accessible CAPTION                  what a screen reader reads (MSAA): the window's client object, each
//                                       of its children ("child N"), and the client object of each child
//                                       window ("window CLASS"), each as role, name, value, state, default
//                                       action, shortcut and box (in the window's client pixels)
//   accessible-hold CAPTION             takes and keeps references to the client object and its children
//   accessible-held                     asks each kept object its name, says whether it answered, and lets
//                                       them go (in serve mode, after the window may have gone)
//   accessible-action CAPTION N         the default action of the client object's child N
//   serve                               reads commands from stdin, one a line with tab-separated arguments,
//                                       and ends each answer with "done CODE"; so a long test pays Wine's
//                                       start-up once
#include "forms/win32/Windows.hpp"

#include <oleacc.h>
#include <psapi.h>
#include <tlhelp32.h>

#include "ObjectCount.hpp"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length,
                        nullptr, nullptr);
    return result;
}

// Quoted, with control characters, quotes and backslashes escaped, so that CR and LF stay visible.
std::string escaped(const std::wstring& text) {
    std::string result = "\"";
    for (unsigned char c : utf8(text)) {
        switch (c) {
        case '\r':
            result += "\\r";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\t':
            result += "\\t";
            break;
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                result += hex;
            } else {
                result += static_cast<char>(c);
            }
        }
    }
    return result + "\"";
}

// The window class of the program's text boxes.
const std::wstring textBoxClass = L"GromfPadTextView";

std::wstring className(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

std::wstring caption(HWND hwnd) {
    wchar_t text[512] = {};
    GetWindowTextW(hwnd, text, 512);
    return text;
}

// WM_GETTEXT reaches into another process's control; GetWindowText would give only a cached caption.
std::wstring controlText(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

BOOL CALLBACK collectWindow(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> topLevelWindows() {
    std::vector<HWND> found;
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<HWND> windowsCaptioned(const std::wstring& wanted) {
    std::vector<HWND> found;
    for (HWND hwnd : topLevelWindows())
        if (caption(hwnd) == wanted) found.push_back(hwnd);
    return found;
}

HWND windowCaptioned(const std::wstring& wanted) {
    const std::vector<HWND> found = windowsCaptioned(wanted);
    return found.empty() ? nullptr : found.front();
}

struct ChildSearch {
    std::wstring wanted;
    HWND found = nullptr;
};

BOOL CALLBACK matchChild(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<ChildSearch*>(data);
    if (_wcsicmp(className(hwnd).c_str(), search->wanted.c_str()) != 0) return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND childOfClass(HWND parent, const std::wstring& wanted) {
    ChildSearch search{wanted};
    EnumChildWindows(parent, matchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first process of that file name, or 0.
DWORD processOf(const std::wstring& exe) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, exe.c_str()) == 0) found = entry.th32ProcessID;
    CloseHandle(snapshot);
    return found;
}

bool processRuns(const std::wstring& exe) { return processOf(exe) != 0; }

// Polls until the state reads as wanted or the time is up; the caller prints what it last read. Every 10 ms,
// so that a test that waits for a window hundreds of times loses little to the polling.
template <typename Read> auto waitFor(Read read, const std::string& wanted, long milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    auto value = read();
    while (!wanted.empty() && value != wanted && GetTickCount64() < deadline) {
        Sleep(10);
        value = read();
    }
    return value;
}

// Polls until read gives something other than none.
template <typename Read, typename Value> Value waitFor(Read read, Value none, long milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    Value value = read();
    while (value == none && GetTickCount64() < deadline) {
        Sleep(100);
        value = read();
    }
    return value;
}

int missingWindow(const std::wstring& wanted) {
    std::printf("error no window %s\n", escaped(wanted).c_str());
    return 2;
}

void printBox(const char* key, const RECT& box) {
    std::printf("%s %ld %ld %ld %ld\n", key, box.left, box.top, box.right - box.left, box.bottom - box.top);
}

void printStyles(HWND hwnd, bool child) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    std::printf("style 0x%08lx\nexstyle 0x%08lx\n", style, exStyle);
    const struct {
        DWORD bits;
        bool ex;
        const char* name;
    } flags[] = {
        {WS_CAPTION, false, "caption"},         {WS_SYSMENU, false, "sysmenu"},
        {WS_THICKFRAME, false, "sizable"},      {WS_POPUP, false, "popup"},
        {WS_HSCROLL, false, "hscroll"},         {WS_VSCROLL, false, "vscroll"},
        {WS_EX_TOOLWINDOW, true, "toolwindow"}, {WS_EX_APPWINDOW, true, "appwindow"},
        {WS_EX_CLIENTEDGE, true, "clientedge"},
    };
    std::string set;
    for (const auto& flag : flags)
        if (((flag.ex ? exStyle : style) & flag.bits) == flag.bits) set += std::string(" ") + flag.name;
    // The same bits mean the minimize and maximize boxes of a top-level window, group and tab stop of a
    // child.
    if (style & WS_MINIMIZEBOX) set += child ? " group" : " minimizebox";
    if (style & WS_MAXIMIZEBOX) set += child ? " tabstop" : " maximizebox";
    std::printf("flags%s\n", set.c_str());
}

int listWindows() {
    for (HWND hwnd : topLevelWindows()) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        std::printf("window %p pid %lu class %s visible %d caption %s\n", static_cast<void*>(hwnd), pid,
                    escaped(className(hwnd)).c_str(), IsWindowVisible(hwnd) ? 1 : 0,
                    escaped(caption(hwnd)).c_str());
    }
    return 0;
}

// The windows a user sees of one program: shown top-level windows of its processes, its menus left out.
int listShownWindows(const std::wstring& exe) {
    std::vector<DWORD> processes;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); snapshot != INVALID_HANDLE_VALUE && more;
         more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, exe.c_str()) == 0) processes.push_back(entry.th32ProcessID);
    if (snapshot != INVALID_HANDLE_VALUE) CloseHandle(snapshot);
    for (HWND hwnd : topLevelWindows()) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (IsWindowVisible(hwnd) && className(hwnd) != L"#32768" &&
            std::find(processes.begin(), processes.end(), pid) != processes.end())
            std::printf("shown %s\n", escaped(caption(hwnd)).c_str());
    }
    return 0;
}

int describeWindow(const std::wstring& wanted) {
    HWND hwnd = windowCaptioned(wanted);
    if (!hwnd) return missingWindow(wanted);
    RECT outer{}, client{};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    std::printf("class %s\n", escaped(className(hwnd)).c_str());
    printBox("outer", outer);
    std::printf("client %ld %ld\n", client.right, client.bottom);
    printStyles(hwnd, false);
    std::printf("visible %d\niconic %d\nzoomed %d\n", IsWindowVisible(hwnd) ? 1 : 0, IsIconic(hwnd) ? 1 : 0,
                IsZoomed(hwnd) ? 1 : 0);
    std::printf("owner %p\nmenu %d\n", static_cast<void*>(GetWindow(hwnd, GW_OWNER)), GetMenu(hwnd) ? 1 : 0);
    return 0;
}

int describeControl(const std::wstring& wanted, const std::wstring& wantedClass) {
    HWND parent = windowCaptioned(wanted);
    if (!parent) return missingWindow(wanted);
    HWND hwnd = childOfClass(parent, wantedClass);
    if (!hwnd) {
        std::printf("error no control of class %s\n", escaped(wantedClass).c_str());
        return 2;
    }
    RECT screen{};
    GetWindowRect(hwnd, &screen);
    RECT box = screen;
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
    std::printf("class %s\nid %d\n", escaped(className(hwnd)).c_str(), GetDlgCtrlID(hwnd));
    printBox("box", box);
    printBox("screen", screen);
    printStyles(hwnd, true);
    std::printf("text %s\n", escaped(controlText(hwnd)).c_str());
    return 0;
}

int printText(const std::wstring& wanted, const std::string& expected, long milliseconds) {
    const std::string text = waitFor(
        [&] {
            HWND parent = windowCaptioned(wanted);
            HWND box = parent ? childOfClass(parent, textBoxClass) : nullptr;
            return box ? escaped(controlText(box)) : std::string("(no text box)");
        },
        expected, milliseconds);
    std::printf("text %s\n", text.c_str());
    return 0;
}

// Where the caret stands and whether it can be seen: its character position against the text's length,
// and whether its line is among the shown ones and its column within the shown width. (A text box gives
// no place for the position just past the end, so the caret's line and last character stand in for it.)
int printCaret(const std::wstring& wanted) {
    HWND parent = windowCaptioned(wanted);
    HWND box = parent ? childOfClass(parent, textBoxClass) : nullptr;
    if (!box) return missingWindow(wanted);
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const auto length = static_cast<DWORD>(SendMessageW(box, WM_GETTEXTLENGTH, 0, 0));
    const auto first = static_cast<long>(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0));
    const auto line = static_cast<long>(SendMessageW(box, EM_LINEFROMCHAR, end, 0));
    const auto lineStart = static_cast<DWORD>(SendMessageW(box, EM_LINEINDEX, line, 0));
    RECT client{};
    GetClientRect(box, &client);
    // The line height as the box lays its lines out (another process's font handle is no use here).
    auto top = [&](long ofLine) {
        const auto index = static_cast<WPARAM>(SendMessageW(box, EM_LINEINDEX, ofLine, 0));
        return static_cast<short>(HIWORD(static_cast<DWORD>(SendMessageW(box, EM_POSFROMCHAR, index, 0))));
    };
    const auto lines = static_cast<long>(SendMessageW(box, EM_GETLINECOUNT, 0, 0));
    const long lineHeight = first + 1 < lines ? top(first + 1) - top(first) : 0;
    const long shownLines = lineHeight > 0 ? client.bottom / lineHeight : 1;
    bool across = true;
    if (end > lineStart) {
        const auto place = static_cast<DWORD>(SendMessageW(box, EM_POSFROMCHAR, end - 1, 0));
        const int x = static_cast<short>(LOWORD(place));
        across = place != 0xFFFFFFFF && x >= 0 && x < client.right;
    } else {
        SCROLLINFO scroll{};
        scroll.cbSize = sizeof scroll;
        scroll.fMask = SIF_POS;
        GetScrollInfo(box, SB_HORZ, &scroll);
        across = scroll.nPos == 0;
    }
    const bool down = line >= first && line < first + shownLines;
    std::printf("selection %lu %lu\nlength %lu\nfirstline %ld\ncaretline %ld\nshownlines %ld\ninview %d\n",
                start, end, length, first, line, shownLines, across && down ? 1 : 0);
    std::printf("limit %lu\n", static_cast<unsigned long>(SendMessageW(box, EM_GETLIMITTEXT, 0, 0)));
    return 0;
}

// A message box is a dialog of the system's dialog class; the main window may share its caption.
HWND messageBox(const std::wstring& wanted) {
    for (HWND hwnd : windowsCaptioned(wanted))
        if (className(hwnd) == L"#32770" && IsWindowVisible(hwnd)) return hwnd;
    return nullptr;
}

int printMessage(const std::wstring& wanted, const std::wstring& until, long milliseconds) {
    if (until == L"gone")
        waitFor([&] { return messageBox(wanted) != nullptr; }, true, milliseconds);
    else
        waitFor([&] { return messageBox(wanted); }, HWND{}, milliseconds);
    HWND box = messageBox(wanted);
    if (!box) {
        std::printf("message none\n");
        return 0;
    }
    // Its text is the static control with the identifier -1.
    HWND text = GetDlgItem(box, 0xFFFF);
    std::printf("message %s\n", escaped(text ? controlText(text) : L"").c_str());
    DWORD process = 0;
    GetWindowThreadProcessId(box, &process);
    for (HWND hwnd : topLevelWindows()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (hwnd != box && owner == process && IsWindowVisible(hwnd))
            std::printf("beside %s enabled %d\n", escaped(caption(hwnd)).c_str(),
                        IsWindowEnabled(hwnd) ? 1 : 0);
    }
    return 0;
}

std::string accessibleName(HWND hwnd);

int printFocus() {
    HWND foreground = GetForegroundWindow();
    std::printf("foreground %s\n", escaped(foreground ? caption(foreground) : L"").c_str());
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (foreground && GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &thread) &&
        thread.hwndFocus) {
        std::printf("focus-class %s\nfocus-text %s\n", escaped(className(thread.hwndFocus)).c_str(),
                    escaped(controlText(thread.hwndFocus)).c_str());
        std::printf("focus-name %s\n", accessibleName(thread.hwndFocus).c_str());
    } else {
        std::printf("focus-class \"\"\nfocus-text \"\"\nfocus-name \"\"\n");
    }
    return 0;
}

int printVersion(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<unsigned char> record(size);
    if (!size || !GetFileVersionInfoW(path.c_str(), 0, size, record.data())) {
        std::printf("error no version record in %s\n", escaped(path).c_str());
        return 2;
    }
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(record.data(), L"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        std::printf("fixed-file %u.%u.%u.%u\nfixed-product %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS),
                    LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                    LOWORD(fixed->dwFileVersionLS), HIWORD(fixed->dwProductVersionMS),
                    LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
                    LOWORD(fixed->dwProductVersionLS));
    }
    if (VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", &value, &length))
        for (UINT i = 0; i + 4 <= length; i += 4) {
            const auto* pair = static_cast<const WORD*>(value) + i / 2;
            std::printf("translation %04x %04x\n", pair[0], pair[1]);
        }
    for (const wchar_t* name : {L"ProductName", L"InternalName", L"OriginalFilename", L"FileVersion",
                                L"ProductVersion", L"CompanyName", L"FileDescription", L"LegalCopyright"}) {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040704B0\\") + name;
        if (VerQueryValueW(record.data(), key.c_str(), &value, &length) && length > 0)
            std::printf("%s %s\n", utf8(name).c_str(), escaped(static_cast<const wchar_t*>(value)).c_str());
        else
            std::printf("%s (missing)\n", utf8(name).c_str());
    }
    return 0;
}

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width, height, colourCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInRes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

BOOL CALLBACK firstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    *reinterpret_cast<LPWSTR*>(found) = IS_INTRESOURCE(name) ? name : _wcsdup(name);
    return FALSE;
}

int printIcons(const std::wstring& path) {
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        std::printf("error cannot open %s\n", escaped(path).c_str());
        return 2;
    }
    // The first group is the one that Explorer shows as the file's icon.
    LPWSTR first = nullptr;
    EnumResourceNamesW(module, RT_GROUP_ICON, firstName, reinterpret_cast<LONG_PTR>(&first));
    HRSRC group = first ? FindResourceW(module, first, RT_GROUP_ICON) : nullptr;
    const auto* header =
        group ? static_cast<const GroupIconHeader*>(LockResource(LoadResource(module, group))) : nullptr;
    if (!header) {
        std::printf("error no icon group\n");
        return 2;
    }
    if (IS_INTRESOURCE(first))
        std::printf("group %u\n", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(first)));
    for (WORD i = 0; i < header->count; ++i) {
        const GroupIconEntry& entry = header->entries[i];
        // The image's own header says what it really holds.
        HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
        const auto* dib =
            image ? static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, image))) : nullptr;
        std::printf("image %dx%d colours %u bits %u dib-bits %d\n", entry.width ? entry.width : 256,
                    entry.height ? entry.height : 256, entry.colourCount, entry.bitCount,
                    dib && dib->biSize == sizeof(BITMAPINFOHEADER) ? dib->biBitCount : -1);
    }
    FreeLibrary(module);
    return 0;
}

int resizeWindow(const std::wstring& wanted, int width, int height) {
    HWND hwnd = windowCaptioned(wanted);
    if (!hwnd) return missingWindow(wanted);
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    printBox("outer", outer);
    return 0;
}

int showWindow(const std::wstring& wanted, const std::wstring& how) {
    HWND hwnd = windowCaptioned(wanted);
    if (!hwnd) return missingWindow(wanted);
    // The system command that the title bar's buttons send, so that the program sees what a click gives it.
    const WPARAM command = how == L"maximize" ? SC_MAXIMIZE : how == L"minimize" ? SC_MINIMIZE : SC_RESTORE;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(hwnd, WM_SYSCOMMAND, command, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    std::printf("shown %s\n", utf8(how).c_str());
    return 0;
}

// What the window's menus show (see MenuHook.cpp): the hook library sits beside the probe, runs inside the
// program's thread for one registered message and writes its answer into memory that the probe names.
int printMenus(const std::wstring& wanted) {
    HWND hwnd = windowCaptioned(wanted);
    if (!hwnd) return missingWindow(wanted);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring library = path;
    library = library.substr(0, library.find_last_of(L"\\/") + 1) + L"gromfpad-menuhook.dll";
    HMODULE module = LoadLibraryW(library.c_str());
    auto hook =
        module
            ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(module, "gromfpadMenuHook")))
            : nullptr;
    if (!hook) {
        std::printf("error cannot load %s\n", escaped(library).c_str());
        return 2;
    }
    constexpr DWORD size = 65536;
    const std::wstring name = L"GromfPadProbeMenu" + std::to_wstring(GetCurrentProcessId());
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name.c_str());
    auto* view =
        mapping ? static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size)) : nullptr;
    HHOOK installed = view ? SetWindowsHookExW(WH_CALLWNDPROC, hook, module, 0) : nullptr;
    if (installed) {
        view[0] = '\0';
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(hwnd, RegisterWindowMessageW(L"GromfPadProbeMenu"), GetCurrentProcessId(), 0,
                            SMTO_ABORTIFHUNG, 5000, &ignored);
        view[size - 1] = '\0';
        std::fputs(view, stdout);
        UnhookWindowsHookEx(installed);
    } else {
        std::printf("error cannot hook the program's thread\n");
    }
    if (view) UnmapViewOfFile(view);
    if (mapping) CloseHandle(mapping);
    FreeLibrary(module);
    return installed ? 0 : 2;
}

int activate(const std::wstring& wanted) {
    HWND hwnd = windowCaptioned(wanted);
    if (!hwnd) return missingWindow(wanted);
    std::printf("activated %d\n", SetForegroundWindow(hwnd) ? 1 : 0);
    return 0;
}

int printClipboard() {
    std::wstring text;
    if (OpenClipboard(nullptr)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const wchar_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    std::printf("clipboard %s\n", escaped(text).c_str());
    return 0;
}

int setClipboard(const std::wstring& text) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory || !OpenClipboard(nullptr)) return 2;
    std::wmemcpy(static_cast<wchar_t*>(GlobalLock(memory)), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    EmptyClipboard();
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    std::printf("clipboard-set %d\n", set ? 1 : 0);
    return set ? 0 : 2;
}

int printMemory(const std::wstring& exe) {
    const DWORD id = processOf(exe);
    HANDLE process = id ? OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id) : nullptr;
    if (!process) {
        std::printf("error no process %s\n", escaped(exe).c_str());
        return 2;
    }
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    const bool read = GetProcessMemoryInfo(process, &counters, sizeof counters);
    if (read)
        std::printf("workingset %lu\nprivate %lu\n",
                    static_cast<unsigned long>(counters.WorkingSetSize / 1024),
                    static_cast<unsigned long>(counters.PagefileUsage / 1024));
    std::printf("gui-user %lu\ngui-gdi %lu\n", GetGuiResources(process, GR_USEROBJECTS),
                GetGuiResources(process, GR_GDIOBJECTS));
    CloseHandle(process);
    return read ? 0 : 2;
}

int printObjects() {
    HWND counter = FindWindowExW(HWND_MESSAGE, nullptr, objectCount::windowClass, nullptr);
    if (!counter) {
        std::printf("error no object count window: only gromfpad-testbed.exe has one\n");
        return 2;
    }
    const struct {
        WPARAM kind;
        const char* name;
    } kinds[] = {
        {objectCount::windows, "windows"},
        {objectCount::menus, "menus"},
        {objectCount::icons, "icons"},
        {objectCount::gdi, "gdi"},
        {objectCount::accessible, "accessible"},
        {OBJ_DC, "gdi-dc"},
        {OBJ_MEMDC, "gdi-memdc"},
        {OBJ_BITMAP, "gdi-bitmap"},
        {OBJ_FONT, "gdi-font"},
        {OBJ_BRUSH, "gdi-brush"},
        {OBJ_PEN, "gdi-pen"},
        {OBJ_REGION, "gdi-region"},
        {OBJ_PAL, "gdi-palette"},
    };
    long user = 0;
    for (const auto& kind : kinds) {
        DWORD_PTR count = 0;
        if (!SendMessageTimeoutW(counter, objectCount::message, kind.kind, 0, SMTO_BLOCK, 20000, &count)) {
            std::printf("error the object count window does not answer\n");
            return 2;
        }
        std::printf("%s %ld\n", kind.name, static_cast<long>(count));
        if (kind.kind == objectCount::windows || kind.kind == objectCount::menus ||
            kind.kind == objectCount::icons)
            user += static_cast<long>(count);
    }
    std::printf("user %ld\n", user);
    return 0;
}

// The shell's clock: date +%s%3N.
long long epochMilliseconds() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG since1601 = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<long long>((since1601 - 116444736000000000ULL) / 10000);
}

// A busy program answers once it is free again, which is the moment wanted: no timeout for being hung.
long long lengthOf(HWND box, long milliseconds) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_BLOCK, static_cast<UINT>(milliseconds),
                             &length))
        return -1;
    return static_cast<long long>(length);
}

HWND textBoxOf(HWND parent) { return parent ? childOfClass(parent, textBoxClass) : nullptr; }

int printPlace(const std::wstring& wanted, long long index) {
    HWND box = textBoxOf(windowCaptioned(wanted));
    if (!box) return missingWindow(wanted);
    const auto place = static_cast<DWORD>(SendMessageW(box, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0));
    RECT client{};
    GetClientRect(box, &client);
    std::printf("clientsize %ld %ld\n", client.right, client.bottom);
    if (place == 0xFFFFFFFF) {
        std::printf("client none\nscreen none\n");
        return 0;
    }
    POINT at{static_cast<short>(LOWORD(place)), static_cast<short>(HIWORD(place))};
    std::printf("client %ld %ld\n", at.x, at.y);
    ClientToScreen(box, &at);
    std::printf("screen %ld %ld\n", at.x, at.y);
    return 0;
}

int printTail(const std::wstring& wanted, std::size_t count) {
    HWND box = textBoxOf(windowCaptioned(wanted));
    if (!box) return missingWindow(wanted);
    // A program that is still busy (taking a long text) is waited for, however long it takes.
    lengthOf(box, 600000);
    const std::wstring text = controlText(box);
    std::printf("length %lu\ntail %s\n", static_cast<unsigned long>(text.size()),
                escaped(text.substr(text.size() - std::min(count, text.size()))).c_str());
    return 0;
}

int waitForKey(const std::wstring& wanted, long milliseconds) {
    HWND parent = windowCaptioned(wanted);
    HWND box = textBoxOf(parent);
    if (!box) return missingWindow(wanted);
    const long long before = lengthOf(box, milliseconds);
    std::printf("ready %lld\n", before);
    std::fflush(stdout);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    long long length = before;
    while ((length == before || length < 0) && GetTickCount64() < deadline) {
        Sleep(1);
        length = lengthOf(box, milliseconds);
    }
    if (length == before || length < 0) {
        std::printf("unchanged %lld\n", length);
        return 1;
    }
    std::printf("changed %lld %lld\n", length, epochMilliseconds());
    // Shown: nothing is left to paint in the window or its text area, and a message sent after that gets
    // through, so that a paint already begun is over as well.
    while ((GetUpdateRect(box, nullptr, FALSE) || GetUpdateRect(parent, nullptr, FALSE)) &&
           GetTickCount64() < deadline)
        Sleep(1);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(parent, WM_NULL, 0, 0, SMTO_BLOCK, static_cast<UINT>(milliseconds), &ignored);
    std::printf("shown %lld\n", epochMilliseconds());
    return 0;
}

// COM, which carries every question to the program's objects, once for the accessibility commands.
bool comReady() {
    static const bool ready = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    return ready;
}

std::string roleName(const VARIANT& role) {
    if (role.vt == VT_BSTR) return utf8(role.bstrVal);
    if (role.vt != VT_I4) return "(no role)";
    switch (role.lVal) {
    case ROLE_SYSTEM_WINDOW:
        return "window";
    case ROLE_SYSTEM_CLIENT:
        return "client";
    case ROLE_SYSTEM_GRAPHIC:
        return "graphic";
    case ROLE_SYSTEM_STATICTEXT:
        return "statictext";
    case ROLE_SYSTEM_TEXT:
        return "text";
    case ROLE_SYSTEM_PUSHBUTTON:
        return "pushbutton";
    }
    return "role-" + std::to_string(role.lVal);
}

// The state bits by name, lowest first, joined with '+'.
std::string stateNames(const VARIANT& state) {
    if (state.vt != VT_I4) return "(no state)";
    const struct {
        long bit;
        const char* name;
    } names[] = {
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_FOCUSED, "focused"},
        {STATE_SYSTEM_PRESSED, "pressed"},         {STATE_SYSTEM_READONLY, "readonly"},
        {STATE_SYSTEM_DEFAULT, "default"},         {STATE_SYSTEM_INVISIBLE, "invisible"},
        {STATE_SYSTEM_OFFSCREEN, "offscreen"},     {STATE_SYSTEM_FOCUSABLE, "focusable"},
    };
    std::string set;
    const auto add = [&set](const char* name) {
        if (!set.empty()) set += '+';
        set += name;
    };
    long rest = state.lVal;
    for (const auto& name : names)
        if (rest & name.bit) {
            add(name.name);
            rest &= ~name.bit;
        }
    if (rest) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%lx", rest);
        add(hex);
    }
    return set.empty() ? "normal" : set;
}

// One text property, escaped; empty where there is none. The BSTR is read only once the call has filled it.
template <typename Get> std::string textOf(Get get) {
    BSTR text = nullptr;
    const HRESULT result = get(&text);
    std::string found;
    if (result == S_OK && text) found = escaped(std::wstring(text, SysStringLen(text)));
    SysFreeString(text);
    return found;
}

// Role, name, value, state, default action, shortcut and box of one object (or of its child).
std::string describe(IAccessible* object, long child, POINT origin) {
    VARIANT id{};
    id.vt = VT_I4;
    id.lVal = child;
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    object->get_accRole(id, &role);
    object->get_accState(id, &state);
    const std::string name = textOf([&](BSTR* out) { return object->get_accName(id, out); });
    const std::string value = textOf([&](BSTR* out) { return object->get_accValue(id, out); });
    const std::string action = textOf([&](BSTR* out) { return object->get_accDefaultAction(id, out); });
    const std::string shortcut = textOf([&](BSTR* out) { return object->get_accKeyboardShortcut(id, out); });
    long x = 0, y = 0, width = 0, height = 0;
    const bool placed = SUCCEEDED(object->accLocation(&x, &y, &width, &height, id));
    std::string line = roleName(role) + " " + (name.empty() ? "(no name)" : name);
    if (!value.empty()) line += " value " + value;
    line += " state " + stateNames(state);
    if (!action.empty()) line += " action " + action;
    if (!shortcut.empty()) line += " shortcut " + shortcut;
    if (placed)
        line += " box " + std::to_string(x - origin.x) + " " + std::to_string(y - origin.y) + " " +
                std::to_string(width) + " " + std::to_string(height);
    VariantClear(&role);
    VariantClear(&state);
    return line;
}

IAccessible* clientObject(HWND hwnd) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

// The name a screen reader reads for a control's window, escaped, as its own client object gives it.
std::string accessibleName(HWND hwnd) {
    IAccessible* object = comReady() ? clientObject(hwnd) : nullptr;
    if (!object) return "\"\"";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    const std::string name = textOf([&](BSTR* out) { return object->get_accName(self, out); });
    object->Release();
    return name.empty() ? "\"\"" : name;
}

// The client object's children as AccessibleChildren gives them: objects of their own, or child ids.
std::vector<VARIANT> childrenOf(IAccessible* client) {
    long count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(std::max(count, 0L)));
    LONG got = 0;
    if (count > 0 && FAILED(AccessibleChildren(client, 0, count, children.data(), &got))) got = 0;
    children.resize(static_cast<std::size_t>(got));
    return children;
}

BOOL CALLBACK collectChild(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// The client object of the window with that caption, or null after saying why; the caller releases it.
IAccessible* clientOfWindow(const std::wstring& wanted, HWND* window = nullptr) {
    HWND top = windowCaptioned(wanted);
    if (!top) {
        missingWindow(wanted);
        return nullptr;
    }
    if (!comReady()) return nullptr;
    IAccessible* client = clientObject(top);
    if (!client) std::printf("error no client object\n");
    if (window) *window = top;
    return client;
}

int printAccessible(const std::wstring& wanted) {
    HWND top = nullptr;
    IAccessible* client = clientOfWindow(wanted, &top);
    if (!client) return 2;
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    std::vector<VARIANT> children = childrenOf(client);
    std::printf("client %s children %u\n", describe(client, CHILDID_SELF, origin).c_str(),
                static_cast<unsigned>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) {
        VARIANT& child = children[i];
        IAccessible* own = nullptr;
        if (child.vt == VT_DISPATCH && child.pdispVal)
            child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&own));
        const std::string line = own                 ? describe(own, CHILDID_SELF, origin)
                                 : child.vt == VT_I4 ? describe(client, child.lVal, origin)
                                                     : std::string("(no object)");
        std::printf("child %u %s\n", static_cast<unsigned>(i + 1), line.c_str());
        if (own) own->Release();
        VariantClear(&child);
    }
    client->Release();
    std::vector<HWND> windows;
    EnumChildWindows(top, collectChild, reinterpret_cast<LPARAM>(&windows));
    for (HWND hwnd : windows) {
        IAccessible* object = clientObject(hwnd);
        std::printf("window %s %s\n", utf8(className(hwnd)).c_str(),
                    object ? describe(object, CHILDID_SELF, origin).c_str() : "(no client object)");
        if (object) object->Release();
    }
    return 0;
}

std::vector<IAccessible*> heldObjects;

int holdAccessible(const std::wstring& wanted) {
    IAccessible* client = clientOfWindow(wanted);
    if (!client) return 2;
    heldObjects.push_back(client);
    for (VARIANT& child : childrenOf(client)) {
        IAccessible* own = nullptr;
        if (child.vt == VT_DISPATCH && child.pdispVal)
            child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&own));
        if (own) heldObjects.push_back(own);
        VariantClear(&child);
    }
    std::printf("holding %u\n", static_cast<unsigned>(heldObjects.size()));
    return 0;
}

int askHeld() {
    for (std::size_t i = 0; i < heldObjects.size(); ++i) {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        const HRESULT result = heldObjects[i]->get_accName(self, &name);
        SysFreeString(name);
        if (SUCCEEDED(result))
            std::printf("held %u answered\n", static_cast<unsigned>(i));
        else
            std::printf("held %u failed 0x%08lx\n", static_cast<unsigned>(i),
                        static_cast<unsigned long>(result));
        heldObjects[i]->Release();
    }
    heldObjects.clear();
    return 0;
}

int doAccessibleAction(const std::wstring& wanted, long child) {
    IAccessible* client = clientOfWindow(wanted);
    if (!client) return 2;
    VARIANT id{};
    id.vt = VT_I4;
    id.lVal = child;
    const HRESULT result = client->accDoDefaultAction(id);
    client->Release();
    std::printf("action-result 0x%08lx\n", static_cast<unsigned long>(result));
    return SUCCEEDED(result) ? 0 : 1;
}

long number(const std::wstring& text) { return std::wcstol(text.c_str(), nullptr, 10); }

int usage() {
    std::fprintf(
        stderr,
        "usage: gromfpad-probe windows|count|window|control|text|caret|message|focus|alive|version|icons|"
        "resize|show|activate|menu|clipboard|screen|memory|objects|tail|keywait|accessible|"
        "accessible-hold|accessible-held|accessible-action|serve ... (see the top of Probe.cpp)\n");
    return 1;
}

// One command; args[0] names it.
int runCommand(const std::vector<std::wstring>& args) {
    const std::size_t argc = args.size();
    const std::wstring command = argc > 0 ? args[0] : L"";
    auto arg = [&](std::size_t i) { return i < argc ? args[i] : std::wstring(); };
    auto milliseconds = [&](std::size_t i) { return i < argc ? number(args[i]) : 0; };
    if (command == L"windows") return argc >= 2 ? listShownWindows(arg(1)) : listWindows();
    if (command == L"count" && argc >= 2) {
        const std::string count = waitFor([&] { return std::to_string(windowsCaptioned(arg(1)).size()); },
                                          utf8(arg(2)), milliseconds(3));
        std::printf("count %s\n", count.c_str());
        return 0;
    }
    if (command == L"window" && argc >= 2) return describeWindow(arg(1));
    if (command == L"control" && argc >= 3) return describeControl(arg(1), arg(2));
    if (command == L"text" && argc >= 2) {
        std::string expected;
        if (argc > 2) expected.append("\"").append(utf8(arg(2))).append("\"");
        return printText(arg(1), expected, milliseconds(3));
    }
    if (command == L"caret" && argc >= 2) return printCaret(arg(1));
    if (command == L"message" && argc >= 2) return printMessage(arg(1), arg(2), milliseconds(3));
    if (command == L"focus") return printFocus();
    if (command == L"alive" && argc >= 2) {
        const std::string alive = waitFor([&] { return std::string(processRuns(arg(1)) ? "1" : "0"); },
                                          utf8(arg(2)), milliseconds(3));
        std::printf("alive %s\n", alive.c_str());
        return 0;
    }
    if (command == L"version" && argc >= 2) return printVersion(arg(1));
    if (command == L"icons" && argc >= 2) return printIcons(arg(1));
    if (command == L"resize" && argc >= 4)
        return resizeWindow(arg(1), static_cast<int>(number(arg(2))), static_cast<int>(number(arg(3))));
    if (command == L"show" && argc >= 3) return showWindow(arg(1), arg(2));
    if (command == L"activate" && argc >= 2) return activate(arg(1));
    if (command == L"menu" && argc >= 2) return printMenus(arg(1));
    if (command == L"clipboard") return argc >= 2 ? setClipboard(arg(1)) : printClipboard();
    if (command == L"screen") {
        HDC screen = GetDC(nullptr);
        std::printf("dpi %d\n", GetDeviceCaps(screen, LOGPIXELSX));
        ReleaseDC(nullptr, screen);
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        printBox("workarea", work);
        return 0;
    }
    if (command == L"memory" && argc >= 2) return printMemory(arg(1));
    if (command == L"objects") return printObjects();
    if (command == L"place" && argc >= 3) return printPlace(arg(1), number(arg(2)));
    if (command == L"tail" && argc >= 3) return printTail(arg(1), static_cast<std::size_t>(number(arg(2))));
    if (command == L"keywait" && argc >= 3) return waitForKey(arg(1), number(arg(2)));
    if (command == L"accessible" && argc >= 2) return printAccessible(arg(1));
    if (command == L"accessible-hold" && argc >= 2) return holdAccessible(arg(1));
    if (command == L"accessible-held") return askHeld();
    if (command == L"accessible-action" && argc >= 3) return doAccessibleAction(arg(1), number(arg(2)));
    return usage();
}

int serve() {
    _setmode(_fileno(stdin), _O_BINARY);
    std::string line;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        std::vector<std::wstring> args;
        for (std::size_t from = 0;;) {
            const std::size_t tab = line.find('\t', from);
            args.push_back(forms::win32::widen(line.substr(from, tab - from)));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        line.clear();
        const int result = runCommand(args);
        std::printf("done %d\n", result);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // Physical pixels, as the program (DPI aware) sees them.
    SetProcessDPIAware();
    // "\n" stays "\n" for the shell that reads us.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc > 2 && std::wstring(argv[1]) == L"--desktop") {
        // The desktop comes with the program's explorer: give it a while to be created.
        HDESK desktop = waitFor([&] { return OpenDesktopW(argv[2], 0, FALSE, GENERIC_ALL); }, HDESK{}, 20000);
        if (!desktop || !SetThreadDesktop(desktop)) {
            std::printf("error cannot join the desktop %s\n", escaped(argv[2]).c_str());
            return 2;
        }
        argc -= 2;
        argv += 2;
    }
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    const int result = args.size() == 1 && args[0] == L"serve" ? serve() : runCommand(args);
    std::fflush(stdout);
    return result;
}
