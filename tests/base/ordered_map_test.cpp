#include "base/ordered_map.h"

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
  map[2] = 'y';

  EXPECT_THAT(map, ElementsAre(Pair(9, 'x'), Pair(5, 'c'), Pair(2, 'y')));
  EXPECT_EQ(copy.at(2), 'b');
}

}  // namespace
}  // namespace Tavrin
