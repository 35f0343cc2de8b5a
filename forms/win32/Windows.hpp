// <windows.h> as the backend includes it, with the conversions between the program's UTF-16 strings and
// the W API's wchar_t strings.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace forms::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the W API's strings are UTF-16");

inline const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// UTF-8 (names in designs, error messages) to UTF-16.
std::wstring widen(std::string_view text);

} // namespace forms::win32
