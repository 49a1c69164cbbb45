// A text with values writes them where its format places them, in the order the format names them.
#include <gtest/gtest.h>

#include "model/chest/chest_messages.h"
#include "model/mine/mine_messages.h"
#include "model/refinery/refinery_messages.h"

namespace Tavrin::Lumex {
namespace {

TEST(TextWith, WritesEachValueWhereTheFormatPlacesIt) {
  EXPECT_EQ(MineTexts::MineNotFound(12), "Mine with id 12 was not found");
  EXPECT_EQ(MineTexts::AlreadyFinishedAssignment("Ada"), "Ada already finished assignment");
  EXPECT_EQ(RefineryTexts::MissingInput(3, 9), "Refinery with id 3 don't have 9");
  // The chest's id comes first among the values, but second in the text.
  EXPECT_EQ(ChestTexts::SlotWithoutTable(7, 2), "Slot 2 of chest 7 has no reward table");
}

}  // namespace
}  // namespace Tavrin::Lumex
