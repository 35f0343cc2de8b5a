// What screen readers are told of a text box: a read-only, multi-line text with its caret and selection.
#pragma once

namespace forms::qt {

// Once per process, before any text box is first asked for; later calls do nothing.
void installTextBoxAccessibility();

} // namespace forms::qt
