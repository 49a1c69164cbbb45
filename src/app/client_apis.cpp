#include "app/client_apis.h"

#include "model/achievements/achievement.h"
#include "model/battle_pass/battle_pass.h"
#include "model/branch_office/branch_office.h"
#include "model/chest/chest.h"
#include "model/construction/construction.h"
#include "model/daily_login/daily_login.h"
#include "model/depot/train_station.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/episode/graph.h"
#include "model/episode/quest.h"
#include "model/factory/factory.h"
#include "model/fortune_wheel/fortune_wheel.h"
#include "model/localization/language.h"
#include "model/long_distance/long_distance.h"
#include "model/map/continent.h"
#include "model/map/spawn_info.h"
#include "model/map/world_pins_visibility.h"
#include "model/mega_box/mega_box.h"
#include "model/notifications/local_notification_definition.h"
#include "model/quest_station/quest_station.h"
#include "model/refinery/refinery.h"
#include "model/resource_generator/resource_generator.h"
#include "model/reward/reward_table.h"
#include "model/trade/trade_destination.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

namespace {

// Every kind the client reads, in the order that the content lists them. `Visit` runs on each kind as a type.
template <typename Visit>
void ForEachDefinitionType(Visit&& visit) {
  visit.template operator()<GeneralConfigDefinition>();
  visit.template operator()<CurrencyDefinition>();
  visit.template operator()<QuestDefinition>();
  visit.template operator()<BranchOfficeDefinition>();
  visit.template operator()<EpisodeDefinition>();
  visit.template operator()<LongDistanceDestinationDefinition>();
  visit.template operator()<LongDistanceDestinationSlotDefinition>();
  visit.template operator()<MineDefinition>();
  visit.template operator()<RefineryDefinition>();
  visit.template operator()<MapDefinition>();
  visit.template operator()<EnvironmentDefinition>();
  visit.template operator()<ContinentDefinition>();
  visit.template operator()<GatchaChestDefinition>();
  visit.template operator()<ChestDefinition>();
  visit.template operator()<TradeDestinationDefinition>();
  visit.template operator()<ContentEditionDefinition>();
  visit.template operator()<TrainStationDefinition>();
  visit.template operator()<StarLevelChartDefinition>();
  visit.template operator()<TrainClassDefinition>();
  visit.template operator()<TrainDefinition>();
  visit.template operator()<TrainRarityDefinition>();
  visit.template operator()<TrainStatusDefinition>();
  visit.template operator()<TrainEraDefinition>();
  visit.template operator()<WarehouseDefinition>();
  visit.template operator()<QuestStationDefinition>();
  visit.template operator()<PlayerLevelDefinition>();
  visit.template operator()<ConstructionDefinition>();
  visit.template operator()<SpawnDefinition>();
  visit.template operator()<ResourceGeneratorDefinition>();
  visit.template operator()<FactoryDefinition>();
  visit.template operator()<FactoryRecipeDefinition>();
  visit.template operator()<RewardTableDefinition>();
  visit.template operator()<TrainDispatchingCenterDefinition>();
  visit.template operator()<TrainDispatcherPurchaseDefinition>();
  visit.template operator()<AchievementDefinition>();
  visit.template operator()<StatisticDefinition>();
  visit.template operator()<MegaBoxDefinition>();
  visit.template operator()<DailyLoginDefinition>();
  visit.template operator()<UiConfigDefinition>();
  visit.template operator()<WorldPinsVisibilityConfigDefinition>();
  visit.template operator()<FortuneWheelDefinition>();
  visit.template operator()<LiveOpsEventScheduleDefinition>();
  visit.template operator()<LiveOpsEventDefinition>();
  visit.template operator()<LiveOpsRewardScalingDefinition>();
  visit.template operator()<LiveOpsEventQuestDefinition>();
  visit.template operator()<StoreDefinition>();
  visit.template operator()<StoreItemDefinition>();
  visit.template operator()<CyclicOfferDefinition>();
  visit.template operator()<LanguageDefinition>();
  visit.template operator()<SpecialOfferDefinition>();
  visit.template operator()<UpsellOfferDefinition>();
  visit.template operator()<PersonalQuestCollectionDefinition>();
  visit.template operator()<PersonalQuestDefinition>();
  visit.template operator()<LocalNotificationDefinition>();
  visit.template operator()<BattlePassDefinition>();
  visit.template operator()<BattlePassSpeedupDefinition>();
  visit.template operator()<BattlePassScheduleDefinition>();
}

}  // namespace

DefinitionTypes ClientDefinitionTypes() {
  DefinitionTypes types;
  ForEachDefinitionType([&types]<typename T>() { types.Add<T>(); });
  return types;
}

void RenewContentOfOtherKinds(Preferences& preferences, LocalStorageHelper& storage) {
  constexpr std::string_view Key = "ContentDefinitionKinds";
  std::string kinds;
  ForEachDefinitionType([&kinds]<typename T>() { kinds += DefinitionName<T>() + "\n"; });
  if (preferences.GetString(Key) == kinds) {
    return;
  }
  storage.ResetDataVersion();
  preferences.SetString(Key, kinds);
}

void CopyDefinitions(const VersionContent& content, DefinitionSet& definitions) {
  ForEachDefinitionType([&]<typename T>() {
    typename SerializableDataTable<T>::Records records;
    Id lastId = 0;
    for (const auto& row : content.GetAll<T>()) {
      lastId = std::max(lastId, row->Id);
      records.insert_or_assign(row->Id, row);
    }
    definitions.SetTable<T>(SerializableDataTable<T>(std::move(records), lastId, content.DataVersion()));
  });
}

ClientApis::ClientApis(ClientServices services, const ClientVersionHelper& versions, LocalStorageHelper& storage,
                       std::filesystem::path contentCache, std::shared_ptr<Kestro::IAnalyticsService> analytics,
                       std::string clientVersion, Preferences* preferences)
    : services(services),
      analyticsService(std::move(analytics)),
      preferences(preferences),
      VersionContent(Table, std::make_shared<VersionContentApi>(services, versions, storage, ClientDefinitionTypes(),
                                                                std::move(contentCache))),
      GeneralConfig(Table,
                    std::make_shared<GeneralConfigApi>(services, PlatformType::Android, std::move(clientVersion))) {
  Rewards->SetLevels(PlayerLevel.get());
  PlayerLevel->SetRewards(Rewards.get());
  MegaBoxes->SetRewards(Rewards.get());
  DailyLogin->SetRewards(Rewards.get());
  FortuneWheel->SetRewards(Rewards.get());
  Constructions->SetRewards(Rewards.get());
  LiveOps->SetRewards(Rewards.get());
  LiveOps->SetMaps(Continent.get());
  Continent->SetAnalytics(analyticsService);
  Store->SetRewards(Rewards.get());
  QuestStations->SetRewards(Rewards.get());
  Achievements->SetRewards(Rewards.get());
  PersonalQuests->SetRewards(Rewards.get());
  DebugSettings->SetStock(Stock.get());
  // The mines' journey times follow the tutorial as the server's do; the analytics hear of each step's arrival and
  // accepted end.
  OnboardingClientGraphPlugin& onboarding = Episodes->Onboarding();
  onboarding.RegisterOnboardingStepHandler(
      [mines = &Mines->Mines(), &onboarding, analytics = analyticsService](const OnboardingStep& step) {
        mines->OnStepCompleted(step.StepId);
        if (analytics) {
          const auto node = onboarding.NodeOf(step);
          analytics->OnCompleteOnboardingStep(static_cast<std::int32_t>(step.OnboardingDefinitionId),
                                              node && node->SendAnalyticOnStart);
        }
      });
  if (analyticsService) {
    stepArrived =
        onboarding.StepArrived.Subscribe([&onboarding, analytics = analyticsService](const OnboardingStep& step) {
          const auto node = onboarding.NodeOf(step);
          analytics->OnSpawnOnboardingStep(static_cast<std::int32_t>(step.OnboardingDefinitionId),
                                           node && node->SendAnalyticOnStart);
        });
  }
}

}  // namespace Tavrin::Lumex
