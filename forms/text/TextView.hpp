// The rules of the runtime's own text view, which each desktop backend measures, paints and feeds with input:
// the program's exact text as lines, their widths kept in chunks, caret and selection, mouse and scrolling.
#pragma once

#include "TextChange.hpp"

#include "ScrollBar.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {

// The width of text in the backend's font. Widths must add up: a line measured in pieces, each piece
// told the character just left of it, is exactly as wide as the whole line measured at once, so that a
// kerning pair across a piece's edge counts once. Whole pixels per character, plus a kerning table,
// is the simplest way to keep that promise. Pieces never split a surrogate pair.
class TextMeasurer {
public:
    // `run` is part of one line and holds no line break; `before` is the character just left of it on its
    // line (a surrogate pair as one code point), or 0 at the line's start.
    virtual Pixels width(std::u16string_view run, char32_t before) = 0;

protected:
    ~TextMeasurer() = default;
};

struct TextMetrics {
    Pixels lineHeight = 16;
    Pixels averageCharWidth = 8; // the step of a horizontal arrow, and the overhang of italic glyphs
    Pixels caretWidth = 1;
    int wheelLines = 3; // lines a wheel's notch scrolls: the desktop's setting
    int wheelChars = 3; // characters a sideways notch, or a notch with Shift, scrolls
};

// In the viewport's pixels, from its top left corner.
struct ViewPoint {
    Pixels x = 0, y = 0;
};
struct ViewRect {
    Pixels left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
    bool operator==(const ViewRect&) const = default;
};

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false; // the view's own keys ignore it; a text box leaves its keys with Alt to the window
};

enum class Key {
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
};

enum class Bar {
    Vertical,
    Horizontal,
};

// One line, or the part of it the viewport shows, to draw.
struct PaintLine {
    std::size_t line;
    Pixels top;             // in the viewport
    std::size_t start, end; // the units [start, end) of the text to draw, all of this one line
    Pixels left;            // where `start` is drawn, in the viewport: negative when scrolled past
    char32_t before;        // the character left of `start` on its line, or 0: the first glyph's kerning
    std::size_t selectedStart, selectedEnd; // the selected part of [start, end); empty when none
    Pixels selectedLeft, selectedRight;     // its highlight, in the viewport
};

// The pieces of a line whose widths are kept: a chunk ends after a space once it holds `atSpace` units, or
// wherever it reaches `most` units outside a surrogate pair. A key at the end of a line measures the last
// chunk again and finds the caret's edges in it, so a key costs what a chunk costs; keeping the widths
// costs 16 bytes a chunk, an eighth to a quarter of a byte a character at these sizes.
struct Chunking {
    std::size_t atSpace = 64;
    std::size_t most = 128;
};

// The text, caret and scrolling of one text area. Every call that changes what the viewport shows adds
// the changed part to the dirty rectangle (takeDirty); the backend then repaints that part and updates
// the scroll bars that needsRedraw lets through.
class TextView {
public:
    explicit TextView(TextMeasurer& measurer, TextMetrics metrics = {}, Chunking chunking = {});

    // What the backend tells the view about its font and size. After a change of font, remeasure.
    void setMetrics(const TextMetrics& metrics);
    void remeasure();
    void setViewport(Pixels width, Pixels height);

    // The program's whole-text assignment, with how it changed (textChange of the old and the new: told by
    // the shared buffer for a key's text, found by comparing for any other, so that a key pays for it
    // once). Text grown or cut at its end costs what changed; anything else is laid out anew. The caret
    // then stands at the end, with nothing selected, in view.
    void assign(text::Text text, TextChange change);
    const text::Text& text() const { return text_; }

    // Lines: the text [lineStart, lineEnd) of each, without its line break.
    std::size_t lineCount() const { return lines_.size(); }
    std::size_t lineStart(std::size_t line) const { return lines_[line].start; }
    std::size_t lineEnd(std::size_t line) const;
    Pixels lineWidth(std::size_t line) const { return lines_[line].width; }
    Pixels longestWidth() const;
    std::size_t lineOf(std::size_t position) const;
    // Where a position stands across its line, in line pixels (0 at the line's start).
    Pixels xOf(std::size_t position) const;

    // Caret and selection, as UTF-16 positions that never split a CR LF or a surrogate pair.
    std::size_t anchor() const { return anchor_; }
    std::size_t active() const { return active_; } // where the caret is
    std::size_t selectionStart() const { return std::min(anchor_, active_); }
    std::size_t selectionEnd() const { return std::max(anchor_, active_); }
    bool hasSelection() const { return anchor_ != active_; }
    // A copy of the selected text exactly as the program holds it, for the clipboard.
    std::u16string selectedText() const;
    // Places the selection; a position inside a pair goes to the pair's start, one past the end to the end.
    void select(std::size_t anchor, std::size_t active);
    void selectAll();

    // Keys: arrows by character, Control by word or to the text's ends, Shift extends the selection.
    void key(Key key, Modifiers modifiers = {});

    // The left mouse button, in viewport pixels. mouseMove counts only while the button is held.
    std::size_t positionAt(ViewPoint point) const; // the nearest character edge
    void mouseDown(ViewPoint point, Modifiers modifiers = {}, bool doubleClick = false);
    void mouseMove(ViewPoint point);
    void mouseUp();
    // While this holds, the backend calls autoscrollTick on a timer (a text box's is about 50 ms).
    bool wantsAutoscroll() const;
    void autoscrollTick();

    // Scrolling. Wheel deltas are in 120ths of a notch, positive away from the user (up) and to the right.
    void wheel(int up, int right, Modifiers modifiers = {});
    void scroll(Bar bar, ScrollAction action, std::int64_t trackPosition = 0);
    std::size_t firstVisibleLine() const { return firstLine_; }
    Pixels scrollX() const { return scrollX_; }
    std::size_t pageLines() const;        // whole lines the viewport holds, at least 1
    ScrollBarState verticalBar() const;   // in lines
    ScrollBarState horizontalBar() const; // in pixels

    // Painting, in viewport pixels.
    std::vector<PaintLine> paintLines(const ViewRect& area) const;
    std::vector<PaintLine> paintLines() const { return paintLines(viewport()); }
    ViewRect caretRect() const;
    ViewRect viewport() const { return {0, 0, viewWidth_, viewHeight_}; }
    // What changed on the screen since last asked, within the viewport; empty when nothing did.
    ViewRect takeDirty();

private:
    struct Line {
        std::size_t start;
        std::size_t firstChunk;
        Pixels width;
        Pixels widestBefore; // the widest line above it: the longest line is kept without measuring again
    };
    struct Chunk {
        std::size_t start;
        Pixels x; // where it begins across its line
    };
    // A character edge found across a line, with the width of the character that follows it.
    struct Edge {
        std::size_t position;
        Pixels x;
        Pixels nextWidth; // 0 at the line's end
    };
    struct Span {
        std::size_t start, end;
    };
    enum class Drag {
        None,
        Characters,
        Words,
    };

    // Line index and kept widths.
    void grow(std::size_t from);
    void cut(std::size_t to);
    void rebuild();
    std::pair<std::size_t, Pixels> reopenLastChunk();
    void measureLine(std::size_t from, Pixels x, std::size_t end, std::size_t measured, Pixels measuredWidth);
    bool chunkEndsAt(std::size_t position, std::size_t chunkStart) const;
    std::size_t chunksEnd(std::size_t line) const;
    Pixels measure(std::size_t from, std::size_t to, std::size_t lineStart) const;
    Pixels characterWidth(std::size_t position, std::size_t lineStart) const;
    char32_t characterBefore(std::size_t position, std::size_t lineStart) const;
    Edge edgeAt(std::size_t line, Pixels x) const;

    // Characters and words.
    bool isValidPosition(std::size_t position) const;
    std::size_t next(std::size_t position) const;
    std::size_t previous(std::size_t position) const;
    bool isWordStop(std::size_t position) const;
    std::size_t wordRight(std::size_t position) const;
    std::size_t wordLeft(std::size_t position) const;
    Span wordAround(std::size_t position) const;
    std::size_t characterAt(ViewPoint point) const;

    // Caret, selection and scrolling.
    void setSelection(std::size_t anchor, std::size_t active, bool keepWantedX = false);
    void moveVertically(std::ptrdiff_t lines, bool extend);
    void dragTo(ViewPoint point);
    void scrollTo(std::ptrdiff_t firstLine, Pixels x);
    void scrollCaretIntoView();
    std::size_t maxFirstLine() const;
    Pixels horizontalTotal() const;

    // The dirty rectangle.
    void invalidate(const ViewRect& rect);
    void invalidateLines(std::size_t first, std::size_t last);
    void invalidateFrom(std::size_t line, Pixels x, bool linesBelow);
    ViewRect caretRectAt(std::size_t position) const;

    TextMeasurer& measurer_;
    TextMetrics metrics_;
    Chunking chunking_;
    Pixels viewWidth_ = 0, viewHeight_ = 0;

    text::Text text_;
    std::vector<Line> lines_;
    std::vector<Chunk> chunks_; // of every line, in the text's order

    std::size_t anchor_ = 0, active_ = 0;
    Pixels activeX_ = 0; // xOf(active_), kept: the caret is painted far more often than it moves
    Pixels wantedX_ = 0; // where Up and Down aim, kept across short lines

    Drag drag_ = Drag::None;
    ViewPoint dragPoint_;
    Span dragWord_{0, 0};

    std::size_t firstLine_ = 0;
    Pixels scrollX_ = 0;
    bool tracking_ = false;
    Pixels trackTotal_ = 0; // the horizontal range as a thumb drag began: it holds still under the pointer
    int wheelUp_ = 0, wheelRight_ = 0; // what is left of a notch, in 120ths of a line or character

    ViewRect dirty_;
};

} // namespace forms
