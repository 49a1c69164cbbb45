// Every kind of definition that the game ships, one line each: its record and the data key of its file
// (`content/definitions/<DataKey>.json`). The server reads them in this order and sends the client's in it, which fixes
// the content's version; the client knows the kinds that it reads, and the content check loads them all.
#pragma once

#include <tuple>

#include "framework/content/game_configuration.h"
#include "model/achievements/achievement.h"
#include "model/battle_pass/battle_pass.h"
#include "model/branch_office/branch_office.h"
#include "model/chest/chest.h"
#include "model/construction/construction.h"
#include "model/currency/currency.h"
#include "model/daily_login/daily_login.h"
#include "model/depot/train_station.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/episode/graph.h"
#include "model/episode/onboarding.h"
#include "model/episode/quest.h"
#include "model/factory/factory.h"
#include "model/fortune_wheel/fortune_wheel.h"
#include "model/level/player_level.h"
#include "model/live_ops/live_ops.h"
#include "model/localization/language.h"
#include "model/long_distance/long_distance.h"
#include "model/map/continent.h"
#include "model/map/spawn_info.h"
#include "model/map/world_pins_visibility.h"
#include "model/mega_box/mega_box.h"
#include "model/mine/mine.h"
#include "model/notifications/local_notification_definition.h"
#include "model/personal_quest/personal_quest.h"
#include "model/quest_station/quest_station.h"
#include "model/refinery/refinery.h"
#include "model/resource_generator/resource_generator.h"
#include "model/reward/gatcha_chest.h"
#include "model/reward/reward_table.h"
#include "model/statistics/statistic.h"
#include "model/store/cyclic_offer.h"
#include "model/store/offer.h"
#include "model/store/store.h"
#include "model/trade/trade_destination.h"
#include "model/train/train.h"
#include "model/user/user.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

// Who reads a kind of definition.
enum class DefinitionReaders {
  // Both sides: the server sends it with the content.
  Client,
  // The server, which answers it through an action of its own; the client keeps a table of the kind as well.
  ServerApart,
  // The server alone.
  Server,
};

constexpr bool ReadByClient(DefinitionReaders readers) {
  return readers != DefinitionReaders::Server;
}

// A kind of definition: its record, the data key of its file, and who reads it.
template <typename Record>
struct DefinitionKind {
  const char* DataKey;
  DefinitionReaders Readers = DefinitionReaders::Client;
};

// Every kind, in the order in which the server reads them.
inline constexpr std::tuple DefinitionKindList{
    DefinitionKind<CurrencyDefinition>{"CurrencyDefinitions"},
    DefinitionKind<TrainDefinition>{"TrainDefinitions"},
    DefinitionKind<TrainRarityDefinition>{"TrainRarityDefinitions"},
    DefinitionKind<TrainClassDefinition>{"TrainClassDefinitions"},
    DefinitionKind<TrainStatusDefinition>{"TrainStatusDefinitions"},
    DefinitionKind<ContentEditionDefinition>{"ContentEditionDefinitions"},
    DefinitionKind<MineDefinition>{"MineDefinitions"},
    DefinitionKind<RefineryDefinition>{"RefineryDefinitions"},
    DefinitionKind<TradeDestinationDefinition>{"TradeDestinationDefinitions"},
    DefinitionKind<EnvironmentDefinition>{"EnvironmentDefinitions"},
    DefinitionKind<WarehouseDefinition>{"WarehouseDefinitions"},
    DefinitionKind<BranchOfficeDefinition>{"BranchOfficeDefinitions"},
    DefinitionKind<EpisodeDefinition>{"EpisodeDefinitions"},
    DefinitionKind<QuestDefinition>{"QuestDefinitions"},
    DefinitionKind<ContinentDefinition>{"RegionMapDefinitions"},
    DefinitionKind<MapDefinition>{"MapDefinitions"},
    DefinitionKind<LongDistanceDestinationDefinition>{"LongDistanceDestinationDefinitions"},
    DefinitionKind<LongDistanceDestinationSlotDefinition>{"LongDistanceDestinationSlotDefinitions"},
    DefinitionKind<GatchaChestDefinition>{"GatchaChestDefinitions"},
    DefinitionKind<TrainStationDefinition>{"TrainStationDefinitions"},
    DefinitionKind<StarLevelChartDefinition>{"StarLevelChartDefinitions"},
    DefinitionKind<StoreDefinition>{"StoreDefinitions"},
    DefinitionKind<StoreItemDefinition>{"StoreItemDefinitions"},
    DefinitionKind<LanguageDefinition>{"LanguageDefinitions"},
    DefinitionKind<QuestStationDefinition>{"QuestStationDefinitions"},
    DefinitionKind<TrainEraDefinition>{"TrainEraDefinitions"},
    DefinitionKind<PlayerLevelDefinition>{"PlayerLevelDefinitions"},
    DefinitionKind<SpawnDefinition>{"SpawnDefinitions"},
    DefinitionKind<ConstructionDefinition>{"ConstructionDefinitions"},
    DefinitionKind<ResourceGeneratorDefinition>{"ResourceGeneratorDefinitions"},
    DefinitionKind<FactoryDefinition>{"FactoryDefinitions"},
    DefinitionKind<FactoryRecipeDefinition>{"FactoryRecipeDefinitions"},
    DefinitionKind<ChestDefinition>{"ChestDefinitions"},
    DefinitionKind<RewardTableDefinition>{"RewardTableDefinitions"},
    DefinitionKind<TrainDispatchingCenterDefinition>{"TrainDispatchingCenterDefinitions"},
    DefinitionKind<TrainDispatcherPurchaseDefinition>{"TrainDispatcherPurchaseDefinitions"},
    DefinitionKind<AchievementDefinition>{"AchievementDefinitions"},
    DefinitionKind<StatisticDefinition>{"StatisticDefinitions"},
    DefinitionKind<MegaBoxDefinition>{"MegaBoxDefinitions"},
    DefinitionKind<DailyLoginDefinition>{"DailyLoginDefinitions"},
    DefinitionKind<SpecialOfferDefinition>{"SpecialOfferDefinitions"},
    DefinitionKind<CyclicOfferDefinition>{"CyclicOfferDefinitions"},
    DefinitionKind<PersonalQuestCollectionDefinition>{"PersonalQuestCollectionDefinitions"},
    DefinitionKind<PersonalQuestDefinition>{"PersonalQuestDefinitions"},
    DefinitionKind<LocalNotificationDefinition>{"LocalNotificationDefinitions"},
    DefinitionKind<BattlePassDefinition>{"BattlePassDefinitions"},
    DefinitionKind<LiveOpsEventDefinition>{"LiveOpsEventDefinitions"},
    DefinitionKind<LiveOpsEventQuestDefinition>{"LiveOpsEventQuestDefinitions"},
    DefinitionKind<LiveOpsEventScheduleDefinition>{"LiveOpsEventScheduleDefinitions"},
    DefinitionKind<LiveOpsRewardScalingDefinition>{"LiveOpsRewardScalingDefinitions"},
    DefinitionKind<BattlePassSpeedupDefinition>{"BattlePassSpeedupDefinitions"},
    DefinitionKind<BattlePassScheduleDefinition>{"BattlePassScheduleDefinitions"},
    DefinitionKind<UiConfigDefinition>{"UiConfigDefinitions"},
    DefinitionKind<WorldPinsVisibilityConfigDefinition>{"WorldPinsVisibilityConfigDefinitions"},
    DefinitionKind<UpsellOfferDefinition>{"UpsellOfferDefinitions"},
    DefinitionKind<FortuneWheelDefinition>{"FortuneWheelDefinitions"},
    DefinitionKind<GeneralConfigDefinition>{"GeneralConfigDefinitions", DefinitionReaders::ServerApart},
    DefinitionKind<UserInitialDefinition>{"UserInitialDefinitions", DefinitionReaders::Server},
};

// Runs `visit.template operator()<T>(dataKey, readers)` on each kind, in the list's order.
template <typename Visit>
void ForEachDefinitionKind(Visit&& visit) {
  std::apply(
      [&visit]<typename... Records>(const DefinitionKind<Records>&... kinds) {
        (visit.template operator()<Records>(kinds.DataKey, kinds.Readers), ...);
      },
      DefinitionKindList);
}

}  // namespace Tavrin::Lumex
