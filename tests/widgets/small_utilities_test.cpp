#include "widgets/small_utilities.h"

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

TEST(SmallUtilities, FlooredLog2IsTheHighestSetBit) {
  const std::vector<std::pair<std::int32_t, int>> cases = {{1, 0},  {2, 1},   {3, 1},          {1024, 10},
                                                           {0, -1}, {-5, -1}, {2147483647, 30}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(FlooredLog2(value), expected) << value;
  }
}

TEST(SmallUtilities, TruncateCountsTheUnitsVendorsCount) {
  EXPECT_EQ(Truncate(std::string(600, 'a'), 512)->size(), 512u);
  EXPECT_EQ(Truncate(std::string("ten chars."), 512), "ten chars.");
  EXPECT_EQ(Truncate(std::nullopt, 5), std::nullopt);
  // "é" is one unit in two bytes; it is never cut in half.
  EXPECT_EQ(Truncate(std::string("caf\xC3\xA9s"), 4), "caf\xC3\xA9");
}

TEST(SmallUtilities, GetAtOrLastRepeatsTheLastElement) {
  const std::vector<int> stages = {10, 20, 30};
  EXPECT_EQ(GetAtOrLast(stages, 1), 20);
  EXPECT_EQ(GetAtOrLast(stages, 5), 30);
  EXPECT_EQ(GetAtOrLast(stages, -1), 30);
  EXPECT_THROW(GetAtOrLast(std::vector<int>{}, 0), std::invalid_argument);
}

}  // namespace
}  // namespace Tavrin::Lumex
