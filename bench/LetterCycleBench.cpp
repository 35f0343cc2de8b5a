// The letter cycle's own string work for one key, against the floor of any whole-text replacement:
// one plain copy of a text of the same length, registered twice so that the two copies' difference shows
// the noise.
#include "cycle/LetterCycle.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

namespace {

// Holds the text as a text box would: the program reads it and hands it a new one.
class PlainText final : public letterCycle::TextAccess {
public:
    const text::Text& text() const override { return text_; }
    void setText(text::Text text) override { text_ = std::move(text); }
    text::Text text_;
};

std::u16string textOf(std::int64_t length) { return std::u16string(static_cast<std::size_t>(length), u'g'); }

// A typing key and a Backspace in turn, so the length stays; each is one key.
void letterCycleKey(benchmark::State& state) {
    PlainText text;
    text.text_ = textOf(state.range(0));
    letterCycle::reset();
    bool typing = true;
    for (auto _ : state) {
        letterCycle::keyPress(typing ? u'q' : u'\b', text);
        typing = !typing;
        benchmark::DoNotOptimize(text.text_.size());
    }
}

void plainCopy(benchmark::State& state) {
    const std::u16string text = textOf(state.range(0));
    for (auto _ : state) {
        std::u16string copy = text;
        benchmark::DoNotOptimize(copy.data());
    }
}

BENCHMARK(letterCycleKey)->Arg(0)->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(plainCopy)->Arg(0)->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(plainCopy)->Name("plainCopyAgain")->Arg(0)->Arg(10'000)->Arg(100'000)->Arg(1'000'000);

} // namespace
