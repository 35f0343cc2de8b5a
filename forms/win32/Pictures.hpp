// The pictures compiled into gromfpad.exe, loaded from its resources: the program icon and the backdrop.
#pragma once

#include "Windows.hpp"

#include <map>

struct IPicture;

namespace forms::win32 {

class Pictures {
public:
    // Loads the backdrop and checks the icon, so that a broken resource stops the start at once;
    // throws std::runtime_error naming the resource.
    explicit Pictures(HINSTANCE instance);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The program icon at a square size in pixels, picked (or scaled) from its images; owned here.
    HICON programIcon(int size);

    // The About backdrop as decoded from its JPEG; owned here.
    HBITMAP backdrop() const { return backdrop_; }
    SIZE backdropSize() const { return backdropSize_; }

private:
    HINSTANCE instance_;
    std::map<int, HICON> icons_;
    IPicture* backdropPicture_ = nullptr; // owns backdrop_
    HBITMAP backdrop_ = nullptr;
    SIZE backdropSize_{};
};

} // namespace forms::win32
