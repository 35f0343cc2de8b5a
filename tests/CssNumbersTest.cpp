// Numbers the page writes into its styles: what the browser reads back is the number that was meant.
#include "forms/web/CssNumbers.hpp"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    // A negative value that rounds to nothing must lose its sign too: -0.0000004 is written 0, not
    // -0.
    double value;
    // At most six decimals, with no trailing zeros or bare point: 0.1234567 becomes 0.123457, and
    // 0.9999996 carries over into a plain 1. Zeros straight after the point stay, as in 11.0625.
    const char* written;
};

class CssNumbers : public testing::TestWithParam<Case> {};

TEST_P(CssNumbers, ReadAsMeant) { EXPECT_EQ(forms::web::cssNumber(GetParam().value), GetParam().written); }

INSTANTIATE_TEST_SUITE_P(
    Numbers, CssNumbers,
    testing::Values(Case{"whole", 2, "2"}, Case{"zero", 0, "0"}, Case{"font", 8.25, "8.25"},
                    Case{"leadingZerosOfTheFraction", 11.0625, "11.0625"}, Case{"scaleBelowOne", 0.5, "0.5"},
                    Case{"negativeAngle", -1.5707963267948966, "-1.570796"},
                    Case{"roundsToTheMillionth", 0.1234567, "0.123457"},
                    Case{"roundsUpToWhole", 0.9999996, "1"},
                    Case{"negativeBelowAMillionthIsZero", -0.0000004, "0"}, Case{"negativeWhole", -3, "-3"},
                    Case{"large", 1234567.5, "1234567.5"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
