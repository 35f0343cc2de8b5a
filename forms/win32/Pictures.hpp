// The pictures compiled into a Windows program, loaded from its resources by the numbers the program gives.
#pragma once

#include "Windows.hpp"
#include "forms/core/Design.hpp"

#include <map>
#include <utility>

struct IPicture;

namespace forms::win32 {

class Pictures {
public:
    explicit Pictures(HINSTANCE instance) : instance_(instance) {}
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // Decodes a JPEG, or checks an icon at the system's size, so that a broken resource is found before a
    // window shows it; throws std::runtime_error naming the picture. Nothing for none or one loaded.
    void load(const Picture* picture);

    // An icon at a square size in pixels, picked (or scaled) from its images; owned here.
    HICON icon(const Picture* picture, int size);

    // A JPEG as decoded, and its size; owned here, null where it is not loaded.
    HBITMAP bitmap(const Picture* picture) const;
    SIZE bitmapSize(const Picture* picture) const;

private:
    struct Decoded {
        IPicture* owner; // owns the bitmap
        HBITMAP bitmap;
        SIZE size;
    };
    HINSTANCE instance_;
    std::map<std::pair<const Picture*, int>, HICON> icons_;
    std::map<const Picture*, Decoded> bitmaps_;
};

} // namespace forms::win32
