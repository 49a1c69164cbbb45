/*
 * Pins the helpers that classify, merge, total and name rewards, and the log form of the event for
 * a received item. Lists of currency transactions are compared through their JSON, so the order of
 * the lines counts as well as the sums. Asset keys and names are looked up in a DefinitionSet that
 * the test fills, so a row whose definition is absent has to yield blanks.
 */
#include "model/reward/reward_extension.h"

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "model/reward/gatcha_chest.h"
#include "model/reward/item_received_event.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id Coins = 1;
constexpr Id Gems = 2;

Reward CoinsOf(std::int32_t amount) {
  Reward reward;
  reward.CurrencyTransactionDefinitions = {MakeTransaction(Coins, amount)};
  return reward;
}

TEST(RewardExtension, TellsAnEmptyRewardFromACurrencyOnlyOne) {
  Reward experience;
  // Experience and dispatcher purchases do not count as content, so a reward with 40 experience is
  // still empty. An empty reward is not currency-only either: that takes a transaction, with
  // nothing such as a chest beside it.
  experience.Experience = 40;
  experience.DispatcherPurchases.emplace_back();
  EXPECT_TRUE(IsRewardEmpty(experience));
  EXPECT_FALSE(IsCurrencyOnly(experience));
  EXPECT_FALSE(IsRewardEmpty(CoinsOf(1)));
  EXPECT_TRUE(IsCurrencyOnly(CoinsOf(1)));
  Reward chest = CoinsOf(1);
  chest.Chests.emplace_back();
  EXPECT_FALSE(IsCurrencyOnly(chest));
}

TEST(RewardExtension, FoldsARewardInMergingCurrenciesOrNot) {
  Reward added = CoinsOf(5);
  added.CurrencyTransactionDefinitions.push_back(MakeTransaction(Gems, 3));
  added.Experience = 7;
  added.ResourcesReserved = 2;
  added.Chests.emplace_back();
  added.DispatcherPurchases.emplace_back();

  // Merging adds to the line of the same currency, 10 + 5 = 15, and appends Gems, which had no
  // line yet. Dispatcher purchases are left behind, so a caller that needs them has to carry them
  // over itself.
  Reward merged = CoinsOf(10);
  AddReward(merged, added, MergeCurrencies::Yes);
  EXPECT_EQ(ToJson(merged.CurrencyTransactionDefinitions),
            ToJson(Price{MakeTransaction(Coins, 15), MakeTransaction(Gems, 3)}));
  EXPECT_EQ(merged.Experience, 7);
  EXPECT_EQ(merged.ResourcesReserved, 2);
  EXPECT_EQ(merged.Chests.size(), 1U);
  EXPECT_TRUE(merged.DispatcherPurchases.empty());

  // Without merging, the added lines go behind the existing ones unchanged, so Coins appears
  // twice, as 10 and as 5.
  Reward appended = CoinsOf(10);
  AddReward(appended, added, MergeCurrencies::No);
  EXPECT_EQ(ToJson(appended.CurrencyTransactionDefinitions),
            ToJson(Price{MakeTransaction(Coins, 10), MakeTransaction(Coins, 5), MakeTransaction(Gems, 3)}));
}

TEST(RewardExtension, TotalsTheCurrenciesOfARewardAndItsDuplicateTrains) {
  Reward reward = CoinsOf(100);
  TrainReceiveResult duplicate{.TrainReceiveType = TrainReceiveType::Convert};
  duplicate.ConvertReward = Price{MakeTransaction(Coins, 50), MakeTransaction(GearCurrencies::Common, 2)};
  // This result keeps its default type instead of Convert, so its 999 must stay out of the total:
  // 100 + 50 = 150.
  TrainReceiveResult received;
  received.ConvertReward = Price{MakeTransaction(Coins, 999)};
  reward.TrainReceiveResults = {duplicate, received};
  const Price expected{MakeTransaction(Coins, 150), MakeTransaction(GearCurrencies::Common, 2)};
  EXPECT_EQ(ToJson(AllCurrencyTransactionDefinitions(reward)), ToJson(expected));
  // The second call would return 200 Coins if the first had added the duplicate's 50 to the
  // reward's own list.
  EXPECT_EQ(ToJson(AllCurrencyTransactionDefinitions(reward)), ToJson(expected));
  EXPECT_EQ(reward.CurrencyTransactionDefinitions.at(0).Amount, 100);
}

TEST(RewardExtension, NamesGearsAndTheThingsRowsName) {
  EXPECT_EQ(GetCurrencyRarity(83), "Mythic");
  EXPECT_EQ(GetCurrencyRarity(47), "Common");
  EXPECT_EQ(GetGearAssetKey(MakeTransaction(83, 1)),
            std::make_pair(std::string("Gears_Wagon_Legendary"), std::string("TrainGatchaUnlock_Mythic")));

  DefinitionSet definitions;
  CurrencyDefinition coins;
  coins.Id = Coins;
  coins.Name = "Coins";
  coins.Asset2DKey.Asset2DKey = "Icon_Coins";
  definitions.Put(coins);
  definitions.Put(GatchaChestDefinition{.Id = 900, .Name = "Wooden", .Asset2DKey = "Chest_Wooden"});
  TrainDefinition train;
  train.Id = 58;
  train.Name = "Rocket";
  train.Large2DAssetKey = "Train_Rocket";
  definitions.Put(train);

  struct Case {
    std::string_view Type;
    Id Definition;
    std::string Key;
    std::string Name;
  };
  // Train 59 has no definition, and a rarity row is not resolved as a train even though train 58
  // exists, so both give an empty pair.
  const Case cases[] = {{CurrencyRewardType, Coins, "Icon_Coins", "Coins"},
                        {GatchaChestRewardType, 900, "Chest_Wooden", "Wooden"},
                        {TrainRewardType, 58, "Train_Rocket", "Rocket"},
                        {TrainRewardType, 59, "", ""},
                        {TrainRarityRewardType, 58, "", ""}};
  for (const Case& c : cases) {
    RewardTypeReference reference;
    reference.Type = std::string(c.Type);
    reference.SetDefinition(c.Definition);
    // A failed lookup blanks the type as well as the key or name.
    const std::string kind = c.Key.empty() ? "" : reference.Type;
    EXPECT_EQ(GetRewardAssetKey(reference, definitions), std::make_pair(c.Key, kind)) << c.Type << c.Definition;
    EXPECT_EQ(GetRewardName(reference, definitions), std::make_pair(c.Name, kind)) << c.Type << c.Definition;
  }
}

TEST(ItemReceivedEvent, FillsTheLogSlotsAndTheSource) {
  ItemReceivedAnalyticsEvent event;
  event.ItemName = "Coins";
  event.ItemType = "Currency";
  event.Amount = 12;
  event.Source = "Chest";
  event.SessionId = "s";
  const auto internal = event.ToInternalEvent();
  ASSERT_TRUE(internal);
  EXPECT_EQ(internal->Subcategory, "RewardGroup");
  EXPECT_EQ(internal->Action, "ItemReceived");
  // V1 holds -1 rather than 0, and S3 stays blank; the source gets no slot of its own and travels
  // in Data.
  EXPECT_EQ(internal->V1, -1);
  EXPECT_EQ(internal->V2, 12);
  EXPECT_EQ(internal->S1, "Coins");
  EXPECT_EQ(internal->S2, "Currency");
  EXPECT_EQ(internal->S3, "");
  EXPECT_EQ(internal->S4, "s");
  EXPECT_EQ(ToJson(internal->Data), R"({"Source":"Chest"})");
  EXPECT_EQ(event.EventName(), "item_received");
}

}  // namespace
}  // namespace Tavrin::Lumex
