// Every kind of definition that the game ships, one line each: its record and the data key of its file
// (`content/definitions/<DataKey>.json`). The server reads them in this order and sends the client's in it, which fixes
// the content's version; the client knows the kinds that it reads, and the content check loads them all.
#pragma once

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

// Runs `visit.template operator()<T>(dataKey, readers)` on each kind, in the list's order.
template <typename Visit>
void ForEachDefinitionKind(Visit&& visit) {
  visit.template operator()<CurrencyDefinition>("CurrencyDefinitions", DefinitionReaders::Client);
  visit.template operator()<TrainDefinition>("TrainDefinitions", DefinitionReaders::Client);
  visit.template operator()<TrainRarityDefinition>("TrainRarityDefinitions", DefinitionReaders::Client);
  visit.template operator()<TrainClassDefinition>("TrainClassDefinitions", DefinitionReaders::Client);
  visit.template operator()<TrainStatusDefinition>("TrainStatusDefinitions", DefinitionReaders::Client);
  visit.template operator()<ContentEditionDefinition>("ContentEditionDefinitions", DefinitionReaders::Client);
  visit.template operator()<MineDefinition>("MineDefinitions", DefinitionReaders::Client);
  visit.template operator()<RefineryDefinition>("RefineryDefinitions", DefinitionReaders::Client);
  visit.template operator()<TradeDestinationDefinition>("TradeDestinationDefinitions", DefinitionReaders::Client);
  visit.template operator()<EnvironmentDefinition>("EnvironmentDefinitions", DefinitionReaders::Client);
  visit.template operator()<WarehouseDefinition>("WarehouseDefinitions", DefinitionReaders::Client);
  visit.template operator()<BranchOfficeDefinition>("BranchOfficeDefinitions", DefinitionReaders::Client);
  visit.template operator()<EpisodeDefinition>("EpisodeDefinitions", DefinitionReaders::Client);
  visit.template operator()<QuestDefinition>("QuestDefinitions", DefinitionReaders::Client);
  visit.template operator()<ContinentDefinition>("RegionMapDefinitions", DefinitionReaders::Client);
  visit.template operator()<MapDefinition>("MapDefinitions", DefinitionReaders::Client);
  visit.template operator()<LongDistanceDestinationDefinition>("LongDistanceDestinationDefinitions",
                                                               DefinitionReaders::Client);
  visit.template operator()<LongDistanceDestinationSlotDefinition>("LongDistanceDestinationSlotDefinitions",
                                                                   DefinitionReaders::Client);
  visit.template operator()<GatchaChestDefinition>("GatchaChestDefinitions", DefinitionReaders::Client);
  visit.template operator()<TrainStationDefinition>("TrainStationDefinitions", DefinitionReaders::Client);
  visit.template operator()<StarLevelChartDefinition>("StarLevelChartDefinitions", DefinitionReaders::Client);
  visit.template operator()<StoreDefinition>("StoreDefinitions", DefinitionReaders::Client);
  visit.template operator()<StoreItemDefinition>("StoreItemDefinitions", DefinitionReaders::Client);
  visit.template operator()<LanguageDefinition>("LanguageDefinitions", DefinitionReaders::Client);
  visit.template operator()<QuestStationDefinition>("QuestStationDefinitions", DefinitionReaders::Client);
  visit.template operator()<TrainEraDefinition>("TrainEraDefinitions", DefinitionReaders::Client);
  visit.template operator()<PlayerLevelDefinition>("PlayerLevelDefinitions", DefinitionReaders::Client);
  visit.template operator()<SpawnDefinition>("SpawnDefinitions", DefinitionReaders::Client);
  visit.template operator()<ConstructionDefinition>("ConstructionDefinitions", DefinitionReaders::Client);
  visit.template operator()<ResourceGeneratorDefinition>("ResourceGeneratorDefinitions", DefinitionReaders::Client);
  visit.template operator()<FactoryDefinition>("FactoryDefinitions", DefinitionReaders::Client);
  visit.template operator()<FactoryRecipeDefinition>("FactoryRecipeDefinitions", DefinitionReaders::Client);
  visit.template operator()<ChestDefinition>("ChestDefinitions", DefinitionReaders::Client);
  visit.template operator()<RewardTableDefinition>("RewardTableDefinitions", DefinitionReaders::Client);
  visit.template operator()<TrainDispatchingCenterDefinition>("TrainDispatchingCenterDefinitions",
                                                              DefinitionReaders::Client);
  visit.template operator()<TrainDispatcherPurchaseDefinition>("TrainDispatcherPurchaseDefinitions",
                                                               DefinitionReaders::Client);
  visit.template operator()<AchievementDefinition>("AchievementDefinitions", DefinitionReaders::Client);
  visit.template operator()<StatisticDefinition>("StatisticDefinitions", DefinitionReaders::Client);
  visit.template operator()<MegaBoxDefinition>("MegaBoxDefinitions", DefinitionReaders::Client);
  visit.template operator()<DailyLoginDefinition>("DailyLoginDefinitions", DefinitionReaders::Client);
  visit.template operator()<SpecialOfferDefinition>("SpecialOfferDefinitions", DefinitionReaders::Client);
  visit.template operator()<CyclicOfferDefinition>("CyclicOfferDefinitions", DefinitionReaders::Client);
  visit.template operator()<PersonalQuestCollectionDefinition>("PersonalQuestCollectionDefinitions",
                                                               DefinitionReaders::Client);
  visit.template operator()<PersonalQuestDefinition>("PersonalQuestDefinitions", DefinitionReaders::Client);
  visit.template operator()<LocalNotificationDefinition>("LocalNotificationDefinitions", DefinitionReaders::Client);
  visit.template operator()<BattlePassDefinition>("BattlePassDefinitions", DefinitionReaders::Client);
  visit.template operator()<LiveOpsEventDefinition>("LiveOpsEventDefinitions", DefinitionReaders::Client);
  visit.template operator()<LiveOpsEventQuestDefinition>("LiveOpsEventQuestDefinitions", DefinitionReaders::Client);
  visit.template operator()<LiveOpsEventScheduleDefinition>("LiveOpsEventScheduleDefinitions",
                                                            DefinitionReaders::Client);
  visit.template operator()<LiveOpsRewardScalingDefinition>("LiveOpsRewardScalingDefinitions",
                                                            DefinitionReaders::Client);
  visit.template operator()<BattlePassSpeedupDefinition>("BattlePassSpeedupDefinitions", DefinitionReaders::Client);
  visit.template operator()<BattlePassScheduleDefinition>("BattlePassScheduleDefinitions", DefinitionReaders::Client);
  visit.template operator()<UiConfigDefinition>("UiConfigDefinitions", DefinitionReaders::Client);
  visit.template operator()<WorldPinsVisibilityConfigDefinition>("WorldPinsVisibilityConfigDefinitions",
                                                                 DefinitionReaders::Client);
  visit.template operator()<UpsellOfferDefinition>("UpsellOfferDefinitions", DefinitionReaders::Client);
  visit.template operator()<FortuneWheelDefinition>("FortuneWheelDefinitions", DefinitionReaders::Client);
  visit.template operator()<GeneralConfigDefinition>("GeneralConfigDefinitions", DefinitionReaders::ServerApart);
  visit.template operator()<UserInitialDefinition>("UserInitialDefinitions", DefinitionReaders::Server);
}

}  // namespace Tavrin::Lumex
