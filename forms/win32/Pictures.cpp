// Loads the program icon and decodes the JPEG backdrop (with OLE's picture loader) from the resources.
#include "Pictures.hpp"

#include "resources/windows/resource.h"

#include <ocidl.h>
#include <olectl.h>

#include <cstring>
#include <stdexcept>

namespace forms::win32 {
namespace {

// Copies a resource into a stream for OLE to decode, then keeps the bitmap's handle and size for
// painting; icons are loaded when asked for and cached by size. The constructor does one of each,
// and a failure on the way ends in cannotLoad's exception, so a finished object holds a backdrop
// and at least one icon. The destructor gives back the icons and the picture.
[[noreturn]] void cannotLoad(const char* what) {
    throw std::runtime_error(std::string("cannot load ") + what + " from the program's resources");
}

// OleLoadPicture reads from a stream; the resource is read-only memory, so the stream gets its own copy.
IPicture* decodePicture(HINSTANCE instance, int id, const char* what) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = found ? SizeofResource(instance, found) : 0;
    if (!bytes || size == 0) cannotLoad(what);

    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy) cannotLoad(what);
    std::memcpy(GlobalLock(copy), bytes, size);
    GlobalUnlock(copy);
    IStream* stream = nullptr;
    // TRUE hands the copy to the stream, which frees it on its last release; only when no stream
    // was made must it be freed here.
    if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
        GlobalFree(copy);
        cannotLoad(what);
    }
    IPicture* picture = nullptr;
    const HRESULT decoded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                           reinterpret_cast<void**>(&picture));
    // Released before the result is checked, so that a failed decode leaves neither stream nor
    // copy behind.
    stream->Release();
    if (FAILED(decoded) || !picture) cannotLoad(what);
    return picture;
}

} // namespace

Pictures::Pictures(HINSTANCE instance) : instance_(instance) {
    programIcon(GetSystemMetrics(SM_CXICON));

    backdropPicture_ = decodePicture(instance, IDR_BACKDROP, "the About backdrop (JPEG)");
    OLE_HANDLE handle = 0;
    short type = PICTYPE_UNINITIALIZED;
    BITMAP bitmap{};
    if (FAILED(backdropPicture_->get_Type(&type)) || type != PICTYPE_BITMAP ||
        FAILED(backdropPicture_->get_Handle(&handle)) ||
        !GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof bitmap, &bitmap)) {
        // A constructor that throws gets no destructor call, so the picture is released here.
        backdropPicture_->Release();
        cannotLoad("the About backdrop as a bitmap");
    }
    backdrop_ = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    backdropSize_ = {bitmap.bmWidth, bitmap.bmHeight};
}

Pictures::~Pictures() {
    for (const auto& [size, icon] : icons_)
        DestroyIcon(icon);
    if (backdropPicture_) backdropPicture_->Release();
}

HICON Pictures::programIcon(int size) {
    // A size asked for again gets the same handle, which stays valid until the destructor.
    if (auto cached = icons_.find(size); cached != icons_.end()) return cached->second;
    auto icon = static_cast<HICON>(
        LoadImageW(instance_, MAKEINTRESOURCEW(IDI_GROMFPAD), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!icon) cannotLoad("the program icon");
    icons_.emplace(size, icon);
    return icon;
}

} // namespace forms::win32
