// The character codes a Qt key event or input-method commit stands for, as the Windows build receives them.
#pragma once

#include <QString>
#include <Qt>

#include <string>

namespace forms::qt {

// One code per UTF-16 unit of the character the key produces; none for keys that produce no character
// (arrows, function keys, Delete, a lone Shift) and for Alt combinations, which belong to the menu.
std::u16string keyCodes(int key, Qt::KeyboardModifiers modifiers, const QString& text);

// What an input method commits (a composed or dead-key character, a word from a CJK input method).
std::u16string commitCodes(const QString& commit);

} // namespace forms::qt
