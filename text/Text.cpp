// The shared text's buffer: where a tail is written, and when a text takes a buffer of its own.
#include "Text.hpp"

#include <algorithm>

namespace text {

void Text::Buffer::write(std::u16string_view units) {
    while (!units.empty()) {
        const std::size_t block = used / blockUnits, at = used % blockUnits;
        // Left unset: every unit is written before any text reads it, and a first key pays no 8 KB of zeros.
        if (block == blocks.size()) blocks.emplace_back(new char16_t[blockUnits]);
        const std::size_t n = std::min(units.size(), blockUnits - at);
        std::copy_n(units.data(), n, blocks[block].get() + at);
        used += n;
        units.remove_prefix(n);
    }
}

Text::Text(std::u16string_view units) {
    if (units.empty()) return;
    buffer_ = std::make_shared<Buffer>();
    buffer_->write(units);
    length_ = units.size();
}

std::u16string_view Text::run(std::size_t from, std::size_t to) const {
    to = std::min(to, length_);
    if (from >= to) return {};
    const std::size_t at = from % blockUnits;
    return {buffer_->blocks[from / blockUnits].get() + at, std::min(to - from, blockUnits - at)};
}

Text Text::first(std::size_t count) const {
    if (count >= length_) return *this;
    if (count == 0) return {};
    return {buffer_, count};
}

std::u16string Text::substr(std::size_t from, std::size_t count) const {
    std::u16string copy;
    if (from >= length_) return copy;
    const std::size_t to = count >= length_ - from ? length_ : from + count;
    copy.reserve(to - from);
    for (std::size_t p = from; p < to;) {
        const std::u16string_view piece = run(p, to);
        copy.append(piece);
        p += piece.size();
    }
    return copy;
}

bool Text::holds(std::size_t at, std::u16string_view units) const {
    if (at + units.size() > buffer_->used) return false;
    const Text whole(buffer_, buffer_->used);
    for (std::size_t p = at; p < at + units.size();) {
        const std::u16string_view piece = whole.run(p, at + units.size());
        if (piece != units.substr(p - at, piece.size())) return false;
        p += piece.size();
    }
    return true;
}

Text operator+(const Text& text, std::u16string_view tail) {
    if (tail.empty()) return text;
    if (!text.buffer_) return Text(tail);
    const std::size_t length = text.length_ + tail.size();
    if (text.holds(text.length_, tail)) return {text.buffer_, length};
    Text::Buffer& buffer = *text.buffer_;
    if (text.length_ == buffer.used || text.buffer_.use_count() == 1) {
        buffer.used = text.length_; // past it lay units that no text holds any more
        buffer.write(tail);
        return {text.buffer_, length};
    }
    // A longer text on this buffer is held: this one goes on in a buffer of its own.
    auto own = std::make_shared<Text::Buffer>();
    for (std::size_t p = 0; p < text.length_;) {
        const std::u16string_view piece = text.run(p);
        own->write(piece);
        p += piece.size();
    }
    own->write(tail);
    return {std::move(own), length};
}

bool operator==(const Text& a, const Text& b) {
    if (a.length_ != b.length_) return false;
    if (a.buffer_ == b.buffer_) return true;
    // Blocks are of one size, so both texts' runs end at the same places.
    for (std::size_t p = 0; p < a.length_;) {
        const std::u16string_view piece = a.run(p);
        if (piece != b.run(p)) return false;
        p += piece.size();
    }
    return true;
}

bool operator==(const Text& a, std::u16string_view b) {
    if (a.length_ != b.size()) return false;
    for (std::size_t p = 0; p < a.length_;) {
        const std::u16string_view piece = a.run(p);
        if (piece != b.substr(p, piece.size())) return false;
        p += piece.size();
    }
    return true;
}

} // namespace text
