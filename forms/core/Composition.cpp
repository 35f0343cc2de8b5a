// An input method's composition as key presses.
#include "Composition.hpp"

#include <utility>

namespace forms {

void Composition::start(std::u16string taken) {
    composed_ = std::move(taken);
    active_ = true;
}

std::u16string Composition::follow(std::u16string now) {
    std::u16string codes;
    // An unchanged reading also lands here and yields no codes. "ab" to "abc" gives "c"; "abc" to
    // "abd" matches neither branch.
    if (now.starts_with(composed_))
        codes = now.substr(composed_.size());
    else if (composed_.starts_with(now))
        codes.assign(composed_.size() - now.size(), u'\b');
    // Kept even when no codes arise, so the next change is measured from this reading.
    composed_ = std::move(now);
    return codes;
}

void Composition::end() {
    composed_.clear();
    active_ = false;
}

} // namespace forms
