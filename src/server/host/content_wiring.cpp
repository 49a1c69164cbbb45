#include "server/host/content_wiring.h"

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

DefinitionCatalog GameDefinitions(const DefinitionFolders& folders) {
  DefinitionCatalog catalog(folders);
  catalog.Add<TrainDefinition>("TrainDefinitions")
      .Add<MineDefinition>("MineDefinitions")
      .Add<RefineryDefinition>("RefineryDefinitions")
      .Add<ResourceGeneratorDefinition>("ResourceGeneratorDefinitions")
      .Add<BranchOfficeDefinition>("BranchOfficeDefinitions")
      .Add<TradeDestinationDefinition>("TradeDestinationDefinitions")
      .Add<LongDistanceDestinationDefinition>("LongDistanceDestinationDefinitions")
      .Add<LongDistanceDestinationSlotDefinition>("LongDistanceDestinationSlotDefinitions")
      .Add<CurrencyDefinition>("CurrencyDefinitions")
      .Add<WarehouseDefinition>("WarehouseDefinitions")
      .Add<UserInitialDefinition>("UserInitialDefinitions")
      .Add<ContinentDefinition>("RegionMapDefinitions")
      .Add<MapDefinition>("MapDefinitions")
      .Add<EnvironmentDefinition>("EnvironmentDefinitions")
      .Add<RewardTableDefinition>("RewardTableDefinitions")
      .Add<GatchaChestDefinition>("GatchaChestDefinitions")
      .Add<ChestDefinition>("ChestDefinitions")
      .Add<TrainClassDefinition>("TrainClassDefinitions")
      .Add<ContentEditionDefinition>("ContentEditionDefinitions")
      .Add<TrainRarityDefinition>("TrainRarityDefinitions")
      .Add<TrainStatusDefinition>("TrainStatusDefinitions")
      .Add<TrainStationDefinition>("TrainStationDefinitions")
      .Add<StarLevelChartDefinition>("StarLevelChartDefinitions")
      .Add<TrainEraDefinition>("TrainEraDefinitions")
      .Add<PlayerLevelDefinition>("PlayerLevelDefinitions")
      .Add<SpawnDefinition>("SpawnDefinitions")
      .Add<TrainDispatchingCenterDefinition>("TrainDispatchingCenterDefinitions")
      .Add<TrainDispatcherPurchaseDefinition>("TrainDispatcherPurchaseDefinitions")
      .Add<StatisticDefinition>("StatisticDefinitions")
      .Add<UiConfigDefinition>("UiConfigDefinitions")
      .Add<GeneralConfigDefinition>("GeneralConfigDefinitions")
      .Add<FortuneWheelDefinition>("FortuneWheelDefinitions")
      .Add<MegaBoxDefinition>("MegaBoxDefinitions")
      .Add<DailyLoginDefinition>("DailyLoginDefinitions")
      .Add<BattlePassDefinition>("BattlePassDefinitions")
      .Add<BattlePassScheduleDefinition>("BattlePassScheduleDefinitions")
      .Add<BattlePassSpeedupDefinition>("BattlePassSpeedupDefinitions")
      .Add<AchievementDefinition>("AchievementDefinitions")
      .Add<PersonalQuestDefinition>("PersonalQuestDefinitions")
      .Add<PersonalQuestCollectionDefinition>("PersonalQuestCollectionDefinitions")
      .Add<QuestStationDefinition>("QuestStationDefinitions")
      .Add<ConstructionDefinition>("ConstructionDefinitions")
      .Add<FactoryDefinition>("FactoryDefinitions")
      .Add<FactoryRecipeDefinition>("FactoryRecipeDefinitions")
      .Add<EpisodeDefinition>("EpisodeDefinitions")
      .Add<QuestDefinition>("QuestDefinitions")
      .Add<WorldPinsVisibilityConfigDefinition>("WorldPinsVisibilityConfigDefinitions")
      .Add<LiveOpsEventScheduleDefinition>("LiveOpsEventScheduleDefinitions")
      .Add<LiveOpsEventDefinition>("LiveOpsEventDefinitions")
      .Add<LiveOpsRewardScalingDefinition>("LiveOpsRewardScalingDefinitions")
      .Add<LiveOpsEventQuestDefinition>("LiveOpsEventQuestDefinitions")
      .Add<StoreDefinition>("StoreDefinitions")
      .Add<StoreItemDefinition>("StoreItemDefinitions")
      .Add<CyclicOfferDefinition>("CyclicOfferDefinitions")
      .Add<LanguageDefinition>("LanguageDefinitions")
      .Add<SpecialOfferDefinition>("SpecialOfferDefinitions")
      .Add<UpsellOfferDefinition>("UpsellOfferDefinitions")
      .Add<LocalNotificationDefinition>("LocalNotificationDefinitions");
  return catalog;
}

ContentWiring::ContentWiring(ServerParts& parts)
    : Catalog(GameDefinitions(parts.Folders)),
      Versions(parts.Table("VersionTable"), parts.Environment.ClientVersion, Catalog.ContentVersion(),
               parts.Environment.MachineName, parts.Environment.Clock),
      VersionContent(Catalog.Sources(), Versions),
      GeneralConfig(Catalog.Find<GeneralConfigDefinition>()),
      UiConfig(Catalog.Find<UiConfigDefinition>()) {
  parts.Server.AddStartStep([this, &parts] { Catalog.LoadInto(parts.Definitions); });
  parts.Keep(Versions);
  parts.Serve(VersionContent);
  parts.Serve(GeneralConfig);
  parts.Serve(UiConfig);
}

}  // namespace Tavrin::Lumex
