// Module1: the process-wide cycle position.
#include "Module1.hpp"

namespace Module1 {

std::int16_t intNextLetter = 0;

} // namespace Module1
