/*
 * Checks a list that owns the items it points to: how it grows, how it refuses an item and when it
 * deletes. Each item carries a pointer to a vector, and the deleter adds the item's id there
 * before freeing it, so the tests can read which items went and in what order. That vector has to
 * outlive the list.
 */
#include "common/owned_pointer_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace plx {
namespace {

// Tells which items were deleted.
struct Item {
  int id;
  std::vector<int>* deleted;
};
struct ItemDeleter {
  void operator()(Item* item) const {
    item->deleted->push_back(item->id);
    delete item;
  }
};
using Items = OwnedPointerList<Item, ItemDeleter>;
std::unique_ptr<Item, ItemDeleter> Make(int id, std::vector<int>* deleted) {
  return std::unique_ptr<Item, ItemDeleter>(new Item{id, deleted});
}

TEST(OwnedPointerList, CapacityStartsAtTenAndDoubles) {
  std::vector<int> deleted;
  Items list;
  std::vector<std::size_t> capacities;
  for (int i = 0; i < 41; ++i) {
    ASSERT_TRUE(list.Append(Make(i, &deleted)));
    if (capacities.empty() || capacities.back() != list.capacity())
      capacities.push_back(list.capacity());
  }
  EXPECT_EQ(capacities, (std::vector<std::size_t>{10, 20, 40, 80}));
  EXPECT_EQ(list.size(), 41u);
  EXPECT_EQ(list[40]->id, 40);
  EXPECT_TRUE(deleted.empty());
}

TEST(OwnedPointerList, FailedGrowthSticksAndTheRefusedItemIsDeleted) {
  std::vector<int> deleted;
  // With a limit of 10 the eleventh Append fails, and the refused item 10 is deleted at once
  // because its ownership had already been handed over.
  Items list(10);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(list.Append(Make(i, &deleted)));
  EXPECT_FALSE(list.Append(Make(10, &deleted)));
  EXPECT_TRUE(list.failed());
  EXPECT_EQ(deleted, std::vector<int>{10});
  list.Remove(0);
  EXPECT_FALSE(list.Append(Make(11, &deleted))) << "the error flag stays after room was made";
  EXPECT_EQ(list.size(), 9u);
}

TEST(OwnedPointerList, RemovingDeletesAndShiftsTheRestDown) {
  std::vector<int> deleted;
  {
    Items list;
    for (int i = 0; i < 4; ++i) list.Append(Make(i, &deleted));
    EXPECT_TRUE(list.Remove(1));
    // Three items are left after the first removal, so index 3 is now one past the end.
    EXPECT_FALSE(list.Remove(3));
    std::vector<int> left;
    for (Item* item : list) left.push_back(item->id);
    EXPECT_EQ(left, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(list.at(3), nullptr);
    EXPECT_EQ(deleted, std::vector<int>{1});
  }
  EXPECT_EQ(deleted, (std::vector<int>{1, 0, 2, 3})) << "the list deletes what it still owns";
}

}  // namespace
}  // namespace plx
