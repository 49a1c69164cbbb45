// A seeded walk of valid and invalid actions through the client APIs, over the real request road to the game server.
// After every step the client's copies equal a fresh load, no balance is negative, the warehouse's booked room equals
// the resources held plus those under way, and a refusal changed nothing. Each feature adds its actions here.
#include <functional>
#include <set>

#include <gmock/gmock.h>

#include "battle_pass_world.h"
#include "chest_parts.h"
#include "client/achievements/achievement_api.h"
#include "client/battle_pass/battle_pass_api.h"
#include "client/branch_office/branch_office_api.h"
#include "client/construction/construction_api.h"
#include "client/daily_login/daily_login_api.h"
#include "client/depot/train_station_api.h"
#include "client/episode/episode_api.h"
#include "client/factory/factory_api.h"
#include "client/fortune_wheel/fortune_wheel_api.h"
#include "client/live_ops/live_ops_api.h"
#include "client/long_distance/long_distance_api.h"
#include "client/mega_box/mega_box_api.h"
#include "client/personal_quest/personal_quest_api.h"
#include "client/refinery/refinery_api.h"
#include "client/resource_generator/resource_generator_api.h"
#include "client/store/cyclic_offer_api.h"
#include "client/store/offer_api.h"
#include "client/store/store_api.h"
#include "client/trade/trade_destination_api.h"
#include "episode_world.h"
#include "model/long_distance/long_distance.h"
#include "server/achievements/achievement_service.h"
#include "server/assignment/early_finish.h"
#include "server/battle_pass/battle_pass_distributor.h"
#include "server/branch_office/branch_office_service.h"
#include "server/construction/construction_creator.h"
#include "server/daily_login/daily_login_service.h"
#include "server/depot/train_station_service.h"
#include "server/fortune_wheel/fortune_wheel_service.h"
#include "server/live_ops/live_ops_service.h"
#include "server/long_distance/long_distance_service.h"
#include "server/mega_box/mega_box_service.h"
#include "server/personal_quest/personal_quest_service.h"
#include "server/quest_station/quest_station_creator.h"
#include "server/refinery/refinery_creator.h"
#include "server/resource_generator/resource_generator_creator.h"
#include "server/store/cyclic_offer_service.h"
#include "server/store/offer_service.h"
#include "server/store/store_service.h"
#include "server/trade/trade_destination_creator.h"
#include "store_world.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gold;
// Id under which PlaceRefinery defines steel as a resource currency. The smelter and the works
// both pay in it, and CheckInvariants adds its balance to coal's when it checks the warehouse's
// booked room, so a third resource brought into the walk would have to join that sum.
constexpr Id Steel = 7;

// The two spin currencies. PutLoopDefinitions registers each under its name and ties it to one
// wheel through SpinCurrencyDefinition.
constexpr Id FreeToken = 20;
constexpr Id PremiumToken = 21;
// The statistic that most loop features count. Mega boxes, personal quests, the achievement and
// the live-ops ladder name it as their own, so a single raise of it, such as action 20 of Step
// makes, can move several features at once.
constexpr Id TrainsSent = 5;
// Id of a train definition, not of a stored train. The stored train that comes of it has an id of
// its own, which PlaceDepotAndChest looks up and keeps in spareId.
constexpr Id SpareTrain = 220;
// What the test world's gold counts as spent.
constexpr Id GoldSpent = 31;

// Builds a reward row of a fixed size: Min and Max are the same and Probability is 1, so
// CurrencyRow(Gold, 50) leaves nothing to chance. Tests can then compare balances without knowing
// what was rolled.
RewardRowDefinition CurrencyRow(Id currency, std::int32_t amount) {
  RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(currency);
  return row;
}

RewardRowDefinition GoldRow(std::int32_t amount) {
  return CurrencyRow(Gold, amount);
}

RewardRowDefinition CoalRow(std::int32_t amount) {
  return CurrencyRow(Coal, amount);
}

// Enough of it in the walk's rewards takes the player past level 2.
RewardRowDefinition ExperienceRow(std::int32_t amount) {
  // Experience carries a type but no definition id, unlike the rows of CurrencyRow, because no
  // currency stands behind it.
  RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
  row.Reference.Type = ExperienceRewardType;
  return row;
}

// A wheel, a daily login track, a mega box for every day and an achievement, all paying gold, some experience too.
void PutLoopDefinitions(DefinitionSet& definitions) {
  for (const auto& [id, name] : {std::pair{FreeToken, "FreeSpinToken"}, std::pair{PremiumToken, "PremiumSpinToken"}}) {
    CurrencyDefinition token;
    token.Id = id;
    token.Name = name;
    definitions.Put(token);
  }
  // Table 900 is shared: it is the wheels' bonus, the final reward of each mega box, and what the
  // store's gift, video and special items pay. A change to its 50 gold or 40 experience therefore
  // shifts balances and levels in several features.
  definitions.Put(
      RewardTableDefinition{.Id = 900, .Name = "Gold", .RewardRowDefinitions = {GoldRow(50), ExperienceRow(40)}});
  for (const auto& [id, name, token] : {std::tuple{PremiumWheelDefinitionId, "premium", PremiumToken},
                                        std::tuple{FreeWheelDefinitionId, "free", FreeToken}}) {
    FortuneWheelDefinition wheel{
        .Id = id, .Name = name, .SpinCurrencyDefinition = token, .SpinsForBonus = 3, .BonusRewardDefinition = 900};
    for (const std::int32_t amount : {5, 10, 20}) {
      // RewardIndex is read from the list's size before the tile is pushed, so the tiles for 5, 10
      // and 20 get the indices 0, 1 and 2. Moving the push above this line would shift each index
      // by one.
      FortuneWheelRewardDefinition tile{.Chance = 1, .RewardIndex = static_cast<std::int32_t>(wheel.rewards.size())};
      tile.RewardDefinition.RewardRowDefinitions = {GoldRow(amount), ExperienceRow(amount)};
      wheel.rewards.push_back(tile);
    }
    definitions.Put(wheel);
  }
  definitions.Put(DailyLoginDefinition{.Id = 1,
                                       .Name = "Week",
                                       .StatisticDefinition = 61,
                                       .Rewards = {GoldRow(10), GoldRow(20), GoldRow(30)},
                                       .MaxLevelRequirement = 100,
                                       .ExpirationTime = TimeSpan::FromDays(5)});
  // Seven boxes whose Id and Order both run from 1 to 7. Each wants two trains sent and lasts 24
  // hours, so the hour-long jumps of the clock in Step can carry the player past a box before it
  // is finished.
  for (std::int32_t day = 1; day <= 7; ++day) {
    MegaBoxDefinition box{.Id = day,
                          .Name = "Box",
                          .ExpirationInHours = 24,
                          .StatisticDefinition = TrainsSent,
                          .StatisticTarget = 2,
                          .RequiredPlayerLevel = 0,
                          .Order = day};
    box.FinalReward.RewardTable = 900;
    // The first stage has a real range, 1 to 9 gold, so its amount has to be rolled, while the
    // second is fixed at 5. The checks stay exact all the same, as they compare the client with
    // the server and not with a number written here.
    box.Stages = {{.RewardDefinition = {.Reward = Gold, .MinAmount = 1, .MaxAmount = 9}},
                  {.RewardDefinition = {.Reward = Gold, .MinAmount = 5, .MaxAmount = 5}}};
    definitions.Put(box);
  }
  // Each pair is a quest id and the trains it wants. The reward grows with the target: 1, 3 and 6
  // trains pay 5, 15 and 30 gold.
  for (const auto& [id, amount] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 6}}) {
    definitions.Put(PersonalQuestDefinition{.Id = id,
                                            .Name = "Trains",
                                            .CurrencyRewardSelection = Gold,
                                            .RewardAmount = 5 * amount,
                                            .StatisticDefinition = TrainsSent,
                                            .Amount = amount});
  }
  // The daily collection lists three quests but has a QuestCount of two, whereas the weekly one
  // below holds quest 3 alone for 168 hours, which is seven days. Quest 3 is thus in reach of
  // both, and one raise of the trains sent can count for either.
  definitions.Put(PersonalQuestCollectionDefinition{.Id = 1, .NameKey = "Daily", .QuestCount = 2, .Quests = {1, 2, 3}});
  definitions.Put(
      PersonalQuestCollectionDefinition{.Id = 2, .NameKey = "Weekly", .DurationInHours = 168, .Quests = {3}});
  // The stages start at one and two trains, low enough for a walk of a few hundred steps to reach
  // them, and IncrementAfterLastStage is set so that the achievement has targets beyond the listed
  // two.
  definitions.Put(AchievementDefinition{.Id = 1,
                                        .Name = "Dispatcher",
                                        .CurrencyRewardSelections = {{Gold}},
                                        .Amounts = {15},
                                        .StatisticDefinition = TrainsSent,
                                        .Stages = {1, 2},
                                        .IncrementAfterLastStage = 2});
}

// A weekly event from the walk's first Monday whose ladder climbs with the trains sent, and a pin whose quests want
// coal for gold.
void PutLiveOpsDefinitions(DefinitionSet& definitions) {
  LiveOpsEventScheduleDefinition schedule{.Id = 1, .Name = "Weekly", .EventStartDate = DateTime::FromDate(2027, 1, 4)};
  schedule.LiveOpsEventDefinition = 2;
  // The three states last 1, 3 and 1 days. That is five of the seven days of the weekly
  // repetition, so two days of each week have no state from this list, and the walk meets weeks
  // both with and without an event.
  schedule.LiveOpsEventStates = {{LiveOpsEventStatus::Announced, TimeSpan::FromDays(1)},
                                 {LiveOpsEventStatus::Active, TimeSpan::FromDays(3)},
                                 {LiveOpsEventStatus::Ended, TimeSpan::FromDays(1)}};
  schedule.RepetitionDefinition = LiveOpsEventRepetitionDefinition{1, LiveOpsRepetitionType::Week};
  definitions.Put(schedule);
  LiveOpsEventDefinition fair{.Id = 2, .Name = "Fair", .StatisticDefinition = TrainsSent};
  fair.PinOptions = {{.Name = "A", .MinLevel = 0, .MaxLevel = 99, .Key = "A", .Spawn = "SpawnA", .MapDefinitionId = 1}};
  // PinKey must equal the Key of the pin option above, as that is what ties a pin to its quests.
  // Quest 3 is the pin's only choice and is defined at the end of this function.
  fair.PinQuestChances = {{.PinKey = "A", .QuestChances = {{.Chance = 1, .QuestDefinition = 3}}}};
  // Three stages with the indices 0 to 2, the targets 1 to 3 and rewards of 10, 20 and 30 gold.
  // LiveOpsStep draws its stage from a wider range, starting at -1, to try claims outside this
  // ladder.
  for (std::int32_t index = 0; index < 3; ++index) {
    LiveOpsEventStageDefinition stage{.Index = index, .Target = index + 1};
    stage.LiveOpsEventStageRewardDefinition.RewardDefinition.RewardRowDefinitions = {GoldRow(10 * (index + 1))};
    fair.Stages.push_back(stage);
  }
  definitions.Put(fair);
  LiveOpsEventQuestDefinition quest{.Id = 3, .Name = "Stoves", .TimeToComplete = TimeSpan::FromSeconds(30)};
  // The coal wanted has a range, 20 to 60, so two quests of the same definition may ask for
  // different amounts. The client's copy of a quest is compared with the stored one, which shows
  // whether both hold the same target.
  quest.ResourceDefinitions = {{.Id = 1,
                                .TargetMin = 20,
                                .TargetMax = 60,
                                .RequiredCurrency = Coal,
                                .RewardCurrency = Gold,
                                .RewardRatio = 0.5F}};
  definitions.Put(quest);
}

// A store of a daily coal crate for gold or gems, twice a day, a free gift once, and gold for a video.
void PutStoreDefinitions(DefinitionSet& definitions) {
  definitions.Put(RewardTableDefinition{.Id = 960, .Name = "Crate", .RewardRowDefinitions = {CoalRow(10), GoldRow(5)}});
  StoreItemDefinition crate{.Id = 1, .Name = "Crate", .PriceType = StoreItemPriceType::InGame, .RewardTable = 960};
  // Two prices that stand as alternatives: 30 gold, or 2 gems. StoreStep passes the index of a
  // price, drawn from a range that reaches past these two, so a purchase may name a price the
  // crate does not have.
  crate.Prices = {{MakeTransaction(Gold, 30)}, {MakeTransaction(Testing::Gems, 2)}};
  // Two sales at most, with 43200 seconds (12 hours) of duration and 86400 seconds (24 hours) to
  // restock. The clock jumps of Step are long enough to cross both.
  crate.AvailabilityDefinition = {.LimitedCount = 2, .DurationInSeconds = 43200, .RestockInSeconds = 86400};
  definitions.Put(crate);
  definitions.Put(StoreItemDefinition{.Id = 2,
                                      .Name = "Gift",
                                      .PriceType = StoreItemPriceType::Free,
                                      .RewardTable = 900,
                                      .AvailabilityDefinition = {.LimitedCount = 1}});
  definitions.Put(
      StoreItemDefinition{.Id = 3, .Name = "Video", .PriceType = StoreItemPriceType::Video, .RewardTable = 900});
  // Stores are looked up by name: StoreStep reads "Offers" and "CyclicOffers", and CheckInvariants
  // reads those and "UpsellOffers". A renamed store would give these lookups nothing to compare,
  // so the names here and there have to change together.
  definitions.Put(StoreDefinition{.Id = 1, .Name = "Offers", .StoreItems = {1, 2, 3}});
  definitions.Put(StoreDefinition{.Id = 2, .Name = "CyclicOffers"});
  definitions.Put(StoreDefinition{.Id = 4, .Name = "UpsellOffers"});
  StoreItemDefinition special{.Id = 4, .Name = "Special", .PriceType = StoreItemPriceType::InGame, .RewardTable = 900};
  special.Prices = {{MakeTransaction(Testing::Gems, 1)}};
  special.AvailabilityDefinition = {.LimitedCount = 1};
  definitions.Put(special);
  // A special offer sold for a day once 60 gold were spent; an upsell offer of the crate from the start.
  SpecialOfferDefinition spender;
  spender.Id = 1;
  spender.Name = "Spender";
  // The trigger hangs on gold spent, not on gold held. With 500 gold at the start and prices of 10
  // to 40 gold in most features, a walk crosses 60 after a few purchases, and the walk test relies
  // on it: it expects exactly one stored special offer for each seed.
  spender.TriggerStatistic = GoldSpent;
  spender.TriggerValue = 60;
  spender.DurationInSeconds = 86400;
  spender.StoreItems = {4};
  definitions.Put(spender);
  UpsellOfferDefinition upsell;
  upsell.Id = 1;
  upsell.Name = "Crate";
  upsell.StoreItems = {1};
  definitions.Put(upsell);
  for (std::int32_t day = 1; day <= 7; ++day) {
    // Odd days (1, 3, 5, 7) sell item 2, the free gift, and even days item 1, the crate. Both are
    // items that the store "Offers" also sells.
    definitions.Put(
        CyclicOfferDefinition{.Id = day, .Name = "Day", .Order = day, .StoreItems = {day % 2 == 0 ? 1 : 2}});
  }
}

using Testing::PassPoints;
using Testing::PassPremium;
using Testing::PassPremiumPlus;

// Two short seasons that follow each other every week; the second wants level 2, which a player below it skips.
void PutBattlePassDefinitions(DefinitionSet& definitions, DateTime start) {
  for (const auto& [id, name] : {std::pair{PassPoints, "PassPoints"}, std::pair{PassPremium, "PremiumPass"},
                                 std::pair{PassPremiumPlus, "PremiumPlusPass"}}) {
    CurrencyDefinition currency;
    currency.Id = id;
    currency.Name = name;
    definitions.Put(currency);
  }
  for (const Id id : {4, 5}) {
    // The two seasons name each other as the next one, 4 to 5 and 5 to 4, so the chain has no end
    // however far the clock is moved. A down time of 1 day and a duration of 6 days add up to the
    // 7 day interval of the schedule below; a change to one of the three has to keep that sum.
    BattlePassDefinition season{.Id = id,
                                .Name = id == 4 ? "Spring" : "Summer",
                                .NextBattlePassDefinition = id == 4 ? 5 : 4,
                                .IsLastRewardClaimableMultipleTimes = true,
                                .LastRewardClaimLimit = 3,
                                .PremiumBattlePassCurrencyDefinition = PassPremium,
                                .PremiumPlusBattlePassCurrencyDefinition = PassPremiumPlus,
                                .PointsCurrencyDefinition = PassPoints,
                                .Requirement = {.RequiredInt = id == 4 ? 0 : 2},
                                .DownTime = TimeSpan::FromDays(1),
                                .Duration = TimeSpan::FromDays(6)};
    // The stages want 10, 20 and 30 points, and the free track pays the same number in gold.
    // Action 4 of BattlePassStep hands out points from a range of 5 to 40, so one gift can reach
    // no stage or several.
    for (const std::int32_t points : {10, 20, 30}) {
      BattlePassStageDefinition stage{.RequiredBattlePassPoints = points};
      stage.Price = MakeTransaction(Testing::Gems, 4);
      stage.FreeReward.RewardDefinition.RewardRowDefinitions = {GoldRow(points)};
      stage.FreeReward.HasVideo = true;
      // A premium track of a pass level, which becomes the points of the stage after.
      stage.PaidReward.RewardDefinition.RewardRowDefinitions = {CurrencyRow(BattlePassLevelsCurrencyId, 1)};
      season.StageDefinitions.push_back(stage);
    }
    definitions.Put(season);
  }
  definitions.Put(BattlePassSpeedupDefinition{.Id = 1, .Name = "Speedup"});
  definitions.Put(BattlePassScheduleDefinition{
      .Id = 1, .Name = "Weekly", .InitialStartingDate = start, .Interval = TimeSpan::FromDays(7)});
}

// Holds both ends of the game in one object: the repositories and services of the server, and the
// client APIs that call them through the dispatcher. A test builds it, acts by Step or by calling
// an API, and calls CheckInvariants after each act. Step, StrangerStep and CheckInvariants return
// void because the ASSERT macros leave the function by a plain return; callers wrap them in
// ASSERT_NO_FATAL_FAILURE, or a failure inside would not stop them.
class GameWalk : public Testing::ClientWorld {
 public:
  // Two generators are seeded, the second 1000 further on, so that strangers can be drawn from
  // without moving the sequence of walk. The body puts definitions first, then creates the
  // server's records, and loads the client last, so that the first copies already hold everything.
  // A constructor cannot use the ASSERT macros, hence EXPECT throughout: a failed load is reported
  // but the building goes on.
  explicit GameWalk(std::uint64_t seed)
      : walk(static_cast<std::int64_t>(seed)), strangers(static_cast<std::int64_t>(seed) + 1000) {
    // Find gives the stored definition; this takes a copy, which is changed and put back under the
    // same id. Coal gets a price of 1 gold, which the sale in action 9 of Step needs.
    CurrencyDefinition coal = *world.definitions.Find<CurrencyDefinition>(Coal);
    coal.SellPrice = MakeTransaction(Gold, 1);
    world.definitions.Put(coal);
    EXPECT_FALSE(world.teller.Add(world.session, {MakeTransaction(Gold, 500)}).HasError());
    // Yields 3 coal each 20 seconds up to 30, so an untouched generator is full after ten rounds,
    // or 200 seconds. The short clock steps of action 12 catch it partly filled, and the jumps of
    // hours find it full.
    world.definitions.Put(ResourceGeneratorDefinition{.Id = 800,
                                                      .CurrencyDefinitionId = Coal,
                                                      .ResourceCapacity = 30,
                                                      .ProductionInSeconds = 20,
                                                      .ProductionAmount = 3});
    generators.Load();
    // Every feature's rewards reach the client through the reward API, as in the game.
    levelApi.SetRewards(&rewardApi);
    wheelApi.SetRewards(&rewardApi);
    loginApi.SetRewards(&rewardApi);
    boxApi.SetRewards(&rewardApi);
    constructionApi.SetRewards(&rewardApi);
    PutLoopDefinitions(world.definitions);
    // The schedule starts five hours before the present, so the first season is already running
    // when the walk begins and a pass can be loaded without moving the clock.
    PutBattlePassDefinitions(world.definitions, world.clock.UtcNow() - TimeSpan::FromHours(5));
    rewards.UseBattlePass(passDistributor);
    // The dispatcher takes shared pointers, but the services are members of this object. The empty
    // deleter keeps the last shared pointer from deleting a member. All the registrations below do
    // the same, and one without it would free memory that was never allocated on its own.
    dispatcher.Add(std::shared_ptr<IService>(&passWorld.service, [](IService*) {}));
    PutLiveOpsDefinitions(world.definitions);
    PutStoreDefinitions(world.definitions);
    dispatcher.Add(std::shared_ptr<IService>(&shop.service, [](IService*) {}));
    dispatcher.Add(std::shared_ptr<IService>(&offerService, [](IService*) {}));
    // The list's type is spelled out because the three services are of different classes and a
    // plain braced list would have no common type to deduce.
    for (IService* service : std::initializer_list<IService*>{&specialService, &upsellService, &questService}) {
      dispatcher.Add(std::shared_ptr<IService>(service, [](IService*) {}));
    }
    // Offers are created by a change of a statistic, not by a request. The lambdas hold this, so
    // they use the creators that are members declared further down; they may run only after those
    // are built, which is so once the constructor's body has begun.
    world.collector.AddTrigger(
        [this](Context& context, const StatisticChangeData& changed) { specialCreator(context, changed); });
    world.collector.AddTrigger(
        [this](Context& context, const StatisticChangeData& changed) { upsellCreator(context, changed); });
    dispatcher.Add(std::shared_ptr<IService>(&liveOpsService, [](IService*) {}));
    for (const auto& service :
         std::initializer_list<IService*>{&wheelService, &loginService, &boxService, &achievementService}) {
      dispatcher.Add(std::shared_ptr<IService>(service, [](IService*) {}));
    }
    SpawnDefinition spawn;
    spawn.Id = 520;
    spawn.Selection = 800;
    // 21 is the map and, in the calls below, 11 the continent on which things are placed. The same
    // two numbers return in the lookups of CheckInvariants and in the tables of
    // PlaceTradeAndOffice, so they have to stay equal.
    generatorId = generatorCreator.Create(spawn, 21)->Id;
    dispatcher.Add(std::shared_ptr<IService>(&generatorService, [](IService*) {}));
    PlaceRefinery();
    PlaceDeliveries();
    PlaceLongDistance();
    PlaceTradeAndOffice();
    PlaceDepotAndChest();
    dispatcher.Add(std::shared_ptr<IService>(&episodeParts.service, [](IService*) {}));
    // If the graph cannot be created, the id stays 0 and the load below is tried with it.
    episodeId = episodeParts.service.CreateGraph(world.session, Testing::EpisodeDefinitionId).value_or(0);
    // Brings in the copies the features share, such as balances and trains, before each feature
    // loads its own. It has to come after the Place methods, because they put records on the
    // server without telling the client.
    LoadAll();
    EXPECT_FALSE(episodeApi.LoadGraph(episodeId).Result().HasError());
    EXPECT_FALSE(generatorApi.Load().Result().HasError());
    EXPECT_FALSE(refineryApi.Load().Result().HasError());
    EXPECT_FALSE(stationApi.Load().Result().HasError());
    EXPECT_FALSE(constructionApi.Load().Result().HasError());
    EXPECT_FALSE(factoryApi.Load().Result().HasError());
    EXPECT_FALSE(lineApi.Load().Result().HasError());
    EXPECT_FALSE(tradeApi.Load().Result().HasError());
    EXPECT_FALSE(officeApi.Load().Result().HasError());
    // All four calls are made while the list is being built, before the first result is read.
    for (Task<Result> load : {wheelApi.Load(), loginApi.Load(), boxApi.Load(), achievementApi.Load()}) {
      EXPECT_FALSE(load.Result().HasError());
    }
    EXPECT_FALSE(liveOpsApi.Load().Result().HasError());
    EXPECT_FALSE(storeApi.Load().Result().HasError());
    EXPECT_FALSE(depotApi.Load().Result().HasError());
    for (Task<Result> load : {specialApi.Load(), upsellApi.Load(), questApi.Load(), chest.Api.Load()}) {
      EXPECT_FALSE(load.Result().HasError());
    }
  }

  // The walk's trains get a status and a rarity, which give them a second star level, an evolution and a sell price. A
  // depot of three slots, with two more to buy, holds a spare train of its own, the one train the walk may sell. A
  // chest on the active map pays gold and experience, then coal after a video.
  void PlaceDepotAndChest() {
    // The definition of the walk's trains is copied, given a status and a rarity, and put back.
    // The spare is copied from it only afterwards, so it has the same two ids and differs by Id
    // and Name alone.
    TrainDefinition rocket = *world.definitions.Find<TrainDefinition>(Testing::TrainDefinitionId);
    rocket.StatusDefinitionId = 310;
    rocket.RarityDefinitionId = 311;
    world.definitions.Put(rocket);
    TrainDefinition spare = rocket;
    spare.Id = SpareTrain;
    spare.Name = "Spare";
    world.definitions.Put(spare);
    TrainStatusDefinition status{.Id = 310, .Name = "Standard"};
    // Level 2 costs 3 gems or 30 gold and raises the sell price from 40 to 60 gold. An upgrade
    // paid in gold thus costs 10 more than it adds to a sale, and the walk cannot earn gold by
    // upgrading and selling.
    status.UpgradeLevelPriceDefinitions = {{.Level = 1, .SellTrainPrice = {MakeTransaction(Gold, 40)}},
                                           {.Level = 2,
                                            .UpgradeHardPrice = {MakeTransaction(Testing::Gems, 3)},
                                            .UpgradeSoftPrice = {MakeTransaction(Gold, 30)},
                                            .SellTrainPrice = {MakeTransaction(Gold, 60)}}};
    world.definitions.Put(status);
    world.definitions.Put(TrainRarityDefinition{
        .Id = 311,
        .Name = "Common",
        .EvolutionLevels = {{.Level = 0}, {.Level = 1, .UpgradePrice = {MakeTransaction(Gold, 20)}}}});
    TrainStationDefinition depot;
    depot.Id = 320;
    depot.InitialSlotCount = 3;
    depot.TrainDefinitionIds = {Testing::TrainDefinitionId, SpareTrain};
    depot.StartingTrainDefinitionIds = {SpareTrain};
    // Levels 4 and 5 follow the three slots given at the start: the fourth slot costs 10 gold and
    // the fifth 2 gems. With no further entry there is no price for a sixth.
    depot.LevelDefinitions = {{.Level = 4, .CurrencyTransactionDefinitions = {MakeTransaction(Gold, 10)}},
                              {.Level = 5, .CurrencyTransactionDefinitions = {MakeTransaction(Testing::Gems, 2)}}};
    world.definitions.Put(depot);
    const Result created = depotService.Create(world.session, SpawnDefinition{.Id = 330, .Selection = 320}, 21, 11);
    EXPECT_FALSE(created.HasError()) << created.Error;
    // The depot's creation gives the spare train its id, so the id is found by the definition. A
    // train that does not match leaves spareId as it is; with no match at all it would stay 0.
    for (const auto& train : world.trains.GetAll()) {
      spareId = train->Definition.DefinitionId == SpareTrain ? train->Id : spareId;
    }
    dispatcher.Add(std::shared_ptr<IService>(&depotService, [](IService*) {}));

    RewardTableDefinition paid{.Id = 970, .Name = "ChestGold", .RewardRowDefinitions = {GoldRow(5), ExperienceRow(15)}};
    paid.IsCumulative = false;
    world.definitions.Put(paid);
    world.definitions.Put(RewardTableDefinition{.Id = 971, .Name = "ChestCoal", .RewardRowDefinitions = {CoalRow(12)}});
    // A cooldown of 1800 seconds (half an hour) applies after a watched video and one of 600
    // seconds (ten minutes) after a refused one. Table 970 is the plain reward and 971 the one for
    // the video.
    world.definitions.Put(ChestDefinition{.Id = 1,
                                          .Name = "WoodenChest",
                                          .RewardTableSelection = 970,
                                          .RewardTableSelectionsVideo = {971},
                                          .VideoAdWatchCooldown = 1800,
                                          .VideoAdCancelCooldown = 600,
                                          .RewardChancesPerIndex = {1, 0, 1}});
    // The chest stands on the active map, which the maps table must hold for the player.
    mapsTable->Save(R"({"lastId":20,"version":-1,"Data":{}})");
    // The saved text gives 20 as the last id, so the next map added gets 21, the active map's id.
    // The order matters: save, load, then add. The expectation below stops a change of the
    // starting number from passing unnoticed.
    maps.Load();
    auto map = std::make_shared<Map>();
    map->UserId = world.session.UserId;
    EXPECT_EQ(maps.Add(map)->Id, world.session.ActiveMapId);
    chest.Creator.Create(world.session, {1}, world.session.ActiveMapId);
    dispatcher.Add(std::shared_ptr<IService>(&chest.Service, [](IService*) {}));
  }

  // Loads the depot, buys its next slot, puts a train (now and then one that does not exist) into a slot that may not
  // exist, or sells the spare train, a busy one or one that does not exist; or upgrades or evolves a train. The
  // client's copies catch up with a sale or a change of slots at their next load, as the depot's screen loads them.
  Result DepotStep(Id train, bool either, bool other) {
    // Names the widest copy a success made stale. The depot is loaded for all three values, the
    // balances for the last two and the trains for the last, so a sale, which touches all of them,
    // loads all three. A refusal loads nothing, because it changed nothing.
    enum class Reload { Depot, Balances, Trains };
    const auto reload = [&](Result done, Reload what) {
      if (!done.HasError()) {
        EXPECT_FALSE(depotApi.Load().Result().HasError());
        if (what != Reload::Depot) {
          EXPECT_FALSE(currencyApi.Load().Result().HasError());
        }
        if (what == Reload::Trains) {
          EXPECT_FALSE(trainApi.Load().Result().HasError());
        }
      }
      return done;
    };
    // One time in ten an id that no train has, otherwise the spare or the drawn train. It is drawn
    // before the action, even for the cases that do not use it.
    const Id anyTrain = walk.Next(10) == 0 ? 999 : (either ? spareId : train);
    switch (walk.Next(6)) {
      case 0:
        return depotApi.Load().Result();
      case 1:
        return reload(depotApi.Facade().BuyTrainSlot().Result(), Reload::Balances);
      case 2:
        // The drawn slot range begins at 0 and reaches beyond the three slots the depot starts
        // with, so the same index may be refused early in a walk and taken after a slot was
        // bought.
        return reload(depotApi.Facade()
                          .Ask(TrainStationActions::SelectTrain,
                               {.TrainId = anyTrain, .SlotIndex = static_cast<std::uint16_t>(walk.Next(0, 5))})
                          .Result(),
                      Reload::Depot);
      case 3: {
        // A walk train only while it is away: the walk keeps its own three.
        const Train* cached = trains.Find(train);
        // Three outcomes: the spare; the drawn train if the client holds it and it is away; or
        // 999. A train that is at home becomes 999, since a sale that went through would leave
        // world.trainIds naming a train that is gone, and each later step draws from those three.
        const Id sold = either ? spareId : (cached && !cached->IsAvailable(world.clock.UtcNow()) ? train : 999);
        const Result done =
            reload(depotApi.Facade().Ask(TrainStationActions::SellTrain, {.TrainId = sold}).Result(), Reload::Trains);
        trainSales += done.HasError() ? 0 : 1;
        return done;
      }
      case 4:
        // Evolving and upgrading need no reload here: the train API keeps the client's copy and
        // the balances up to date from the answer, and CheckInvariants holds it to that right
        // after the step.
        return trainApi.EvolveTrain(anyTrain).Result();
      default:
        return trainApi.UpgradeTrain(anyTrain, other).Result();
    }
  }

  // The player's own train, mine or generator named as another player, or from another continent or map: the server
  // refuses each and nothing changes. It draws from a chance of its own, so that the rest of the walk runs as before.
  void StrangerStep() {
    // Drawn from strangers, like the other choices in this method, so that adding a case here
    // leaves every later draw of walk where it was.
    const Id train = world.trainIds.at(static_cast<std::size_t>(strangers.Next(3)));
    const Id mine = world.mineId;
    const std::string before = ServerState();
    Session& session = world.session;
    // A copy of the whole session, since the branches below change different fields of it. The
    // requests are made with the changed session, and the copy puts all fields back at once.
    const Session kept = session;
    Result done;
    if (strangers.Next(2) == 0) {
      session.UserId += 1;
      done = strangers.Next(2) == 0 ? mineApi.CreateAssignment(train, mine).Result()
                                    : mineApi.ClaimAssignment(train).Result();
    } else {
      // One of the two at a time, so that the other does not refuse first (the warehouse is the continent's).
      switch (strangers.Next(4)) {
        case 0:
          session.ActiveContinentId += 1;
          done = mineApi.CreateAssignment(train, mine).Result();
          break;
        case 1:
          session.ActiveContinentId += 1;
          done = mineApi.ClaimAllAssignments(mine).Result();
          break;
        case 2:
          session.ActiveContinentId += 1;
          done = mineApi.Replenish(mine, true).Result();
          break;
        default:
          session.ActiveMapId += 1;
          done = Result(generatorApi.ClaimResource(generatorId).Result().Error);
          break;
      }
    }
    // Restored before the assertions, not after them: a failed ASSERT returns at once and would
    // otherwise leave the session under a foreign user, continent or map for whatever runs next.
    session = kept;
    ASSERT_TRUE(done.HasError()) << "a request from elsewhere was taken";
    // The refusal alone is not enough. A service could change a record and then return an error,
    // so the state is compared as well.
    ASSERT_EQ(ServerState(), before) << done.Error;
    ++strangerRefusals;
  }

  // Loads the chest, collects its slot or refuses its video.
  Result ChestStep(bool either) {
    // One step in four only loads. In the others the drawn flag chooses between collecting the
    // chest and refusing its video.
    if (walk.Next(4) == 0) {
      return chest.Api.Load().Result();
    }
    const Result done(either ? chest.Api.CollectChest().Result().Error : chest.Api.CancelChest().Result().Error);
    // Counts both kinds of success, a collected chest and a refused video, so a count above zero
    // does not say which of the two took place.
    chestClaims += done.HasError() ? 0 : 1;
    return done;
  }

  // Loads the personal quests, now and then forgetting them first, or the special and upsell offers; or claims a
  // personal quest the client holds, now and then one it does not.
  Result PersonalQuestStep(bool either, bool other) {
    switch (walk.Next(4)) {
      case 0:
        if (either) {
          // Clearing first makes the load build the client's quests and listeners from nothing,
          // while a load without it has to merge into what is already there. Both must end in the
          // same copies.
          questApi.Clear();
        }
        return questApi.Load().Result();
      case 1:
        return other ? specialApi.Load().Result() : upsellApi.Load().Result();
      default: {
        std::vector<Id> held;
        // A client without collections yields an empty map, so held stays empty and the claim goes
        // out with 999. The value is a copy that lives as long as the loop.
        for (const auto& [id, collection] :
             questApi.GetCollections().value_or(std::map<Id, PersonalQuestCollection>{})) {
          for (const auto& [questId, listener] : questApi.GetQuestsByCollectionId(id)) {
            held.push_back(questId);
          }
        }
        // With nothing held, the short circuit skips the draw of one in ten, so the number of
        // draws depends on the client's state. The walk still repeats exactly, because that state
        // follows from the same seed.
        const Id quest = held.empty() || walk.Next(10) == 0
                             ? 999
                             : held.at(static_cast<std::size_t>(walk.Next(static_cast<std::int32_t>(held.size()))));
        Result claimed(questApi.CollectPersonalQuest(quest).Result().Error);
        questClaims += claimed.HasError() ? 0 : 1;
        return claimed;
      }
    }
  }

  // Loads the store or the day's offers, or buys an item of either for a price that may not be on offer, or after a
  // video.
  Result StoreStep() {
    // Every other step of the walk looks at the day's offers, which draws nothing more from the seed.
    const bool cyclic = (refusals + successes) % 2 == 1;
    const auto content = storeApi.GetStoreContent(cyclic ? "CyclicOffers" : "Offers");
    // An empty store always loads, which is how the first offers of the day reach the client
    // before anything can be bought from them.
    if (content.empty() || walk.Next(6) == 0) {
      return cyclic ? offerApi.Load().Result() : storeApi.Load().Result();
    }
    // Refers into content, which is a copy owned by this function, so the model stays valid while
    // the purchase changes the store's own list.
    const StoreItemModel& model =
        content.at(static_cast<std::size_t>(walk.Next(static_cast<std::int32_t>(content.size()))));
    // A third of the tries claim a watched video whatever the item's price type, so videos are
    // also tried on items sold for gold or gems, and purchases on the item meant for a video.
    const auto bought =
        walk.Next(3) == 0 ? storeApi.WatchedAd(model).Result() : storeApi.Purchase(model, walk.Next(0, 3)).Result();
    return Result(bought.Error);
  }

  // Loads the event, claims a stage (now and then one outside the ladder, with or without a video), sends a train to
  // the event's quest or claims it, now and then a quest that does not exist.
  Result LiveOpsStep(Id train, bool either) {
    const auto& quests = liveOpsApi.EventQuests();
    // Takes the first quest the client holds. Before the event has a quest, or one time in ten,
    // the id is one that does not exist, and both the send and the claim are expected to be
    // refused.
    const Id quest = quests.empty() || walk.Next(10) == 0 ? 999 : quests.begin()->first;
    switch (walk.Next(5)) {
      case 0:
        return Result(liveOpsApi.Load().Result().Error);
      case 1:
        return Result(liveOpsApi.ClaimStage(walk.Next(-1, 4), either).Result().Error);
      case 2:
      case 3:
        // Two of the five cases send, as a send must come before a claim can succeed and many
        // sends fail for a busy train or too little coal.
        return Result(liveOpsApi.CreateAssignment(train, quest).Result().Error);
      default:
        return Result(liveOpsApi.ClaimQuest(quest).Result().Error);
    }
  }

  // A smelter that makes 5 steel of 10 coal in a minute, with a second slot to buy and a second level.
  void PlaceRefinery() {
    CurrencyDefinition steel;
    steel.Id = Steel;
    steel.Name = "Steel";
    steel.Type = CurrencyType::Resource;
    world.definitions.Put(steel);
    RefineryDefinition smelter;
    smelter.Id = 810;
    smelter.Name = "Smelter";
    // One batch takes 10 coal and the slot holds 30, so three batches fit. The result slot holds
    // 50 at 5 steel a batch, which is ten batches before it is full.
    smelter.RecipeSlotDefinitions = {{.CurrencyDefinitionSelection = Coal, .Amount = 10, .Capacity = 30}};
    smelter.ResultSlotDefinition = {.CurrencyDefinitionSelection = Steel, .Amount = 5, .Capacity = 50};
    smelter.LevelDefinitions = {
        {.Level = 1, .ProductionTime = 60},
        {.Level = 2, .ProductionTime = 30, .CurrencyTransactionDefinitions = {MakeTransaction(Gold, 20)}}};
    // Slot 0 has no price and slot 1 costs 15 gold. RefineryStep draws slots 0 to 2, so it also
    // asks for one that is not defined.
    smelter.ProductionSlotBuyDefinitions = {{.SlotIndex = 0},
                                            {.SlotIndex = 1, .PriceDefinitions = {MakeTransaction(Gold, 15)}}};
    world.definitions.Put(smelter);
    refineries.Load();
    SpawnDefinition spawn;
    spawn.Id = 530;
    spawn.Selection = 810;
    refineryId = refineryCreator.Create(spawn, 21, 11)->Id;
    dispatcher.Add(std::shared_ptr<IService>(&refineryService, [](IService*) {}));
  }

  // A quest station that wants coal for gold and coal, again and again, and a site of two coal stages that pays gold
  // and coal and becomes a second coal mine.
  void PlaceDeliveries() {
    // Has no Id, because it is not looked up: it is copied by value into the tasks of the station
    // and of the site's first stage.
    const RewardTableDefinition reward{.Name = "Pay", .RewardRowDefinitions = {GoldRow(20), CoalRow(15)}};
    QuestStationDefinition station{.Id = 820, .Name = "Farmer", .RepeatLast = true};
    // The reward gives back 15 coal with its 20 gold. The first task of 15 coal therefore costs
    // nothing in the end, while the second, which RepeatLast keeps repeating, costs 10 coal net
    // each time. The walk has to mine or generate coal to go on with it.
    for (const std::int32_t amount : {15, 25}) {
      station.TaskDefinitions.push_back(
          {.CurrencyDefinitionId = Coal, .Amount = amount, .Reward = reward, .OnRailsTime = 4, .SumTime = 10});
    }
    world.definitions.Put(station);
    ConstructionDefinition site{.Id = 830, .Name = "Shed"};
    site.CompletedDefinition = {.Type = "Mine", .DefinitionId = Testing::CoalMineDefinition};
    // The first stage wants 10 coal and has a reward and a second one for a video; the last wants
    // 5 and has neither. A bonus claim thus has one stage where it can succeed and others where it
    // cannot, and 15 coal completes the site.
    site.TaskDefinitions = {{.Amount = 10,
                             .CurrencyDefinitionId = Coal,
                             .Reward = reward,
                             .VideoAdReward = reward,
                             .OnRailsTime = 4,
                             .SumTime = 10},
                            {.Amount = 5, .CurrencyDefinitionId = Coal, .OnRailsTime = 4, .SumTime = 10}};
    world.definitions.Put(site);
    stations.Load();
    constructions.Load();
    factories.Load();
    SpawnDefinition stationSpawn{.Id = 540, .Selection = 820};
    stationId = stationCreator.Create(stationSpawn, 21, 11)->Id;
    SpawnDefinition siteSpawn{.Id = 550, .Name = "Shed_1", .Selection = 830};
    world.definitions.Put(siteSpawn);
    // Create takes a list of spawns and returns the ids of what it made. With one spawn in the
    // list, at(0) is the site, and it throws if nothing was created.
    siteId = constructionCreator.Create({&siteSpawn}, 21, 11).at(0);
    // Works that make 2 steel of 5 coal and 3 gold in half a minute, with a queue place and a storage slot to buy.
    world.definitions.Put(FactoryRecipeDefinition{.Id = 840,
                                                  .ProductionTime = 30,
                                                  .Price = {MakeTransaction(Coal, 5), MakeTransaction(Gold, 3)},
                                                  .Reward = MakeTransaction(Steel, 2)});
    FactoryDefinition works{.Id = 850, .Name = "Works"};
    // The first place in the queue and in the storage is open from the start. The second costs 25
    // gold in the queue and 2 gems in the storage, so the two purchases draw on different
    // balances.
    works.FactoryQueueSlotPriceDefinitions = {{.Unlocked = true}, {.Price = MakeTransaction(Gold, 25)}};
    works.FactoryStorageSlotPriceDefinitions = {{.Unlocked = true}, {.Price = MakeTransaction(Testing::Gems, 2)}};
    world.definitions.Put(works);
    // The works belong to the continent, 11, and not to a map, unlike the stations and sites
    // above. CheckInvariants finds them by the active continent for the same reason.
    factoryCreator.Create(SpawnDefinition{.Id = 560, .Selection = 850}, 11);
    for (IService* service : std::initializer_list<IService*>{&stationService, &constructionService, &factoryService}) {
      dispatcher.Add(std::shared_ptr<IService>(service, [](IService*) {}));
    }
  }

  // A line of one slot at level 1 and two at level 2 for 30 gold, whose trips of 20 seconds pay gold, then coal; a
  // queue entry lasts an hour.
  void PlaceLongDistance() {
    world.definitions.Put(RewardTableDefinition{.Id = 861, .Name = "Fare", .RewardRowDefinitions = {GoldRow(12)}});
    world.definitions.Put(RewardTableDefinition{.Id = 862, .Name = "Freight", .RewardRowDefinitions = {CoalRow(6)}});
    LongDistanceDestinationSlotDefinition slot{.Id = 870, .Name = "Coast", .OnRailsTime = 4, .SumTime = 20};
    slot.RewardDefinition.ExpirationInMinutes = 60;
    slot.RewardDefinition.CommonRewardTableIds = {861, 862};
    world.definitions.Put(slot);
    LongDistanceDestinationDefinition line{.Id = 880, .Name = "Line"};
    // Going from level 1 to level 2 costs 30 gold and adds a second train slot and a second reward
    // slot. A try to upgrade at level 2 finds no further level.
    line.LevelDefinitions = {
        {.Level = 1, .TrainSlots = 1, .RewardSlots = 1},
        {.Level = 2, .TrainSlots = 2, .RewardSlots = 2, .UpgradePrice = {MakeTransaction(Gold, 30)}}};
    line.SlotDefinitionIds = {{870}, {870}};
    world.definitions.Put(line);
    lineDestinations.Load();
    lineSlots.Load();
    // Both repositories are loaded by now, as the creator fills the line and its first slot. It
    // answers with a result and not with the id, so lineId is read from the table, where this line
    // is the first record.
    EXPECT_FALSE(lineCreator.Create(world.session, 880, 21).HasError());
    lineId = lineDestinations.GetAll().at(0)->Id;
    dispatcher.Add(std::shared_ptr<IService>(&lineService, [](IService*) {}));
  }

  // A coal buyer that pays 3 gold and half a gem for each 2 coal, bought for 30 gold; and the map's branch office of 40
  // gold, whose next map asks for a level the walk never reaches, so that each unlock is refused, by price or by level.
  void PlaceTradeAndOffice() {
    TradeDestinationDefinition buyer;
    buyer.Id = 890;
    buyer.Trade.TradePrice = {MakeTransaction(Coal, 2)};
    buyer.Trade.TradeReward = MakeTransaction(Gold, 3);
    buyer.Trade.CurrencyReward = MakeTransaction(Testing::Gems, 500);
    buyer.UnlockPrice = {MakeTransaction(Gold, 30)};
    world.definitions.Put(buyer);
    tradeDestinations.Load();
    const SpawnDefinition buyerSpawn{.Id = 570, .Selection = 890};
    tradeId = tradeCreator.Create({&buyerSpawn}, 21).at(0);
    dispatcher.Add(std::shared_ptr<IService>(&tradeService, [](IService*) {}));

    BranchOfficeDefinition office{.Id = 891, .Name = "Office", .UnlockPrice = {MakeTransaction(Gold, 40)}};
    world.definitions.Put(office);
    // Two maps on one continent: the player stands on the first, and the second asks for level 99.
    // The unlock leads to that second map, so it is refused by its price of 40 gold or by the
    // level.
    world.definitions.Put(MapDefinition{.Id = 892, .Name = "Here"});
    world.definitions.Put(MapDefinition{.Id = 893, .Name = "Beyond", .RequiredLevel = 99});
    world.definitions.Put(ContinentDefinition{.Id = 894, .MapDefinitions = {892, 893}});
    SerializableDataTable<Map>::Records here;
    here.insert_or_assign(21, std::make_shared<Map>(Map{.Id = 21, .UserId = 1, .Definition = 892}));
    // The table is replaced as a whole, with its records, 21 as the last id and -1 as the version.
    // The map and the continent refer to each other's ids by hand: the continent lists map 21 and
    // has it active.
    officeMaps.Table() = SerializableDataTable<Map>(std::move(here), 21, -1);
    SerializableDataTable<Continent>::Records continent;
    continent.insert_or_assign(11, std::make_shared<Continent>(Continent{
                                       .Id = 11, .UserId = 1, .Definition = 894, .Maps = {21}, .ActiveMap = 21}));
    continents.Table() = SerializableDataTable<Continent>(std::move(continent), 11, -1);
    offices.Load();
    const SpawnDefinition officeSpawn{.Id = 580, .Selection = 891};
    officeId = officeCreator.Create({&officeSpawn}, 21).at(0);
    dispatcher.Add(std::shared_ptr<IService>(&officeService, [](IService*) {}));
  }

  // Sends a train to the buyer, claims one or all, unlocks or loads; now and then at a destination that does not exist.
  // Or tries the branch office, or loads it.
  Result TradeStep(Id train, bool either) {
    // Used by the sends, by the claim of all and by the unlock. The claim of one train in case 2
    // names no destination, so a missing one plays no part there.
    const Id destination = walk.Next(10) == 0 ? 999 : tradeId;
    switch (walk.Next(6)) {
      case 0:
      case 1:
        return Result(tradeApi.CreateAssignment(train, destination).Result().Error);
      case 2:
        return Result(tradeApi.ClaimAssignment(train).Result().Error);
      case 3:
        return Result(tradeApi.ClaimAllAssignments(destination).Result().Error);
      case 4:
        return either ? Result(tradeApi.Unlock(destination).Result().Error) : tradeApi.Load().Result();
      default:
        // The office has a one in ten chance of its own for an unknown id, drawn only when this
        // case unlocks.
        return either ? Result(officeApi.Unlock(walk.Next(10) == 0 ? 999 : officeId).Result().Error)
                      : officeApi.Load().Result();
    }
  }

  // Sends to a slot, claims a train at the slot it travels to (now and then another), upgrades, refreshes or loads.
  Result LongDistanceStep(Id train, bool either) {
    const bool missing = walk.Next(10) == 0;
    const auto& slotIds = lineSlots.GetAll();
    // When missing is set no slot is drawn. Otherwise the draw needs at least one stored slot,
    // which PlaceLongDistance creates.
    const Id slot =
        missing ? 999 : slotIds.at(static_cast<std::size_t>(walk.Next(static_cast<std::int64_t>(slotIds.size()))))->Id;
    switch (walk.Next(5)) {
      case 0:
      case 1: {
        // Mostly a train that is free, as the slot's screen offers only those.
        Id sent = train;
        for (const Id each : world.trainIds) {
          if (either && trains.Find(each)->IsAvailable(world.clock.UtcNow())) {
            sent = each;
          }
        }
        // An unknown destination here is unknown twice, as both the line and the slot are 999. A
        // wrong slot on the right line is tried by SharedDestinationSteps.
        return lineApi.CreateAssignment(missing ? 999 : lineId, sent, slot).Result();
      }
      case 2: {
        // Mostly a train that travels the line, at its own slot or at another.
        Id claimed = train;
        // Without missing, the last train that travels the line is claimed; with it, or if no
        // train travels there, the drawn one, which may have no trip at all or one of another
        // kind.
        for (const Id each : world.trainIds) {
          const Train* traveller = trains.Find(each);
          if (!missing && traveller->AssigneeData &&
              traveller->AssigneeData->DestinationType == LongDistanceDestinationSlot::DestinationType) {
            claimed = each;
          }
        }
        const Train* traveller = trains.Find(claimed);
        // Sends the train's own destination only if it has a trip and the flag is set. In the
        // other half the slot drawn above is named, which with two slots may still happen to be
        // the right one.
        const Id at = traveller->AssigneeData && either ? traveller->AssigneeData->DestinationId : slot;
        Result answer = lineApi.ClaimReward(claimed, at).Result();
        lineClaims += answer.HasError() ? 0 : 1;
        return answer;
      }
      case 3:
        return lineApi.UpgradeLevel(missing ? 999 : lineId).Result();
      default:
        // The refresh names a drawn slot and an unknown one in the same request, so that a list
        // with a bad id in it is tried as well.
        return either ? lineApi.RefreshRewards({slot, 999}).Result() : lineApi.Load().Result();
    }
  }

  Result DeliveryStep(int action, Id train, bool either) {
    // One draw settles both destinations, so in one step station and site are either both real or
    // both unknown. The factory's cases ignore it.
    const bool missing = walk.Next(10) == 0;
    const Id station = missing ? 999 : stationId;
    const Id site = missing ? 999 : siteId;
    switch (action) {
      case 0:
      case 1:
        return stationApi.CreateAssignment(train, station).Result();
      case 2:
        return stationApi.ClaimQuest(station).Result();
      case 3:
        return stationApi.SpeedupAssignment(train, either).Result();
      case 4:
      case 5:
        return constructionApi.CreateAssignment(train, site).Result();
      case 6:
        return constructionApi.CompleteConstruction(site).Result();
      case 7:
        return constructionApi.SpeedupAssignment(train, either).Result();
      case 8:
        // The drawn stage starts at -1, while the site has the stages 0 and 1, so indices on both
        // sides of the valid ones are tried.
        return constructionApi.ClaimBonusRewardForConstruction(site, static_cast<std::int32_t>(walk.Next(-1, 3)))
            .Result();
      case 9:
        return factoryApi.StartProduction(walk.Next(10) == 0 ? 999 : 840).Result();
      case 10:
        // Slots 0 to 2 are asked for, though the works have two storage slots at most, one of them
        // only once it is bought.
        return factoryApi.FinishProduction(static_cast<std::int32_t>(walk.Next(3))).Result();
      case 11:
        return (either ? factoryApi.SpeedUpProduction() : factoryApi.SpeedUpForAds()).Result();
      default:
        return (either ? Result(factoryApi.BuyStorageSlot(static_cast<std::int32_t>(walk.Next(3))).Result().Error)
                       : Result(factoryApi.BuyQueueSlot().Result().Error));
    }
  }

  Result RefineryStep(int action, Id train, bool either, bool other) {
    const Id refinery = walk.Next(10) == 0 ? 999 : refineryId;
    const auto slot = static_cast<std::int32_t>(walk.Next(3));
    switch (action) {
      case 0:
        // Half of the sends carry gold, which the smelter's recipe slot does not take, so the
        // check of the cargo is tried as often as the proper load.
        return refineryApi.CreateSendAssignment(train, refinery, other ? Coal : Gold).Result();
      case 1:
        return refineryApi.CreateFetchAssignment(train, refinery).Result();
      case 2:
        return refineryApi.ClaimSendAssignment(train, SpeedupPaidBy(either, other)).Result();
      case 3:
        return refineryApi.ClaimFetchAssignment(train, SpeedupPaidBy(either, other)).Result();
      case 4:
        return refineryApi.StartProduction(refinery, slot).Result();
      case 5:
        return refineryApi.FinishProduction(refinery, slot).Result();
      case 6:
        return refineryApi.SpeedUpProduction(refinery, slot, either).Result();
      default:
        return (either ? refineryApi.BuyProductionSlot(refinery) : refineryApi.UpgradeRefinery(refinery)).Result();
    }
  }

  // The server's state as its files would hold it.
  std::string ServerState() const {
    std::string state;
    for (const auto& currency : world.currencies.GetAll()) {
      state += ToJson(*currency);
    }
    return state + ToJson(world.mines.Table()) + ToJson(world.trains.Table()) + ToJson(world.warehouses.Table()) +
           ToJson(world.centers.Table()) + ToJson(world.statistics.Table()) + ToJson(generators.Table()) +
           ToJson(wheels.Table()) + ToJson(tracks.Table()) + ToJson(boxes.Table()) + ToJson(achievements.Table()) +
           ToJson(refineries.Table()) + ToJson(stations.Table()) + ToJson(constructions.Table()) +
           ToJson(factories.Table()) + ToJson(levels.Table()) + ToJson(episodeParts.episodes.Table()) +
           ToJson(episodeParts.questRecords.Table()) + ToJson(episodeParts.steps.Table()) +
           ToJson(episodeParts.rewardRecords.Table()) + ToJson(lineDestinations.Table()) + ToJson(lineSlots.Table()) +
           ToJson(liveOpsEvents.Table()) + ToJson(liveOpsQuests.Table()) + ToJson(shop.items.Table()) +
           ToJson(shop.stores.Table()) + ToJson(passWorld.passes.Table()) + ToJson(cyclicOffers.Table()) +
           ToJson(tradeDestinations.Table()) + ToJson(offices.Table()) + ToJson(continents.Table()) +
           ToJson(officeMaps.Table()) + ToJson(specialOffers.Table()) + ToJson(upsellOffers.Table()) +
           ToJson(questCollections.Table()) + ToJson(personalQuests.Table()) + ToJson(trainStations.Table()) +
           ToJson(chest.Chests.Table()) + ToJson(maps.Table());
  }

  // Passes the result through unchanged and only counts it, so that EpisodeStep can wrap each of
  // its three kinds of completion in the same way.
  Result Counted(Result result) {
    episodeCompletions += result.HasError() ? 0 : 1;
    return result;
  }

  // Completes a quest or a tutorial step the client holds, now and then one it does not, or loads the episode again.
  Result EpisodeStep(bool either, bool other) {
    // Drawn first for every kind of step in this method, so the later draws keep their place
    // whether or not an unknown id is used.
    const bool unknown = walk.Next(10) == 0;
    if (either) {
      const auto& quests = episodeApi.Quests().Quests();
      const Id quest = quests.empty() || unknown
                           ? 999
                           : std::next(quests.begin(), walk.Next(static_cast<std::int64_t>(quests.size())))->first;
      return Counted(episodeApi.Quests().CompleteQuest(quest).Result());
    }
    if (other) {
      const auto& steps = episodeApi.Onboarding().Entities();
      // Takes the first step the client holds, while the quests above are picked at random. The
      // name sent with it is "Mine" half the time and "Skip" the other half.
      const Id step = steps.empty() || unknown ? 999 : steps.begin()->first;
      return Counted(
          episodeApi.Onboarding().CompleteOnboardingStep(step, walk.Next(2) == 0 ? "Mine" : "Skip").Result());
    }
    if (walk.Next(2) == 0) {
      const GraphReward* reward = episodeApi.Rewards().GetReward();
      return Counted(episodeApi.Rewards().ClaimReward(reward == nullptr || unknown ? 999 : reward->Id).Result());
    }
    return episodeApi.LoadGraph(unknown ? 999 : episodeId).Result();
  }

  // Loads, now and then renewing an ended season; claims of a stage's tracks, with or without a video, and purchases of
  // its missing points, now and then of a stage the pass does not have; points or a premium pass given; or days
  // forward or back across a season's end.
  Result BattlePassStep(bool either, bool other) {
    // Drawn before the action and thus also for the cases that need no stage. The season has the
    // stages 0 to 2, and the range begins at -1.
    const auto stage = static_cast<std::int32_t>(walk.Next(-1, 4));
    switch (walk.Next(6)) {
      case 0:
        return passApi.Load(either).Result();
      case 1:
      case 2: {
        Result claimed(passApi
                           .ClaimStage(stage, TracksOf(either || !other, other),
                                       walk.Next(4) == 0 ? ClaimVideo::Watched : ClaimVideo::NotWatched)
                           .Result()
                           .Error);
        passClaims += claimed.HasError() ? 0 : 1;
        return claimed;
      }
      case 3:
        return Result(passApi.BuyStage(stage, either).Result().Error);
      case 4: {
        // A premium pass or points, as a store or another feature would give them.
        const Price given{other ? MakeTransaction(either ? PassPremium : PassPremiumPlus, 1)
                                : MakeTransaction(PassPoints, static_cast<std::int32_t>(walk.Next(5, 40)))};
        // The gift is booked twice on purpose: the teller adds it on the server, and the next line
        // tells the client's stock. No request carries it, so leaving out either line would break
        // the comparison of balances in CheckInvariants.
        EXPECT_FALSE(world.teller.Add(world.session, given).HasError());
        stock.GrantedWithRoom(given);
        return Result();
      }
      default:
        // Moves by as much as 30 hours back or 72 forward. The client's pass is then updated
        // without a request, as it would be when time passes on a running client. The step counts
        // as a success in Step.
        world.clock.Advance(TimeSpan::FromHours(walk.Next(-30, 72)));
        passApi.Update();
        return Result();
    }
  }

  // Makes one random act and checks that a refusal left the server unchanged; the caller runs
  // CheckInvariants for the rest. The first five draws are the same in each step, used or not. An
  // added draw, or a new number of actions, changes all that follows for a given seed, and the
  // counts that the walk test expects may then no longer be reached.
  void Step() {
    const int action = walk.Next(46);
    const Id train = world.trainIds.at(static_cast<std::size_t>(walk.Next(3)));
    // Now and then a mine or train that does not exist.
    const Id mine = walk.Next(10) == 0 ? 999 : world.mineId;
    const bool either = walk.Next(2) == 0;
    const bool other = walk.Next(2) == 0;
    // The server brings the season up to date with every battle pass request, refused or not; a load first lets a
    // refusal be seen to change nothing.
    if (action >= 36) {
      ASSERT_FALSE(passApi.Load(false).Result().HasError());
    }
    // Taken after the load above and before the request. Taken earlier, it would blame a refusal
    // for the season that the load itself had renewed.
    const std::string before = ServerState();

    Result done;
    switch (action) {
      case 0:
      case 1:
        done = mineApi.CreateAssignment(train, mine).Result();
        break;
      case 2:
        done = mineApi.ClaimAssignment(train, SpeedupPaidBy(either, other)).Result();
        break;
      case 3:
        done = mineApi.ClaimAllAssignments(mine).Result();
        break;
      case 4:
        // Names the drawn train together with 777, so one request holds an id that may be valid
        // and one from outside the walk's three trains.
        done = mineApi.ClaimAllTrainsAssignments({train, 777}).Result();
        break;
      case 5:
        done = mineApi.Unlock(mine).Result();
        break;
      case 6:
        done = mineApi.Upgrade(mine).Result();
        break;
      case 7:
        done = mineApi.Replenish(mine, either).Result();
        break;
      case 8:
        done = warehouseApi.LevelUp(10).Result();
        break;
      case 9:
        // The amounts for a sale start at -1, so zero and negative sales are tried too. A discard
        // may name gold instead of coal.
        done = (either ? warehouseApi.Sell(MakeTransaction(Coal, walk.Next(-1, 30)))
                       : warehouseApi.Discard(MakeTransaction(other ? Gold : Coal, walk.Next(1, 20))))
                   .Result();
        break;
      case 10:
        done = trainApi.UpgradeTrain(train, either).Result();
        break;
      case 11:
        done = Result(generatorApi.ClaimResource(walk.Next(10) == 0 ? 999 : generatorId).Result().Error);
        break;
      case 12:
        // Moving the clock makes no request, so the step returns at once and counts as neither a
        // success nor a refusal. The statistic of action 20 does the same.
        world.clock.Advance(TimeSpan::FromSeconds(walk.Next(1, 40)));
        return;
      case 13:
        // Days and hours forward, or the clock set back.
        world.clock.Advance(TimeSpan::FromHours(walk.Next(-30, 60)));
        boxApi.Update();
        return;
      case 14:
        done = Result(either ? wheelApi.SpinTheWheel(other).Result().Error
                             : wheelApi.FreeTokenClaim(other).Result().Error);
        break;
      case 15:
        done = Result(wheelApi.ReceiveGuaranteedFortuneWheelReward(either).Result().Error);
        break;
      case 16:
        done = either ? loginApi.Load().Result() : Result(loginApi.ClaimStage(0).Result().Error);
        break;
      case 17:
        done = boxApi.Load().Result();
        break;
      case 18: {
        // Besides the box the client holds, two bad ids are used: 999 one time in ten, and 0 when
        // the client has no box.
        const Id box = walk.Next(10) == 0 ? 999 : (boxApi.MegaBox() ? boxApi.MegaBox()->Id : 0);
        done = Result((either ? boxApi.CollectMegaBoxStage(box, "token").Result().Error
                              : boxApi.CollectMegaBox(box, "token").Result().Error));
        break;
      }
      case 19: {
        const auto& listeners = achievementApi.AchievementStatisticListeners();
        const Id achievement = listeners.empty() || walk.Next(10) == 0 ? 999 : listeners.begin()->first;
        done = Result(achievementApi.CollectAchievement(achievement).Result().Error);
        break;
      }
      case 20:
        // The collector changes the server's statistic and returns the change, which is handed to
        // the client's copy here. Both halves are needed, as the listeners of quests, boxes and
        // achievements on the client count from that copy.
        statisticsApi.UpdateStatistics(world.collector.UpdateStatistic(world.session, TrainsSent, 1));
        return;
      case 21:
      case 22:
        done = RefineryStep(static_cast<int>(walk.Next(8)), train, either, other);
        break;
      case 23:
        done = Result(either ? levelApi.ClaimLevelUpReward().Result().Error
                             : levelApi.ClaimLevelUpBonusReward().Result().Error);
        break;
      case 24:
      case 25:
      case 26:
        done = DeliveryStep(static_cast<int>(walk.Next(13)), train, either);
        break;
      case 27:
      case 28:
        done = EpisodeStep(either, other);
        break;
      case 29:
      case 30:
      case 31:
        done = LongDistanceStep(train, either);
        break;
      case 32:
      case 33:
      case 34:
        done = LiveOpsStep(train, either);
        liveOpsSuccesses += done.HasError() ? 0 : 1;
        break;
      case 35:
        done = StoreStep();
        storeSuccesses += done.HasError() ? 0 : 1;
        break;
      case 36:
      case 37:
      case 38:
        done = BattlePassStep(either, other);
        break;
      case 39:
      case 40:
        done = TradeStep(train, either);
        tradeSuccesses += done.HasError() ? 0 : 1;
        break;
      case 41:
      case 42:
        done = PersonalQuestStep(either, other);
        break;
      case 43:
      case 44:
        done = DepotStep(train, either, other);
        break;
      case 45:
        done = ChestStep(either);
        break;
      default: {
        // Gems, as a store or a reward would give them.
        const Price gems{MakeTransaction(Testing::Gems, walk.Next(1, 5))};
        EXPECT_FALSE(world.teller.Add(world.session, gems).HasError());
        stock.GrantedWithRoom(gems);
        return;
      }
    }
    if (done.HasError()) {
      ++refusals;
      // Compares the whole state, so the message names the action and the error. After a success
      // there is nothing to compare with here, and the check is left to CheckInvariants.
      ASSERT_EQ(ServerState(), before) << "action " << action << ": " << done.Error;
    } else {
      ++successes;
    }
    // About one step in eight is followed by a request from elsewhere. It comes after the
    // comparison above, so it cannot disturb it, and its own failure ends the step.
    if (strangers.Next(8) == 0) {
      ASSERT_NO_FATAL_FAILURE(StrangerStep());
    }
  }

  // Compares each client copy with the server, mostly as JSON, so a difference in any written
  // field fails. Most copies are held against a fresh load or the stored record, and two kinds,
  // the factory and the line, against records that no load has touched. It leaves the walk's
  // results alone except for levelUps, passSeasons and passEnded, which it collects for the final
  // expectations.
  void CheckInvariants() {
    // The client sees a season end ten seconds early, and a premium pass at its own next check.
    if (const auto stored = passWorld.passes.GetByUserId(world.session.UserId); stored && passApi.BpModel()) {
      BattlePass cached = passApi.BpModel()->BattlePass;
      BattlePass server = *stored;
      cached.Status = server.Status;
      cached.IsPremiumPassActive = server.IsPremiumPassActive;
      ASSERT_EQ(ToJson(cached), ToJson(server));
      // The key joins the definition with the starting date, so the same definition counts again
      // when it comes back two weeks later, and a season seen in many steps counts once.
      passSeasons.insert(ToJson(server.DefinitionId) + server.StartingDate.ToString());
      // Adds one for each check that finds the pass expired, so it counts steps and not seasons.
      passEnded += server.Status == BattlePassStatus::Expired ? 1 : 0;
      if (server.IsPremiumPassActive) {
        // The premium flag was taken over from the server for the comparison above, so it is
        // tested here by itself: after its own check the client must have seen the premium pass
        // too.
        passApi.PremiumCheck();
        ASSERT_TRUE(passApi.BpModel()->BattlePass.IsPremiumPassActive);
      }
    }
    // The level and whether its reward waits, whichever feature's experience reached it; the rolled table is the
    // server's alone.
    const auto level = levels.GetPlayerLevelByUserId(world.session.UserId);
    ASSERT_TRUE(level && levelApi.Record());
    ASSERT_EQ(levelApi.Record()->Experience, level->Experience);
    ASSERT_EQ(levelApi.Record()->RewardReceived, level->RewardReceived);
    ASSERT_EQ(levelApi.Level(), world.session.PlayerLevel);
    levelUps = std::max(levelUps, levelApi.Level());
    // The depot's copy is loaded after every change the walk makes to it; the chest's follows every answer.
    ASSERT_TRUE(depotApi.TrainStation() && chest.Api.Chest());
    ASSERT_EQ(ToJson(*depotApi.TrainStation()), ToJson(*trainStations.GetByMapId(21)));
    ASSERT_EQ(ToJson(*chest.Api.Chest()), ToJson(*chest.Chests.GetChestUsingMapId(21)));
    for (const auto& stored : world.currencies.GetAll()) {
      // This loop goes from the server's records to the client and also forbids a negative
      // balance. The next one goes the other way and finds a currency that the client holds and
      // the server does not.
      ASSERT_EQ(currencyApi.Balances().Get(stored->CurrencyDefinitionId).Amount, stored->Amount);
      ASSERT_GE(stored->Amount, 0);
    }
    for (const Currency& cached : currencyApi.Balances().All()) {
      ASSERT_EQ(cached.Amount, world.Balance(cached.CurrencyDefinitionId)) << cached.CurrencyDefinitionId;
    }
    const auto loaded = world.mineService.LoadMines(world.session, {}).Mines;
    // The sizes are compared first, since the loop runs over the server's mines only and would not
    // notice one too many on the client, such as a second mine from the finished construction
    // site.
    ASSERT_EQ(loaded.size(), mineApi.Mines().All().size());
    for (const auto& each : loaded) {
      ASSERT_EQ(ToJson(*each), ToJson(*mineApi.Mines().Find(each->Id)));
    }
    for (const auto& each : world.trains.GetAll()) {
      ASSERT_EQ(ToJson(*each), ToJson(*trains.Find(each->Id)));
    }
    ASSERT_EQ(ToJson(*world.centers.GetAll().at(0)), ToJson(trains.Center));
    ASSERT_EQ(ToJson(world.TheWarehouse()), ToJson(*stock.TheWarehouse()));
    // Whole lists are compared as text here, so the order has to agree as well as the content.
    ASSERT_EQ(ToJson(generatorService.LoadResourceGenerators(world.session, {}).Mines),
              ToJson(generatorApi.Generators().All()));

    const auto wheel = wheels.GetByUserId(1);
    ASSERT_TRUE(wheel && wheelApi.FortuneWheelModel());
    // Only the spin counts of the wheel are compared field by field, not the whole record.
    ASSERT_EQ(wheelApi.FortuneWheelModel()->FreeSpins, wheel->FreeSpins);
    ASSERT_EQ(wheelApi.FortuneWheelModel()->PremiumSpins, wheel->PremiumSpins);
    ASSERT_EQ(ToJson(*loginApi.DailyLogin()), ToJson(*tracks.GetDailyLoginByUserId(1)));
    // Checked only while the server has a box for the player.
    if (const auto box = boxes.GetMegaBoxByUserId(1)) {
      ASSERT_EQ(ToJson(*boxApi.MegaBox()), ToJson(*box));
    }
    for (const auto& [id, listener] : achievementApi.AchievementStatisticListeners()) {
      ASSERT_EQ(ToJson(listener->Followed()), ToJson(*achievements.Get(id)));
    }

    // The client's personal quests are the stored ones.
    if (questApi.GetCollections()) {
      // The number of collections and, below, the number of quests in each are compared before the
      // records, so that a quest left over on the client or lost by it shows as well as a changed
      // one.
      ASSERT_EQ(questApi.GetCollections()->size(), questCollections.GetByUserId(1).size());
      for (const auto& [id, collection] : *questApi.GetCollections()) {
        ASSERT_TRUE(questCollections.Get(id));
        ASSERT_EQ(ToJson(collection), ToJson(*questCollections.Get(id)));
        const auto listeners = questApi.GetQuestsByCollectionId(id);
        ASSERT_EQ(listeners.size(), personalQuests.GetByCollectionId(id).size());
        for (const auto& [questId, listener] : listeners) {
          ASSERT_TRUE(personalQuests.Get(questId));
          ASSERT_EQ(ToJson(listener->Followed()), ToJson(*personalQuests.Get(questId)));
        }
      }
    }
    ASSERT_EQ(ToJson(specialApi.Offers()), ToJson(specialOffers.GetByUserId(1)));
    ASSERT_EQ(ToJson(upsellApi.Offers()), ToJson(upsellOffers.GetByUserId(1)));
    for (const std::string_view store : {"Offers", "CyclicOffers", "UpsellOffers"}) {
      for (const StoreItemModel& model : storeApi.GetStoreContent(store)) {
        // Goes from the client's models to the stored items. An item that the client still shows
        // after the server removed it fails here, before it would be dereferenced in the next
        // line.
        ASSERT_TRUE(shop.items.Get(model.Item->Id));
        ASSERT_EQ(ToJson(*model.Item), ToJson(*shop.items.Get(model.Item->Id)));
      }
    }
    // The client's event and quests are the stored ones; a load alone ends or starts an event.
    const auto event = liveOpsEvents.GetLiveOpsEventByUserId(1);
    // Both sides must agree on whether there is an event at all, and the details follow only if
    // there is one.
    ASSERT_EQ(liveOpsApi.LiveOpsEvent().has_value(), event != nullptr);
    if (event) {
      ASSERT_EQ(ToJson(*liveOpsApi.LiveOpsEvent()), ToJson(*event));
      const auto stored = liveOpsQuests.GetByEventId(event->Id);
      ASSERT_EQ(liveOpsApi.EventQuests().size(), stored.size());
      for (const auto& quest : stored) {
        ASSERT_TRUE(liveOpsApi.EventQuests().contains(quest->Id));
        ASSERT_EQ(ToJson(liveOpsApi.EventQuests().at(quest->Id)), ToJson(*quest));
      }
    }

    ASSERT_EQ(ToJson(refineryService.LoadRefineries(world.session, {}).Refineries),
              ToJson(refineryApi.Refineries().All()));

    // The episode's plugins hold the entities of the active nodes, no more and no less; a failed load holds none.
    if (episodeApi.ActiveGraph() != nullptr) {
      const auto fresh = episodeParts.service.LoadGraph(world.session, {episodeId});
      std::map<std::string, std::map<Id, std::string>> entities;
      for (const auto& [type, records] : *fresh.PluginData) {
        for (const PluginData& record : records) {
          // Groups the server's data by type and id. The id is read out of the record's own JSON,
          // while the text itself is kept unparsed and compared with the client's entity written
          // out again.
          entities[type].emplace(ParseJson(record.Data).at("Id").to_number<Id>(), record.Data);
        }
      }
      // The subscript makes an empty group where the server sent none of that type, so the
      // comparison with an empty client map still works. The reference stays valid through the
      // later subscripts, because inserting into a std::map does not move its elements.
      const auto& quests = entities["Quest"];
      std::map<Id, std::string> heldQuests;
      for (const auto& [id, quest] : episodeApi.Quests().Entities()) {
        heldQuests.emplace(id, ToJson(quest));
      }
      std::map<Id, std::string> heldSteps;
      for (const auto& [id, step] : episodeApi.Onboarding().Entities()) {
        heldSteps.emplace(id, ToJson(step));
      }
      std::map<Id, std::string> heldRewards;
      for (const auto& [id, reward] : episodeApi.Rewards().Entities()) {
        heldRewards.emplace(id, ToJson(reward));
      }
      ASSERT_EQ(heldQuests, quests);
      ASSERT_EQ(heldSteps, entities["Onboarding"]);
      ASSERT_EQ(heldRewards, entities["Reward"]);
      // Quests() is a second list beside Entities(), so its size is checked on its own.
      ASSERT_EQ(episodeApi.Quests().Quests().size(), quests.size());
    } else {
      // Without an active graph nothing is loaded afresh; it is enough that no quest is left on
      // the client.
      ASSERT_TRUE(episodeApi.Quests().Quests().empty());
    }

    ASSERT_EQ(ToJson(stationService.LoadQuestStations(world.session, {}).QuestStations),
              ToJson(stationApi.Stations().All()));
    ASSERT_EQ(ToJson(constructionService.LoadConstructions(world.session, {}).Constructions),
              ToJson(constructionApi.All()));
    // Both copies brought up to now, as a load would bring the server's; a load itself would keep that, and a clock
    // set back later would find the two settled at different times.
    Factory cached = *factoryApi.CurrentFactory();
    // Runs on copies, so neither the client's factory nor the stored one is settled by being
    // looked at.
    UpdateFactory(cached, world.clock.UtcNow(), world.definitions);
    Factory stored = *factories.GetFactoryUsingContinentId(world.session.ActiveContinentId);
    UpdateFactory(stored, world.clock.UtcNow(), world.definitions);
    ASSERT_EQ(ToJson(stored), ToJson(cached));

    // The line's records as the server holds them; a load would top up their queues.
    std::vector<LongDistanceDestination> heldLines;
    for (const auto& each : lineDestinations.GetAll()) {
      heldLines.push_back(*each);
    }
    ASSERT_EQ(ToJson(heldLines), ToJson(lineApi.AllDestinations()));
    std::vector<LongDistanceDestinationSlot> heldSlots;
    for (const auto& each : lineSlots.GetAll()) {
      heldSlots.push_back(*each);
    }
    ASSERT_EQ(ToJson(heldSlots), ToJson(lineApi.AllSlots()));
    ASSERT_EQ(ToJson(tradeService.LoadTradeDestinations(world.session, {}).TradeDestinations),
              ToJson(tradeApi.Destinations().All()));
    ASSERT_EQ(ToJson(officeService.LoadBranchOffices(world.session, {}).BranchOffices),
              ToJson(officeApi.GetBranchOfficesByMapId(21)));

    // Deliveries carry coal out of the warehouse; pick-ups carry steel into it.
    std::int64_t underWay = 0;
    // Adds up the currency that trips will bring, counting only those for which the given
    // predicate is true. Every trip of the mine counts, and of the refinery's only the pick-ups,
    // since a delivery's load has already left the balance and takes up no room.
    const auto addLoads = [&](const Assignments& trips, auto counts) {
      for (const auto& [trainId, trip] : trips) {
        for (const auto& transaction : CurrencyGrantOf(trip.RewardTable)) {
          underWay += counts(trainId) ? transaction.Amount : 0;
        }
      }
    };
    addLoads(world.TheMine().Assignment, [](Id) { return true; });
    const Refinery& refinery = *refineries.Get(refineryId);
    addLoads(refinery.Assignment, [&](Id trainId) { return refinery.IsPickUp(trainId); });
    // Booked room covers what is held and what is on its way in. With 40 coal and 5 steel held, a
    // mine trip bringing 10 and a delivery of 10 coal to the smelter, the sum is 40 + 5 + 10 = 55;
    // the delivery adds nothing.
    ASSERT_EQ(world.TheWarehouse().ReservedCapacity, world.Balance(Coal) + world.Balance(Steel) + underWay);
  }

  // From here on the order of the members matters, since they are built from top to bottom. Each
  // repository comes before the creator, service and API that are given it, and a member moved
  // above one that its constructor uses would work with an object not yet built.
  ResourceGeneratorRepository generators{std::make_shared<Testing::MemoryTable>("ResourceGeneratorsTable")};
  ResourceGeneratorCreator generatorCreator{generators, world.definitions, world.analytics, world.clock};
  ResourceGeneratorService generatorService{{generators, world.definitions, world.teller, world.keeper, world.clock}};
  ResourceGeneratorApi generatorApi{services, stock, world.definitions};
  Id generatorId = 0;
  // The seeded chance of the walk. It is also handed to the services of the wheel, login, mega
  // box, live ops and personal quests, so no other source of chance is needed for their rolls and
  // a seed repeats the same run. It is declared above all of them.
  Xoshiro256p walk;
  // Kept apart from walk, for StrangerStep and the choice of when to run it.
  Xoshiro256p strangers;

  FortuneWheelRepository wheels{std::make_shared<Testing::MemoryTable>("FortuneWheelTable")};
  FortuneWheelService wheelService{{Rewarding(), wheels, walk}};
  FortuneWheelApi wheelApi{services, stock, world.definitions, world.analytics, &levelApi};
  DailyLoginRepository tracks{std::make_shared<Testing::MemoryTable>("DailyLoginTable")};
  DailyLoginCreator loginCreator{tracks, world.definitions, walk, world.clock};
  DailyLoginService loginService{tracks, world.collector, world.clock, loginCreator, rewards, world.definitions};
  DailyLoginApi loginApi{services, stock, world.definitions, &levelApi};
  MegaBoxRepository boxes{std::make_shared<Testing::MemoryTable>("MegaBoxTable")};
  // Kept as a member of its own, while the other tables are made in place, because
  // PlaceDepotAndChest writes text into it before the maps are loaded.
  std::shared_ptr<Testing::MemoryTable> mapsTable = std::make_shared<Testing::MemoryTable>("MapsTable");
  MapRepository maps{mapsTable};
  MegaBoxService boxService{{Rewarding(), boxes, maps, walk}};
  MegaBoxApi boxApi{services, stock, statisticsApi, world.definitions, &levelApi};
  AchievementRepository achievements{std::make_shared<Testing::MemoryTable>("AchievementTable")};
  AchievementService achievementService{achievements, world.teller, world.collector, world.definitions};
  AchievementApi achievementApi{services, currencyApi.Balances(), statisticsApi, world.definitions};
  RefineryRepository refineries{std::make_shared<Testing::MemoryTable>("RefinerysTable")};
  RefineryCreator refineryCreator{refineries, world.trains, world.dispatchers, world.definitions, world.analytics};
  RefineryService refineryService{{world.DeliveryParts(), refineries}};
  RefineryApi refineryApi{services, stock, trains, world.definitions};
  Id refineryId = 0;

  // Shared by the quest stations, the construction sites and the live-ops quests, the three kinds
  // whose trips deliver and end by themselves.
  DeliveryTrains deliveries{world.DeliveryParts()};
  QuestStationRepository stations{std::make_shared<Testing::MemoryTable>("QuestStationsTable")};
  QuestStationCreator stationCreator{stations, world.definitions};
  QuestStationService stationService{{stations, deliveries, rewards, experience, levels}};
  QuestStationApi stationApi{services, stock, trains, world.definitions, world.analytics, &levelApi};
  ZoneUnlocker zones{maps, world.definitions};
  FactoryRepository factories{std::make_shared<Testing::MemoryTable>("FactoryTable")};
  FactoryCreator factoryCreator{factories, world.definitions};
  ConstructionRepository constructions{std::make_shared<Testing::MemoryTable>("ConstructionsTable")};
  ConstructionCreator constructionCreator{constructions, world.definitions};
  // Gets the creators of all the things a finished site can turn into, next to the parts that pay
  // its rewards. In this walk the site becomes a mine, through world.minesCreator.
  ConstructionService constructionService{
      {constructions,
       deliveries,
       rewards,
       experience,
       levels,
       {world.minesCreator, refineryCreator, stationCreator, generatorCreator, factoryCreator, zones}}};
  // Gets the client's lists into which a finished building is put, so that the new mine shows up
  // without a load. The address of factoryApi is taken before that member is built, which is fine
  // as long as this constructor only stores it.
  ConstructionApi constructionApi{services,
                                  stock,
                                  trains,
                                  world.definitions,
                                  world.analytics,
                                  {.Mines = &mineApi.Mines(),
                                   .Refineries = &refineryApi.Refineries(),
                                   .QuestStations = &stationApi.Stations(),
                                   .Generators = &generatorApi.Generators(),
                                   .Factories = &factoryApi},
                                  &levelApi};
  FactoryService factoryService{
      {factories, world.definitions, world.stock, world.keeper, world.collector, world.analytics, world.clock}};
  FactoryApi factoryApi{services, stock, world.definitions};
  Id stationId = 0;
  Id siteId = 0;
  LongDistanceDestinationRepository lineDestinations{
      std::make_shared<Testing::MemoryTable>("LongDistanceDestinationTable")};
  LongDistanceDestinationSlotRepository lineSlots{std::make_shared<Testing::MemoryTable>("TrainSlotTable")};
  LongDistanceDestinationSlotCreator lineSlotCreator{lineSlots, world.trains, world.definitions, random, world.clock};
  LongDistanceDestinationCreator lineCreator{lineDestinations, lineSlotCreator, world.definitions};
  LongDistanceDestinationService lineService{{lineDestinations, lineSlots, world.trains, lineSlotCreator, world.stock,
                                              rewards, world.settings, world.definitions, world.clock}};
  LongDistanceDestinationApi lineApi{services, stock, trains, world.definitions, rewardApi};
  Id lineId = 0;
  int lineClaims = 0;
  Testing::EpisodeParts episodeParts{world, &rewards, &experience};
  EpisodeApi episodeApi{services, statisticsApi, rewardApi, world.definitions};
  Id episodeId = 0;
  LiveOpsEventRepository liveOpsEvents{std::make_shared<Testing::MemoryTable>("LiveOpsEventTable")};
  LiveOpsEventQuestRepository liveOpsQuests{std::make_shared<Testing::MemoryTable>("LiveOpsEventQuestTable")};
  LiveOpsEventService liveOpsService{{Rewarding(), liveOpsEvents, liveOpsQuests, deliveries, maps, walk}};
  Preferences preferences;
  LiveOpsEventApi liveOpsApi{services, stock, trains, statisticsApi, world.definitions, &preferences, &levelApi};
  Testing::BattlePassWorld passWorld{*this};
  BattlePassDistributor passDistributor{passWorld.passes, world.definitions, world.currencies};
  Preferences passPreferences;
  BattlePassApi passApi{services,
                        {.Stock = stock,
                         .Definitions = world.definitions,
                         .Store = passPreferences,
                         .Levels = &levelApi,
                         .Rewards = &rewardApi}};
  // One of several counts of successes that Step and its helpers raise. No check inside the walk
  // reads them; the walk test does at its end, to prove that each feature was really used and not
  // only refused.
  int passClaims = 0;
  // The seasons the pass went through, and the steps after which one had ended.
  std::set<std::string> passSeasons;
  int passEnded = 0;
  int episodeCompletions = 0;
  int liveOpsSuccesses = 0;
  Testing::StoreWorld shop{*this};
  StoreApi storeApi{services, stock, world.definitions, nullptr, &levelApi};
  CyclicOfferRepository cyclicOffers{std::make_shared<Testing::MemoryTable>("CyclicOfferTable")};
  CyclicOfferService offerService{cyclicOffers, shop.parts, shop.creator};
  CyclicOfferApi offerApi{services, storeApi};
  SpecialOfferRepository specialOffers{std::make_shared<Testing::MemoryTable>("SpecialOfferTable")};
  UpsellOfferRepository upsellOffers{std::make_shared<Testing::MemoryTable>("UpsellOfferTable")};
  SpecialOfferCreator specialCreator{specialOffers, shop.creator, shop.parts};
  UpsellOfferCreator upsellCreator{upsellOffers, shop.creator, shop.parts};
  SpecialOfferService specialService{specialOffers, specialCreator, shop.parts};
  UpsellOfferService upsellService{upsellOffers, upsellCreator, shop.parts};
  SpecialOfferApi specialApi{services, storeApi};
  UpsellOfferApi upsellApi{services, storeApi};
  PersonalQuestCollectionRepository questCollections{
      std::make_shared<Testing::MemoryTable>("PersonalQuestCollectionTable")};
  PersonalQuestRepository personalQuests{std::make_shared<Testing::MemoryTable>("PersonalQuestTable")};
  // One bundle of parts for both the creator and the service below, so the two work on the same
  // tables and the same chance. It has to be declared above them.
  PersonalQuestParts questParts{.Collections = questCollections,
                                .Quests = personalQuests,
                                .Statistics = world.collector,
                                .Teller = world.teller,
                                .Definitions = world.definitions,
                                .Clock = world.clock,
                                .Random = walk};
  PersonalQuestCreator questCreator{questParts};
  PersonalQuestService questService{questParts, questCreator};
  PersonalQuestApi questApi{services, currencyApi.Balances(), statisticsApi, world.definitions};
  int questClaims = 0;
  int storeSuccesses = 0;
  TradeDestinationRepository tradeDestinations{std::make_shared<Testing::MemoryTable>("TradeDestinationsTable")};
  TradeDestinationCreator tradeCreator{tradeDestinations, world.trains, world.dispatchers, world.definitions,
                                       world.analytics};
  TradeDestinationService tradeService{{world.DeliveryParts(), tradeDestinations}};
  TradeDestinationApi tradeApi{services, stock, trains, world.definitions};
  Id tradeId = 0;
  int tradeSuccesses = 0;
  // A second repository of maps beside maps. The branch office, through mapCreator and completer,
  // works on this one, and the mega box, live ops, chest and zones on the other. Both hold a map
  // with id 21, and ServerState covers both.
  MapRepository officeMaps{std::make_shared<Testing::MemoryTable>("MapTable")};
  ContinentRepository continents{std::make_shared<Testing::MemoryTable>("ContinentTable")};
  MapCreator mapCreator{officeMaps, world.definitions, world.minesCreator};
  BranchOfficeRepository offices{std::make_shared<Testing::MemoryTable>("BranchOfficesTable")};
  BranchOfficeCreator officeCreator{offices, world.definitions};
  BranchOfficeCompleter completer{continents, officeMaps, mapCreator, world.definitions};
  BranchOfficeService officeService{
      {offices, world.keeper, world.definitions, completer, world.stock, world.analytics}};
  BranchOfficeApi officeApi{services, stock, world.definitions};
  Id officeId = 0;
  TrainStationRepository trainStations{std::make_shared<Testing::MemoryTable>("TrainStationTable")};
  TrainCreator trainCreator{world.trains, world.definitions, random, world.analytics};
  TrainStationService depotService{trainStations, world.trains, world.centers,   world.definitions,
                                   world.stock,   trainCreator, world.analytics, world.clock};
  TrainStationApi depotApi{services, trains, world.definitions};
  Id spareId = 0;
  int trainSales = 0;
  // Given maps, the repository in which the active map is placed before the chest is created.
  Testing::ChestParts chest{*this, maps};
  int chestClaims = 0;
  // Besides being counts, the parity of refusals plus successes decides in StoreStep whether the
  // day's offers or the store is visited. A change in what is counted thus changes the walk
  // itself.
  int refusals = 0;
  int successes = 0;
  int strangerRefusals = 0;
  // The highest level the walk reached.
  std::int32_t levelUps = 1;
};

// The steps every destination kind shares, one kind a row: what may be refused before a trip, the send, the refused
// second send of a busy train, the speed-up after a video, the claim, and the refused claim of a trip that is over.
// After each step the client is in step with the server, and each refusal changed nothing on the server.
struct DestinationKind {
  // Shown in the trace of a failure, and also compared in the test below, where "mine" and
  // "refinery" mark the kinds whose speed-up claims the trip. Renaming those two rows would change
  // what the test expects.
  std::string_view Name;
  // The kind of destination that the client's copy of the train must show once it was sent.
  std::string_view TripType;
  // With missing set, the row sends to an id that does not exist and leaves everything else in
  // order, so the refusal can only come from the destination.
  std::function<Result(GameWalk&, Id train, bool missing)> Send;
  // Empty where the kind has no such step: a delivery ends by itself, a trade or a line trip is not sped up.
  std::function<Result(GameWalk&, Id train)> SpeedUp;
  std::function<Result(GameWalk&, Id train)> Claim;
};

// Reads the line's slots from the client's copy, so the line must have been loaded; it takes the
// first one without checking that there is any.
Id FirstSlot(GameWalk& game) {
  return game.lineApi.GetSlotsByLongDistanceDestinationId(game.lineId)->front();
}

const std::vector<DestinationKind>& DestinationKinds() {
  // Built once and handed out by reference. The functions capture nothing and get the game as an
  // argument, so the same rows serve a new GameWalk for each kind.
  static const std::vector<DestinationKind> kinds{
      {.Name = "mine",
       .TripType = Mine::DestinationType,
       .Send =
           [](GameWalk& game, Id train, bool missing) {
             return game.mineApi.CreateAssignment(train, missing ? 999 : game.world.mineId).Result();
           },
       .SpeedUp = [](GameWalk& game, Id train) { return game.mineApi.ClaimAssignment(train, PaidBy::Video).Result(); },
       .Claim = [](GameWalk& game, Id train) { return game.mineApi.ClaimAssignment(train).Result(); }},
      {.Name = "refinery",
       .TripType = Refinery::DestinationType,
       .Send =
           [](GameWalk& game, Id train, bool missing) {
             // Only the way to the refinery is tried here, with coal. Fetching the steel is left
             // to the random walk.
             return game.refineryApi.CreateSendAssignment(train, missing ? 999 : game.refineryId, Coal).Result();
           },
       .SpeedUp = [](GameWalk& game,
                     Id train) { return game.refineryApi.ClaimSendAssignment(train, PaidBy::Video).Result(); },
       .Claim = [](GameWalk& game, Id train) { return game.refineryApi.ClaimSendAssignment(train).Result(); }},
      {.Name = "quest station",
       .TripType = QuestStation::DestinationType,
       .Send =
           [](GameWalk& game, Id train, bool missing) {
             return Result(game.stationApi.CreateAssignment(train, missing ? 999 : game.stationId).Result().Error);
           },
       .SpeedUp = [](GameWalk& game,
                     Id train) { return Result(game.stationApi.SpeedupAssignment(train, true).Result().Error); }},
      {.Name = "construction site",
       .TripType = Construction::DestinationType,
       .Send =
           [](GameWalk& game, Id train, bool missing) {
             return Result(game.constructionApi.CreateAssignment(train, missing ? 999 : game.siteId).Result().Error);
           },
       .SpeedUp = [](GameWalk& game,
                     Id train) { return Result(game.constructionApi.SpeedupAssignment(train, true).Result().Error); }},
      {.Name = "trade",
       .TripType = TradeDestination::DestinationType,
       .Send =
           [](GameWalk& game, Id train, bool missing) {
             return Result(game.tradeApi.CreateAssignment(train, missing ? 999 : game.tradeId).Result().Error);
           },
       .Claim = [](GameWalk& game, Id train) { return Result(game.tradeApi.ClaimAssignment(train).Result().Error); }},
      {.Name = "long distance",
       .TripType = LongDistanceDestinationSlot::DestinationType,
       .Send =
           [](GameWalk& game, Id train, bool missing) {
             return game.lineApi.CreateAssignment(game.lineId, train, missing ? 999 : FirstSlot(game)).Result();
           },
       .Claim = [](GameWalk& game,
                   Id train) { return Result(game.lineApi.ClaimReward(train, FirstSlot(game)).Result().Error); }},
      {.Name = "live-ops quest",
       .TripType = LiveOpsEventQuest::DestinationType,
       .Send =
           [](GameWalk& game, Id train, bool missing) {
             // The quest comes from the client's copy, so this row needs an event with a quest at
             // the very start of the walk. Without one even the proper send would name 999 and the
             // test would fail.
             const Id quest =
                 game.liveOpsApi.EventQuests().empty() || missing ? 999 : game.liveOpsApi.EventQuests().begin()->first;
             return Result(game.liveOpsApi.CreateAssignment(train, quest).Result().Error);
           }},
  };
  return kinds;
}

// Runs a fixed script for each row, in a world of its own so that a busy train or a spent balance
// does not reach the next kind. The refused steps come first, while the train is still free, then
// the send, and last the steps that depend on a trip.
TEST(SharedDestinationSteps, EveryKindSendsSpeedsUpClaimsAndRefusesAlike) {
  for (const DestinationKind& kind : DestinationKinds()) {
    SCOPED_TRACE(kind.Name);
    GameWalk game(1);
    // Coal to deliver, held in the warehouse's room.
    game.world.SetBalance(Coal, 40);
    // Set along with the balance: the invariant wants 40 booked for 40 coal, no steel and no
    // trips. Changing one without the other would fail the first check below.
    game.world.TheWarehouse().ReservedCapacity = 40;
    // The balance and the room were changed directly on the server, so the client has to load them
    // before the first comparison.
    game.LoadAll();
    ASSERT_NO_FATAL_FAILURE(game.CheckInvariants());
    const Id train = game.world.trainIds.at(0);
    // Runs one step and checks its outcome, the unchanged state after a refusal, and the
    // invariants in either case. It returns nothing, so ASSERT ends only the lambda; the calls are
    // therefore wrapped so that a failure also ends the test.
    const auto expect = [&](std::string_view step, bool succeeds, const std::function<Result()>& act) {
      SCOPED_TRACE(step);
      const std::string before = game.ServerState();
      const Result done = act();
      if (succeeds) {
        ASSERT_FALSE(done.HasError()) << done.Error;
      } else {
        ASSERT_TRUE(done.HasError());
        ASSERT_EQ(game.ServerState(), before) << done.Error;
      }
      ASSERT_NO_FATAL_FAILURE(game.CheckInvariants());
    };

    ASSERT_NO_FATAL_FAILURE(expect("an unknown train", false, [&] { return kind.Send(game, 999, false); }));
    ASSERT_NO_FATAL_FAILURE(expect("an unknown destination", false, [&] { return kind.Send(game, train, true); }));
    if (kind.SpeedUp) {
      ASSERT_NO_FATAL_FAILURE(expect("a speed-up without a trip", false, [&] { return kind.SpeedUp(game, train); }));
    }
    if (kind.Claim) {
      ASSERT_NO_FATAL_FAILURE(expect("a claim without a trip", false, [&] { return kind.Claim(game, train); }));
    }
    ASSERT_NO_FATAL_FAILURE(expect("the send", true, [&] { return kind.Send(game, train, false); }));
    const Train* sent = game.trains.Find(train);
    ASSERT_TRUE(sent && sent->AssigneeData);
    EXPECT_EQ(sent->AssigneeData->DestinationType, kind.TripType);
    // The same send as before, with the same good destination, so the only new reason for a
    // refusal is that the train is under way.
    ASSERT_NO_FATAL_FAILURE(expect("a busy train", false, [&] { return kind.Send(game, train, false); }));
    if (kind.SpeedUp) {
      ASSERT_NO_FATAL_FAILURE(expect("a speed-up after a video", true, [&] { return kind.SpeedUp(game, train); }));
    }
    // Five minutes outlast the trips set up here, such as 10 seconds to the station and the site
    // and 20 on the line, so the claims that follow are not refused for being early.
    game.world.clock.Advance(TimeSpan::FromMinutes(5));
    if (kind.Claim) {
      // A mine's trip sped up is claimed by the speed-up itself.
      const bool claimedBySpeedUp = kind.Name == "mine" || kind.Name == "refinery";
      ASSERT_NO_FATAL_FAILURE(expect("the claim", !claimedBySpeedUp, [&] { return kind.Claim(game, train); }));
      // Refused for each kind that can claim: the trip is gone, whether the claim above or the
      // speed-up took it.
      ASSERT_NO_FATAL_FAILURE(expect("a second claim", false, [&] { return kind.Claim(game, train); }));
    }
    // Holds for the kinds without a claim too, whose trips end with time alone. The train is
    // looked up again, because the steps in between may have replaced the client's copies.
    EXPECT_TRUE(game.trains.Find(train)->IsAvailable(game.world.clock.UtcNow()));
  }
}

TEST(GameWalk, KeepsClientAndServerInStepThroughValidAndInvalidActions) {
  // These four totals run over all seeds, as a single walk may well miss such an event. What each
  // walk must reach by itself is expected inside the loop.
  std::size_t seasons = 0;
  int ended = 0;
  int sales = 0;
  // A daily quest is claimed only when a load, the trains it counts and the claim fall within one game day.
  int questClaims = 0;
  // Fixed seeds, so a failure comes back at the same step; the messages below name the seed and
  // the step for that.
  for (const std::uint64_t seed : {1U, 2U, 3U}) {
    GameWalk game(seed);

    for (int step = 0; step < 500; ++step) {
      // Step and check alternate, and the first failure ends the whole test, since later steps
      // would only repeat the same difference.
      ASSERT_NO_FATAL_FAILURE(game.Step()) << "seed " << seed << " step " << step;
      ASSERT_NO_FATAL_FAILURE(game.CheckInvariants()) << "seed " << seed << " step " << step;
    }
    // The walk must have gone down both roads.
    EXPECT_GT(game.successes, 40) << seed;
    EXPECT_GT(game.refusals, 40) << seed;
    EXPECT_GT(game.episodeCompletions, 1) << seed;
    EXPECT_GT(game.lineClaims, 0) << seed;
    EXPECT_GT(game.liveOpsSuccesses, 2) << seed;
    EXPECT_GT(game.storeSuccesses, 0) << seed;
    EXPECT_GT(game.passClaims, 0) << seed;
    EXPECT_GT(game.tradeSuccesses, 2) << seed;
    questClaims += game.questClaims;
    // Exactly one: the walk must have spent the 60 gold that trigger the offer, and spending more
    // must not create it again.
    EXPECT_EQ(game.specialOffers.GetAll().size(), 1U) << seed;
    EXPECT_GT(game.levelUps, 1) << seed;
    EXPECT_GT(game.chestClaims, 0) << seed;
    EXPECT_GT(game.strangerRefusals, 0) << seed;
    sales += game.trainSales;
    ended += game.passEnded;
    seasons += game.passSeasons.size();
  }
  // The walks saw seasons end, and renewed one into the next.
  EXPECT_GT(ended, 0);
  // Each of the three walks sees at least one season, which makes three. More than three therefore
  // means that in some walk a season was followed by another.
  EXPECT_GT(seasons, 3U);
  EXPECT_GT(sales, 0);
  EXPECT_GT(questClaims, 0);
}

}  // namespace
}  // namespace Tavrin::Lumex
