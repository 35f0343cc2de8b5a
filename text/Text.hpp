// The program's text: a value of 16-bit units whose storage is shared, so that a key costs what it adds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// A text is a length over a buffer of units that only grows: units are written once, past the buffer's
// end, and never change after. So every text that shares a buffer is a prefix of what it holds, and of
// every longer text that shares it.
//
// Ownership:
// - A text holds its buffer shared; the buffer is freed when the last text holding it goes.
// - `text + tail` writes the tail into the same buffer when the text ends where the buffer does (nothing
//   else has written past it), or when no other text holds the buffer (what lay past its end was no one's);
//   it takes the buffer's own units when they already read as the tail (typing again what a Backspace took
//   back). Each costs what the tail costs. Any other text with a tail, or a new text, is a buffer of its own.
// - `first(n)`, and any copy, is the same buffer with a length of its own.
// - No text anyone holds ever changes: the units below any held text's length are never written again.
// - A buffer is blocks of a fixed size, never moved once written: it grows without the old text and a
//   copy of it alive at once. `run` reads the units a block holds in one piece.
// - A buffer and the texts on it belong to one thread at a time, as a std::u16string would.
class Text {
public:
    static constexpr std::size_t blockUnits = std::size_t(1) << 12;

    Text() = default;
    Text(std::u16string_view units);
    Text(const char16_t* units) : Text(std::u16string_view(units)) {}
    Text(const std::u16string& units) : Text(std::u16string_view(units)) {}

    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    char16_t operator[](std::size_t i) const { return buffer_->blocks[i / blockUnits][i % blockUnits]; }
    char16_t back() const { return (*this)[length_ - 1]; }

    // The units from `from` up to `to` that lie in one piece of storage: all of them, or up to the end of
    // the block `from` is in. Empty when from >= to.
    std::u16string_view run(std::size_t from, std::size_t to) const;
    std::u16string_view run(std::size_t from) const { return run(from, length_); }

    // The leading `count` units (all of them when count >= size), sharing this text's buffer.
    Text first(std::size_t count) const;
    // A copy of the units [from, from + count), for a platform that needs its own.
    std::u16string substr(std::size_t from, std::size_t count = std::u16string::npos) const;
    std::u16string str() const { return substr(0); }

    friend Text operator+(const Text& text, std::u16string_view tail);
    friend Text operator+(const Text& text, const char16_t* tail) { return text + std::u16string_view(tail); }
    friend bool operator==(const Text& a, const Text& b);
    friend bool operator==(const Text& a, std::u16string_view b);
    friend bool operator==(const Text& a, const std::u16string& b) { return a == std::u16string_view(b); }
    friend bool operator==(const Text& a, const char16_t* b) { return a == std::u16string_view(b); }

    // When `after` shares `before`'s buffer, one is a prefix of the other and the difference is their
    // lengths: how many units `after` has beyond `before` (negative when it has fewer). Nothing when they
    // share no buffer (an empty text shares none), and then only reading them tells.
    friend std::optional<std::ptrdiff_t> sharedChange(const Text& before, const Text& after) {
        if (!before.buffer_ || before.buffer_ != after.buffer_) return std::nullopt;
        return std::ptrdiff_t(after.length_) - std::ptrdiff_t(before.length_);
    }

    // Index-based, so that the standard algorithms read a text as they read a string.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = char16_t;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = char16_t;
        const_iterator() = default;
        const_iterator(const Text* text, std::size_t i) : text_(text), i_(i) {}
        char16_t operator*() const { return (*text_)[i_]; }
        char16_t operator[](difference_type n) const { return (*text_)[i_ + n]; }
        const_iterator& operator++() { return ++i_, *this; }
        const_iterator operator++(int) { return {text_, i_++}; }
        const_iterator& operator--() { return --i_, *this; }
        const_iterator operator--(int) { return {text_, i_--}; }
        const_iterator& operator+=(difference_type n) { return i_ += n, *this; }
        const_iterator& operator-=(difference_type n) { return i_ -= n, *this; }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) {
            return difference_type(a.i_) - difference_type(b.i_);
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.i_ == b.i_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.i_ <=> b.i_; }

    private:
        const Text* text_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, length_}; }

private:
    struct Buffer {
        std::vector<std::unique_ptr<char16_t[]>> blocks;
        std::size_t used = 0; // units written; each stays as written while the buffer lives
        void write(std::u16string_view units);
    };
    Text(std::shared_ptr<Buffer> buffer, std::size_t length) : buffer_(std::move(buffer)), length_(length) {}
    bool holds(std::size_t at, std::u16string_view units) const; // the buffer's units at `at` read as these

    std::shared_ptr<Buffer> buffer_;
    std::size_t length_ = 0;
};

} // namespace text
