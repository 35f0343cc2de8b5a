// The half of a desktop text box that is the same on every desktop: its font's kept character widths, what
// its keys, mouse, wheel, scroll bars and context menu do to the text view, and what the backend is told
// after each change. The backend measures, paints, keeps its scroll bars and its clipboard.
#pragma once

#include "TextView.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {

// Whole-pixel advances of single characters plus the font's kerning pairs: widths that add up however a
// line is cut, and the same advances draw the text. Each character of the BMP is asked of the font once;
// one outside it is rare enough to ask every time.
class CharacterMeasurer : public TextMeasurer {
public:
    Pixels width(std::u16string_view run, char32_t before) final;
    Pixels advance(char32_t c);
    // What a pair adds to the advance of its first character; nothing for a font without kerning.
    virtual Pixels kerning(char32_t, char32_t) const { return 0; }

protected:
    CharacterMeasurer();
    ~CharacterMeasurer() = default;
    void forgetAdvances(); // after a change of font
    virtual Pixels measureAdvance(char32_t c) = 0;

private:
    std::vector<int> advances_; // of the BMP, -1 where not asked for yet
};

// The keys a text box takes for itself, whatever the platform calls them.
enum class BoxKey {
    // The view's own keys, each the view's Key of the same value.
    Left = int(Key::Left),
    Right = int(Key::Right),
    Up = int(Key::Up),
    Down = int(Key::Down),
    Home = int(Key::Home),
    End = int(Key::End),
    PageUp = int(Key::PageUp),
    PageDown = int(Key::PageDown),
    // Ctrl+Insert copies (forms/core/Keys.hpp); the Menu key and Shift+F10 open the context menu.
    Insert,
    F10,
    Menu,
};

// A native code's meaning, from a backend's table of the codes it knows.
template <class Meaning, std::size_t count>
std::optional<Meaning> fromNative(const std::pair<int, Meaning> (&table)[count], int code) {
    for (const auto& [native, meaning] : table)
        if (native == code) return meaning;
    return std::nullopt;
}

// The context menu's items, in the order they are shown. A platform whose text boxes show no Redo leaves
// it out.
enum class MenuItem {
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    Separator,
};

struct MenuEntry {
    MenuItem item;
    bool enabled;
};

// What the controller asks of the backend.
class TextBoxHost {
public:
    // An assignment made the text another: told before anything else of it, so that a screen reader hears
    // of the new text before it hears where the caret went in it.
    virtual void textChanged() = 0;
    virtual void invalidate(const ViewRect& area) = 0; // in the viewport's pixels
    virtual void updateBar(Bar bar, const ScrollBarState& state) = 0;
    virtual void caretMoved(const ViewRect& caret) = 0; // it stands elsewhere on the screen
    virtual void selectionChanged(bool activeMoved) = 0;
    // While on, the backend calls autoscrollTick on a timer, about every 50 ms.
    virtual void setAutoscroll(bool on) = 0;
    // At `at` in the viewport; the backend shows contextMenu() and hands the chosen item to choose.
    virtual void showContextMenu(ViewPoint at) = 0;
    // The selected text as the program holds it, for the platform to write with its own line breaks.
    virtual void toClipboard(std::u16string_view selected) = 0;

protected:
    ~TextBoxHost() = default;
};

// The text box around its view. Each call that changes the view ends by telling the host what changed:
// the text, the part to repaint, both bars, the caret, the selection and the autoscroll timer.
class TextBoxController {
public:
    TextBoxController(TextBoxHost& host, TextMeasurer& measurer);

    const TextView& view() const { return view_; }

    // The font's metrics and the desktop's settings, taken again after any change of them.
    void remeasure(const TextMetrics& metrics);
    void setViewport(Pixels width, Pixels height) {
        view_.setViewport(width, height);
        changed();
    }
    void assign(text::Text text);
    void assign(text::Text text, TextChange change); // for a caller that has compared the texts
    void select(std::size_t anchor, std::size_t active) {
        view_.select(anchor, active);
        changed();
    }
    void selectAll() {
        view_.selectAll();
        changed();
    }
    void copy();

    // Whether the box takes a key with these modifiers; one it leaves (any with Alt) is the window's or the
    // system's.
    bool takes(BoxKey key, Modifiers modifiers) const;
    // Does what the key does, and says whether it took it. A key may open the context menu, whose handler
    // may unload the window: the caller then touches nothing of the box.
    bool key(BoxKey key, Modifiers modifiers);
    void mouseDown(ViewPoint point, Modifiers modifiers, bool doubleClick) {
        view_.mouseDown(point, modifiers, doubleClick);
        changed();
    }
    void mouseMove(ViewPoint point) {
        view_.mouseMove(point);
        changed();
    }
    void mouseUp() {
        view_.mouseUp();
        changed();
    }
    void autoscrollTick() {
        view_.autoscrollTick();
        changed();
    }
    void wheel(int up, int right, Modifiers modifiers) {
        view_.wheel(up, right, modifiers);
        changed();
    }
    void scroll(Bar bar, ScrollAction action, std::int64_t trackPosition = 0) {
        view_.scroll(bar, action, trackPosition);
        changed();
    }

    // A locked box shows what editing would be, and offers none of it: copying and selecting only.
    std::array<MenuEntry, 9> contextMenu() const;
    void choose(MenuItem item);
    void openContextMenu(); // just below the caret

private:
    void changed();

    TextBoxHost& host_;
    TextView view_;
    ViewRect caretShown_{-1, -1, -1, -1};
    std::size_t anchorShown_ = 0, activeShown_ = 0;
    bool autoscroll_ = false;
};

} // namespace forms
