// Module1: the process-wide cycle position, the program's one piece of state outside a window.
#pragma once

#include <cstdint>

namespace Module1 {

// The cycle entry that the next typing key appends; every reachable value lies in 0..6.
extern std::int16_t intNextLetter;

} // namespace Module1
