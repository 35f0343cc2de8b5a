// The words of a failure.
#include "FailureText.hpp"

namespace forms {

std::string failureText(std::string_view program, std::string_view what, bool programEnds) {
    return std::string(program)
        .append(programEnds ? " cannot go on: " : " goes on without that window: ")
        .append(what);
}

} // namespace forms
