// The client's side of every feature that the game has: the definitions in the client's hands, the copies of the
// player's balances and trains, and one API per feature, made in the order in which they are registered, updated,
// paused and told of the quit.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "client/achievements/achievement_api.h"
#include "client/analytics/ks_analytics_api.h"
#include "client/battle_pass/battle_pass_api.h"
#include "client/branch_office/branch_office_api.h"
#include "client/chest/chest_api.h"
#include "client/construction/construction_api.h"
#include "client/currency/currency_api.h"
#include "client/daily_login/daily_login_api.h"
#include "client/debug/debug_api.h"
#include "client/depot/train_station_api.h"
#include "client/destination/destination_kind.h"
#include "client/episode/episode_api.h"
#include "client/episode/onboarding_api.h"
#include "client/factory/factory_api.h"
#include "client/fortune_wheel/fortune_wheel_api.h"
#include "client/level/player_level_api.h"
#include "client/live_ops/live_ops_api.h"
#include "client/long_distance/long_distance_api.h"
#include "client/map/continent_api.h"
#include "client/map/map_loads.h"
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
#include "client/train/train_dispatcher_api.h"
#include "client/user/user_api.h"
#include "client/warehouse/warehouse_api.h"
#include "framework/content/game_configuration.h"
#include "framework/content/local_storage.h"
#include "framework/content/version_content_api.h"
#include "framework/host/common_locator.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/common/game_analytics.h"
#include "platform/preferences.h"
#include "sdk/analytics/analytics_service.h"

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
  bool StandardDataExists() const override { return !service || service->StandardDataExists(); }
  void SetStandardData(Kestro::StandardHeaderData header) override {
    if (service) {
      service->SetStandardData(std::move(header));
    }
  }

 private:
  std::shared_ptr<Kestro::IAnalyticsService> service;
};

// The service that all of a facade's calls go to.
template <ServiceId Service>
constexpr ServiceId ServiceOf(const FeatureFacade<Service>* /*facade*/) {
  return Service;
}

// The one service that an API's facade asks; none for a part that is no API, or whose facade asks several.
template <typename Facade>
constexpr std::optional<ServiceId> ServiceAskedBy(const AApi<Facade>* /*api*/) {
  if constexpr (requires(const Facade* facade) { ServiceOf(facade); }) {
    return ServiceOf(static_cast<const Facade*>(nullptr));
  } else {
    return std::nullopt;
  }
}
constexpr std::optional<ServiceId> ServiceAskedBy(const void* /*part*/) {
  return std::nullopt;
}

// The table of the client's parts: each row makes its part once, and the game registers the rows in the table's
// order, which is the order of the updates, the pauses and the quit. A row's part that is a kind of destination is
// added to the table's `DestinationKinds` too, and a row whose copies come with each map to its `MapLoads`.
class ClientApiTable {
 public:
  struct Row {
    // Null for a part that gets no updates.
    std::shared_ptr<IApi> Updated;
    // Registers the part in the locator under the type it is found by.
    std::function<void(CommonLocator&)> Register;
  };

  ClientApiTable() {
    Add<DestinationKinds>(Kinds, false);
    Add<MapLoads>(Maps, false);
  }
  // The rows keep their parts alive: let them go last first, so that no part outlives one that it was made with.
  ~ClientApiTable() {
    while (!rows.empty()) {
      rows.pop_back();
    }
  }
  ClientApiTable(const ClientApiTable&) = delete;
  ClientApiTable& operator=(const ClientApiTable&) = delete;

  template <typename Face, typename Part>
  void Add(const std::shared_ptr<Part>& part, bool updated) {
    std::shared_ptr<IApi> updates;
    if constexpr (std::is_base_of_v<IApi, Part>) {
      if (updated) {
        updates = part;
      }
    }
    if constexpr (std::is_base_of_v<IDestinationKind, Part>) {
      Kinds->Add(*part);
    }
    if (const std::optional<ServiceId> service = ServiceAskedBy(part.get())) {
      asked.push_back(*service);
    }
    rows.push_back({std::move(updates), [part](CommonLocator& locator) { locator.Register<Face>(part); }});
  }

  const std::vector<Row>& Rows() const { return rows; }
  // The services that the rows' APIs ask, in the rows' order: the server the client speaks to serves each.
  const std::vector<ServiceId>& ServicesAsked() const { return asked; }

  const std::shared_ptr<DestinationKinds> Kinds = std::make_shared<DestinationKinds>();
  const std::shared_ptr<MapLoads> Maps = std::make_shared<MapLoads>();

 private:
  std::vector<Row> rows;
  std::vector<ServiceId> asked;
};

// A row of the table: it keeps the part that it made, which the table shares, and lends it to the parts made after it.
template <typename Part>
class TableRow {
 public:
  Part* operator->() const { return part.get(); }
  Part& operator*() const { return *part; }
  Part* get() const { return part.get(); }
  // The part, owned along with the table, for a holder that outlives the row's use.
  const std::shared_ptr<Part>& Shared() const { return part; }

 protected:
  explicit TableRow(std::shared_ptr<Part> made) : part(std::move(made)) {}

 private:
  std::shared_ptr<Part> part;
};

// Marks a row whose copies come with each map: the map-loading screen loads them before it sets the map down.
struct LoadsWithEachMap {};
inline constexpr LoadsWithEachMap WithEachMap;

// A row for a feature's API, which gets updates and is found as `Face`.
template <typename Api, typename Face = Api>
class ApiRow : public TableRow<Api> {
  static_assert(std::is_base_of_v<IApi, Api>);

 public:
  ApiRow(ClientApiTable& table, std::shared_ptr<Api> made) : TableRow<Api>(std::move(made)) {
    table.Add<Face>(this->Shared(), true);
  }
  ApiRow(ClientApiTable& table, std::shared_ptr<Api> made, LoadsWithEachMap /*loads*/)
      : ApiRow(table, std::move(made)) {
    table.Maps->Add(this->Shared());
  }
};

// A row for a part that others find but that gets no updates.
template <typename Part>
class PartRow : public TableRow<Part> {
 public:
  PartRow(ClientApiTable& table, std::shared_ptr<Part> made) : TableRow<Part>(std::move(made)) {
    table.Add<Part>(this->Shared(), false);
  }
};

struct ClientApis {
  ClientApis(ClientServices services, const ClientVersionHelper& versions, LocalStorageHelper& storage,
             std::filesystem::path contentCache, std::shared_ptr<Kestro::IAnalyticsService> analytics,
             std::string clientVersion, Preferences* preferences = nullptr);
  ClientApis(const ClientApis&) = delete;
  ClientApis& operator=(const ClientApis&) = delete;

 private:
  // What the rows are made with.
  ClientServices services;
  std::shared_ptr<Kestro::IAnalyticsService> analyticsService;
  Preferences* preferences;
  // The preferences of a client made without any, for the parts that keep marks in them.
  Preferences ownPreferences;

 public:
  ClientApiTable Table;
  PartRow<DefinitionSet> Definitions{Table, std::make_shared<DefinitionSet>()};
  PartRow<TrainCache> Trains{Table, std::make_shared<TrainCache>()};
  // The desktop has no store: no product loads and every real-money purchase is refused.
  std::shared_ptr<IBillingPlatform> Billing = std::make_shared<DesktopBillingPlatform>();
  ServiceAnalytics Analytics{analyticsService};
  ApiRow<VersionContentApi> VersionContent;
  ApiRow<DebugSettingsApi> DebugSettings{Table, std::make_shared<DebugSettingsApi>(services)};
  ApiRow<GeneralConfigApi> GeneralConfig;
  ApiRow<UiConfigApi> UiConfig{Table, std::make_shared<UiConfigApi>(services)};
  ApiRow<WorldPinsVisibilityConfigApi> WorldPinsVisibility{Table,
                                                           std::make_shared<WorldPinsVisibilityConfigApi>(services)};
  ApiRow<StatisticsApi> Statistics{Table, std::make_shared<StatisticsApi>(services)};
  ApiRow<CurrencyApi> Currency{Table, std::make_shared<CurrencyApi>(services)};
  PartRow<ClientStock> Stock{Table, std::make_shared<ClientStock>(Currency->Balances(), *Definitions)};
  ApiRow<TrainApi> TrainsApi{Table, std::make_shared<TrainApi>(services, *Trains, *Stock, *Definitions, &Analytics),
                             WithEachMap};
  ApiRow<TrainDispatcherApi> Dispatchers{Table, std::make_shared<TrainDispatcherApi>(services, *Trains, *Definitions),
                                         WithEachMap};
  // The active map's depot.
  ApiRow<TrainStationApi> TrainStations{Table, std::make_shared<TrainStationApi>(services, *Trains, *Definitions),
                                        WithEachMap};
  ApiRow<GatchaChestApi> GatchaChests{Table, std::make_shared<GatchaChestApi>(services)};
  // What a granted reward changes in the client's copies.
  PartRow<RewardApi> Rewards{Table, std::make_shared<RewardApi>(RewardApi::Parts{.Stock = *Stock,
                                                                                 .Trains = *Trains,
                                                                                 .Definitions = *Definitions,
                                                                                 .Analytics = Analytics,
                                                                                 .Clock = services.Clock,
                                                                                 .GatchaChests = GatchaChests.get(),
                                                                                 .Dispatchers = Dispatchers.get()})};
  ApiRow<PlayerLevelApi> PlayerLevel{Table,
                                     std::make_shared<PlayerLevelApi>(services, *Stock, *Definitions, Analytics)};
  // The active map's chest.
  ApiRow<ChestApi> Chests{
      Table, std::make_shared<ChestApi>(services, *Rewards, *Definitions, Analytics, PlayerLevel.get()), WithEachMap};
  ApiRow<WarehouseApi> Warehouse{
      Table, std::make_shared<WarehouseApi>(services, *Stock, *Definitions, &Analytics, PlayerLevel.get()),
      WithEachMap};
  ApiRow<UserApi> User{Table, std::make_shared<UserApi>(services)};
  ApiRow<ContinentApi> Continent{Table, std::make_shared<ContinentApi>(services, Definitions.get(), PlayerLevel.get())};
  ApiRow<EpisodeApi> Episodes{Table, std::make_shared<EpisodeApi>(services, *Statistics, *Rewards, *Definitions)};
  ApiRow<MineApi> Mines{Table, std::make_shared<MineApi>(services, *Stock, *Trains, *Definitions), WithEachMap};
  ApiRow<RefineryApi> Refineries{Table, std::make_shared<RefineryApi>(services, *Stock, *Trains, *Definitions),
                                 WithEachMap};
  ApiRow<TradeDestinationApi> TradeDestinations{
      Table, std::make_shared<TradeDestinationApi>(services, *Stock, *Trains, *Definitions), WithEachMap};
  ApiRow<BranchOfficeApi> BranchOffices{Table, std::make_shared<BranchOfficeApi>(services, *Stock, *Definitions),
                                        WithEachMap};
  ApiRow<DebugApi> Debug{Table, std::make_shared<DebugApi>(services, *Stock, *Rewards, *PlayerLevel, *Definitions)};
  // The debug screen's check of the analytics road to the server.
  ApiRow<KsAnalyticsApi> KsAnalytics{Table, std::make_shared<KsAnalyticsApi>(services)};
  // The tutorial's questions, answered from the episode's onboarding steps; it gets no updates of its own.
  PartRow<OnboardingApi> Onboarding{Table, std::make_shared<OnboardingApi>(Episodes->Onboarding())};
  ApiRow<LongDistanceDestinationApi> LongDistance{
      Table, std::make_shared<LongDistanceDestinationApi>(services, *Stock, *Trains, *Definitions, *Rewards),
      WithEachMap};
  ApiRow<QuestStationApi> QuestStations{
      Table, std::make_shared<QuestStationApi>(services, *Stock, *Trains, *Definitions, Analytics, PlayerLevel.get()),
      WithEachMap};
  ApiRow<ResourceGeneratorApi> ResourceGenerators{
      Table, std::make_shared<ResourceGeneratorApi>(services, *Stock, *Definitions), WithEachMap};
  ApiRow<FactoryApi> Factories{Table, std::make_shared<FactoryApi>(services, *Stock, *Definitions), WithEachMap};
  ApiRow<ConstructionApi> Constructions{
      Table,
      std::make_shared<ConstructionApi>(services, *Stock, *Trains, *Definitions, Analytics,
                                        ConstructionOutcomeCaches{.Mines = &Mines->Mines(),
                                                                  .Refineries = &Refineries->Refineries(),
                                                                  .QuestStations = &QuestStations->Stations(),
                                                                  .Generators = &ResourceGenerators->Generators(),
                                                                  .Factories = Factories.get()},
                                        PlayerLevel.get()),
      WithEachMap};
  ApiRow<AchievementApi> Achievements{
      Table, std::make_shared<AchievementApi>(services, Currency->Balances(), *Statistics, *Definitions)};
  ApiRow<MegaBoxApi> MegaBoxes{
      Table, std::make_shared<MegaBoxApi>(services, *Stock, *Statistics, *Definitions, PlayerLevel.get())};
  ApiRow<DailyLoginApi> DailyLogin{Table,
                                   std::make_shared<DailyLoginApi>(services, *Stock, *Definitions, PlayerLevel.get())};
  ApiRow<PersonalQuestApi> PersonalQuests{
      Table, std::make_shared<PersonalQuestApi>(services, Currency->Balances(), *Statistics, *Definitions)};
  ApiRow<BattlePassApi, IBattlePassApi> BattlePass{
      Table, std::make_shared<BattlePassApi>(services,
                                             BattlePassClientParts{.Stock = *Stock,
                                                                   .Definitions = *Definitions,
                                                                   .Store = preferences ? *preferences : ownPreferences,
                                                                   .Levels = PlayerLevel.get(),
                                                                   .Continents = Continent.get(),
                                                                   .Rewards = Rewards.get(),
                                                                   .Analytics = analyticsService.get()})};
  ApiRow<FortuneWheelApi> FortuneWheel{
      Table, std::make_shared<FortuneWheelApi>(services, *Stock, *Definitions, Analytics, PlayerLevel.get())};
  ApiRow<LiveOpsEventApi> LiveOps{
      Table, std::make_shared<LiveOpsEventApi>(services, *Stock, *Trains, *Statistics, *Definitions, preferences,
                                               PlayerLevel.get())};
  ApiRow<StoreApi> Store{Table,
                         std::make_shared<StoreApi>(services, *Stock, *Definitions, Billing.get(), PlayerLevel.get())};
  ApiRow<CyclicOfferApi> CyclicOffers{Table, std::make_shared<CyclicOfferApi>(services, *Store, preferences)};
  ApiRow<SpecialOfferApi> SpecialOffers{Table, std::make_shared<SpecialOfferApi>(services, *Store)};
  ApiRow<UpsellOfferApi> UpsellOffers{Table, std::make_shared<UpsellOfferApi>(services, *Store, preferences)};

 private:
  Subscription stepArrived;
};

}  // namespace Tavrin::Lumex
