// The reward screens over a new game on the shipped content: the level-up reward as the main map opens it, the basic
// screen's items, and the gacha chest screen without a chest.
#include "screens/rewards/reward_screens.h"

#include <gmock/gmock.h>

#include "client/episode/episode_api.h"
#include "client/map/continent_api.h"
#include "client/statistics/statistics_api.h"
#include "engine/world/world_show_switch.h"
#include "engine/world/world_stage.h"
#include "screens/rewards/reward_screen_names.h"
#include "screens/screen_game.h"

namespace Tavrin::Lumex {
namespace {

using Testing::BoxOf;
using Testing::Coal;
using Testing::Coins;
using Testing::Gems;
using Testing::ScreenGame;

// One reward row in the shape the player's save stores it. The currency id goes in twice, once as
// the reference's own DefinitionId and once inside SelectionDefinition. Claimed starts false, so
// the row is still there to be granted.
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
  // The rows and numbers are captured by value, because the returned edit runs after this
  // function's parameters are gone. ScreenGame calls it once for each JSON file of the save, with
  // the file's stem as the table name.
  return [experience, rows, reserved](const std::string& table, boost::json::object& json) {
    for (auto& [id, record] : json["Data"].as_object()) {
      auto& fields = record.as_object();
      // Tables other than the two named here pass through unchanged, so the rest of the new
      // player's save stays as the server wrote it.
      if (table == "PlayerLevelTable") {
        // Experience decides the level the screen shows: 40 gives level 2 in the tests below, and
        // 0 stays at the first level. RewardReceived must be false too, or no reward would be
        // waiting.
        fields["Experience"] = experience;
        fields["RewardReceived"] = false;
        fields["Reward"] = boost::json::object{{"Id", 0}, {"Rewards", rows}, {"RewardInfo", nullptr}, {"Index", 0}};
      } else if (table == "WarehousesTable") {
        // A higher value means less room: at 150 a reward of 50 coal is refused, and at 90 it is
        // offered again. The default of 0 keeps the warehouse out of the currency tests.
        fields["ReservedCapacity"] = reserved;
      }
    }
  };
}

// Holds a player at level 2 with 200 coins and 5 gems still to claim. The members' order matters,
// since they are destroyed in reverse and the map has to go after the game.
struct LevelUpReward : testing::Test {
  // As the main map opens it: without data.
  void Open(ScreenOpening opening = ScreenNames::LevelUpReward) {
    game.navigation->ShowDisplayable(std::move(opening));
    // Ninety frames cover both the claim made while opening and the reveal of the items, so tests
    // may read final texts and animator states straight after Open.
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

  // The map under the screens, which outlives the game that may draw it as the game ends.
  UndrawnStage map;
  std::shared_ptr<WorldShowSwitch> mapShown = std::make_shared<WorldShowSwitch>(map);
  ScreenGame game{LevelReached(40, {CurrencyRow(Coins, 200), CurrencyRow(Gems, 5)})};
};

TEST_F(LevelUpReward, ClaimsTheWaitingRewardShowsItWithTheLevelAndGoesBackWithIt) {
  // Read before Open, because opening the screen already grants the reward and a later reading
  // would include the 200 coins.
  const std::int32_t coins = Balance(Coins);
  LevelUpRewardOffer& offer = *CommonLocator::Global().Get<LevelUpRewardOffer>();
  EXPECT_TRUE(offer.IsDue(*game.levelApi));
  // Registered here and not earlier, because ScreenGame's constructor clears the global locator
  // and would drop it.
  CommonLocator::Global().Register(mapShown);
  // The world is switched on first, so that a hidden map after Open is the screen's doing and not
  // the starting state.
  mapShown->SetRenderState(RenderState::WorldAndUI);
  Open();
  ASSERT_EQ(game.Displayed(), "LevelUpRewardScreenState");
  EXPECT_FALSE(map.IsShown) << "the reward fills the window";
  EXPECT_EQ(Balance(Coins), coins + 200) << "claimed as the screen opens";
  EXPECT_FALSE(offer.IsDue(*game.levelApi));
  EXPECT_EQ(View().title->Text(), "Level up!");
  EXPECT_EQ(View().levelTxt->Text(), "2");
  EXPECT_THAT(ItemTexts(), testing::ElementsAre("200", "5"));
  // Revealed: every item shown, the claim enabled, and the level's video bonus offered while no video is ready.
  for (const auto& item : View().SpawnedItems()) {
    EXPECT_EQ(item->animator->CurrentState().Name, "Shown");
  }
  EXPECT_TRUE(View().claimButton->Control().Interactable());
  EXPECT_TRUE(View().watchAdButton->Object().ActiveSelf());
  // The same 100 coins that the next test sees added to the balance once the bonus is claimed.
  EXPECT_EQ(View().watchAdButton->amountText->Text(), " +100");

  game.Tap(*View().claimButton);
  ASSERT_EQ(game.Displayed(), "MainMapStandIn");
  const auto& returned = game.DisplayedAs<Testing::MainMapStandIn>().Returned;
  // The result travels back as a std::any. The pointer form of any_cast gives null when another
  // type is held, so a wrong type fails the assertion below instead of throwing.
  const auto* result = std::any_cast<RewardScreenResultPtr>(&returned);
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE((*result)->Reward);
  // One transaction for the coins and one for the gems. The bonus adds none, since no video was
  // watched.
  EXPECT_EQ((*result)->Reward->CurrencyTransactionDefinitions.size(), 2u);
  EXPECT_FALSE((*result)->AdRewardBonusClaimed);
  EXPECT_FALSE((*result)->RewardParticlesAnimated);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(LevelUpReward, AWatchedBonusIsClaimedOnClaimAndAFailedOneIsNotHandedBackAsGranted) {
  auto watched = std::make_shared<LevelUpRewardScreenData>();
  // The screen is opened as if the video had been watched already, which leaves the bonus itself
  // to be claimed by the button press.
  watched->AdRewardBonusClaimed = true;
  const std::int32_t coins = Balance(Coins);
  Open({ScreenNames::LevelUpReward, RewardScreenDataPtr(watched)});
  EXPECT_FALSE(View().watchAdButton->Object().ActiveSelf()) << "a bonus is taken once";
  game.Tap(*View().claimButton);
  // Two grants add up here: 200 from the reward claimed on opening and 100 from the bonus claimed
  // on the press.
  EXPECT_EQ(Balance(Coins), coins + 200 + 100);
  const auto* result = std::any_cast<RewardScreenResultPtr>(&game.DisplayedAs<Testing::MainMapStandIn>().Returned);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE((*result)->AdRewardBonusClaimed);
}

// A reward of many levels at once: every item whole on the screen, none under the claim button.
TEST(LevelUpRewardOfManyLevels, ShowsEveryItemWholeOnTheScreen) {
  boost::json::array rows;
  // Even rows are coins and odd rows gems, with amounts from 100 to 129. As each amount occurs
  // once, the text printed by a failed check points to a single item.
  for (int row = 0; row < 30; ++row) {
    rows.push_back(CurrencyRow(row % 2 == 0 ? Coins : Gems, 100 + row));
  }
  ScreenGame game{LevelReached(40, rows)};
  game.navigation->ShowDisplayable(ScreenNames::LevelUpReward);
  // Thirty items get far more frames than the two of the fixture, so that the boxes are measured
  // after the items have come to rest.
  game.Settle(400);
  ASSERT_EQ(game.Displayed(), "LevelUpRewardScreenState");
  auto& view = *dynamic_cast<LevelUpRewardScreenView*>(
      game.DisplayedAs<LevelUpRewardScreenState>().RewardController().RewardView());
  ASSERT_EQ(view.SpawnedItems().size(), 30u);
  // BoxOf works in world coordinates, which makes boxes comparable although the items, the button
  // and the screen have different parents.
  const CanvasRect screen = BoxOf(view.Object());
  const CanvasRect claim = BoxOf(view.claimButton->Object());
  for (const auto& item : view.SpawnedItems()) {
    const CanvasRect box = BoxOf(item->Object());
    const std::string text = item->rewardText->Text();
    EXPECT_GE(box.Min.x, screen.Min.x) << text;
    EXPECT_LE(box.Max.x, screen.Max.x) << text;
    EXPECT_LE(box.Max.y, screen.Max.y) << text;
    // Y grows upwards, so an item is clear of the button when its lower edge is above the button's
    // upper edge. The comparison is strict: touching edges fail as well.
    EXPECT_GT(box.Min.y, claim.Max.y) << text;
  }
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST(LevelUpRewardBonus, AFailedBonusIsShownAsFailedAndNotHandedBackAsGranted) {
  // The first level, whose chart has no bonus: the server refuses a bonus claim there.
  ScreenGame game{LevelReached(0, {CurrencyRow(Coins, 50)})};
  auto watched = std::make_shared<LevelUpRewardScreenData>();
  watched->AdRewardBonusClaimed = true;
  game.navigation->ShowDisplayable({ScreenNames::LevelUpReward, RewardScreenDataPtr(watched)});
  game.Settle(90);
  auto& view = *dynamic_cast<LevelUpRewardScreenView*>(
      game.DisplayedAs<LevelUpRewardScreenState>().RewardController().RewardView());
  game.Tap(*view.claimButton);
  // A refused bonus does not hold the player on the screen. The press still leads back to the map,
  // with the reason in a toast.
  ASSERT_EQ(game.Displayed(), "MainMapStandIn");
  EXPECT_EQ(game.LastToast(), "Reward not defined!");
  const auto* result = std::any_cast<RewardScreenResultPtr>(&game.DisplayedAs<Testing::MainMapStandIn>().Returned);
  ASSERT_NE(result, nullptr);
  // The flag went in as true with the screen's data and has to come back false, or the map would
  // be told of a bonus that the balance did not receive.
  EXPECT_FALSE((*result)->AdRewardBonusClaimed);
  ASSERT_TRUE((*result)->Reward);
  // A single transaction of 50 shows that the refused bonus was neither appended to the level's
  // reward nor added to its amount.
  ASSERT_EQ((*result)->Reward->CurrencyTransactionDefinitions.size(), 1u);
  EXPECT_EQ((*result)->Reward->CurrencyTransactionDefinitions[0].Amount, 50) << "the level's reward, without a bonus";
}

TEST(LevelUpRewardRefused, AFullWarehouseKeepsTheRewardWaitingAndItIsOfferedAgainOnceThereIsRoom) {
  // The first level's reward of coal, with the warehouse full, at a level without a video bonus.
  ScreenGame game{LevelReached(0, {CurrencyRow(Coal, 50)}, 150)};
  // Fetched after the game is built, since the constructor empties the locator before filling it
  // again.
  LevelUpRewardOffer& offer = *CommonLocator::Global().Get<LevelUpRewardOffer>();
  ASSERT_TRUE(offer.IsDue(*game.levelApi));
  game.navigation->ShowDisplayable(ScreenNames::LevelUpReward);
  game.Settle(60);
  EXPECT_EQ(game.Displayed(), "MainMapStandIn") << "nothing to show, and back to the map";
  EXPECT_EQ(game.LastToast(), std::string(NotEnoughSpaceInWarehouse));
  EXPECT_FALSE(game.levelApi->Record()->RewardReceived);
  // Two separate things are checked: the record still says the reward is not received, while the
  // offer holds it back. Without that hold the map would reopen the screen at once and meet the
  // same refusal.
  EXPECT_FALSE(offer.IsDue(*game.levelApi)) << "not offered again at once, so the player can make room";
  EXPECT_THAT(game.TakeProblems(), testing::Contains(testing::HasSubstr("Error claiming level up reward")));

  // Only the client's stock is changed, and no request follows. Going from 150 to 90 frees 60,
  // enough for the 50 coal, and IsDue answers true again on its next call.
  game.stock->TheWarehouse()->ReservedCapacity = 90;
  EXPECT_TRUE(offer.IsDue(*game.levelApi));
}

// Serves several reward screens. View casts to their common base state, so it works for the basic,
// chest and graph screens alike, but only while one of them is displayed.
struct BasicReward : testing::Test {
  BasicRewardScreenView& View() {
    return *dynamic_cast<BasicRewardScreenView*>(
        static_cast<ARewardScreenState&>(*game.navigation->DisplayedDisplayable()).RewardController().RewardView());
  }
  // Opens the basic screen, reads its items and leaves by the claim button. The texts are
  // collected before the press because the view belongs to the screen that closes. Ending on the
  // map lets one test call this several times.
  std::vector<std::string> Shown(Reward reward) {
    game.navigation->ShowDisplayable({ScreenNames::BasicReward, std::move(reward)});
    game.Settle(60);
    std::vector<std::string> texts;
    for (const auto& item : View().SpawnedItems()) {
      // The key tells which kind of item was spawned. The text alone could not tell 15 experience
      // from 15 of a currency.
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
  // The currencies are expected in the order given here, with the experience after them.
  currencies.CurrencyTransactionDefinitions = {MakeTransaction(Coins, 1200), MakeTransaction(Coal, 30)};
  currencies.Experience = 15;
  EXPECT_THAT(Shown(currencies), testing::ElementsAre("RewardCurrencyPoolable 1200", "RewardCurrencyPoolable 30",
                                                      "RewardExperiencePoolable 15"));

  Reward experienceOnly;
  experienceOnly.Experience = 40;
  EXPECT_THAT(Shown(experienceOnly), testing::ElementsAre("RewardExperiencePoolable 40"));

  Reward dispatchersOnly;
  // Dispatchers are shown as their number, on the same kind of item as experience: two purchases
  // become one item reading "2".
  dispatchersOnly.DispatcherPurchases.resize(2);
  EXPECT_THAT(Shown(dispatchersOnly), testing::ElementsAre("RewardExperiencePoolable 2"));

  EXPECT_THAT(Shown(Reward()), testing::ElementsAre("NoRewardPoolable There are no rewards for you!"));
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

// Leaving takes two presses on the same button. The first opens the chest and swaps the chest item
// for the message, and the second goes back to the map.
TEST_F(BasicReward, TheChestScreenWithoutAChestSaysThereIsNothingAndGoesBack) {
  game.navigation->ShowDisplayable(ScreenNames::GatchaReward);
  game.Settle(60);
  ASSERT_EQ(game.Displayed(), "GatchaBasicRewardScreenState");
  ASSERT_EQ(View().SpawnedItems().size(), 1u);
  EXPECT_EQ(View().SpawnedItems().front()->AssignedKey(), "RewardGatchaChestPoolable");
  EXPECT_EQ(View().title->Text(), "A chest for you!") << "nothing is collected before the chest opens";
  EXPECT_EQ(View().claimButton->LabelText(), "Open");
  game.Tap(*View().claimButton);
  // Asserted rather than expected, because front() on an empty list is undefined.
  ASSERT_EQ(View().SpawnedItems().size(), 1u);
  EXPECT_EQ(View().SpawnedItems().front()->rewardText->Text(), "There are no rewards for you!");
  game.Tap(*View().claimButton);
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
}

TEST_F(BasicReward, ARefusedChestShowsWhyAndGoesBack) {
  // Built on the game's services and shared with the locator, where the screen finds it. The
  // game's destructor clears the locator while those services still exist.
  auto chests = std::make_shared<GatchaChestApi>(*game.services);
  CommonLocator::Global().Register(chests);
  // A chest the client holds and the server does not know.
  GatchaChest unknown;
  unknown.Id = 4242;
  chests->Add(unknown);
  game.navigation->ShowDisplayable(ScreenNames::GatchaReward);
  game.Settle(60);
  // One press is enough here, unlike the empty chest above: the refusal closes the screen at once,
  // and the toast carries the chest's id.
  game.Tap(*View().claimButton);
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
  EXPECT_THAT(game.LastToast(), testing::HasSubstr("4242"));
}

// The episode of the first map, whose welcome gift waits as a reward node.
struct GraphReward : BasicReward {
  GraphReward() {
    CommonLocator::Global().Register(rewardApi);
    CommonLocator::Global().Register(episodes);
    CommonLocator::Global().Register(continent);
    EXPECT_FALSE(continent->Load().Result().HasError());
    const Map* map = continent->ActiveMap();
    // The continent has to be loaded first, because its active map supplies the episode id.
    // Without a map, or with a map that has no episode, id 0 is requested.
    const auto loaded = episodes->LoadGraph(map && map->EpisodeId ? *map->EpisodeId : 0).Result();
    EXPECT_FALSE(loaded.HasError()) << loaded.Error;
    game.Settle();
  }
  // The locator would keep the episode API, which listens to this fixture's statistics, past their end.
  ~GraphReward() override { CommonLocator::Global().Clear(); }
  // The reward type is qualified with Lumex because the plain name means the fixture inside this
  // class.
  void Open(Lumex::GraphReward reward) {
    game.navigation->ShowDisplayable({ScreenNames::GraphReward, std::move(reward)});
    game.Settle(60);
  }
  std::vector<std::string> ItemTexts() {
    std::vector<std::string> texts;
    for (const auto& item : View().SpawnedItems()) {
      texts.push_back(item->rewardText->Text());
    }
    return texts;
  }

  // Declared before the episode API, which is constructed from it. Members are initialised in
  // declaration order, and rewardApi below has to precede episodes for the same reason.
  StatisticsApi statistics{*game.services};
  std::shared_ptr<RewardApi> rewardApi = std::make_shared<RewardApi>(RewardApi::Parts{.Stock = *game.stock,
                                                                                      .Trains = *game.trains,
                                                                                      .Definitions = *game.definitions,
                                                                                      .Analytics = *game.analytics,
                                                                                      .Clock = game.clock,
                                                                                      .Levels = game.levelApi.get()});
  std::shared_ptr<EpisodeApi> episodes =
      std::make_shared<EpisodeApi>(*game.services, statistics, *rewardApi, *game.definitions);
  // The map whose storyline gives the gift, which the title names.
  std::shared_ptr<ContinentApi> continent = std::make_shared<ContinentApi>(*game.services, game.definitions.get());
};

TEST_F(GraphReward, ClaimsTheWelcomeGiftOnThePressAndGoesBackWhenNoneIsLeft) {
  RewardClientGraphPlugin& rewards = episodes->Rewards();
  ASSERT_TRUE(rewards.IsRewardAvailable());
  // A copy, since the claim takes the node away from the plugin and the gift is needed before and
  // during it.
  const Lumex::GraphReward gift = *rewards.GetReward();
  // One item a row, the experience too.
  std::vector<std::string> rows;
  for (const RewardRow& row : gift.RewardTable.Rewards) {
    rows.push_back(std::to_string(row.Amount));
  }
  const std::int32_t coins = game.currencyApi->Balances().Get(Coins).Amount;

  Open(gift);
  ASSERT_EQ(game.Displayed(), "GraphBasicRewardScreenState");
  EXPECT_EQ(View().title->Text(), "Welcome to Colorado!") << "the gift names the map it welcomes to";
  EXPECT_THAT(ItemTexts(), testing::UnorderedElementsAreArray(rows));
  EXPECT_EQ(game.currencyApi->Balances().Get(Coins).Amount, coins) << "nothing is granted before the press";

  game.Tap(*View().claimButton);
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
  EXPECT_FALSE(rewards.IsRewardAvailable());
  // Only a rise is checked, because the gift's amounts come from the shipped content and are not
  // fixed by this test.
  EXPECT_GT(game.currencyApi->Balances().Get(Coins).Amount, coins);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(GraphReward, ARefusedClaimShowsWhyAndWithoutANodeTheScreenSaysSoAndGoesBack) {
  // A node the plugin does not hold is refused before anything is sent.
  Lumex::GraphReward unknown = *episodes->Rewards().GetReward();
  // Everything but the id stays as in the real gift, so the changed title and the refusal both
  // come from the id alone.
  unknown.Id = 7;
  Open(unknown);
  EXPECT_EQ(View().title->Text(), "Collected!") << "only the gift the storyline starts with welcomes to the map";
  game.Tap(*View().claimButton);
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
  EXPECT_EQ(game.LastToast(), "AReward with id: 7 doesnt exist");
  EXPECT_TRUE(episodes->Rewards().IsRewardAvailable()) << "the gift still waits";

  // A deep link hands the screen its text, which names no node.
  game.navigation->ShowDisplayableUrl("GraphBasicRewardScreenState=7");
  game.Settle(60);
  // No button is pressed this time: without a reward to show, the screen closes by itself and logs
  // the error checked below.
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
  EXPECT_THAT(game.TakeProblems(), testing::Contains(testing::HasSubstr("Missing Reward for Graph Reward Screen")));
}

}  // namespace
}  // namespace Tavrin::Lumex
