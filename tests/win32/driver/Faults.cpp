// gromfpad-faults: the Windows program with one fault chosen on its command line, for the end-to-end
// tests of what it tells the user when something goes wrong while it runs.
//
//   gromfpad-faults CLASS   the system refuses the program's windows of that class (Button, Edit,
//                           GromfPadForm), as it would when it runs out of window handles
//   gromfpad-faults key     a key press in the text area meets an error inside its window procedure
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "forms/win32/Win32Platform.hpp"
#include "ui/FrmPad.hpp"
#include "ui/Identity.hpp"
#include "ui/Program.hpp"

#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>

namespace {

std::wstring refusedClass;

// Only the program's own windows and their controls: a message box keeps its buttons. A class that the
// manifest redirects comes as "VERSION!Name".
bool refused(const CREATESTRUCTW& create) {
    if (IS_INTRESOURCE(create.lpszClass)) return false;
    const wchar_t* name = create.lpszClass;
    if (const wchar_t* bang = std::wcsrchr(name, L'!')) name = bang + 1;
    if (_wcsicmp(name, refusedClass.c_str()) != 0) return false;
    wchar_t parent[32] = L"";
    if (create.hwndParent) GetClassNameW(create.hwndParent, parent, 32);
    return !create.hwndParent || std::wcscmp(parent, L"GromfPadForm") == 0;
}

// A computer-based training hook may veto any window about to be created: CreateWindowEx then fails.
LRESULT CALLBACK refuseCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && refused(*reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs)) return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The main window, but an error that is no program's failure to build: the program cannot go on.
struct KeyFails : ui::FrmPad {
    explicit KeyFails(forms::Runtime& runtime) : FrmPad(runtime) {
        onKeyPress("Text1", [](char16_t) { throw std::logic_error("a key press went wrong"); });
    }
};

bool keyFails = false;

int program(forms::Platform& platform) {
    forms::Runtime runtime(platform);
    ui::defineWindows(runtime);
    if (keyFails) runtime.define("frmPad", [](forms::Runtime& rt) { return std::make_unique<KeyFails>(rt); });
    return runtime.run(ui::startupWindow);
}

} // namespace

int main(int argc, char** argv) {
    const std::string fault = argc > 1 ? argv[1] : "";
    if (fault == "key") {
        keyFails = true;
    } else if (!fault.empty()) {
        refusedClass.assign(fault.begin(), fault.end());
        SetWindowsHookExW(WH_CBT, refuseCreation, nullptr, GetCurrentThreadId());
    }
    return forms::win32::runApplication(ui::identity, program);
}
