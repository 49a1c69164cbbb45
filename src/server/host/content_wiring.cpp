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

DefinitionCatalog GameDefinitions(const DefinitionFolders& folders) {
  DefinitionCatalog catalog(folders);
  // The tables of the content, in the order in which they are read and sent; then those that only the server reads.
  catalog.Add<CurrencyDefinition>("CurrencyDefinitions")
      .Add<TrainDefinition>("TrainDefinitions")
      .Add<TrainRarityDefinition>("TrainRarityDefinitions")
      .Add<TrainClassDefinition>("TrainClassDefinitions")
      .Add<TrainStatusDefinition>("TrainStatusDefinitions")
      .Add<ContentEditionDefinition>("ContentEditionDefinitions")
      .Add<MineDefinition>("MineDefinitions")
      .Add<RefineryDefinition>("RefineryDefinitions")
      .Add<TradeDestinationDefinition>("TradeDestinationDefinitions")
      .Add<EnvironmentDefinition>("EnvironmentDefinitions")
      .Add<WarehouseDefinition>("WarehouseDefinitions")
      .Add<BranchOfficeDefinition>("BranchOfficeDefinitions")
      .Add<EpisodeDefinition>("EpisodeDefinitions")
      .Add<QuestDefinition>("QuestDefinitions")
      .Add<ContinentDefinition>("RegionMapDefinitions")
      .Add<MapDefinition>("MapDefinitions")
      .Add<LongDistanceDestinationDefinition>("LongDistanceDestinationDefinitions")
      .Add<LongDistanceDestinationSlotDefinition>("LongDistanceDestinationSlotDefinitions")
      .Add<GatchaChestDefinition>("GatchaChestDefinitions")
      .Add<TrainStationDefinition>("TrainStationDefinitions")
      .Add<StarLevelChartDefinition>("StarLevelChartDefinitions")
      .Add<StoreDefinition>("StoreDefinitions")
      .Add<StoreItemDefinition>("StoreItemDefinitions")
      .Add<LanguageDefinition>("LanguageDefinitions")
      .Add<QuestStationDefinition>("QuestStationDefinitions")
      .Add<TrainEraDefinition>("TrainEraDefinitions")
      .Add<PlayerLevelDefinition>("PlayerLevelDefinitions")
      .Add<SpawnDefinition>("SpawnDefinitions")
      .Add<ConstructionDefinition>("ConstructionDefinitions")
      .Add<ResourceGeneratorDefinition>("ResourceGeneratorDefinitions")
      .Add<FactoryDefinition>("FactoryDefinitions")
      .Add<FactoryRecipeDefinition>("FactoryRecipeDefinitions")
      .Add<ChestDefinition>("ChestDefinitions")
      .Add<RewardTableDefinition>("RewardTableDefinitions")
      .Add<TrainDispatchingCenterDefinition>("TrainDispatchingCenterDefinitions")
      .Add<TrainDispatcherPurchaseDefinition>("TrainDispatcherPurchaseDefinitions")
      .Add<AchievementDefinition>("AchievementDefinitions")
      .Add<StatisticDefinition>("StatisticDefinitions")
      .Add<MegaBoxDefinition>("MegaBoxDefinitions")
      .Add<DailyLoginDefinition>("DailyLoginDefinitions")
      .Add<SpecialOfferDefinition>("SpecialOfferDefinitions")
      .Add<CyclicOfferDefinition>("CyclicOfferDefinitions")
      .Add<PersonalQuestCollectionDefinition>("PersonalQuestCollectionDefinitions")
      .Add<PersonalQuestDefinition>("PersonalQuestDefinitions")
      .Add<LocalNotificationDefinition>("LocalNotificationDefinitions")
      .Add<BattlePassDefinition>("BattlePassDefinitions")
      .Add<LiveOpsEventDefinition>("LiveOpsEventDefinitions")
      .Add<LiveOpsEventQuestDefinition>("LiveOpsEventQuestDefinitions")
      .Add<LiveOpsEventScheduleDefinition>("LiveOpsEventScheduleDefinitions")
      .Add<LiveOpsRewardScalingDefinition>("LiveOpsRewardScalingDefinitions")
      .Add<BattlePassSpeedupDefinition>("BattlePassSpeedupDefinitions")
      .Add<BattlePassScheduleDefinition>("BattlePassScheduleDefinitions")
      .Add<UiConfigDefinition>("UiConfigDefinitions")
      .Add<WorldPinsVisibilityConfigDefinition>("WorldPinsVisibilityConfigDefinitions")
      .Add<UpsellOfferDefinition>("UpsellOfferDefinitions")
      .Add<FortuneWheelDefinition>("FortuneWheelDefinitions")
      .AddServerOnly<GeneralConfigDefinition>("GeneralConfigDefinitions")
      .AddServerOnly<UserInitialDefinition>("UserInitialDefinitions");
  return catalog;
}

ContentWiring::ContentWiring(ServerParts& parts)
    : Catalog(GameDefinitions(parts.Folders)),
      Versions(parts.Table("VersionTable"), parts.Environment.ClientVersion, Catalog.ContentVersion(),
               parts.Environment.MachineName, parts.Environment.Clock),
      VersionContent(Catalog.Sources(), Versions),
      GeneralConfig(Catalog.Find<GeneralConfigDefinition>()),
      UiConfig(Catalog.Find<UiConfigDefinition>()) {
  // The environment is read now: the server may outlive the record it was made from.
  parts.Server.AddStartStep([this, &parts, untaught = parts.Environment.Untaught] {
    Catalog.LoadInto(parts.Definitions);
    if (untaught) {
      for (const auto& episode : parts.Definitions.All<EpisodeDefinition>()) {
        LeaveOutTutorial(*episode);
      }
    }
  });
  parts.Keep(Versions);
  parts.Serve(VersionContent);
  parts.Serve(GeneralConfig);
  parts.Serve(UiConfig);
}

}  // namespace Tavrin::Lumex
