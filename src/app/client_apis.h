// The client's side of every feature that the game has: the definitions in the client's hands, the copies of the
// player's balances and trains, and one API per feature, made in the order in which they are registered, updated,
// paused and told of the quit.
#pragma once

#include <memory>

#include "client/achievements/achievement_api.h"
#include "client/analytics/ks_analytics_api.h"
#include "client/branch_office/branch_office_api.h"
#include "client/chest/chest_api.h"
#include "client/construction/construction_api.h"
#include "client/currency/currency_api.h"
#include "client/daily_login/daily_login_api.h"
#include "client/debug/debug_api.h"
#include "client/depot/train_station_api.h"
#include "client/episode/episode_api.h"
#include "client/episode/onboarding_api.h"
#include "client/factory/factory_api.h"
#include "client/fortune_wheel/fortune_wheel_api.h"
#include "client/level/player_level_api.h"
#include "client/live_ops/live_ops_api.h"
#include "client/long_distance/long_distance_api.h"
#include "client/map/continent_api.h"
#include "client/map/world_pins_visibility_api.h"
#include "client/mega_box/mega_box_api.h"
#include "client/mine/mine_api.h"
#include "client/personal_quest/personal_quest_api.h"
#include "client/quest_station/quest_station_api.h"
#include "client/refinery/refinery_api.h"
#include "client/resource_generator/resource_generator_api.h"
#include "client/reward/gatcha_chest_api.h"
#include "client/reward/reward_api.h"
#include "client/settings/debug_settings_api.h"
#include "client/statistics/statistics_api.h"
#include "client/store/cyclic_offer_api.h"
#include "client/store/offer_api.h"
#include "client/store/store_api.h"
#include "client/trade/trade_destination_api.h"
#include "client/train/train_api.h"
#include "client/user/user_api.h"
#include "client/warehouse/warehouse_api.h"
#include "framework/game_configuration.h"
#include "framework/local_storage.h"
#include "framework/version_content_api.h"
#include "model/common/game_analytics.h"
#include "platform/preferences.h"
#include "sdk/analytics_service.h"

namespace Tavrin::Lumex {

// The kinds of definitions that the client asks the server for, in their order.
DefinitionTypes ClientDefinitionTypes();

// The definitions cached on the device were written by a game that read other kinds, whose tables they lack: they are
// fetched again whole. The kinds read are kept in the preferences under "ContentDefinitionKinds".
void RenewContentOfOtherKinds(Preferences& preferences, LocalStorageHelper& storage);

// Copies every table of the loaded content into the definitions that the client's features read.
void CopyDefinitions(const VersionContent& content, DefinitionSet& definitions);

// The features' analytics, through the publisher's analytics service.
class ServiceAnalytics final : public IGameAnalytics {
 public:
  explicit ServiceAnalytics(std::shared_ptr<Kestro::IAnalyticsService> service) : service(std::move(service)) {}
  void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent> event) override {
    if (service) {
      service->SendEvent(std::move(event));
    }
  }

 private:
  std::shared_ptr<Kestro::IAnalyticsService> service;
};

struct ClientApis {
  ClientApis(ClientServices services, const ClientVersionHelper& versions, LocalStorageHelper& storage,
             std::filesystem::path contentCache, std::shared_ptr<Kestro::IAnalyticsService> analytics,
             std::string clientVersion, Preferences* preferences = nullptr);

  std::shared_ptr<DefinitionSet> Definitions = std::make_shared<DefinitionSet>();
  std::shared_ptr<TrainCache> Trains = std::make_shared<TrainCache>();
  // The desktop has no store: no product loads and every real-money purchase is refused.
  std::shared_ptr<IBillingPlatform> Billing = std::make_shared<DesktopBillingPlatform>();
  ServiceAnalytics Analytics;
  std::shared_ptr<VersionContentApi> VersionContent;
  std::shared_ptr<DebugSettingsApi> DebugSettings;
  std::shared_ptr<GeneralConfigApi> GeneralConfig;
  std::shared_ptr<UiConfigApi> UiConfig;
  std::shared_ptr<WorldPinsVisibilityConfigApi> WorldPinsVisibility;
  std::shared_ptr<StatisticsApi> Statistics;
  std::shared_ptr<CurrencyApi> Currency;
  std::shared_ptr<ClientStock> Stock;
  std::shared_ptr<TrainApi> TrainsApi;
  // The active map's depot.
  std::shared_ptr<TrainStationApi> TrainStations;
  std::shared_ptr<GatchaChestApi> GatchaChests;
  // What a granted reward changes in the client's copies.
  std::shared_ptr<RewardApi> Rewards;
  std::shared_ptr<PlayerLevelApi> PlayerLevel;
  // The active map's chest.
  std::shared_ptr<ChestApi> Chests;
  std::shared_ptr<WarehouseApi> Warehouse;
  std::shared_ptr<UserApi> User;
  std::shared_ptr<ContinentApi> Continent;
  std::shared_ptr<EpisodeApi> Episodes;
  std::shared_ptr<MineApi> Mines;
  std::shared_ptr<RefineryApi> Refineries;
  std::shared_ptr<TradeDestinationApi> TradeDestinations;
  std::shared_ptr<BranchOfficeApi> BranchOffices;
  std::shared_ptr<DebugApi> Debug;
  // The debug screen's check of the analytics road to the server.
  std::shared_ptr<KsAnalyticsApi> KsAnalytics;
  // The tutorial's questions, answered from the episode's onboarding steps.
  std::shared_ptr<OnboardingApi> Onboarding;
  std::shared_ptr<LongDistanceDestinationApi> LongDistance;
  std::shared_ptr<QuestStationApi> QuestStations;
  std::shared_ptr<ResourceGeneratorApi> ResourceGenerators;
  std::shared_ptr<FactoryApi> Factories;
  std::shared_ptr<ConstructionApi> Constructions;
  std::shared_ptr<AchievementApi> Achievements;
  std::shared_ptr<MegaBoxApi> MegaBoxes;
  std::shared_ptr<DailyLoginApi> DailyLogin;
  std::shared_ptr<PersonalQuestApi> PersonalQuests;
  std::shared_ptr<FortuneWheelApi> FortuneWheel;
  std::shared_ptr<LiveOpsEventApi> LiveOps;
  std::shared_ptr<StoreApi> Store;
  std::shared_ptr<CyclicOfferApi> CyclicOffers;
  std::shared_ptr<SpecialOfferApi> SpecialOffers;
  std::shared_ptr<UpsellOfferApi> UpsellOffers;
};

}  // namespace Tavrin::Lumex
