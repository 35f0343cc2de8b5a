// The program's identity as the runtime is told it: its name, its pictures, their files and descriptions.
#pragma once

#include "forms/core/Identity.hpp"

namespace ui {

extern const forms::Picture programIcon;   // a hand writing with a pencil on a notepad, drawn by us
extern const forms::Picture aboutBackdrop; // the About window's dark backdrop
extern const forms::Identity identity;

} // namespace ui
