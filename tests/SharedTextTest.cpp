// The shared text against plain strings: whatever is appended, cut, kept or typed over, every text held
// reads as its model, and shares storage where it should.
#include "text/Text.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace {

using text::Text;

struct Held {
    Text text;
    std::u16string model;
};

// Every unit, read through operator[], through runs and as a copy.
void expectReads(const Held& held, const char* step) {
    ASSERT_EQ(held.text.size(), held.model.size()) << step;
    std::u16string byRuns;
    for (std::size_t p = 0; p < held.text.size();) {
        const std::u16string_view piece = held.text.run(p);
        ASSERT_FALSE(piece.empty()) << step;
        byRuns += piece;
        p += piece.size();
    }
    EXPECT_EQ(byRuns, held.model) << step;
    EXPECT_EQ(held.text.str(), held.model) << step;
    EXPECT_TRUE(held.text == held.model) << step;
    for (std::size_t i = 0; i < held.model.size(); i += 997)
        ASSERT_EQ(held.text[i], held.model[i]) << step << " at " << i;
}

// A seeded mix of a user's steps on the shown text, with texts kept alive (an undo, a screen reader's copy)
// and typed over later, and whole new texts; long enough to cross blocks many times.
TEST(SharedText, EveryHeldTextReadsAsItsModel) {
    std::mt19937 random(22);
    Held shown;
    std::vector<Held> kept;
    const std::u16string tails[] = {u"g", u"r", u"\r\n",
                                    u"!", u" ", std::u16string(Text::blockUnits + 3, u'o')};
    for (int step = 0; step < 8000; ++step) {
        const unsigned what = random() % 100;
        if (what < 55) {
            const std::u16string& tail = tails[random() % (what < 50 ? 5 : 6)];
            shown = {shown.text + tail, shown.model + tail};
        } else if (what < 80) {
            if (!shown.model.empty())
                shown = {shown.text.first(shown.model.size() - 1),
                         shown.model.substr(0, shown.model.size() - 1)};
        } else if (what < 90) {
            kept.push_back(shown);
            if (kept.size() > 6) kept.erase(kept.begin() + long(random() % kept.size()));
        } else if (what < 97 && !kept.empty()) {
            // A kept text typed over, and then shown: the text it was kept beside must not change.
            Held& old = kept[random() % kept.size()];
            old = {old.text + u"m", old.model + u"m"};
            if (random() % 2) shown = old;
        } else {
            const std::size_t length = random() % (3 * Text::blockUnits);
            const std::u16string whole(length, char16_t(u'a' + random() % 26));
            shown = {Text(whole), whole};
        }
        expectReads(shown, "shown");
        for (const Held& held : kept)
            expectReads(held, "kept");
        if (testing::Test::HasFailure()) FAIL() << "at step " << step;
    }
}

// What a text area learns without reading: a key's text shares the buffer and says how it differs; a text
// built apart shares nothing, whatever it reads.
TEST(SharedText, SharedChangeNeedsNoReading) {
    const Text typed = Text(u"gromf") + u"!";
    EXPECT_EQ(sharedChange(typed, typed + u"\r\n"), 2);
    EXPECT_EQ(sharedChange(typed, typed + u" "), 1); // alone on its buffer again, the text writes over
    const Text cut = typed.first(typed.size() - 1);
    EXPECT_EQ(sharedChange(typed, cut), -1);
    EXPECT_EQ(sharedChange(cut, cut + u"!"), 1); // typed again as it was: the same units, the same buffer
    EXPECT_EQ(sharedChange(typed, Text(u"gromf! ")), std::nullopt);
    EXPECT_EQ(sharedChange(Text(), typed), std::nullopt);
    EXPECT_TRUE(Text(u"gromf!") == typed);
}

// A shorter text kept, then typed over, while the longer one lives: the longer one keeps its units.
TEST(SharedText, TypingOverAKeptTextChangesNoOther) {
    const Text longer = Text(u"gro") + u"m";
    const Text shorter = longer.first(3);
    const Text other = shorter + u"x";
    EXPECT_TRUE(longer == std::u16string_view(u"grom"));
    EXPECT_TRUE(other == std::u16string_view(u"grox"));
    EXPECT_EQ(sharedChange(longer, other), std::nullopt);
}

// Alone on its buffer, a text cut and typed again writes where the cut units were.
TEST(SharedText, ATextAloneOnItsBufferGrowsInIt) {
    Text shown = Text(u"gro") + u"m";
    shown = shown.first(3);
    const Text next = shown + u"x";
    EXPECT_EQ(sharedChange(shown, next), 1);
    EXPECT_TRUE(next == std::u16string_view(u"grox"));
}

} // namespace
