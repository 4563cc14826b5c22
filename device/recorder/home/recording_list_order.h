// The order in which the recording list's exchange procedure leaves a group of rows:
//
//   for i from 0 to n-1, for j from 0 to i: exchange elements i and j when element i
//   belongs strictly before element j.
//
// The procedure keeps the part before i sorted and inserts element i after the elements
// that do not belong after it; each run of equal keys that follows (all of them belong
// after the newcomer) has its first element moved to the run's end. So a run of equal
// keys is a queue: a member arriving joins its end, and every later arrival that belongs
// strictly before the run moves the run's front to its end. ExchangeOrder reproduces that
// in O(n log n) instead of the procedure's O(n^2).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace plx {

// before(a, b): element a belongs strictly before element b (a strict weak order).
using BeforeFunction = std::function<bool(std::size_t, std::size_t)>;

// The indices 0..n-1 in the order the exchange procedure leaves them.
std::vector<std::size_t> ExchangeOrder(std::size_t n, const BeforeFunction& before);

}  // namespace plx
