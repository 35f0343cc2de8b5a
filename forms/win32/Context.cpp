// What every window shares, set up once for the process, before the first window.
#include "Context.hpp"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace forms::win32 {
namespace {

int screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    if (dpi <= 0) throw std::runtime_error("cannot read the screen's DPI");
    return dpi;
}

HFONT createMessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    HFONT font = nullptr;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font = CreateFontIndirectW(&metrics.lfMessageFont);
    if (!font) throw std::runtime_error("cannot create the system's message font");
    return font;
}

template <typename Function> void bind(HMODULE module, const char* name, Function& function) {
    // Through void (*)(), which any function pointer may be cast to without a warning.
    function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

Context::SystemDllsOnly::SystemDllsOnly() {
    if (!SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        throw std::runtime_error("cannot limit loading DLLs to the system folder");
}

// The OLE picture loader decodes JPEG through COM objects, so the one UI thread is a COM apartment.
Context::ComApartment::ComApartment() {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        throw std::runtime_error("cannot initialise COM for the picture loader");
}

Context::ComApartment::~ComApartment() { CoUninitialize(); }

Context::Context(const Platform& platform, const Identity& program)
    : platform_(platform), instance_(GetModuleHandleW(nullptr)),
      formClass_(wide(program.name) + std::wstring(L"Form")),
      textBoxClass_(wide(program.name) + std::wstring(L"TextView")), scale_(screenDpi()) {
    // Loads comctl32 so that the version 6 BUTTON and EDIT classes of the manifest are registered.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    if (!InitCommonControlsEx(&controls)) throw std::runtime_error("cannot initialise the common controls");
    pictures_ = std::make_unique<Pictures>(instance_);
    for (const Picture* picture : program.pictures)
        pictures_->load(picture);
    defaultFont_ = createMessageFont();
}

Context::~Context() {
    pictures_.reset();
    if (defaultFont_) DeleteObject(defaultFont_);
}

void Context::takeDialogKeys(HWND window) { dialogWindows_.push_back(window); }

void Context::releaseDialogKeys(HWND window) { std::erase(dialogWindows_, window); }

bool Context::handleDialogKey(MSG& message) {
    if (!message.hwnd) return false;
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (std::find(dialogWindows_.begin(), dialogWindows_.end(), root) == dialogWindows_.end()) return false;
    return IsDialogMessageW(root, &message);
}

const Oleacc* Context::oleacc() {
    if (!oleaccTried_) {
        oleaccTried_ = true;
        if (HMODULE module = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            bind(module, "LresultFromObject", oleacc_.lresultFromObject);
            bind(module, "AccessibleObjectFromWindow", oleacc_.accessibleObjectFromWindow);
        }
    }
    return oleacc_.lresultFromObject && oleacc_.accessibleObjectFromWindow ? &oleacc_ : nullptr;
}

} // namespace forms::win32
