// The long-distance line's upgrade dialog: its four rows from one level row to the next, in whole percent rounded to
// the nearest, its price with rows of one currency added up, and its confirm button's look.
#include <gmock/gmock.h>

#include "screens/long_distance/long_distance_state.h"

namespace Tavrin::Lumex {
namespace {

// Fills level rows by hand, passes a current and a next row to LongDistanceUpgradeDialogData, and
// compares the text rows, price group and confirm button of the data that comes back. No dialog is
// opened, so the tests need no window, pool or server. The last argument says whether the upgrade
// can be afforded, and it decides the confirm button's state. Row leaves the price empty by
// default, so the text cases state just the numbers that the rows are made from.
LongDistanceDestinationLevelDefinition Row(std::int32_t level, std::int32_t slots, std::int32_t rewards,
                                           float multiplier, Price price = {}) {
  return {.Level = level,
          .TrainSlots = slots,
          .RewardSlots = rewards,
          .TaskTimeMultiplier = multiplier,
          .UpgradePrice = std::move(price)};
}

TEST(LongDistanceUpgradeDialog, ShowsTheLevelsAndWhatTheNextLevelAdds) {
  struct Case {
    LongDistanceDestinationLevelDefinition Current;
    LongDistanceDestinationLevelDefinition Next;
    // Four strings in a fixed order: level, destination slots, reward slots, travel time. A row
    // with nothing to add stays in the list as an empty string, so the others keep their places.
    std::vector<std::string> Rows;
  };
  // The percent is the difference of the multipliers, not their ratio: 0.9 to 0.8 gives 10%, where
  // the ratio would give 11%. The last case needs the rounding too, because 1.0f - 0.67f lies just
  // under 0.33 and cutting it off would show 32%.
  const std::vector<Case> cases = {
      {Row(1, 2, 3, 1.0f),
       Row(2, 2, 4, 0.9f),
       {"<size=42>Level: 1 <#28AC7C> -> 2", "", "<size=28><#000000>Reward slot: <#28AC7C>+1",
        "<size=28>Travel time: <#28AC7C>10% <#000000>faster"}},
      // The shipped line: 1 to 2 adds a slot and a reward slot and is 10% faster; 2 to 3 likewise, although 0.9 - 0.8
      // in single precision lies just below a tenth.
      {Row(1, 2, 1, 1.0f),
       Row(2, 3, 2, 0.9f),
       {"<size=42>Level: 1 <#28AC7C> -> 2", "<size=28><#000000>Long destination slot: <#28AC7C>+1",
        "<size=28><#000000>Reward slot: <#28AC7C>+1", "<size=28>Travel time: <#28AC7C>10% <#000000>faster"}},
      {Row(2, 3, 2, 0.9f),
       Row(3, 4, 3, 0.8f),
       {"<size=42>Level: 2 <#28AC7C> -> 3", "<size=28><#000000>Long destination slot: <#28AC7C>+1",
        "<size=28><#000000>Reward slot: <#28AC7C>+1", "<size=28>Travel time: <#28AC7C>10% <#000000>faster"}},
      {Row(3, 4, 3, 0.8f), Row(4, 4, 3, 0.8f), {"<size=42>Level: 3 <#28AC7C> -> 4", "", "", ""}},
      {Row(1, 1, 1, 1.0f),
       Row(2, 1, 1, 0.67f),
       {"<size=42>Level: 1 <#28AC7C> -> 2", "", "", "<size=28>Travel time: <#28AC7C>33% <#000000>faster"}},
  };
  const DefinitionSet definitions;
  for (const Case& test : cases) {
    const auto data = LongDistanceUpgradeDialogData(test.Current, test.Next, definitions, true);
    ASSERT_TRUE(data->TextUpgradeRows.has_value());
    EXPECT_THAT(*data->TextUpgradeRows, testing::ElementsAreArray(test.Rows)) << "to level " << test.Next.Level;
  }
}

TEST(LongDistanceUpgradeDialog, AddsUpPriceRowsOfOneCurrencyAndLooksDisabledWhenUnaffordable) {
  DefinitionSet definitions;
  definitions.Put(CurrencyDefinition{.Id = 10, .Name = "Coins", .Asset2DKey = {.Asset2DKey = "Icon_Coins"}});
  definitions.Put(CurrencyDefinition{.Id = 9, .Name = "Gems", .Asset2DKey = {.Asset2DKey = "Icon_Gem"}});
  // Currency 10 stands in two rows, 500 and 250, which must come out as one entry of 750. Currency
  // 77 has no definition in the set.
  const auto next =
      Row(2, 3, 2, 0.9f,
          {MakeTransaction(10, 500), MakeTransaction(9, 5), MakeTransaction(10, 250), MakeTransaction(77, 1)});
  const auto data = LongDistanceUpgradeDialogData(Row(1, 2, 1, 1.0f), next, definitions, false);
  ASSERT_TRUE(data->TextCurrencyGroup.has_value());
  EXPECT_THAT(*data->TextCurrencyGroup, testing::ElementsAre(std::pair<std::string, int>{"Icon_Coins", 750},
                                                             std::pair<std::string, int>{"Icon_Gem", 5}))
      << "the unknown currency is left out";
  EXPECT_EQ(data->DialogAssetKey, "Office_Popup_ConfirmPurchase_Flexible");
  EXPECT_EQ(data->HeaderText, "Upgrade Long Distance Destination");
  EXPECT_EQ(data->ConfirmLabelText, "Upgrade");
  EXPECT_EQ(data->ConfirmButtonIconKey, "Icon_Upgrade");
  EXPECT_EQ(data->ConfirmButtonState, UIButtonState::Disabled);
  // The same rows with the flag turned to true, so the button's state can differ through the flag
  // alone.
  EXPECT_EQ(LongDistanceUpgradeDialogData(Row(1, 2, 1, 1.0f), next, definitions, true)->ConfirmButtonState,
            UIButtonState::Default);
}

}  // namespace
}  // namespace Tavrin::Lumex
