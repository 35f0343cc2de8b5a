// The order in which a benchmark's round takes its series: round r starts with series r mod their number,
// so that a slow moment of the machine falls on each alike and none is always first.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace bench {

template <typename Range> auto inTurn(const Range& all, int round) {
    const std::size_t count = std::size(all);
    std::vector<std::decay_t<decltype(*std::begin(all))>> order;
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        order.push_back(*std::next(std::begin(all), std::ptrdiff_t((std::size_t(round) + i) % count)));
    return order;
}

} // namespace bench
