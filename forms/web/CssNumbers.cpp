// Numbers as the page's style sheet reads them, written out digit by digit: C's formatted printing would
// bring its whole engine (floating point conversion, every conversion specifier) into the page's wasm for a
// handful of styles.
#include "forms/web/CssNumbers.hpp"

#include <cmath>

namespace forms::web {

std::string cssNumber(double value) {
    constexpr long long places = 1'000'000;
    const long long millionths = std::llround(std::fabs(value) * places);
    std::string written = std::to_string(millionths / places);
    if (long long fraction = millionths % places) {
        std::string digits = std::to_string(places + fraction).substr(1); // its leading zeros kept
        digits.erase(digits.find_last_not_of('0') + 1);
        written += '.' + digits;
    }
    return value < 0 && millionths != 0 ? '-' + written : written;
}

} // namespace forms::web
