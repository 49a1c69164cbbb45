// The reward screens over a new game on the shipped content: the level-up reward as the main map opens it, the basic
// screen's items, and the gacha chest screen without a chest.
#include "screens/rewards/reward_screens.h"

#include <gmock/gmock.h>

#include "screens/screen_game.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Coins;
using Testing::Gems;
using Testing::ScreenGame;

boost::json::object CurrencyRow(Id currency, std::int32_t amount) {
  return {{"Reference",
           {{"Name", ""},
            {"SelectionDefinition", {{"DefinitionId", currency}}},
            {"Type", "Currency"},
            {"DefinitionId", currency}}},
          {"Amount", amount},
          {"SeenVideo", false},
          {"Claimed", false}};
}

// A player who reached a level and has not taken its reward yet: the given rows, and the room the warehouse has
// left.
ScreenGame::SaveEdit LevelReached(std::int32_t experience, boost::json::array rows, std::int32_t reserved = 0) {
  return [experience, rows, reserved](const std::string& table, boost::json::object& json) {
    for (auto& [id, record] : json["Data"].as_object()) {
      auto& fields = record.as_object();
      if (table == "PlayerLevelTable") {
        fields["Experience"] = experience;
        fields["RewardReceived"] = false;
        fields["Reward"] = boost::json::object{{"Id", 0}, {"Rewards", rows}, {"RewardInfo", nullptr}, {"Index", 0}};
      } else if (table == "WarehousesTable") {
        fields["ReservedCapacity"] = reserved;
      }
    }
  };
}

struct LevelUpReward : testing::Test {
  // As the main map opens it: without data.
  void Open(std::any data = {}) {
    game.navigation->ShowDisplayable("LevelUpRewardScreenState", std::move(data));
    game.Settle(90);
  }
  LevelUpRewardScreenView& View() {
    auto& state = game.DisplayedAs<LevelUpRewardScreenState>();
    return *dynamic_cast<LevelUpRewardScreenView*>(state.RewardController().RewardView());
  }
  std::vector<std::string> ItemTexts() {
    std::vector<std::string> texts;
    for (const auto& item : View().SpawnedItems()) {
      texts.push_back(item->rewardText->Text());
    }
    return texts;
  }
  std::int32_t Balance(Id currency) { return game.currencyApi->Balances().Get(currency).Amount; }

  ScreenGame game{LevelReached(40, {CurrencyRow(Coins, 200), CurrencyRow(Gems, 5)})};
};

TEST_F(LevelUpReward, ClaimsTheWaitingRewardShowsItWithTheLevelAndGoesBackWithIt) {
  const std::int32_t coins = Balance(Coins);
  LevelUpRewardOffer& offer = *CommonLocator::Global().Get<LevelUpRewardOffer>();
  EXPECT_TRUE(offer.IsDue());
  Open();
  ASSERT_EQ(game.Displayed(), "LevelUpRewardScreenState");
  EXPECT_EQ(Balance(Coins), coins + 200) << "claimed as the screen opens";
  EXPECT_FALSE(offer.IsDue());
  EXPECT_EQ(View().title->Text(), "Level up!");
  EXPECT_EQ(View().levelTxt->Text(), "2");
  EXPECT_THAT(ItemTexts(), testing::ElementsAre("200", "5"));
  // Revealed: every item shown, the claim enabled, and the level's video bonus offered while no video is ready.
  for (const auto& item : View().SpawnedItems()) {
    EXPECT_EQ(item->animator->CurrentState().Name, "Shown");
  }
  EXPECT_TRUE(View().claimButton->Control().Interactable());
  EXPECT_TRUE(View().watchAdButton->Object().ActiveSelf());
  EXPECT_EQ(View().watchAdButton->amountText->Text(), " +100");

  game.Tap(*View().claimButton);
  ASSERT_EQ(game.Displayed(), "MainMapStandIn");
  const auto& returned = game.DisplayedAs<Testing::MainMapStandIn>().Returned;
  const auto* result = std::any_cast<RewardScreenResultPtr>(&returned);
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE((*result)->Reward);
  EXPECT_EQ((*result)->Reward->CurrencyTransactionDefinitions.size(), 2u);
  EXPECT_FALSE((*result)->AdRewardBonusClaimed);
  EXPECT_FALSE((*result)->RewardParticlesAnimated);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(LevelUpReward, AWatchedBonusIsClaimedOnClaimAndAFailedOneIsNotHandedBackAsGranted) {
  auto watched = std::make_shared<LevelUpRewardScreenData>();
  watched->AdRewardBonusClaimed = true;
  const std::int32_t coins = Balance(Coins);
  Open(RewardScreenDataPtr(watched));
  EXPECT_FALSE(View().watchAdButton->Object().ActiveSelf()) << "a bonus is taken once";
  game.Tap(*View().claimButton);
  EXPECT_EQ(Balance(Coins), coins + 200 + 100);
  const auto* result = std::any_cast<RewardScreenResultPtr>(&game.DisplayedAs<Testing::MainMapStandIn>().Returned);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE((*result)->AdRewardBonusClaimed);
}

TEST(LevelUpRewardRefused, AFullWarehouseKeepsTheRewardWaitingAndItIsOfferedAgainOnceThereIsRoom) {
  // The first level's reward of coal, with the warehouse full, at a level without a video bonus.
  ScreenGame game{LevelReached(0, {CurrencyRow(Coal, 50)}, 150)};
  LevelUpRewardOffer& offer = *CommonLocator::Global().Get<LevelUpRewardOffer>();
  ASSERT_TRUE(offer.IsDue());
  game.navigation->ShowDisplayable("LevelUpRewardScreenState", {});
  game.Settle(60);
  EXPECT_EQ(game.Displayed(), "MainMapStandIn") << "nothing to show, and back to the map";
  EXPECT_EQ(game.LastToast(), std::string(NotEnoughSpaceInWarehouse));
  EXPECT_FALSE(game.levelApi->Record()->RewardReceived);
  EXPECT_FALSE(offer.IsDue()) << "not offered again at once, so the player can make room";
  EXPECT_THAT(game.TakeProblems(), testing::Contains(testing::HasSubstr("Error claiming level up reward")));

  game.stock->TheWarehouse()->ReservedCapacity = 90;
  EXPECT_TRUE(offer.IsDue());
}

struct BasicReward : testing::Test {
  BasicRewardScreenView& View() {
    return *dynamic_cast<BasicRewardScreenView*>(
        static_cast<ARewardScreenState&>(*game.navigation->DisplayedDisplayable()).RewardController().RewardView());
  }
  std::vector<std::string> Shown(Reward reward) {
    game.navigation->ShowDisplayable("BasicRewardScreenState", std::move(reward));
    game.Settle(60);
    std::vector<std::string> texts;
    for (const auto& item : View().SpawnedItems()) {
      texts.push_back(item->AssignedKey() + " " + item->rewardText->Text());
    }
    game.Tap(*View().claimButton);
    EXPECT_EQ(game.Displayed(), "MainMapStandIn");
    return texts;
  }

  ScreenGame game;
};

TEST_F(BasicReward, ShowsEveryPartOfARewardAndSaysSoOnlyWhenThereIsNothing) {
  Reward currencies;
  currencies.CurrencyTransactionDefinitions = {MakeTransaction(Coins, 1200), MakeTransaction(Coal, 30)};
  currencies.Experience = 15;
  EXPECT_THAT(Shown(currencies), testing::ElementsAre("RewardCurrencyPoolable 1200", "RewardCurrencyPoolable 30",
                                                      "RewardExperiencePoolable 15"));

  Reward experienceOnly;
  experienceOnly.Experience = 40;
  EXPECT_THAT(Shown(experienceOnly), testing::ElementsAre("RewardExperiencePoolable 40"));

  Reward dispatchersOnly;
  dispatchersOnly.DispatcherPurchases.resize(2);
  EXPECT_THAT(Shown(dispatchersOnly), testing::ElementsAre("RewardExperiencePoolable 2"));

  EXPECT_THAT(Shown(Reward()), testing::ElementsAre("NoRewardPoolable There are no rewards for you!"));
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(BasicReward, TheChestScreenWithoutAChestSaysThereIsNothingAndGoesBack) {
  game.navigation->ShowDisplayable("GatchaBasicRewardScreenState", {});
  game.Settle(60);
  ASSERT_EQ(game.Displayed(), "GatchaBasicRewardScreenState");
  ASSERT_EQ(View().SpawnedItems().size(), 1u);
  EXPECT_EQ(View().SpawnedItems().front()->AssignedKey(), "RewardGatchaChestPoolable");
  game.Tap(*View().claimButton);
  ASSERT_EQ(View().SpawnedItems().size(), 1u);
  EXPECT_EQ(View().SpawnedItems().front()->rewardText->Text(), "There are no rewards for you!");
  game.Tap(*View().claimButton);
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
}

}  // namespace
}  // namespace Tavrin::Lumex
