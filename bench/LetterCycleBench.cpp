// What one key costs the program itself, without a display: the letter cycle on texts of growing length.
#include "cycle/LetterCycle.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class PlainText final : public letterCycle::TextAccess {
public:
    std::u16string text() const override { return text_; }
    void setText(const std::u16string& text) override { text_ = text; }
    std::u16string text_;
};

// One typing key and one Backspace on a text of the given length: the text stays the same size.
void typeAndRubOut(benchmark::State& state) {
    PlainText text;
    text.text_.assign(static_cast<std::size_t>(state.range(0)), u'g');
    letterCycle::reset();
    for (auto _ : state) {
        letterCycle::keyPress(u'q', text);
        letterCycle::keyPress(8, text);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(typeAndRubOut)->RangeMultiplier(10)->Range(10, 1'000'000);

} // namespace
