// The text view's rules: lines and their kept widths, caret and selection, mouse, scrolling, what to repaint.
#include "TextView.hpp"

#include "LineBreaks.hpp"
#include "TextChange.hpp"
#include "forms/core/Utf16.hpp"

#include <utility>

namespace forms {
namespace {

// Words are runs of anything but blanks and line breaks, so "word!" is one word, as in a Windows text box.
enum class CharClass {
    Blank,
    Break,
    Word,
};

CharClass classOf(char16_t unit) {
    if (isLineBreak(unit)) return CharClass::Break;
    if (unit == u' ' || unit == u'\t' || unit == 0x00A0 || unit == 0x3000 ||
        (unit >= 0x2000 && unit <= 0x200A))
        return CharClass::Blank;
    return CharClass::Word;
}

Pixels floorDivide(Pixels a, Pixels b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

ViewRect intersection(const ViewRect& a, const ViewRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

} // namespace

TextView::TextView(TextMeasurer& measurer, TextMetrics metrics, Chunking chunking)
    : measurer_(measurer), metrics_(metrics), chunking_(chunking), lines_{{0, 0, 0, 0}} {
    metrics_.lineHeight = std::max<Pixels>(metrics_.lineHeight, 1);
    chunking_.atSpace = std::max<std::size_t>(chunking_.atSpace, 1);
    chunking_.most = std::max(chunking_.most, chunking_.atSpace);
}

void TextView::setMetrics(const TextMetrics& metrics) {
    metrics_ = metrics;
    metrics_.lineHeight = std::max<Pixels>(metrics_.lineHeight, 1);
    invalidate(viewport());
    firstLine_ = std::min(firstLine_, maxFirstLine());
}

void TextView::remeasure() {
    rebuild();
    activeX_ = wantedX_ = xOf(active_);
    invalidate(viewport());
    scrollCaretIntoView();
}

void TextView::setViewport(Pixels width, Pixels height) {
    width = std::max<Pixels>(width, 0);
    height = std::max<Pixels>(height, 0);
    if (width == viewWidth_ && height == viewHeight_) return;
    const std::size_t caretLine = lineOf(active_);
    const bool caretShown = viewWidth_ == 0 || viewHeight_ == 0 ||
                            (caretLine >= firstLine_ && caretLine < firstLine_ + pageLines() &&
                             activeX_ >= scrollX_ && activeX_ + metrics_.caretWidth <= scrollX_ + viewWidth_);
    viewWidth_ = width;
    viewHeight_ = height;
    invalidate(viewport());
    firstLine_ = std::min(firstLine_, maxFirstLine());
    if (longestWidth() + metrics_.caretWidth <= viewWidth_) scrollX_ = 0; // everything fits: show it all
    if (caretShown) scrollCaretIntoView();
}

void TextView::assign(text::Text text, TextChange change) {
    const std::size_t oldLines = lines_.size();
    const Pixels oldEndX = lines_.back().width;
    const ViewRect oldCaret = caretRect();
    if (hasSelection()) invalidateLines(lineOf(selectionStart()), lineOf(selectionEnd()));

    const std::size_t oldSize = text_.size();
    text_ = std::move(text);
    switch (change) {
    case TextChange::Grown:
        grow(oldSize);
        invalidateFrom(oldLines - 1, oldEndX, lines_.size() != oldLines);
        break;
    case TextChange::Cut:
        cut(text_.size());
        invalidateFrom(lines_.size() - 1, lines_.back().width, lines_.size() != oldLines);
        break;
    case TextChange::Replaced:
        rebuild();
        invalidate(viewport());
        break;
    }

    invalidate(oldCaret);
    anchor_ = active_ = text_.size();
    activeX_ = wantedX_ = lines_.back().width;
    invalidate(caretRect());
    scrollCaretIntoView();
}

// Appends what follows `from` to the index. The last line's last chunk is open: it goes on with what follows
// it (only that is measured), so that a chunk never ends where the text happened to end.
void TextView::grow(std::size_t from) {
    Line& last = lines_.back();
    if (last.start == from && from < text_.size() && isHiddenLf(text_, from)) last.start = from + 1;
    const Pixels widthBefore = last.width;
    auto [start, x] = reopenLastChunk();
    // What the reopened chunk held keeps its width, unless the text went on inside a surrogate pair.
    const bool keeps = start < from && !isPairAt(text_, from - 1);
    std::size_t measured = keeps ? from : start;
    Pixels measuredWidth = keeps ? widthBefore - x : 0;
    std::size_t scan = std::max(from, last.start);
    for (;;) {
        const std::size_t end = std::find_if(text_.begin() + scan, text_.end(), isLineBreak) - text_.begin();
        measureLine(start, x, end, measured, measuredWidth);
        if (end == text_.size()) return;
        const std::size_t next = end + lineBreakLength(text_, end);
        const Line& done = lines_.back();
        lines_.push_back({next, chunks_.size(), 0, std::max(done.widestBefore, done.width)});
        start = scan = measured = next;
        x = measuredWidth = 0;
    }
}

void TextView::cut(std::size_t to) {
    while (lines_.back().start > to)
        lines_.pop_back();
    while (!chunks_.empty() && chunks_.back().start >= to)
        chunks_.pop_back();
    if (to > 0 && text_[to - 1] == u'\r' && lines_.back().start != to) {
        // Only the LF of a CR LF went: the CR still ends its line, whose width stays, before an empty line.
        const Line& done = lines_.back();
        lines_.push_back({to, chunks_.size(), 0, std::max(done.widestBefore, done.width)});
        return;
    }
    const auto [start, x] = reopenLastChunk();
    measureLine(start, x, to, start, 0);
}

// Takes the last line's last chunk off, to be measured again: where it began, and at what x.
std::pair<std::size_t, Pixels> TextView::reopenLastChunk() {
    const Line& last = lines_.back();
    if (chunks_.size() == last.firstChunk) return {last.start, 0};
    const Chunk chunk = chunks_.back();
    chunks_.pop_back();
    return {chunk.start, chunk.x};
}

void TextView::rebuild() {
    lines_.assign(1, {0, 0, 0, 0});
    chunks_.clear();
    grow(0);
}

// Splits the last line's text [from, end) into chunks and measures them, from `x` on. Its units up to
// `measured` are known to be `measuredWidth` wide and to hold no chunk's end (they were the open chunk, and
// a chunk's end is decided by what comes before it): only what follows them is read. Widths add up.
void TextView::measureLine(std::size_t from, Pixels x, std::size_t end, std::size_t measured,
                           Pixels measuredWidth) {
    Line& line = lines_.back();
    std::size_t chunkStart = from;
    for (std::size_t p = std::max(from + 1, measured); p < end; ++p) {
        if (!chunkEndsAt(p, chunkStart)) continue;
        chunks_.push_back({chunkStart, x});
        x += measuredWidth + measure(std::max(chunkStart, measured), p, line.start);
        chunkStart = p;
        measuredWidth = 0;
    }
    if (chunkStart < end) {
        chunks_.push_back({chunkStart, x});
        x += measuredWidth + measure(std::max(chunkStart, measured), end, line.start);
    }
    line.width = x;
}

// Decided by the text before `position` and the one unit after it alone, so chunks come out the same
// however the text grew.
bool TextView::chunkEndsAt(std::size_t position, std::size_t chunkStart) const {
    const std::size_t length = position - chunkStart;
    if (length >= chunking_.atSpace && text_[position - 1] == u' ') return true;
    return length >= chunking_.most && !isPairAt(text_, position - 1);
}

std::size_t TextView::chunksEnd(std::size_t line) const {
    return line + 1 < lines_.size() ? lines_[line + 1].firstChunk : chunks_.size();
}

std::size_t TextView::lineEnd(std::size_t line) const {
    return line + 1 < lines_.size() ? lineBreakBefore(text_, lines_[line + 1].start) : text_.size();
}

Pixels TextView::longestWidth() const { return std::max(lines_.back().widestBefore, lines_.back().width); }

std::size_t TextView::lineOf(std::size_t position) const {
    const auto after = std::upper_bound(lines_.begin(), lines_.end(), position,
                                        [](std::size_t p, const Line& line) { return p < line.start; });
    return std::size_t(after - lines_.begin()) - 1;
}

Pixels TextView::measure(std::size_t from, std::size_t to, std::size_t lineStart) const {
    // In the text's runs, whose widths add up; a surrogate pair split across two runs is measured whole.
    Pixels width = 0;
    while (from < to) {
        std::u16string_view piece = text_.run(from, to);
        if (from + piece.size() < to && isHighSurrogate(piece.back()) &&
            isLowSurrogate(text_[from + piece.size()]))
            piece.remove_suffix(1);
        if (piece.empty()) {
            const char16_t pair[2] = {text_[from], text_[from + 1]};
            width += measurer_.width(std::u16string_view(pair, 2), characterBefore(from, lineStart));
            from += 2;
            continue;
        }
        width += measurer_.width(piece, characterBefore(from, lineStart));
        from += piece.size();
    }
    return width;
}

Pixels TextView::characterWidth(std::size_t position, std::size_t lineStart) const {
    return measure(position, position + (isPairAt(text_, position) ? 2 : 1), lineStart);
}

char32_t TextView::characterBefore(std::size_t position, std::size_t lineStart) const {
    if (position == lineStart) return 0;
    const char16_t unit = text_[position - 1];
    if (isLowSurrogate(unit) && position - 1 > lineStart && isHighSurrogate(text_[position - 2]))
        return codePoint(text_[position - 2], unit);
    return unit;
}

// A chunk's kept width places it; only the text inside that one chunk is measured.
Pixels TextView::xOf(std::size_t position) const {
    const std::size_t line = lineOf(position);
    const Line& l = lines_[line];
    if (position >= lineEnd(line)) return l.width;
    const auto first = chunks_.begin() + std::ptrdiff_t(l.firstChunk);
    const auto last = chunks_.begin() + std::ptrdiff_t(chunksEnd(line));
    auto chunk =
        std::upper_bound(first, last, position, [](std::size_t p, const Chunk& c) { return p < c.start; });
    if (chunk == first) return 0;
    --chunk;
    return chunk->x + measure(chunk->start, position, l.start);
}

// The last character edge at or left of `x` on the line: the chunk by its kept place, then character by
// character inside it.
TextView::Edge TextView::edgeAt(std::size_t line, Pixels x) const {
    const Line& l = lines_[line];
    const std::size_t end = lineEnd(line);
    if (x >= l.width || l.start == end) return {end, l.width, 0};
    const auto first = chunks_.begin() + std::ptrdiff_t(l.firstChunk);
    const auto last = chunks_.begin() + std::ptrdiff_t(chunksEnd(line));
    auto chunk = std::upper_bound(first, last, x, [](Pixels at, const Chunk& c) { return at < c.x; });
    if (chunk != first) --chunk;
    const std::size_t chunkEnd = chunk + 1 == last ? end : (chunk + 1)->start;
    std::size_t p = chunk->start;
    Pixels at = chunk->x;
    while (p < chunkEnd) {
        const Pixels width = characterWidth(p, l.start);
        if (at + width > x) return {p, at, width};
        at += width;
        p += isPairAt(text_, p) ? 2 : 1;
    }
    return {chunkEnd, at, chunkEnd < end ? characterWidth(chunkEnd, l.start) : 0};
}

bool TextView::isValidPosition(std::size_t position) const {
    if (position > text_.size()) return false;
    if (position == 0 || position == text_.size()) return true;
    return !(isHiddenLf(text_, position) || isPairAt(text_, position - 1));
}

std::size_t TextView::next(std::size_t position) const {
    if (position >= text_.size()) return text_.size();
    const bool pair = isPairAt(text_, position) || lineBreakLength(text_, position) == 2;
    return position + (pair ? 2 : 1);
}

std::size_t TextView::previous(std::size_t position) const {
    if (position == 0) return 0;
    const bool pair = position >= 2 && (isHiddenLf(text_, position - 1) || isPairAt(text_, position - 2));
    return position - (pair ? 2 : 1);
}

// Where Control with an arrow stops: every word's start, and each line's start and end.
bool TextView::isWordStop(std::size_t position) const {
    if (position == 0 || position >= text_.size()) return true;
    if (isLineBreak(text_[position]) || isLineBreak(text_[position - 1])) return true;
    return classOf(text_[position]) == CharClass::Word && classOf(text_[position - 1]) == CharClass::Blank;
}

std::size_t TextView::wordRight(std::size_t position) const {
    std::size_t p = next(position);
    while (!isWordStop(p))
        p = next(p);
    return p;
}

std::size_t TextView::wordLeft(std::size_t position) const {
    std::size_t p = previous(position);
    while (!isWordStop(p))
        p = previous(p);
    return p;
}

// The run of one class (a word or blanks) that holds the character at `position`, within its line.
TextView::Span TextView::wordAround(std::size_t position) const {
    const std::size_t line = lineOf(position);
    const std::size_t start = lines_[line].start, end = lineEnd(line);
    if (start == end) return {start, start};
    const CharClass kind = classOf(text_[std::min(position, end - 1)]);
    std::size_t from = std::min(position, end - 1), to = from;
    while (from > start && classOf(text_[from - 1]) == kind)
        --from;
    while (to < end && classOf(text_[to]) == kind)
        ++to;
    return {from, to};
}

std::u16string TextView::selectedText() const {
    return text_.substr(selectionStart(), selectionEnd() - selectionStart());
}

void TextView::select(std::size_t anchor, std::size_t active) {
    const auto valid = [this](std::size_t p) {
        p = std::min(p, text_.size());
        return isValidPosition(p) ? p : p - 1;
    };
    setSelection(valid(anchor), valid(active));
    scrollCaretIntoView();
}

void TextView::selectAll() {
    setSelection(0, text_.size());
    scrollCaretIntoView();
}

void TextView::setSelection(std::size_t anchor, std::size_t active, bool keepWantedX) {
    if (anchor == anchor_ && active == active_) {
        if (!keepWantedX) wantedX_ = activeX_;
        return;
    }
    invalidate(caretRect());
    if (anchor == anchor_) {
        invalidateLines(lineOf(std::min(active, active_)), lineOf(std::max(active, active_)));
    } else {
        if (hasSelection()) invalidateLines(lineOf(selectionStart()), lineOf(selectionEnd()));
        if (anchor != active)
            invalidateLines(lineOf(std::min(anchor, active)), lineOf(std::max(anchor, active)));
    }
    anchor_ = anchor;
    active_ = active;
    activeX_ = xOf(active_);
    if (!keepWantedX) wantedX_ = activeX_;
    invalidate(caretRect());
}

void TextView::key(Key key, Modifiers modifiers) {
    const bool extend = modifiers.shift;
    const auto moveTo = [&](std::size_t p) { setSelection(extend ? anchor_ : p, p); };
    const std::size_t line = lineOf(active_);
    const auto page = std::ptrdiff_t(pageLines());
    switch (key) {
    case Key::Left:
        if (hasSelection() && !extend && !modifiers.control)
            moveTo(selectionStart());
        else
            moveTo(modifiers.control ? wordLeft(active_) : previous(active_));
        break;
    case Key::Right:
        if (hasSelection() && !extend && !modifiers.control)
            moveTo(selectionEnd());
        else
            moveTo(modifiers.control ? wordRight(active_) : next(active_));
        break;
    case Key::Home:
        moveTo(modifiers.control ? 0 : lines_[line].start);
        break;
    case Key::End:
        moveTo(modifiers.control ? text_.size() : lineEnd(line));
        break;
    case Key::Up:
        moveVertically(-1, extend);
        break;
    case Key::Down:
        moveVertically(1, extend);
        break;
    case Key::PageUp:
        scrollTo(std::ptrdiff_t(firstLine_) - page, scrollX_);
        moveVertically(-page, extend);
        break;
    case Key::PageDown:
        scrollTo(std::ptrdiff_t(firstLine_) + page, scrollX_);
        moveVertically(page, extend);
        break;
    }
    scrollCaretIntoView();
}

// To the character edge nearest the wanted x on the line `lines` away; at the first or last line the
// caret stays, as in a Windows text box.
void TextView::moveVertically(std::ptrdiff_t lines, bool extend) {
    const auto line = std::ptrdiff_t(lineOf(active_));
    const auto target =
        std::size_t(std::clamp<std::ptrdiff_t>(line + lines, 0, std::ptrdiff_t(lineCount()) - 1));
    std::size_t p = active_;
    if (target != std::size_t(line)) {
        const Edge edge = edgeAt(target, wantedX_);
        p = edge.position;
        if (edge.nextWidth > 0 && 2 * (wantedX_ - edge.x) >= edge.nextWidth) p = next(p);
    }
    setSelection(extend ? anchor_ : p, p, true);
}

std::size_t TextView::positionAt(ViewPoint point) const {
    const Pixels row = floorDivide(point.y, metrics_.lineHeight);
    const auto line = std::size_t(std::clamp<Pixels>(Pixels(firstLine_) + row, 0, Pixels(lineCount()) - 1));
    const Pixels x = point.x + scrollX_;
    const Edge edge = edgeAt(line, x);
    if (edge.nextWidth > 0 && 2 * (x - edge.x) >= edge.nextWidth) return next(edge.position);
    return edge.position;
}

// The character under the point; right of a line's end, its last character.
std::size_t TextView::characterAt(ViewPoint point) const {
    const Pixels row = floorDivide(point.y, metrics_.lineHeight);
    const auto line = std::size_t(std::clamp<Pixels>(Pixels(firstLine_) + row, 0, Pixels(lineCount()) - 1));
    const std::size_t position = edgeAt(line, point.x + scrollX_).position;
    if (position < lineEnd(line) || position == lines_[line].start) return position;
    return previous(position);
}

void TextView::mouseDown(ViewPoint point, Modifiers modifiers, bool doubleClick) {
    dragPoint_ = point;
    if (doubleClick) {
        drag_ = Drag::Words;
        dragWord_ = wordAround(characterAt(point));
        setSelection(dragWord_.start, dragWord_.end);
        return;
    }
    drag_ = Drag::Characters;
    const std::size_t p = positionAt(point);
    setSelection(modifiers.shift ? anchor_ : p, p);
}

void TextView::mouseMove(ViewPoint point) {
    if (drag_ == Drag::None) return;
    dragPoint_ = point;
    dragTo(point);
}

void TextView::mouseUp() { drag_ = Drag::None; }

// Outside the viewport the selection reaches its edge; the autoscroll ticks bring more text to the edge.
void TextView::dragTo(ViewPoint point) {
    const ViewPoint inside{std::clamp<Pixels>(point.x, 0, viewWidth_),
                           std::clamp<Pixels>(point.y, 0, std::max<Pixels>(viewHeight_ - 1, 0))};
    if (drag_ == Drag::Characters) {
        setSelection(anchor_, positionAt(inside));
        return;
    }
    // By whole words, keeping the word first double-clicked.
    const Span word = wordAround(characterAt(inside));
    if (word.start < dragWord_.start)
        setSelection(dragWord_.end, word.start);
    else
        setSelection(dragWord_.start, std::max(word.end, dragWord_.end));
}

bool TextView::wantsAutoscroll() const {
    return drag_ != Drag::None && (dragPoint_.x < 0 || dragPoint_.x >= viewWidth_ || dragPoint_.y < 0 ||
                                   dragPoint_.y >= viewHeight_);
}

void TextView::autoscrollTick() {
    if (!wantsAutoscroll()) return;
    const std::ptrdiff_t down = dragPoint_.y < 0 ? -1 : dragPoint_.y >= viewHeight_ ? 1 : 0;
    const Pixels right = dragPoint_.x < 0             ? -metrics_.averageCharWidth
                         : dragPoint_.x >= viewWidth_ ? metrics_.averageCharWidth
                                                      : 0;
    scrollTo(std::ptrdiff_t(firstLine_) + down, scrollX_ + right);
    dragTo(dragPoint_);
}

std::size_t TextView::pageLines() const {
    return std::size_t(std::max<Pixels>(viewHeight_ / metrics_.lineHeight, 1));
}

std::size_t TextView::maxFirstLine() const {
    return lineCount() > pageLines() ? lineCount() - pageLines() : 0;
}

// Room right of the longest line that keeping the caret in view made stays in the range while the view
// stands in it, so the thumb shows where the view is; during a thumb drag the range holds still.
Pixels TextView::horizontalTotal() const {
    const Pixels text = tracking_ ? trackTotal_ : longestWidth() + metrics_.caretWidth;
    return std::max(text, scrollX_ + viewWidth_);
}

ScrollBarState TextView::verticalBar() const {
    return {std::int64_t(lineCount()), std::int64_t(pageLines()), std::int64_t(firstLine_)};
}

ScrollBarState TextView::horizontalBar() const { return {horizontalTotal(), viewWidth_, scrollX_}; }

void TextView::scrollTo(std::ptrdiff_t firstLine, Pixels x) {
    const auto first = std::size_t(std::clamp<std::ptrdiff_t>(firstLine, 0, std::ptrdiff_t(maxFirstLine())));
    x = std::clamp<Pixels>(x, 0, std::max<Pixels>(horizontalTotal() - viewWidth_, 0));
    if (first == firstLine_ && x == scrollX_) return;
    firstLine_ = first;
    scrollX_ = x;
    invalidate(viewport());
}

// Across, the view jumps a third of its width past the caret, as text boxes do, so that typing at the end
// of a long line scrolls once in many keys rather than on every key.
void TextView::scrollCaretIntoView() {
    const std::size_t line = lineOf(active_);
    std::size_t first = firstLine_;
    if (line < first)
        first = line;
    else if (line >= first + pageLines())
        first = line + 1 - pageLines();
    first = std::min(first, maxFirstLine());
    Pixels x = scrollX_;
    if (viewWidth_ > 0) {
        const Pixels step = viewWidth_ / 3;
        if (activeX_ < x)
            x = std::max<Pixels>(activeX_ - step, 0);
        else if (activeX_ + metrics_.caretWidth > x + viewWidth_)
            x = activeX_ + metrics_.caretWidth - viewWidth_ + step;
    }
    if (first == firstLine_ && x == scrollX_) return;
    firstLine_ = first;
    scrollX_ = x;
    invalidate(viewport());
}

void TextView::wheel(int up, int right, Modifiers modifiers) {
    if (modifiers.shift) {
        right -= up; // away from the user scrolls towards the lines' starts
        up = 0;
    }
    // Smooth wheels and touch pads send parts of a notch; what is left over waits for the next.
    const auto steps = [](int delta, int perNotch, int& rest) {
        if (delta == 0) return 0;
        if ((delta > 0) != (rest > 0)) rest = 0;
        rest += delta * perNotch;
        const int whole = rest / 120;
        rest -= whole * 120;
        return whole;
    };
    const int lines = steps(up, metrics_.wheelLines, wheelUp_);
    const int chars = steps(right, metrics_.wheelChars, wheelRight_);
    scrollTo(std::ptrdiff_t(firstLine_) - lines, scrollX_ + chars * metrics_.averageCharWidth);
}

void TextView::scroll(Bar bar, ScrollAction action, std::int64_t trackPosition) {
    if (bar == Bar::Vertical) {
        const std::int64_t to = scrolledTo(action, std::int64_t(firstLine_), 1, std::int64_t(pageLines()),
                                           std::int64_t(maxFirstLine()), trackPosition);
        scrollTo(std::ptrdiff_t(to), scrollX_);
        return;
    }
    if (action == ScrollAction::Track && !tracking_) trackTotal_ = horizontalTotal();
    tracking_ = action == ScrollAction::Track;
    const Pixels to =
        scrolledTo(action, scrollX_, std::max<Pixels>(metrics_.averageCharWidth, 1),
                   std::max<Pixels>(viewWidth_, 1), horizontalTotal() - viewWidth_, trackPosition);
    scrollTo(std::ptrdiff_t(firstLine_), to);
}

std::vector<PaintLine> TextView::paintLines(const ViewRect& area) const {
    std::vector<PaintLine> painted;
    const ViewRect inside = intersection(area, viewport());
    if (inside.empty()) return painted;
    const Pixels height = metrics_.lineHeight;
    const std::size_t from = firstLine_ + std::size_t(inside.top / height);
    const std::size_t to =
        std::min(lineCount(), firstLine_ + std::size_t((inside.bottom + height - 1) / height));
    // Italic glyphs reach past their advance: the characters just outside the area are drawn too.
    const Pixels left = scrollX_ + inside.left - metrics_.averageCharWidth;
    const Pixels right = scrollX_ + inside.right + metrics_.averageCharWidth;
    for (std::size_t line = from; line < to; ++line) {
        const std::size_t start = lines_[line].start, end = lineEnd(line);
        const Edge first = edgeAt(line, left);
        const Edge last = edgeAt(line, right);
        PaintLine paint{};
        paint.line = line;
        paint.top = Pixels(line - firstLine_) * height;
        paint.start = first.position;
        paint.end = last.position < end ? last.position + (isPairAt(text_, last.position) ? 2 : 1) : end;
        paint.left = first.x - scrollX_;
        paint.before = characterBefore(paint.start, start);
        const std::size_t selectedStart = std::clamp(selectionStart(), paint.start, paint.end);
        const std::size_t selectedEnd = std::clamp(selectionEnd(), paint.start, paint.end);
        paint.selectedStart = paint.selectedEnd = paint.start;
        paint.selectedLeft = paint.selectedRight = paint.left;
        if (selectedStart < selectedEnd) {
            paint.selectedStart = selectedStart;
            paint.selectedEnd = selectedEnd;
            paint.selectedLeft = (selectedStart == paint.start ? first.x : xOf(selectedStart)) - scrollX_;
            paint.selectedRight = xOf(selectedEnd) - scrollX_;
        }
        painted.push_back(paint);
    }
    return painted;
}

ViewRect TextView::caretRect() const { return caretRectAt(active_); }

ViewRect TextView::caretRectAt(std::size_t position) const {
    const Pixels top = (Pixels(lineOf(position)) - Pixels(firstLine_)) * metrics_.lineHeight;
    const Pixels left = (position == active_ ? activeX_ : xOf(position)) - scrollX_;
    return {left, top, left + metrics_.caretWidth, top + metrics_.lineHeight};
}

ViewRect TextView::takeDirty() { return std::exchange(dirty_, ViewRect{}); }

void TextView::invalidate(const ViewRect& rect) {
    const ViewRect inside = intersection(rect, viewport());
    if (inside.empty()) return;
    if (dirty_.empty()) {
        dirty_ = inside;
        return;
    }
    dirty_ = {std::min(dirty_.left, inside.left), std::min(dirty_.top, inside.top),
              std::max(dirty_.right, inside.right), std::max(dirty_.bottom, inside.bottom)};
}

void TextView::invalidateLines(std::size_t first, std::size_t last) {
    const Pixels top = (Pixels(first) - Pixels(firstLine_)) * metrics_.lineHeight;
    const Pixels bottom = (Pixels(last) - Pixels(firstLine_) + 1) * metrics_.lineHeight;
    invalidate({0, top, viewWidth_, bottom});
}

// From `x` across a line to the viewport's right edge, and every line below it when `linesBelow`.
void TextView::invalidateFrom(std::size_t line, Pixels x, bool linesBelow) {
    const Pixels top = (Pixels(line) - Pixels(firstLine_)) * metrics_.lineHeight;
    const Pixels left = x - scrollX_ - metrics_.averageCharWidth; // an italic glyph's overhang
    invalidate({left, top, viewWidth_, linesBelow ? viewHeight_ : top + metrics_.lineHeight});
}

} // namespace forms
