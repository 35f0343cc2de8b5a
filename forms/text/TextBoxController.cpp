// The text box's controller: kept character widths, keys, mouse, wheel, bars and context menu, and the
// backend told what changed after each of them.
#include "TextBoxController.hpp"

#include "forms/core/Keys.hpp"
#include "forms/core/Utf16.hpp"

#include <algorithm>

namespace forms {

// Widths measured here feed the view, and what keys, mouse and assignments do to the view goes
// back out as calls to the host. An operation that changes the view runs on it first and then
// passes through changed(), which compares the caret, selection and autoscroll state with what the
// host was last told and reports only differences. Copying and opening the context menu go
// straight to the host.
CharacterMeasurer::CharacterMeasurer() : advances_(0x10000, -1) {}

void CharacterMeasurer::forgetAdvances() { std::fill(advances_.begin(), advances_.end(), -1); }

Pixels CharacterMeasurer::advance(char32_t c) {
    if (c >= 0x10000) return std::max<Pixels>(measureAdvance(c), 0);
    int& known = advances_[c];
    // A negative measurement is kept as 0, because a value below 0 means not asked yet and would
    // be measured again on every call.
    if (known < 0) known = static_cast<int>(std::max<Pixels>(measureAdvance(c), 0));
    return known;
}

// Kerning belongs to the second character of a pair, so a run cut in two keeps its sum if the
// second call gets the character before the cut. With advances 7 and 6 and kerning -1, the pair is
// 12 wide whole, or 7 + 5 cut.
Pixels CharacterMeasurer::width(std::u16string_view run, char32_t before) {
    Pixels width = 0;
    for (std::size_t i = 0; i < run.size();) {
        const std::size_t units = unitsAt(run, i);
        const char32_t c = units == 2 ? codePoint(run[i], run[i + 1]) : run[i];
        width += advance(c) + kerning(before, c);
        before = c;
        i += units;
    }
    return width;
}

TextBoxController::TextBoxController(TextBoxHost& host, TextMeasurer& measurer)
    : host_(host), view_(measurer) {}

// The metrics go first: remeasuring scrolls the caret into view by the line height and caret width
// they set.
void TextBoxController::remeasure(const TextMetrics& metrics) {
    view_.setMetrics(metrics);
    view_.remeasure();
    changed();
}

void TextBoxController::assign(text::Text text) {
    const TextChange change = textChange(view_.text(), text);
    assign(std::move(text), change);
}

void TextBoxController::assign(text::Text text, TextChange change) {
    // Read before the view takes the new text and the old length is gone.
    const std::size_t oldSize = view_.text().size();
    view_.assign(std::move(text), change);
    // A text grown or cut at its end is another exactly when its length is.
    if (change == TextChange::Replaced || view_.text().size() != oldSize) host_.textChanged();
    changed();
}

void TextBoxController::copy() {
    if (view_.hasSelection()) host_.toClipboard(view_.selectedText());
}

bool TextBoxController::takes(BoxKey key, Modifiers modifiers) const {
    if (modifiers.alt) return false; // the menu bar's
    switch (key) {
    case BoxKey::Insert:
        return insertCopies(modifiers.shift, modifiers.control, modifiers.alt);
    case BoxKey::F10:
        return modifiers.shift && !modifiers.control;
    default:
        return true;
    }
}

bool TextBoxController::key(BoxKey key, Modifiers modifiers) {
    if (!takes(key, modifiers)) return false;
    switch (key) {
    case BoxKey::Insert:
        copy();
        break;
    case BoxKey::F10:
    case BoxKey::Menu:
        openContextMenu();
        break;
    default:
        // Only keys that share their value with a Key get here, so the cast is exact.
        view_.key(static_cast<Key>(key), modifiers);
        changed();
        break;
    }
    return true;
}

std::array<MenuEntry, 9> TextBoxController::contextMenu() const {
    const bool selected = view_.hasSelection(), any = !view_.text().empty();
    return {{{MenuItem::Undo, false},
             {MenuItem::Redo, false},
             {MenuItem::Separator, false},
             {MenuItem::Cut, false},
             {MenuItem::Copy, selected},
             {MenuItem::Paste, false},
             {MenuItem::Delete, false},
             {MenuItem::Separator, false},
             {MenuItem::SelectAll, any}}};
}

void TextBoxController::choose(MenuItem item) {
    if (item == MenuItem::Copy) copy();
    if (item == MenuItem::SelectAll) selectAll();
}

void TextBoxController::openContextMenu() {
    const ViewRect caret = view_.caretRect();
    host_.showContextMenu({caret.left, caret.bottom});
}

void TextBoxController::changed() {
    const ViewRect dirty = view_.takeDirty();
    if (!dirty.empty()) host_.invalidate(dirty);
    host_.updateBar(Bar::Vertical, view_.verticalBar());
    host_.updateBar(Bar::Horizontal, view_.horizontalBar());
    const ViewRect caret = view_.caretRect();
    if (caret != caretShown_) {
        // Stored before the host is told, so that a call back into the box does not report the
        // same caret again.
        caretShown_ = caret;
        host_.caretMoved(caret);
    }
    if (view_.anchor() != anchorShown_ || view_.active() != activeShown_) {
        // Worked out before activeShown_ is overwritten. Going from anchor 2, active 5 to 5, 5
        // gives false; going to 2, 6 gives true.
        const bool moved = view_.active() != activeShown_;
        anchorShown_ = view_.anchor();
        activeShown_ = view_.active();
        host_.selectionChanged(moved);
    }
    const bool autoscroll = view_.wantsAutoscroll();
    if (autoscroll != autoscroll_) {
        autoscroll_ = autoscroll;
        host_.setAutoscroll(autoscroll);
    }
}

} // namespace forms
