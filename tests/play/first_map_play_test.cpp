// A player bot: a new game on the shipped content, played through the client's server calls over the real request
// road (hub, in-process layer, game server) on a virtual clock, with no cheats, videos or purchases, and the server and
// the client restarted over the save folder now and then. It plays what the game has so far: it follows the quests
// (the quest stations' deliveries, claimed for their rewards and experience, the episode's gifts, claimed, and its
// quests, completed once their counters are reached), supplies the building sites of the open zones and claims their
// stages, runs the refineries (their inputs brought, their slots started and collected, their product fetched), sends
// a train along the long-distance line, sends the other trains to the open mines, sells resources that no quest asks
// for when the warehouse fills, spends coins on the mines and the warehouse, and takes each level's reward.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <source_location>
#include <type_traits>
#include <typeindex>

#include <gmock/gmock.h>

#include "app/client_apis.h"
#include "base/file_system.h"
#include "base/paths.h"
#include "client/branch_office/branch_office_api.h"
#include "client/construction/construction_api.h"
#include "client/currency/currency_api.h"
#include "client/episode/episode_api.h"
#include "client/factory/factory_api.h"
#include "client/level/player_level_api.h"
#include "client/long_distance/long_distance_api.h"
#include "client/map/continent_api.h"
#include "client/mine/mine_api.h"
#include "client/quest_station/quest_station_api.h"
#include "client/refinery/refinery_api.h"
#include "client/resource_generator/resource_generator_api.h"
#include "client/statistics/statistics_api.h"
#include "client/train/train_api.h"
#include "client/train/train_cache.h"
#include "client/user/user_api.h"
#include "client/warehouse/warehouse_api.h"
#include "framework/host/local_server.h"
#include "framework/services/log_manager.h"
#include "kernel/collections/random.h"
#include "model/branch_office/branch_office.h"
#include "model/common/context_types.h"
#include "model/construction/construction_messages.h"
#include "model/currency/currency.h"
#include "model/episode/graph_reward.h"
#include "model/episode/quest.h"
#include "model/factory/factory_messages.h"
#include "model/level/player_level.h"
#include "model/long_distance/long_distance.h"
#include "model/map/continent.h"
#include "model/mine/mine.h"
#include "model/mine/mine_messages.h"
#include "model/quest_station/quest_station_messages.h"
#include "model/refinery/refinery.h"
#include "model/refinery/refinery_messages.h"
#include "model/resource_generator/resource_generator_messages.h"
#include "model/statistics/statistic.h"
#include "model/train/train_messages.h"
#include "model/user/user.h"
#include "model/warehouse/warehouse.h"
#include "model/warehouse/warehouse_messages.h"
#include "server/host/game_server.h"
#include "support/manual_delay.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id Coins = 10;

// The map in place of the game's 3D one: each building site shows the stage that the client sets.
class SiteStages final : public IStageComponentLocator {
 public:
  IStageComponent* GetStageComponent(std::string_view key) override { return &stages[std::string(key)]; }
  void RegisterStageComponent(const std::string& /*key*/, IStageComponent& /*component*/) override {}
  void DeregisterStageComponent(const std::string& /*key*/) override {}

 private:
  struct Stage final : IStageComponent {
    const std::string& StageComponentKey() const override { return Key; }
    void SetStageComponentKey(std::string key) override { Key = std::move(key); }
    void SetStage(std::int32_t shown) override { Shown = shown; }
    void RunVFX(bool /*showParticle*/) override {}
    void Initialize(std::int32_t shown) override { Shown = shown; }
    std::string Key;
    std::int32_t Shown = 0;
  };
  std::map<std::string, Stage, std::less<>> stages;
};

// The client's side of the request road to the game server, logged in: the hub over the in-process layer, the
// server calls through which the bot looks at the game, and the client's features through which it plays.
struct ClientRoad {
  ClientRoad(GameServer& server, ManualClock& clock)
      : delay(clock),
        hub(clock, mainThread, delay.AsDelay(), std::make_unique<InProcessCommunicationLayer>(server.Server())),
        services{hub, clock, mainThread, delay.AsDelay()},
        storage(preferences, {.DeviceIdentifier = "bot", .PackageIdentifier = "lumex"}, clock),
        apis(services, versions, storage, {}, nullptr, "1.0.0", &preferences) {
    EXPECT_TRUE(hub.StartCommunication(LoginRequestModel{"bot"}).Result().IsOk);
    // The client's content, as the game's start copies it from what the server sends.
    *apis.Definitions = server.Definitions();
    apis.Constructions->SetMap({.Stages = &sites});
  }

  // Loads the client's copies in the order of the game's start and of its entry to the active map.
  void LoadAll() {
    const auto loaded = [](Task<Result> load) {
      const Result answer = std::move(load).Result();
      EXPECT_FALSE(answer.HasError()) << answer.Error;
    };
    for (const auto& api : std::initializer_list<std::function<Task<Result>()>>{
             [&] { return apis.Statistics->Load(); }, [&] { return apis.Currency->Load(); },
             [&] { return apis.PlayerLevel->Load(); }, [&] { return apis.Continent->Load(); },
             [&] { return apis.Mines->Load(); }, [&] { return apis.Refineries->Load(); },
             [&] { return apis.TrainsApi->Load(); }, [&] { return apis.Dispatchers->Load(); },
             [&] { return apis.Warehouse->Load(); }, [&] { return apis.Factories->Load(); },
             [&] { return apis.QuestStations->Load(); }, [&] { return apis.Constructions->Load(); },
             [&] { return apis.LongDistance->Load(); }, [&] { return apis.ResourceGenerators->Load(); },
             [&] { return apis.BranchOffices->Load(); }}) {
      loaded(api());
    }
    if (const Map* map = apis.Continent->ActiveMap(); map != nullptr && map->EpisodeId) {
      const auto graph = apis.Episodes->LoadGraph(*map->EpisodeId).Result();
      EXPECT_FALSE(graph.HasError()) << graph.Error;
    }
  }

  DispatcherThreading mainThread;
  Tavrin::Testing::ManualDelay delay;
  CommunicationHub hub;
  ClientServices services;
  ContinentServiceFacade Continent{services};
  CurrencyServiceFacade Currencies{services};
  StatisticsServiceFacade Statistics{services};
  PlayerLevelServiceFacade Levels{services};
  WarehouseServiceFacade Warehouse{services};
  TrainServiceFacade Trains{services};
  MineServiceFacade Mines{services};
  RefineryServiceFacade Refineries{services};
  ResourceGeneratorServiceFacade Generators{services};
  FactoryServiceFacade Factories{services};
  ConstructionServiceFacade Constructions{services};
  QuestStationServiceFacade QuestStations{services};
  EpisodeServiceFacade Episodes{services};
  LongDistanceDestinationServiceFacade LongDistance{services};
  BranchOfficeServiceFacade BranchOffices{services};
  Preferences preferences;
  ClientVersionHelper versions{preferences, "1.0.0"};
  LocalStorageHelper storage;
  // The client's features as the running game makes them, which the bot's moves go through.
  ClientApis apis;
  SiteStages sites;
};

class PlayBot {
 public:
  PlayBot() {
    // Hours of play make millions of requests: the server's debug lines would cost more than the play.
    LogManager::SetMinimumLevel(LogLevel::Warning);
    // A refusal that the game's screens would not have let the player ask for is logged as an error by the server.
    LogManager::SetOutput([this](LogLevel level, std::string_view, std::string_view line) {
      if (level >= LogLevel::Error) {
        Errors.emplace_back(line);
      }
    });
    RegisterContextDataTypes(TypeRegistry::Global());
    Restart();
  }
  ~PlayBot() { LogManager::SetOutput({}); }
  PlayBot(const PlayBot&) = delete;
  PlayBot& operator=(const PlayBot&) = delete;

  // A new server over the same save folder, as when the game is closed and opened again.
  void Restart() {
    loads.clear();
    road.reset();
    server.reset();
    server = std::make_unique<GameServer>(environment);
    server->Server().Initialize().Result();
    if (definitions.All<MapDefinition>().empty()) {
      definitions = server->Definitions();
    }
    road = std::make_unique<ClientRoad>(*server, clock);
    ++Requests;
    EXPECT_FALSE(road->apis.User->GetUser().Result().HasError());
    road->LoadAll();
    ReadContinent();
  }

  // The active map and the zones of every map, which open as the player's level rises.
  void ReadContinent() {
    const auto& continent = Load(&ClientRoad::Continent, ContinentActions::LoadRegionMap);
    activeMap = continent.Continent ? continent.Continent->ActiveMap : 0;
    episodeId.reset();
    zones.clear();
    maps.clear();
    for (const auto& map : continent.Maps) {
      zones[map->Id] = map->Zones;
      maps.push_back(map->Id);
      if (map->Id == activeMap) {
        episodeId = map->EpisodeId;
      }
    }
    std::ranges::sort(maps);
  }

  // One moment of play: claims what has come back, sends what is free, then sells and spends. The clock moves on one
  // second after anything was done, and otherwise to the next moment something finishes, as a player who looks in
  // now and then.
  void Play() {
    acted = false;
    const DateTime now = clock.UtcNow();
    ReadContinent();
    RunErrands();
    FollowQuests();
    FollowSites();
    FollowRefineries();
    FollowGenerators();
    FollowFactory();
    bool lineBusy = false;
    // Copied: every request below may refresh the loaded lists.
    const auto trains = Load(&ClientRoad::Trains, TrainActions::LoadTrains).Trains;
    for (const Train& train : trains) {
      // Trips on the maps left behind are claimed too, so that they give back their dispatchers; trains are only sent
      // on the active map.
      const bool here = train.MapId == activeMap || train.IsIndependent();
      const bool toMine = train.AssigneeData && train.AssigneeData->DestinationType == Mine::DestinationType;
      const bool onLine =
          train.AssigneeData && train.AssigneeData->DestinationType == LongDistanceDestinationSlot::DestinationType;
      if (onLine && train.AssigneeData->IsClaimable) {
        lineBusy = true;
        if (train.AssigneeData->HasAssignmentEnded(now)) {
          Require(road->apis.LongDistance->ClaimReward(train.Id, 0));
          ++LongTrips;
        }
      } else if (train.AssigneeData && train.AssigneeData->DestinationType == Refinery::DestinationType &&
                 train.AssigneeData->IsClaimable) {
        if (train.AssigneeData->HasAssignmentEnded(now)) {
          Attempt(road->apis.Refineries->ClaimFetchAssignment(train.Id));
        }
      } else if (toMine && train.AssigneeData->HasAssignmentEnded(now)) {
        Require(road->apis.Mines->ClaimAssignment(train.Id));
        ++Trips;
        if (!FirstClaim) {
          FirstClaim = now - start;
        }
      } else if (here && (!train.AssigneeData || train.AssigneeData->HasAssignmentEnded(now)) &&
                 HasFreeDispatcher(now)) {
        // One train at a time travels the line: the others stay near, where the quests are.
        if (Deliver(train) || Build(train) || Refine(train)) {
          continue;
        }
        if (!lineBusy && Travel(train)) {
          lineBusy = true;
          continue;
        }
        Send(train);
      }
    }
    SellWhenFull();
    MoveOn();
    Spend();
    TakeLevels();
    clock.Advance(acted ? TimeSpan::FromSeconds(1) : NextEvent(now) - now);
  }

  // Whether the client's copy of the dispatching centre has a dispatcher for one more trip, counting those whose
  // trains are back from a trip that needs no claim, as the server frees them before a send. The train list shows no
  // free train otherwise.
  bool HasFreeDispatcher(DateTime now) const {
    const TrainCache& trains = *road->apis.Trains;
    return std::ranges::any_of(trains.Center.ObtainedDispatchers, [&](const TrainDispatcher& dispatcher) {
      if (dispatcher.IsAvailable()) {
        return true;
      }
      const Train* train = trains.Trains.Find(dispatcher.TrainId);
      return train == nullptr || !train->AssigneeData ||
             (!train->AssigneeData->IsClaimable && train->AssigneeData->HasAssignmentEnded(now));
    });
  }

  std::int32_t Balance(Id currency) {
    for (const Currency& balance : Load(&ClientRoad::Currencies, CurrencyActions::LoadCurrencies).Currencies) {
      if (balance.CurrencyDefinitionId == currency) {
        return balance.Amount;
      }
    }
    return 0;
  }

  std::int32_t MineLevel(Id definition) {
    for (const auto& mine : Load(&ClientRoad::Mines, MineActions::LoadMines).Mines) {
      if (mine->Definition.DefinitionId == definition) {
        return mine->Level;
      }
    }
    return 0;
  }

  // Whether every building site of the last map is finished.
  bool HasFinished() {
    if (maps.empty() || definitions.All<MapDefinition>().size() != maps.size()) {
      return false;
    }
    int sites = 0;
    for (const auto& site : Load(&ClientRoad::Constructions, ConstructionActions::LoadConstructions).Constructions) {
      if (site->MapId == maps.back()) {
        ++sites;
        if (!site->IsCompleted) {
          return false;
        }
      }
    }
    return sites > 0;
  }

  TimeSpan Elapsed() const { return clock.UtcNow() - start; }
  // The first balance in which the client's copy differs from the server's, or nothing.
  std::string MirrorDifference() {
    for (const Currency& held : Load(&ClientRoad::Currencies, CurrencyActions::LoadCurrencies).Currencies) {
      const std::int32_t copy = road->apis.Currency->Balances().Get(held.CurrencyDefinitionId).Amount;
      if (copy != held.Amount) {
        return fmt::format("currency {}: the client holds {}, the server {}", held.CurrencyDefinitionId, copy,
                           held.Amount);
      }
    }
    return {};
  }

  std::optional<TimeSpan> FirstClaim;
  int Trips = 0;
  int Deliveries = 0;
  int SiteDeliveries = 0;
  int RefineryTrips = 0;
  int LongTrips = 0;
  int Productions = 0;
  std::int64_t Requests = 0;
  // What the game logged as an error.
  std::vector<std::string> Errors;
  // When each level was reached, by level.
  std::map<std::int32_t, TimeSpan> Levels;
  // When each map after the first was reached, in order.
  std::vector<std::pair<std::string, TimeSpan>> Maps;
  // The quests followed to their end, with when.
  std::vector<std::string> Quests;
  // What was bought, with when.
  std::vector<std::string> Purchases;
  // The trips back to an earlier map for what the active one cannot make, with when.
  std::vector<std::string> Errands;

 private:
  // A good fetched from another map: the bot plays there until it holds `Target`, then goes back.
  struct Errand {
    Id Good = 0;
    std::int32_t Target = 0;
    Id From = 0;
    DateTime Until;
  };

  // A load through the client, asked once until something changes: through the facade's action, with the request
  // given or an empty one.
  template <typename Facade, ServiceId Service, typename Request, typename Answer, typename... Given>
  const Answer& Load(Facade ClientRoad::* facade, ServiceAction<Service, Request, Answer> load,
                     const Given&... request) {
    auto& loaded = loads[std::make_pair(std::type_index(typeid(Answer)), (ToJson(request) + ... + ""))];
    if (!loaded) {
      ++Requests;
      Facade& asked = road.get()->*facade;
      std::shared_ptr<Answer> answer;
      if constexpr (std::is_void_v<Request>) {
        answer = std::make_shared<Answer>(asked.Ask(load).Result());
      } else if constexpr (sizeof...(Given) == 0) {
        answer = std::make_shared<Answer>(asked.Ask(load, {}).Result());
      } else {
        answer = std::make_shared<Answer>(asked.Ask(load, request...).Result());
      }
      if (answer->HasError()) {
        ADD_FAILURE() << typeid(Answer).name() << ": " << answer->Error;
      }
      loaded = answer;
    }
    return *std::static_pointer_cast<const Answer>(loaded);
  }

  // A request that a rule may refuse.
  template <typename Answer>
  Answer Try(Task<Answer> sent) {
    ++Requests;
    auto answer = std::move(sent).Result();
    if (!answer.HasError()) {
      loads.clear();
      acted = true;
    }
    return answer;
  }

  // A request that must succeed.
  template <typename Answer>
  Answer Ask(Task<Answer> sent, std::source_location where = std::source_location::current()) {
    auto answer = Try(std::move(sent));
    if (answer.HasError()) {
      ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << answer.Error;
    }
    return answer;
  }

  // The same two, for a step whose answer the bot reads no further.
  template <typename Answer>
  void Attempt(Task<Answer> sent) {
    static_cast<void>(Try(std::move(sent)));
  }
  template <typename Answer>
  void Require(Task<Answer> sent, std::source_location where = std::source_location::current()) {
    static_cast<void>(Ask(std::move(sent), where));
  }

  // The next moment a trip, a production or a claim is due, at most 15 seconds on.
  DateTime NextEvent(DateTime now) {
    DateTime next = now + TimeSpan::FromSeconds(15);
    const auto earlier = [&](DateTime when) {
      if (now < when && when < next) {
        next = when;
      }
    };
    for (const Train& train : Load(&ClientRoad::Trains, TrainActions::LoadTrains).Trains) {
      if (train.AssigneeData) {
        earlier(train.AssigneeData->TimerData.StopJourneyTime);
      }
    }
    for (const auto& refinery : OpenRefineries()) {
      for (const RefineryProductionSlot& slot : refinery->ProductionSlots) {
        earlier(slot.FinishTime);
      }
    }
    if (const auto& factory = Load(&ClientRoad::Factories, FactoryActions::LoadFactory); factory.CurrentFactory) {
      earlier(factory.CurrentFactory->ProducingSlot.FinishTime);
    }
    // Whole seconds, as the timers count.
    return now + TimeSpan::FromSeconds(std::max(1.0, std::ceil((next - now).TotalSeconds())));
  }

  // The quest stations' tasks of a map that still wait for deliveries.
  std::vector<std::shared_ptr<QuestStation>> OpenStations(Id map) {
    std::vector<std::shared_ptr<QuestStation>> open;
    for (const auto& station : Load(&ClientRoad::QuestStations, QuestStationActions::LoadQuestStations).QuestStations) {
      if (station->MapId == map && station->CurrentQuestTask && !station->IsCompleted &&
          IsOpen(map, station->SpawnInfo.SpawnDefinitionSelection.DefinitionId)) {
        open.push_back(station);
      }
    }
    return open;
  }

  const QuestStationTaskDefinition* TaskOf(const QuestStation& station) const {
    const auto* definition = definitions.Find(station.DefinitionId);
    return definition ? definition->Task(station.CurrentQuestTask->DefinitionIndex) : nullptr;
  }

  // Claims the tasks whose deliveries are in, and completes the episode's quests whose counters are reached.
  void FollowQuests() {
    for (const auto& station : OpenStations(activeMap)) {
      QuestStation settled = *station;
      const auto* task = TaskOf(settled);
      if (task != nullptr && GetCurrentTaskProgress(settled, clock.UtcNow()) >= task->Amount) {
        Require(road->apis.QuestStations->ClaimQuest(station->Id));
        Quests.push_back(fmt::format("{:.0f}s {} task {}", Elapsed().TotalSeconds(), task->Name,
                                     station->CurrentQuestTask->DefinitionIndex + 1));
      }
    }
    if (!episodeId) {
      return;
    }
    const auto episode = Load(&ClientRoad::Episodes, EpisodeActions::LoadGraph, LoadGraphRequestData{*episodeId});
    const auto* rewards = episode.PluginData ? episode.PluginData->Find(std::string(RewardPluginType)) : nullptr;
    for (const PluginData& record : rewards ? *rewards : std::vector<PluginData>()) {
      const auto reward = FromJson<GraphReward>(record.Data);
      // Claimed as the gift's screen claims it, through the client's reward plugin, so that the client's copies take
      // the gift in. The plugin holds the rewards of the graph the client loaded last, which a new map replaces.
      RewardClientGraphPlugin& gifts = road->apis.Episodes->Rewards();
      if (gifts.GetReward() == nullptr || gifts.GetReward()->Id != reward.Id) {
        Require(road->apis.Episodes->LoadGraph(*episodeId));
      }
      Require(gifts.ClaimReward(reward.Id));
      Quests.push_back(fmt::format("{:.0f}s {} claimed", Elapsed().TotalSeconds(), "the episode's gift"));
    }
    const auto* quests = episode.PluginData ? episode.PluginData->Find(std::string(QuestPluginType)) : nullptr;
    if (quests == nullptr || quests->empty()) {
      return;
    }
    std::map<Id, std::int64_t> counters;
    for (const Statistic& statistic : Load(&ClientRoad::Statistics, StatisticsActions::LoadStatistics).Statistics) {
      counters[statistic.StatisticDefinitionId] = statistic.Value;
    }
    for (const PluginData& record : *quests) {
      const auto quest = FromJson<Quest>(record.Data);
      if (!AreQuestTargetsMet(quest, [&](Id statistic) { return counters[statistic]; })) {
        continue;
      }
      const PluginRequestData completion{{.Type = std::string(QuestPluginType),
                                          .Data = ToJson(CompleteQuestRequestData{quest.Id}),
                                          .Action = CompleteQuestAction}};
      Require(road->apis.Episodes->StepEndRequest(completion.PluginData));
      const auto* definition = definitions.Find<QuestDefinition>(quest.QuestDefinitionId);
      Quests.push_back(fmt::format("{:.0f}s {}", Elapsed().TotalSeconds(), definition ? definition->Name : "?"));
    }
  }

  // To a quest station whose task wants what the player holds, unless an errand came for it.
  bool Deliver(const Train& train) {
    for (const auto& station : OpenStations(activeMap)) {
      const auto* task = TaskOf(*station);
      QuestStation settled = *station;
      const std::int32_t progress = GetCurrentTaskProgress(settled, clock.UtcNow());
      if (task == nullptr || Balance(task->CurrencyDefinitionId.DefinitionId) <= 0 ||
          std::ranges::any_of(
              errands, [&](const Errand& errand) { return errand.Good == task->CurrencyDefinitionId.DefinitionId; }) ||
          progress + settled.CurrentQuestTask->IncomingAmount >= task->Amount) {
        continue;
      }
      const auto sent = Try(road->apis.QuestStations->CreateAssignment(train.Id, station->Id));
      if (!sent.HasError()) {
        ++Deliveries;
        return true;
      }
    }
    return false;
  }

  // Whether the zone of a spawn point is open on a map, as the map shows its destinations.
  bool IsOpen(Id map, Id spawnId) const {
    const auto* spawn = definitions.Find<SpawnDefinition>(spawnId);
    const auto found = zones.find(map);
    if (spawn == nullptr || found == zones.end()) {
      return false;
    }
    for (const Zone& zone : found->second) {
      for (const MiniZone& miniZone : zone.MiniZones) {
        if (miniZone.Name == spawn->MiniZoneName) {
          return zone.IsUnlocked && miniZone.IsUnlocked;
        }
      }
    }
    return false;
  }

  // The unfinished building sites of a map's open zones.
  std::vector<std::shared_ptr<Construction>> OpenSites(Id map) {
    std::vector<std::shared_ptr<Construction>> open;
    for (const auto& site : Load(&ClientRoad::Constructions, ConstructionActions::LoadConstructions).Constructions) {
      if (site->MapId == map && !site->IsCompleted &&
          IsOpen(map, site->SpawnInfo.SpawnDefinitionSelection.DefinitionId)) {
        open.push_back(site);
      }
    }
    return open;
  }

  const ConstructionTaskDefinition* StageOf(const Construction& site) const {
    const auto* definition = definitions.Find(site.DefinitionId);
    return definition ? definition->Task(site.CurrentConstructionTask.DefinitionIndex) : nullptr;
  }

  // Claims the stages whose deliveries are in; the last one turns the site into what it builds.
  void FollowSites() {
    for (const auto& site : OpenSites(activeMap)) {
      Construction settled = *site;
      const auto* stage = StageOf(settled);
      if (stage != nullptr && GetCurrentTaskProgress(settled, clock.UtcNow()) >= stage->Amount) {
        const auto completed = Try(road->apis.Constructions->CompleteConstruction(site->Id));
        if (!completed.HasError()) {
          const auto* definition = definitions.Find(site->DefinitionId);
          Quests.push_back(fmt::format("{:.0f}s {} stage {} built", Elapsed().TotalSeconds(),
                                       definition ? definition->Name : "?",
                                       site->CurrentConstructionTask.DefinitionIndex + 1));
        }
      }
    }
  }

  // To an open building site whose stage wants what the player holds.
  bool Build(const Train& train) {
    for (const auto& site : OpenSites(activeMap)) {
      Construction settled = *site;
      const auto* stage = StageOf(settled);
      const std::int32_t progress = GetCurrentTaskProgress(settled, clock.UtcNow());
      if (stage == nullptr || Balance(stage->CurrencyDefinitionId.DefinitionId) <= 0 ||
          progress + settled.CurrentConstructionTask.IncomingAmount >= stage->Amount) {
        continue;
      }
      const auto sent = Try(road->apis.Constructions->CreateAssignment(train.Id, site->Id));
      if (!sent.HasError()) {
        ++SiteDeliveries;
        return true;
      }
    }
    return false;
  }

  // What the open quest tasks and building stages of a map still ask for, by currency.
  std::map<Id, std::int32_t> Needs(Id map) {
    std::map<Id, std::int32_t> needs;
    const DateTime now = clock.UtcNow();
    for (const auto& station : OpenStations(map)) {
      QuestStation settled = *station;
      if (const auto* task = TaskOf(settled)) {
        needs[task->CurrencyDefinitionId.DefinitionId] +=
            std::max(0, task->Amount - GetCurrentTaskProgress(settled, now) - settled.CurrentQuestTask->IncomingAmount);
      }
    }
    for (const auto& site : OpenSites(map)) {
      Construction settled = *site;
      if (const auto* stage = StageOf(settled)) {
        needs[stage->CurrencyDefinitionId.DefinitionId] += std::max(
            0, stage->Amount - GetCurrentTaskProgress(settled, now) - settled.CurrentConstructionTask.IncomingAmount);
      }
    }
    return needs;
  }

  // The currencies that an open quest task or building stage of any map asks for, or that the errand fetches.
  std::set<Id> Wanted() {
    std::set<Id> wanted;
    for (const Id map : maps) {
      for (const auto& [good, amount] : Needs(map)) {
        if (amount > 0) {
          wanted.insert(good);
        }
      }
    }
    for (const Errand& errand : errands) {
      wanted.insert(errand.Good);
    }
    return wanted;
  }

  // Whether a map makes a good: an unlocked mine, an open refinery or a generator of it.
  bool Makes(Id map, Id good) {
    for (const auto& mine : Load(&ClientRoad::Mines, MineActions::LoadMines).Mines) {
      const auto* definition = definitions.Find(mine->Definition);
      if (mine->MapId == map && mine->Unlocked && definition != nullptr &&
          definition->CurrencyDefinitionId.DefinitionId == good) {
        return true;
      }
    }
    for (const auto& refinery : Refineries(map)) {
      const auto* definition = definitions.Find(refinery->Definition);
      if (definition != nullptr && definition->ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId == good) {
        return true;
      }
    }
    for (const auto& generator :
         Load(&ClientRoad::Generators, ResourceGeneratorActions::LoadResourceGenerators).Mines) {
      const auto* definition = definitions.Find(generator->DefinitionId);
      if (generator->MapId == map && definition != nullptr && definition->CurrencyDefinitionId.DefinitionId == good) {
        return true;
      }
    }
    return false;
  }

  // Goes back to an earlier map for what the active one asks for and cannot make, its refineries' inputs among them,
  // and comes back once the warehouse holds it.
  void RunErrands() {
    if (!errands.empty()) {
      const Errand& errand = errands.back();
      if (Balance(errand.Good) >= errand.Target || errand.Until < clock.UtcNow()) {
        Require(road->apis.Continent->SelectMap(errand.From));
        errands.pop_back();
        road->LoadAll();
        ReadContinent();
        return;
      }
    }
    // An errand's map may itself lack an input, as glass needs coal: one errand leads to another, two deep at most.
    if (errands.size() >= 2) {
      return;
    }
    std::map<Id, std::int32_t> short_;
    for (const auto& [good, amount] : Needs(activeMap)) {
      if (amount > Balance(good)) {
        short_[good] = amount;
      }
    }
    for (const auto& refinery : Refineries(activeMap)) {
      const auto* definition = definitions.Find(refinery->Definition);
      for (const RefineryCurrencyDefinition& row :
           definition ? definition->RecipeSlotDefinitions : std::vector<RefineryCurrencyDefinition>()) {
        const Id input = row.CurrencyDefinitionSelection.DefinitionId;
        if (GetRefineryCurrencyAmountWithReserve(*refinery, input) < row.Amount && Balance(input) < row.Amount) {
          short_[input] = std::max(short_[input], row.Capacity * 2);
        }
      }
    }
    // An idle factory's first recipe, for a few productions.
    const auto factory = Load(&ClientRoad::Factories, FactoryActions::LoadFactory).CurrentFactory;
    const auto* works = factory ? definitions.Find(factory->DefinitionId) : nullptr;
    if (works != nullptr && !factory->ProducingSlot.IsActive && !works->RecipeSlotDefinitions.empty()) {
      if (const auto* recipe = definitions.Find(works->RecipeSlotDefinitions.front())) {
        for (const auto& input : recipe->Price) {
          if (Balance(input.CurrencyDefinitionId.DefinitionId) < input.Amount) {
            short_.try_emplace(input.CurrencyDefinitionId.DefinitionId, input.Amount * 2);
          }
        }
      }
    }
    for (const auto& [good, amount] : short_) {
      if (Makes(activeMap, good) ||
          std::ranges::any_of(errands, [good](const Errand& errand) { return errand.Good == good; })) {
        continue;
      }
      for (const Id map : maps) {
        if (map != activeMap && Makes(map, good)) {
          errands.push_back(
              {.Good = good, .Target = amount, .From = activeMap, .Until = clock.UtcNow() + TimeSpan::FromHours(1)});
          const auto* made = definitions.Find<MapDefinition>(MapDefinitionOf(map));
          Errands.push_back(fmt::format("{:.0f}s {} {} from {}", Elapsed().TotalSeconds(), amount,
                                        definitions.Find<CurrencyDefinition>(good)->Name, made ? made->Name : "?"));
          Require(road->apis.Continent->SelectMap(map));
          road->LoadAll();
          ReadContinent();
          return;
        }
      }
    }
  }

  // A map's refineries in its open zones.
  std::vector<std::shared_ptr<Refinery>> Refineries(Id map) {
    std::vector<std::shared_ptr<Refinery>> open;
    for (const auto& refinery : Load(&ClientRoad::Refineries, RefineryActions::LoadRefineries).Refineries) {
      if (refinery->MapId == map && IsOpen(map, refinery->SpawnInfo.SpawnDefinitionSelection.DefinitionId)) {
        open.push_back(refinery);
      }
    }
    return open;
  }

  std::vector<std::shared_ptr<Refinery>> OpenRefineries() { return Refineries(activeMap); }

  // Collects the finished slots and starts the free ones, while the store holds a recipe.
  void FollowRefineries() {
    for (const auto& refinery : OpenRefineries()) {
      for (const RefineryProductionSlot& slot : refinery->ProductionSlots) {
        if (slot.IsClaimable(clock.UtcNow())) {
          Attempt(road->apis.Refineries->FinishProduction(refinery->Id, slot.SlotIndex));
        } else if (slot.Unlocked && !slot.IsActive && HoldsRecipe(*refinery)) {
          Attempt(road->apis.Refineries->StartProduction(refinery->Id, slot.SlotIndex));
        }
      }
    }
  }

  // Whether the store, with the deliveries that have arrived, holds what one production takes.
  bool HoldsRecipe(const Refinery& record) const {
    Refinery refinery = record;
    SettleDeliveries(refinery, clock.UtcNow());
    const auto* definition = definitions.Find(refinery.Definition);
    return definition != nullptr && std::ranges::all_of(definition->RecipeSlotDefinitions, [&](const auto& row) {
             const auto held = refinery.CurrencyAmounts.find(row.CurrencyDefinitionSelection.DefinitionId);
             return held != refinery.CurrencyAmounts.end() && held->second >= row.Amount;
           });
  }

  // Fetches a refinery's product, or brings it an input that it is short of and the player holds.
  bool Refine(const Train& train) {
    for (const auto& refinery : OpenRefineries()) {
      const auto* definition = definitions.Find(refinery->Definition);
      if (definition == nullptr) {
        continue;
      }
      const Id product = definition->ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId;
      if (GetRefineryCurrencyAmountWithReserve(*refinery, product) > 0) {
        const auto fetched = Try(road->apis.Refineries->CreateFetchAssignment(train.Id, refinery->Id));
        if (!fetched.HasError()) {
          ++RefineryTrips;
          return true;
        }
      }
      for (const RefineryCurrencyDefinition& row : definition->RecipeSlotDefinitions) {
        const Id input = row.CurrencyDefinitionSelection.DefinitionId;
        if (GetRefineryCurrencyAmountWithReserve(*refinery, input) >= row.Capacity / 2 || Balance(input) < row.Amount) {
          continue;
        }
        const auto sent = Try(road->apis.Refineries->CreateSendAssignment(train.Id, refinery->Id, input));
        if (!sent.HasError()) {
          ++RefineryTrips;
          return true;
        }
      }
    }
    return false;
  }

  // Takes in what the active map's generators have made once they are half full.
  void FollowGenerators() {
    const auto generators = Load(&ClientRoad::Generators, ResourceGeneratorActions::LoadResourceGenerators).Mines;
    for (const auto& generator : generators) {
      const auto* definition = definitions.Find(generator->DefinitionId);
      if (generator->MapId == activeMap && definition != nullptr &&
          ProducedUnits(*generator, *definition, clock.UtcNow()) * 2 >= definition->ResourceCapacity) {
        Try(road->apis.ResourceGenerators->ClaimResource(generator->Id));
      }
    }
  }

  // Claims the factory's finished output and starts a recipe whose inputs nothing else asks for.
  void FollowFactory() {
    const auto factory = Load(&ClientRoad::Factories, FactoryActions::LoadFactory).CurrentFactory;
    if (!factory) {
      return;
    }
    for (const FactoryStorageSlot& slot : factory->StorageSlots) {
      if (slot.HasReward()) {
        Attempt(road->apis.Factories->FinishProduction(slot.SlotIndex));
      }
    }
    const auto* definition = definitions.Find(factory->DefinitionId);
    if (definition == nullptr || factory->ProducingSlot.IsActive) {
      return;
    }
    const std::set<Id> wanted = Wanted();
    for (const auto& recipeId : definition->RecipeSlotDefinitions) {
      const auto* recipe = definitions.Find(recipeId);
      const bool affordable = recipe != nullptr && std::ranges::all_of(recipe->Price, [&](const auto& input) {
                                const Id good = input.CurrencyDefinitionId.DefinitionId;
                                return !wanted.contains(good) && Balance(good) >= input.Amount;
                              });
      if (affordable && !Try(road->apis.Factories->StartProduction(recipeId)).HasError()) {
        ++Productions;
        return;
      }
    }
  }

  // Along the active map's long-distance line, once its zone is open, to a free slot.
  bool Travel(const Train& train) {
    const auto& lines = Load(&ClientRoad::LongDistance, LongDistanceActions::Load);
    for (const auto& line : lines.Destinations) {
      if (line->MapId != activeMap) {
        continue;
      }
      bool open = false;
      for (const auto& spawn : definitions.All<SpawnDefinition>()) {
        open = open || (spawn->Type == LongDistanceDestinationSlot::DestinationType &&
                        spawn->Selection.DefinitionId == line->DefinitionId && IsOpen(activeMap, spawn->Id));
      }
      for (const auto& slot : lines.Slots) {
        if (!open || slot->LongDistanceDestinationId != line->Id || slot->IsUnderWay()) {
          continue;
        }
        const auto sent = Try(road->apis.LongDistance->CreateAssignment(line->Id, train.Id, slot->Id));
        return !sent.HasError();
      }
    }
    return false;
  }

  // Buys the active map's branch office once its zone is open and the coins cover it, which opens the next map.
  void MoveOn() {
    if (!errands.empty()) {
      return;
    }
    const auto offices = Load(&ClientRoad::BranchOffices, BranchOfficeActions::LoadBranchOffices).BranchOffices;
    for (const auto& office : offices) {
      const auto* definition = definitions.Find<BranchOfficeDefinition>(office->DefinitionId);
      if (office->Unlocked || definition == nullptr || office->MapId != activeMap ||
          !IsOpen(activeMap, office->SpawnInfo.SpawnDefinitionSelection.DefinitionId) ||
          (!definition->UnlockPrice.empty() && definition->UnlockPrice.front().Amount > Balance(Coins))) {
        continue;
      }
      const auto bought = Try(road->apis.BranchOffices->Unlock(office->Id));
      if (!bought.HasError()) {
        road->LoadAll();
        ReadContinent();
        if (const auto* reached = definitions.Find<MapDefinition>(MapDefinitionOf(activeMap))) {
          Maps.emplace_back(reached->Name, Elapsed());
        }
        return;
      }
    }
  }

  Id MapDefinitionOf(Id map) {
    for (const auto& record : Load(&ClientRoad::Continent, ContinentActions::LoadRegionMap).Maps) {
      if (record->Id == map) {
        return record->Definition.DefinitionId;
      }
    }
    return 0;
  }

  // Notes each level when it is reached, and takes its reward.
  void TakeLevels() {
    const auto record = Load(&ClientRoad::Levels, PlayerLevelActions::Load).PlayerLevel;
    const auto* chart = record ? definitions.Find(record->DefinitionId) : nullptr;
    if (chart == nullptr) {
      return;
    }
    Levels.try_emplace(LevelForExperience(*chart, record->Experience), Elapsed());
    if (!record->RewardReceived) {
      Attempt(road->apis.PlayerLevel->ClaimLevelUpReward());
    }
  }

  // To the active map's open mine with the most lying there, and first to one whose resource is wanted.
  void Send(const Train& train) {
    const std::set<Id> wanted = Wanted();
    const Mine* best = nullptr;
    std::int64_t most = 0;
    for (const auto& mine : Load(&ClientRoad::Mines, MineActions::LoadMines).Mines) {
      Mine settled = *mine;
      const auto* definition = definitions.Find(mine->Definition);
      const auto* level = definition ? definition->LevelRow(mine->Level) : nullptr;
      if (!mine->Unlocked || mine->MapId != activeMap || level == nullptr) {
        continue;
      }
      SettleMine(settled, *level, clock.UtcNow());
      const std::int64_t worth =
          settled.LastAmount + (wanted.contains(definition->CurrencyDefinitionId.DefinitionId) ? 1'000'000 : 0);
      if (settled.LastAmount > 0 && worth > most) {
        most = worth;
        best = mine.get();
      }
    }
    if (best != nullptr) {
      // Refused while every dispatcher is out.
      Attempt(road->apis.Mines->CreateAssignment(train.Id, best->Id));
    }
  }

  // Inputs of the open refineries of every map, which the bot keeps unless the warehouse is nearly full.
  std::set<Id> Inputs() {
    std::set<Id> inputs;
    for (const Id map : maps) {
      for (const auto& refinery : Refineries(map)) {
        if (const auto* definition = definitions.Find(refinery->Definition)) {
          for (const RefineryCurrencyDefinition& row : definition->RecipeSlotDefinitions) {
            inputs.insert(row.CurrencyDefinitionSelection.DefinitionId);
          }
        }
      }
    }
    return inputs;
  }

  // When the warehouse is 70% full: what nothing asks for, then, past 90%, half of the largest refinery input.
  void SellWhenFull() {
    const auto warehouse = Load(&ClientRoad::Warehouse, WarehouseActions::LoadWarehouse).Warehouse;
    if (!warehouse || warehouse->ReservedCapacity * 10 < warehouse->ResourceCapacity * 7) {
      return;
    }
    const std::set<Id> wanted = Wanted();
    const std::set<Id> inputs = Inputs();
    const auto balances = Load(&ClientRoad::Currencies, CurrencyActions::LoadCurrencies).Currencies;
    const Currency* largest = nullptr;
    for (const Currency& balance : balances) {
      const auto* definition = definitions.Find<CurrencyDefinition>(balance.CurrencyDefinitionId);
      if (definition == nullptr || !definition->IsResource() || balance.Amount <= 0 ||
          wanted.contains(definition->Id)) {
        continue;
      }
      if (!inputs.contains(definition->Id)) {
        Require(road->apis.Warehouse->Sell(MakeTransaction(definition->Id, balance.Amount)));
      } else if (largest == nullptr || balance.Amount > largest->Amount) {
        largest = &balance;
      }
    }
    if (largest != nullptr && warehouse->ReservedCapacity * 10 >= warehouse->ResourceCapacity * 9) {
      Require(road->apis.Warehouse->Sell(MakeTransaction(largest->CurrencyDefinitionId, largest->Amount / 2)));
    }
  }

  // A locked mine of an open zone, then the cheapest of the next mine levels and the next warehouse level, when the
  // coins cover it.
  void Spend() {
    const std::int32_t coins = Balance(Coins);
    const auto mines = Load(&ClientRoad::Mines, MineActions::LoadMines).Mines;
    for (const auto& mine : mines) {
      const auto* definition = definitions.Find(mine->Definition);
      if (!mine->Unlocked && definition != nullptr && mine->MapId == activeMap &&
          IsOpen(activeMap, mine->SpawnInfo.SpawnDefinitionSelection.DefinitionId) &&
          (definition->UnlockPrice.empty() || definition->UnlockPrice.front().Amount <= coins)) {
        const auto unlocked = Try(road->apis.Mines->Unlock(mine->Id));
        if (!unlocked.HasError()) {
          Purchases.push_back(fmt::format("{:.0f}s {} unlocked", Elapsed().TotalSeconds(), definition->Name));
          return;
        }
      }
    }
    for (const auto& mine : mines) {
      const auto* definition = definitions.Find(mine->Definition);
      const auto* next = definition && mine->Unlocked ? definition->LevelRow(mine->Level + 1) : nullptr;
      if (next != nullptr && next->BuyPrice.Amount <= coins / 2) {
        Require(road->apis.Mines->Upgrade(mine->Id));
        Purchases.push_back(
            fmt::format("{:.0f}s {} level {}", Elapsed().TotalSeconds(), definition->Name, mine->Level + 1));
        return;
      }
    }
    const auto warehouse = Load(&ClientRoad::Warehouse, WarehouseActions::LoadWarehouse).Warehouse;
    const auto* definition = warehouse ? definitions.Find(warehouse->DefinitionId) : nullptr;
    if (definition == nullptr ||
        static_cast<std::size_t>(warehouse->Level) >= definition->WarehouseLevelDefinitions.size()) {
      return;
    }
    const auto& next = definition->WarehouseLevelDefinitions[static_cast<std::size_t>(warehouse->Level)];
    if (!next.UpgradePrice.empty() && next.UpgradePrice.front().Amount <= coins / 2) {
      const auto raised = Try(road->apis.Warehouse->LevelUp(road->apis.PlayerLevel->Level()));
      if (!raised.HasError()) {
        Purchases.push_back(fmt::format("{:.0f}s warehouse level {}", Elapsed().TotalSeconds(), warehouse->Level + 1));
      }
    }
  }

  Tavrin::Testing::TemporaryFolder save;
  ManualClock clock;
  DateTime start = clock.UtcNow();
  Xoshiro256p random{3};
  NoAnalytics analytics;
  InlineExecutor worker;
  ServerEnvironment environment{.Files = RealFileSystem(),
                                .SaveFolder = save.Path(),
                                .DefinitionFolders = {ContentFolder() / "definitions"},
                                .Clock = clock,
                                .Random = random,
                                .Analytics = analytics,
                                .Worker = worker,
                                .UserUniqueId = "bot",
                                .ClientVersion = "1.0.0",
                                .ApplicationVersion = "1.0.0",
                                .MachineName = "play"};
  std::unique_ptr<GameServer> server;
  // The client's copy of the content, as the game reads it.
  DefinitionSet definitions;
  std::unique_ptr<ClientRoad> road;
  // The answers of loads since the last change, by answer and request.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> loads;
  bool acted = false;
  Id activeMap = 0;
  std::optional<Id> episodeId;
  // The maps reached, in the order of their ids, and their zones.
  std::vector<Id> maps;
  std::map<Id, std::vector<Zone>> zones;
  std::vector<Errand> errands;
};

// Plays until the virtual clock has run `limit` or, if asked, the last map's building sites are finished, restarting
// the server every five minutes of play.
void PlayFor(PlayBot& bot, TimeSpan limit, bool untilFinished) {
  double restarted = 0;
  while (bot.Elapsed() < limit && !(untilFinished && bot.HasFinished()) && !testing::Test::HasFailure()) {
    bot.Play();
    // The client's copies follow every answer: a balance that drifts from the server's makes the client refuse what
    // the server would grant, or offer what it would refuse.
    EXPECT_EQ(bot.MirrorDifference(), "") << "after " << bot.Elapsed().TotalSeconds() << " s";
    if (bot.Elapsed().TotalSeconds() - restarted >= 300) {
      restarted = bot.Elapsed().TotalSeconds();
      bot.Restart();
    }
  }
}

void Report(PlayBot& bot) {
  std::cout << bot.Trips << " mine trips, " << bot.Deliveries << " deliveries to quest stations, " << bot.SiteDeliveries
            << " to building sites, " << bot.RefineryTrips << " to refineries, " << bot.LongTrips
            << " long-distance trips, " << bot.Productions << " factory productions, " << bot.Requests << " requests, "
            << bot.Errors.size() << " errors logged\n";
  for (const auto& lines : {bot.Purchases, bot.Quests, bot.Errands}) {
    for (const auto& line : lines) {
      std::cout << "  " << line << "\n";
    }
  }
  for (const auto& [level, when] : bot.Levels) {
    std::cout << "  level " << level << " at " << when.TotalSeconds() << " s\n";
  }
  for (const auto& [map, when] : bot.Maps) {
    std::cout << "  " << map << " at " << when.TotalSeconds() << " s\n";
  }
}

TEST(PlayBot, GrowsColoradosMinesAndWarehouseForFifteenMinutesWithoutGettingStuck) {
  PlayBot bot;
  PlayFor(bot, TimeSpan::FromMinutes(15), false);
  Report(bot);
  ASSERT_TRUE(bot.FirstClaim);
  EXPECT_LT(bot.FirstClaim->TotalSeconds(), 20);
  EXPECT_GT(bot.Trips + bot.Deliveries + bot.SiteDeliveries + bot.RefineryTrips, 50);
  EXPECT_GE(bot.MineLevel(501), 3) << testing::PrintToString(bot.Purchases);
  RecordProperty("first_claim_seconds", std::to_string(bot.FirstClaim->TotalSeconds()));
  ASSERT_TRUE(bot.Levels.contains(2));
  EXPECT_LT(bot.Levels[2].TotalSeconds(), 180);
  EXPECT_GE(bot.Levels.rbegin()->first, 7) << "the iron shaft's site gives the ore that Colorado's foreman asks for";
  EXPECT_GT(bot.SiteDeliveries, 0);
  EXPECT_THAT(bot.Errors, testing::IsEmpty());
}

// The whole continent: Colorado, California and Ohio, until Ohio's grand station and machine works stand, with steel,
// glass and stone brought from the maps that make them.
TEST(PlayBot, PlaysTheContinentUntilOhiosLastBuildingSiteIsFinished) {
  PlayBot bot;
  const auto began = std::chrono::steady_clock::now();
  PlayFor(bot, TimeSpan::FromHours(24), true);
  if (!bot.HasFinished()) {
    Report(bot);
    FAIL() << "stuck after " << bot.Elapsed().TotalSeconds() << " s";
  }
  const TimeSpan finished = bot.Elapsed();
  // An hour and a half more, in which the machine works that the last site built makes something: the other maps'
  // needs hold its inputs back at first.
  PlayFor(bot, finished + TimeSpan::FromMinutes(90), false);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  Report(bot);
  std::cout << "finished after " << finished.TotalSeconds() << " s of play, " << wall << " s in all\n";
  RecordProperty("play_seconds", std::to_string(finished.TotalSeconds()));
  RecordProperty("wall_seconds", std::to_string(wall));
  ASSERT_EQ(bot.Maps.size(), 2U);
  EXPECT_EQ(bot.Maps[0].first, "California");
  EXPECT_EQ(bot.Maps[1].first, "Ohio");
  // The coins of every level reached buy California's branch office after 48 minutes of this play.
  EXPECT_NEAR(bot.Maps[0].second.TotalMinutes(), 60, 20) << "California comes after about an hour of play";
  EXPECT_GT(bot.Productions, 0);
  EXPECT_FALSE(bot.Errands.empty());
  EXPECT_THAT(std::vector(bot.Errors.begin(), bot.Errors.begin() + std::min<std::ptrdiff_t>(5, std::ssize(bot.Errors))),
              testing::IsEmpty())
      << bot.Errors.size() << " errors logged in all";
}

}  // namespace
}  // namespace Tavrin::Lumex
