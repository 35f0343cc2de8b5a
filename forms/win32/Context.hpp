// What every window of the Win32 backend shares: the module, the window classes, the DPI scale, the
// pictures, the default control font, the windows that take dialog keys, oleacc.dll for screen readers, and
// the forms core's edge that every window procedure runs through.
#pragma once

#include "Pictures.hpp"
#include "Windows.hpp"
#include "forms/core/Identity.hpp"
#include "forms/core/Scale.hpp"

#include <unknwn.h>

#include "forms/core/Platform.hpp"

#include <memory>
#include <string>
#include <vector>

namespace forms::win32 {

// oleacc.dll's calls that the program's objects for screen readers need.
struct Oleacc {
    LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, IUnknown*) = nullptr;
    HRESULT(WINAPI* accessibleObjectFromWindow)(HWND, DWORD, REFIID, void**) = nullptr;
};

class Context {
public:
    Context(const Platform& platform, const Identity& program);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    HINSTANCE instance() const { return instance_; }
    // The program's own window classes, named after it as tools that find its windows know them.
    const wchar_t* formClass() const { return formClass_.c_str(); }
    const wchar_t* textBoxClass() const { return textBoxClass_.c_str(); }
    const Scale& scale() const { return scale_; }
    Pictures& pictures() { return *pictures_; }
    // The system's message font, for controls where neither they nor their window name a font.
    HFONT defaultFont() const { return defaultFont_; }

    // Windows without a text box get dialog keys: Tab between their buttons, Enter and Space press the
    // default one, access keys press theirs. A window with a text box leaves every key to the text box.
    void takeDialogKeys(HWND window);
    void releaseDialogKeys(HWND window);
    // True where the message was a dialog key of such a window and has been handled.
    bool handleDialogKey(MSG& message);

    // Loaded from the system folder on a screen reader's first question, so that a program nobody reads
    // aloud never loads it, and kept for the process's life as a delay-loaded DLL would be; null where it
    // cannot be loaded.
    const Oleacc* oleacc();

    // A window procedure's edge: the message is routed through the forms core's edge, which keeps the
    // windows it unloads until the procedure is done and stops an error there (the message then counts as
    // handled).
    template <typename Route> LRESULT guarded(Route&& route) {
        LRESULT result = 0;
        platform_.handleEvent([&] { result = route(); });
        return result;
    }

private:
    // First of all: COM and the picture loader load DLLs on demand, and those come from the system folder
    // only, never from the program's folder or the current one.
    struct SystemDllsOnly {
        SystemDllsOnly();
    } systemDlls_;
    struct ComApartment {
        ComApartment();
        ~ComApartment();
    } com_;
    const Platform& platform_;
    HINSTANCE instance_;
    std::wstring formClass_, textBoxClass_;
    Scale scale_;
    std::unique_ptr<Pictures> pictures_;
    HFONT defaultFont_ = nullptr;
    std::vector<HWND> dialogWindows_;
    Oleacc oleacc_;
    bool oleaccTried_ = false;
};

} // namespace forms::win32
