/*
 * Checks that an OrderedMap, and the lists of values drawn from it, keep the order of insertion.
 */
#include "base/types/ordered_map.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::Pair;

TEST(OrderedMap, KeepsInsertionOrderAndCopiesApart) {
  OrderedMap<int, char> map = {{9, 'a'}, {2, 'b'}, {5, 'c'}};
  const auto copy = map;

  map.insert_or_assign(9, 'x');
  map.erase(2);
  // An erased key returns as a new entry at the end, while assigning to 9 left it in first place.
  map[2] = 'y';

  EXPECT_THAT(map, ElementsAre(Pair(9, 'x'), Pair(5, 'c'), Pair(2, 'y')));
  EXPECT_EQ(copy.at(2), 'b');
}

TEST(OrderedMap, ListsValuesInInsertionOrder) {
  struct Row {
    int Group = 0;
    char Name = ' ';
    bool operator==(const Row&) const = default;
  };
  OrderedMap<int, Row> map = {{9, {1, 'a'}}, {2, {2, 'b'}}, {5, {1, 'c'}}};
  map.insert_or_assign(9, {1, 'x'});

  EXPECT_THAT(ValuesOf(map), ElementsAre(Row{1, 'x'}, Row{2, 'b'}, Row{1, 'c'}));
  // Row 9 was replaced and still comes first, with its new value.
  EXPECT_THAT(ValuesWhere(map, &Row::Group, 1), ElementsAre(Row{1, 'x'}, Row{1, 'c'}));
  EXPECT_TRUE(ValuesWhere(map, &Row::Group, 3).empty());
  EXPECT_TRUE(ValuesOf(OrderedMap<int, Row>()).empty());
}

}  // namespace
}  // namespace Tavrin
