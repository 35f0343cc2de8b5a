// Loads icons and decodes JPEG pictures (with OLE's picture loader) from the program's resources.
#include "Pictures.hpp"

#include <ocidl.h>
#include <olectl.h>

#include <cstring>
#include <stdexcept>

namespace forms::win32 {
namespace {

[[noreturn]] void cannotLoad(const std::string& what) {
    throw std::runtime_error("cannot load " + what + " from the program's resources");
}

// OleLoadPicture reads from a stream; the resource is read-only memory, so the stream gets its own copy.
IPicture* decodePicture(HINSTANCE instance, int id, const std::string& what) {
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
    if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
        GlobalFree(copy);
        cannotLoad(what);
    }
    IPicture* picture = nullptr;
    const HRESULT decoded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                           reinterpret_cast<void**>(&picture));
    stream->Release();
    if (FAILED(decoded) || !picture) cannotLoad(what);
    return picture;
}

} // namespace

void Pictures::load(const Picture* picture) {
    if (!picture || bitmaps_.count(picture)) return;
    if (picture->icon) {
        icon(picture, GetSystemMetrics(SM_CXICON));
        return;
    }
    const std::string what = picture->what + " (JPEG)";
    IPicture* decoded = decodePicture(instance_, picture->resource, what);
    OLE_HANDLE handle = 0;
    short type = PICTYPE_UNINITIALIZED;
    BITMAP bitmap{};
    if (FAILED(decoded->get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(decoded->get_Handle(&handle)) ||
        !GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof bitmap, &bitmap)) {
        decoded->Release();
        cannotLoad(picture->what + " as a bitmap");
    }
    bitmaps_.emplace(picture, Decoded{decoded,
                                      reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)),
                                      {bitmap.bmWidth, bitmap.bmHeight}});
}

Pictures::~Pictures() {
    for (const auto& [key, icon] : icons_)
        DestroyIcon(icon);
    for (const auto& [picture, decoded] : bitmaps_)
        decoded.owner->Release();
}

HICON Pictures::icon(const Picture* picture, int size) {
    const std::pair key(picture, size);
    if (auto cached = icons_.find(key); cached != icons_.end()) return cached->second;
    auto icon = static_cast<HICON>(
        LoadImageW(instance_, MAKEINTRESOURCEW(picture->resource), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!icon) cannotLoad(picture->what);
    icons_.emplace(key, icon);
    return icon;
}

HBITMAP Pictures::bitmap(const Picture* picture) const {
    auto found = bitmaps_.find(picture);
    return found == bitmaps_.end() ? nullptr : found->second.bitmap;
}

SIZE Pictures::bitmapSize(const Picture* picture) const {
    auto found = bitmaps_.find(picture);
    return found == bitmaps_.end() ? SIZE{} : found->second.size;
}

} // namespace forms::win32
