#include "recorder/home/recording_list_order.h"

#include <algorithm>
#include <numeric>

namespace plx {
namespace {

// Counts over positions 0..size-1: add one at a position, count the positions below one.
class CountTree {
 public:
  explicit CountTree(std::size_t size) : tree_(size + 1, 0) {}
  void Add(std::size_t position, int amount) {
    for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += amount;
  }
  // The sum over positions below position.
  std::size_t Below(std::size_t position) const {
    long sum = 0;
    for (std::size_t i = position; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return static_cast<std::size_t>(sum);
  }
  // The position holding the k-th one (from 0), when every position holds 0 or 1.
  std::size_t FindKth(std::size_t k) const {
    std::size_t position = 0;
    std::size_t step = 1;
    while (step * 2 < tree_.size()) step *= 2;
    long left = static_cast<long>(k);
    for (; step > 0; step /= 2) {
      std::size_t next = position + step;
      if (next < tree_.size() && tree_[next] <= left) {
        position = next;
        left -= tree_[next];
      }
    }
    return position;  // the (k+1)-th one sits at tree index position + 1
  }

 private:
  std::vector<long> tree_;
};

// The queue order of one run of equal keys. members are in arrival order; rotations[t] is
// how often the front moves to the end after member t has joined. Returns, for each
// member, its place in the final queue.
std::vector<std::size_t> RunPlaces(std::size_t members, const std::vector<std::size_t>& rotations) {
  // The queue is kept as a ring: an array and the index of its front. Joining inserts at
  // the front's index (just before the front, going round); rotating moves the index.
  std::vector<std::size_t> insertedAt(members);
  std::size_t front = 0;
  for (std::size_t t = 0; t < members; ++t) {
    std::size_t length = t + 1;
    insertedAt[t] = front;
    front = (front + 1) % length;
    front = (front + rotations[t] % length) % length;
  }
  // Where each insertion ends up in the array: later insertions at or before it push it
  // on, so going backwards each takes the free slot its index names.
  CountTree free(members);
  for (std::size_t s = 0; s < members; ++s) free.Add(s, 1);
  std::vector<std::size_t> places(members);
  for (std::size_t t = members; t-- > 0;) {
    std::size_t slot = free.FindKth(insertedAt[t]);
    free.Add(slot, -1);
    places[t] = (slot + members - front) % members;
  }
  return places;
}

}  // namespace

std::vector<std::size_t> ExchangeOrder(std::size_t n, const BeforeFunction& before) {
  std::vector<std::size_t> sorted(n);
  std::iota(sorted.begin(), sorted.end(), 0);
  std::stable_sort(sorted.begin(), sorted.end(), before);

  // Runs of equal keys, numbered in order; each element's run.
  std::vector<std::size_t> runStart;
  std::vector<std::size_t> runOf(n);
  for (std::size_t k = 0; k < n; ++k) {
    if (k == 0 || before(sorted[k - 1], sorted[k])) runStart.push_back(k);
    runOf[sorted[k]] = runStart.size() - 1;
  }
  runStart.push_back(n);

  // For each element, how many earlier elements belong strictly before it.
  std::vector<std::size_t> earlierBefore(n);
  CountTree seen(runStart.size());
  for (std::size_t e = 0; e < n; ++e) {
    earlierBefore[e] = seen.Below(runOf[e]);
    seen.Add(runOf[e], 1);
  }

  std::vector<std::size_t> order(n);
  for (std::size_t run = 0; run + 1 < runStart.size(); ++run) {
    std::size_t first = runStart[run];
    std::size_t members = runStart[run + 1] - first;
    // Arrivals that belong before the run, between one member and the next (or the end).
    std::vector<std::size_t> rotations(members);
    for (std::size_t t = 0; t < members; ++t) {
      std::size_t upTo = t + 1 < members ? earlierBefore[sorted[first + t + 1]] : first;
      rotations[t] = upTo - earlierBefore[sorted[first + t]];
    }
    std::vector<std::size_t> places = RunPlaces(members, rotations);
    for (std::size_t t = 0; t < members; ++t) order[first + places[t]] = sorted[first + t];
  }
  return order;
}

}  // namespace plx
