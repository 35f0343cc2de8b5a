// What the user is told of a failure, in the same words on every backend.
#pragma once

#include <string>
#include <string_view>

namespace forms {

// "PROGRAM cannot go on: WHAT" where the program ends with the failure; "PROGRAM goes on without that window:
// WHAT" where it carries on without a window that could not be built. Both begin with the program's name,
// as a line on stderr does.
std::string failureText(std::string_view program, std::string_view what, bool programEnds);

} // namespace forms
