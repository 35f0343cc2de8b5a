// Numbers as the page's style sheet reads them. Plain C++, so that they are tested without a browser.
#pragma once

#include <string>

namespace forms::web {

// A number in CSS's own notation, to the millionth (as exact as a length, an angle or a scale on the page
// needs), without trailing zeros: "0.5", "-1.570796", "2".
std::string cssNumber(double value);

} // namespace forms::web
