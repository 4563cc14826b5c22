// The fast order against the recording list's exchange procedure itself, on random lists
// of many sizes with many equal keys.
#include "recorder/home/recording_list_order.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

namespace plx {
namespace {

// The procedure as the list runs it: for i, for j up to i, exchange when i belongs strictly
// before j. Works on (key, identity) pairs so that the order of equal keys shows.
std::vector<std::size_t> ExchangeProcedure(const std::vector<int>& keys, bool descending) {
  std::vector<std::pair<int, std::size_t>> items;
  for (std::size_t i = 0; i < keys.size(); ++i) items.push_back({keys[i], i});
  auto before = [&](int a, int b) { return descending ? a > b : a < b; };
  for (std::size_t i = 0; i < items.size(); ++i)
    for (std::size_t j = 0; j <= i; ++j)
      if (before(items[i].first, items[j].first)) std::swap(items[i], items[j]);
  std::vector<std::size_t> order;
  for (const auto& item : items) order.push_back(item.second);
  return order;
}

std::vector<std::size_t> Fast(const std::vector<int>& keys, bool descending) {
  return ExchangeOrder(keys.size(), [&](std::size_t a, std::size_t b) {
    return descending ? keys[a] > keys[b] : keys[a] < keys[b];
  });
}

TEST(ExchangeOrder, SmallCasesWorkedByHand) {
  struct {
    std::vector<int> keys;
    std::vector<std::size_t> order;
  } cases[] = {
      {{}, {}},
      {{7}, {0}},
      {{1, 1, 1}, {0, 1, 2}},
      {{2, 1}, {1, 0}},
      // The 5 arrives after both 9s: each moves the front 9 to the end of the run.
      {{9, 9, 5}, {2, 1, 0}},
      {{9, 9, 5, 5}, {2, 3, 0, 1}},
      {{3, 1, 2, 3, 3}, {1, 2, 0, 3, 4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExchangeProcedure(c.keys, false), c.order);
    EXPECT_EQ(Fast(c.keys, false), c.order);
  }
}

TEST(ExchangeOrder, MatchesTheProcedureOnRandomLists) {
  std::mt19937 random(20091231);
  for (std::size_t size : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 13u, 31u, 64u, 100u, 257u, 600u}) {
    for (int distinct : {1, 2, 3, 5, 17, 1000}) {
      for (int round = 0; round < 6; ++round) {
        std::vector<int> keys(size);
        std::uniform_int_distribution<int> key(0, distinct - 1);
        for (int& k : keys) k = key(random);
        for (bool descending : {false, true}) {
          ASSERT_EQ(Fast(keys, descending), ExchangeProcedure(keys, descending))
              << "size " << size << ", " << distinct << " keys, descending " << descending;
        }
      }
    }
  }
}

TEST(ExchangeOrder, MatchesTheProcedureOnPresortedLists) {
  std::mt19937 random(7);
  for (std::size_t size : {10u, 50u, 300u}) {
    std::vector<int> keys(size);
    std::uniform_int_distribution<int> key(0, 9);
    for (int& k : keys) k = key(random);
    std::vector<int> ascending = keys, descendingKeys = keys;
    std::sort(ascending.begin(), ascending.end());
    std::sort(descendingKeys.begin(), descendingKeys.end(), std::greater<>());
    for (const auto* list : {&ascending, &descendingKeys})
      for (bool descending : {false, true})
        EXPECT_EQ(Fast(*list, descending), ExchangeProcedure(*list, descending)) << size;
  }
}

}  // namespace
}  // namespace plx
