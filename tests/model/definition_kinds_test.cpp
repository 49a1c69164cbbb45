// The kinds of definition as the features declare them: read in the order of their places, whatever the order of the
// features, and a place taken twice or left empty is a broken registration.
#include "model/common/definition_kinds.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Tavrin::Lumex {
namespace {

struct First {};
struct Second {};
struct Third {};

// The data keys that a registry of three made-up features visits, in their order.
std::vector<std::string> Visited(int first, int second, int third) {
  std::vector<std::string> keys;
  auto visit = [&keys]<typename T>(const char* dataKey, DefinitionReaders /*readers*/) { keys.emplace_back(dataKey); };
  DefinitionKindsDetail::ByPlace<decltype(visit)> kinds(visit);
  kinds.Add(DefinitionKind<Third>{.DataKey = "Thirds", .Place = third});
  kinds.Add(PlacedKind{.Type = "Anything"});
  kinds.Add(DefinitionKind<First>{.DataKey = "Firsts", .Place = first});
  kinds.Add(DefinitionKind<Second>{.DataKey = "Seconds", .Place = second});
  kinds.Run();
  return keys;
}

TEST(DefinitionKinds, AreVisitedInTheOrderOfTheirPlacesAndEachPlaceOnce) {
  EXPECT_THAT(Visited(0, 1, 2), testing::ElementsAre("Firsts", "Seconds", "Thirds"));
  EXPECT_THAT(Visited(2, 0, 1), testing::ElementsAre("Seconds", "Thirds", "Firsts"));
  EXPECT_THROW(Visited(0, 1, 1), std::logic_error) << "a place taken twice";
  EXPECT_THROW(Visited(0, 1, 3), std::logic_error) << "a place left empty";
  EXPECT_THROW(Visited(-1, 0, 1), std::logic_error) << "no place";
}

// The order fixes the content's version, so that a place moved would make every device read its content again.
TEST(DefinitionKinds, TheShippedKindsKeepTheOrderThatFixesTheContentsVersion) {
  std::vector<std::string> keys;
  ForEachDefinitionKind(
      [&keys]<typename T>(const char* dataKey, DefinitionReaders /*readers*/) { keys.emplace_back(dataKey); });
  EXPECT_THAT(
      keys,
      testing::ElementsAre(
          "CurrencyDefinitions", "TrainDefinitions", "TrainRarityDefinitions", "TrainClassDefinitions",
          "TrainStatusDefinitions", "ContentEditionDefinitions", "MineDefinitions", "RefineryDefinitions",
          "TradeDestinationDefinitions", "EnvironmentDefinitions", "WarehouseDefinitions", "BranchOfficeDefinitions",
          "EpisodeDefinitions", "QuestDefinitions", "RegionMapDefinitions", "MapDefinitions",
          "LongDistanceDestinationDefinitions", "LongDistanceDestinationSlotDefinitions", "GatchaChestDefinitions",
          "TrainStationDefinitions", "StarLevelChartDefinitions", "StoreDefinitions", "StoreItemDefinitions",
          "LanguageDefinitions", "QuestStationDefinitions", "TrainEraDefinitions", "PlayerLevelDefinitions",
          "SpawnDefinitions", "ConstructionDefinitions", "ResourceGeneratorDefinitions", "FactoryDefinitions",
          "FactoryRecipeDefinitions", "ChestDefinitions", "RewardTableDefinitions", "TrainDispatchingCenterDefinitions",
          "TrainDispatcherPurchaseDefinitions", "AchievementDefinitions", "StatisticDefinitions", "MegaBoxDefinitions",
          "DailyLoginDefinitions", "SpecialOfferDefinitions", "CyclicOfferDefinitions",
          "PersonalQuestCollectionDefinitions", "PersonalQuestDefinitions", "LocalNotificationDefinitions",
          "BattlePassDefinitions", "LiveOpsEventDefinitions", "LiveOpsEventQuestDefinitions",
          "LiveOpsEventScheduleDefinitions", "LiveOpsRewardScalingDefinitions", "BattlePassSpeedupDefinitions",
          "BattlePassScheduleDefinitions", "UiConfigDefinitions", "WorldPinsVisibilityConfigDefinitions",
          "UpsellOfferDefinitions", "FortuneWheelDefinitions", "GeneralConfigDefinitions", "UserInitialDefinitions"));
}

}  // namespace
}  // namespace Tavrin::Lumex
