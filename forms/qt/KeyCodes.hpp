// Qt's key events and input-method commits in the program's own terms.
#pragma once

#include "forms/core/Keys.hpp"

#include <QKeyEvent>
#include <QString>

namespace forms::qt {

// The key as the core's key rules take it (forms/core/Keys.hpp).
KeyEvent keyEvent(const QKeyEvent& key);

// What an input method commits (a composed or dead-key character, a word from a CJK input method).
std::u16string commitCodes(const QString& commit);

} // namespace forms::qt
