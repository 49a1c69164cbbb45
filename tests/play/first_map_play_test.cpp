// A player bot: a new game on the shipped content, played through the game server's requests on a virtual clock, with
// no cheats, videos or purchases, and the server restarted over its save folder now and then. It plays what the game
// has so far: it follows the quests (the quest stations' deliveries, claimed for their rewards and experience, the
// episode's gifts, claimed, and its quests, completed once their counters are reached), supplies the building sites of
// the open zones and claims their stages, runs the refineries (their inputs brought, their slots started and
// collected, their product fetched), sends a train along the long-distance line, sends the other trains to the
// open mines, sells resources that no quest asks for when the warehouse fills, spends coins on the mines and the
// warehouse, and takes each level's reward.
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/paths.h"
#include "kernel/random.h"
#include "model/branch_office/branch_office.h"
#include "model/common/context_types.h"
#include "model/construction/construction_messages.h"
#include "model/currency/currency.h"
#include "model/episode/graph_reward.h"
#include "model/episode/quest.h"
#include "model/level/player_level.h"
#include "model/long_distance/long_distance.h"
#include "model/map/continent.h"
#include "model/mine/mine_messages.h"
#include "model/quest_station/quest_station_messages.h"
#include "model/refinery/refinery_messages.h"
#include "model/statistics/statistic.h"
#include "model/train/train_messages.h"
#include "model/user/user.h"
#include "model/warehouse/warehouse.h"
#include "model/warehouse/warehouse_messages.h"
#include "server/host/game_server.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id Coins = 10;

class PlayBot {
 public:
  PlayBot() {
    RegisterContextDataTypes(TypeRegistry::Global());
    Restart();
  }

  // A new server over the same save folder, as when the game is closed and opened again.
  void Restart() {
    server.reset();
    server = std::make_unique<GameServer>(environment);
    server->Server().Initialize().Result();
    Ask<GetUserResult>(UserActions::ServiceId, UserActions::GetUser);
    const auto continent = Ask<LoadContinentResult>(ContinentActions::ServiceId, ContinentActions::LoadRegionMap);
    activeMap = continent.Continent ? continent.Continent->ActiveMap : 0;
    episodeId.reset();
    ReadMap(continent);
  }

  // The active map's zones, which open as the player's level rises.
  void ReadMap(const LoadContinentResult& continent) {
    for (const auto& map : continent.Maps) {
      if (map->Id == activeMap) {
        episodeId = map->EpisodeId;
        zones = map->Zones;
      }
    }
  }

  // One second of play: claims what has come back, sends what is free, then sells and spends.
  void Play() {
    const DateTime now = clock.UtcNow();
    const auto continent = Ask<LoadContinentResult>(ContinentActions::ServiceId, ContinentActions::LoadRegionMap);
    activeMap = continent.Continent ? continent.Continent->ActiveMap : 0;
    ReadMap(continent);
    FollowQuests();
    FollowSites();
    FollowRefineries();
    bool lineBusy = false;
    const auto trains = Ask<LoadTrainsResult>(TrainActions::ServiceId, TrainActions::LoadTrains).Trains;
    const auto mines = Ask<LoadMinesResult>(MineActions::ServiceId, MineActions::LoadMines).Mines;
    for (const Train& train : trains) {
      const bool toMine = train.AssigneeData && train.AssigneeData->DestinationType == DestinationTypes::Mine;
      const bool onLine =
          train.AssigneeData && train.AssigneeData->DestinationType == DestinationTypes::LongDistanceDestination;
      if (onLine && train.AssigneeData->IsClaimable) {
        lineBusy = true;
        if (train.AssigneeData->HasAssignmentEnded(now)) {
          Ask<LongDistanceDestinationClaimAssignmentResult>(LongDistanceActions::ServiceId,
                                                            LongDistanceActions::ClaimAssignment,
                                                            ToJson(ClaimRewardRequest{.TrainId = train.Id}));
          ++LongTrips;
        }
      } else if (train.AssigneeData && train.AssigneeData->DestinationType == DestinationTypes::Refinery &&
                 train.AssigneeData->IsClaimable) {
        if (train.AssigneeData->HasAssignmentEnded(now)) {
          Try<RefineryClaimFetchAssignmentResult>(RefineryActions::ServiceId, RefineryActions::ClaimFetchAssignment,
                                                  ToJson(RefineryClaimFetchAssignmentRequest{.TrainId = train.Id}));
        }
      } else if (toMine && train.AssigneeData->HasAssignmentEnded(now)) {
        Ask<MineClaimAssignmentResult>(MineActions::ServiceId, MineActions::ClaimAssignment,
                                       ToJson(MineClaimAssignmentRequest{.TrainId = train.Id}));
        ++Trips;
        if (!FirstClaim) {
          FirstClaim = now - start;
        }
      } else if (!train.AssigneeData || train.AssigneeData->HasAssignmentEnded(now)) {
        // One train at a time travels the line: the others stay near, where the quests are.
        if (Deliver(train) || Build(train) || Refine(train)) {
          continue;
        }
        if (!lineBusy && Travel(train)) {
          lineBusy = true;
          continue;
        }
        Send(train, mines);
      }
    }
    SellWhenFull();
    MoveOn();
    Spend();
    TakeLevels();
    clock.Advance(TimeSpan::FromSeconds(1));
  }

  std::int32_t Balance(Id currency) {
    for (const Currency& balance : Ask<LoadCurrenciesResult>(CurrencyServiceId, LoadCurrenciesAction).Currencies) {
      if (balance.CurrencyDefinitionId == currency) {
        return balance.Amount;
      }
    }
    return 0;
  }

  std::int32_t MineLevel(Id definition) {
    for (const auto& mine : Ask<LoadMinesResult>(MineActions::ServiceId, MineActions::LoadMines).Mines) {
      if (mine->Definition.DefinitionId == definition) {
        return mine->Level;
      }
    }
    return 0;
  }

  TimeSpan Elapsed() const { return clock.UtcNow() - start; }

  std::optional<TimeSpan> FirstClaim;
  int Trips = 0;
  int Deliveries = 0;
  int SiteDeliveries = 0;
  int RefineryTrips = 0;
  int LongTrips = 0;
  // When each level was reached, by level.
  std::map<std::int32_t, TimeSpan> Levels;
  // When each map after the first was reached, in order.
  std::vector<std::pair<std::string, TimeSpan>> Maps;
  // The quests followed to their end, with when.
  std::vector<std::string> Quests;
  // What was bought, with when.
  std::vector<std::string> Purchases;

 private:
  // The answer of a request that a rule may refuse; the game server must still answer it.
  template <typename Answer>
  Answer Try(ServiceId service, ActionId action, std::string_view json) {
    auto request = std::make_shared<BinaryRequest>(BinaryRequest::WithPayload(
        ++requestId, service, action, EncodeJsonPayload(json, CommunicationMessageFormat::Json)));
    const BinaryResponse response = server->Server().ReceiveMessage(std::move(request)).Result();
    const std::string body = DecodeJsonPayload(response.Body());
    EXPECT_EQ(response.ResponseCode, 200) << service << "." << action << " " << body;
    return response.ResponseCode == 200 ? FromJson<Answer>(body) : Answer("no answer");
  }

  template <typename Answer>
  Answer Ask(ServiceId service, ActionId action, std::string_view json = "{}", std::string_view allowedRefusal = {}) {
    auto request = std::make_shared<BinaryRequest>(BinaryRequest::WithPayload(
        ++requestId, service, action, EncodeJsonPayload(json, CommunicationMessageFormat::Json)));
    const BinaryResponse response = server->Server().ReceiveMessage(std::move(request)).Result();
    const std::string body = DecodeJsonPayload(response.Body());
    EXPECT_EQ(response.ResponseCode, 200) << service << "." << action << " " << body;
    auto answer = response.ResponseCode == 200 ? FromJson<Answer>(body) : Answer();
    if (answer.HasError() && (allowedRefusal.empty() || answer.Error != allowedRefusal)) {
      ADD_FAILURE() << service << "." << action << " " << json << ": " << answer.Error;
    }
    return answer;
  }

  // The quest stations' tasks of the active map that still wait for deliveries.
  std::vector<std::shared_ptr<QuestStation>> OpenStations() {
    std::vector<std::shared_ptr<QuestStation>> open;
    for (const auto& station :
         Ask<LoadQuestStationsResult>(QuestStationActions::ServiceId, QuestStationActions::LoadQuestStations)
             .QuestStations) {
      if (station->MapId == activeMap && station->CurrentQuestTask && !station->IsCompleted) {
        open.push_back(station);
      }
    }
    return open;
  }

  const QuestStationTaskDefinition* TaskOf(const QuestStation& station) const {
    const auto* definition = server->Definitions().Find(station.DefinitionId);
    return definition ? definition->Task(station.CurrentQuestTask->DefinitionIndex) : nullptr;
  }

  // Claims the tasks whose deliveries are in, and completes the episode's quests whose counters are reached.
  void FollowQuests() {
    for (const auto& station : OpenStations()) {
      QuestStation settled = *station;
      const auto* task = TaskOf(settled);
      if (task != nullptr && GetCurrentTaskProgress(settled, clock.UtcNow()) >= task->Amount) {
        Ask<QuestStationClaimQuestResult>(QuestStationActions::ServiceId, QuestStationActions::ClaimQuest,
                                          ToJson(QuestStationClaimQuestRequest{.QuestStationId = station->Id}));
        Quests.push_back(fmt::format("{:.0f}s {} task {}", Elapsed().TotalSeconds(), task->Name,
                                     station->CurrentQuestTask->DefinitionIndex + 1));
      }
    }
    if (!episodeId) {
      return;
    }
    const auto episode = Ask<LoadGraphResponseData>(EpisodeActions::ServiceId, EpisodeActions::LoadGraph,
                                                    ToJson(LoadGraphRequestData{*episodeId}));
    const auto* rewards = episode.PluginData ? episode.PluginData->Find(std::string(RewardPluginType)) : nullptr;
    for (const PluginData& record : rewards ? *rewards : std::vector<PluginData>()) {
      const auto reward = FromJson<GraphReward>(record.Data);
      const PluginRequestData claim{{.Type = std::string(RewardPluginType),
                                     .Data = ToJson(ClaimRewardRerewardData{reward.Id}),
                                     .Action = ClaimRewardAction}};
      Ask<PluginResponseData>(EpisodeActions::ServiceId, EpisodeActions::StepEndRequest, ToJson(claim));
      Quests.push_back(fmt::format("{:.0f}s {} claimed", Elapsed().TotalSeconds(), "the episode's gift"));
    }
    const auto* quests = episode.PluginData ? episode.PluginData->Find(std::string(QuestPluginType)) : nullptr;
    if (quests == nullptr || quests->empty()) {
      return;
    }
    std::map<Id, std::int64_t> counters;
    for (const Statistic& statistic : Ask<LoadStatisticsResult>(StatisticsServiceId, LoadStatisticsAction).Statistics) {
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
      Ask<PluginResponseData>(EpisodeActions::ServiceId, EpisodeActions::StepEndRequest, ToJson(completion));
      const auto* definition = server->Definitions().Find<QuestDefinition>(quest.QuestDefinitionId);
      Quests.push_back(fmt::format("{:.0f}s {}", Elapsed().TotalSeconds(), definition ? definition->Name : "?"));
    }
  }

  // To a quest station whose task wants what the player holds.
  bool Deliver(const Train& train) {
    for (const auto& station : OpenStations()) {
      const auto* task = TaskOf(*station);
      QuestStation settled = *station;
      const std::int32_t progress = GetCurrentTaskProgress(settled, clock.UtcNow());
      if (task == nullptr || Balance(task->CurrencyDefinitionId.DefinitionId) <= 0 ||
          progress + settled.CurrentQuestTask->IncomingAmount >= task->Amount) {
        continue;
      }
      const auto sent = Try<QuestStationCreateAssignmentResult>(
          QuestStationActions::ServiceId, QuestStationActions::CreateAssignment,
          ToJson(QuestStationCreateAssignmentRequest{.TrainId = train.Id, .QuestStationId = station->Id}));
      if (!sent.HasError()) {
        ++Deliveries;
        return true;
      }
    }
    return false;
  }

  // Whether the zone of a spawn point is open on the active map, as the map shows its destinations.
  bool IsOpen(Id spawnId) const {
    const auto* spawn = server->Definitions().Find<SpawnDefinition>(spawnId);
    if (spawn == nullptr) {
      return false;
    }
    for (const Zone& zone : zones) {
      for (const MiniZone& miniZone : zone.MiniZones) {
        if (miniZone.Name == spawn->MiniZoneName) {
          return zone.IsUnlocked && miniZone.IsUnlocked;
        }
      }
    }
    return false;
  }

  // The unfinished building sites of the active map's open zones.
  std::vector<std::shared_ptr<Construction>> OpenSites() {
    std::vector<std::shared_ptr<Construction>> open;
    for (const auto& site :
         Ask<ConstructionsLoadResult>(ConstructionActions::ServiceId, ConstructionActions::LoadConstructions)
             .Constructions) {
      if (site->MapId == activeMap && !site->IsCompleted &&
          IsOpen(site->SpawnInfo.SpawnDefinitionSelection.DefinitionId)) {
        open.push_back(site);
      }
    }
    return open;
  }

  const ConstructionTaskDefinition* StageOf(const Construction& site) const {
    const auto* definition = server->Definitions().Find(site.DefinitionId);
    return definition ? definition->Task(site.CurrentConstructionTask.DefinitionIndex) : nullptr;
  }

  // Claims the stages whose deliveries are in; the last one turns the site into what it builds.
  void FollowSites() {
    for (const auto& site : OpenSites()) {
      Construction settled = *site;
      const auto* stage = StageOf(settled);
      if (stage != nullptr && GetCurrentTaskProgress(settled, clock.UtcNow()) >= stage->Amount) {
        const auto completed =
            Try<ConstructionCompleteResult>(ConstructionActions::ServiceId, ConstructionActions::CompleteConstruction,
                                            ToJson(ConstructionCompleteRequest{.ConstructionId = site->Id}));
        if (!completed.HasError()) {
          const auto* definition = server->Definitions().Find(site->DefinitionId);
          Quests.push_back(fmt::format("{:.0f}s {} stage {} built", Elapsed().TotalSeconds(),
                                       definition ? definition->Name : "?",
                                       site->CurrentConstructionTask.DefinitionIndex + 1));
        }
      }
    }
  }

  // To an open building site whose stage wants what the player holds.
  bool Build(const Train& train) {
    for (const auto& site : OpenSites()) {
      Construction settled = *site;
      const auto* stage = StageOf(settled);
      const std::int32_t progress = GetCurrentTaskProgress(settled, clock.UtcNow());
      if (stage == nullptr || Balance(stage->CurrencyDefinitionId.DefinitionId) <= 0 ||
          progress + settled.CurrentConstructionTask.IncomingAmount >= stage->Amount) {
        continue;
      }
      const auto sent = Try<ConstructionCreateAssignmentResult>(
          ConstructionActions::ServiceId, ConstructionActions::CreateAssignment,
          ToJson(ConstructionCreateAssignmentRequest{.TrainId = train.Id, .ConstructionId = site->Id}));
      if (!sent.HasError()) {
        ++SiteDeliveries;
        return true;
      }
    }
    return false;
  }

  std::vector<std::shared_ptr<Refinery>> OpenRefineries() {
    std::vector<std::shared_ptr<Refinery>> open;
    for (const auto& refinery :
         Ask<LoadRefineriesResult>(RefineryActions::ServiceId, RefineryActions::LoadRefineries).Refineries) {
      if (refinery->MapId == activeMap && IsOpen(refinery->SpawnInfo.SpawnDefinitionSelection.DefinitionId)) {
        open.push_back(refinery);
      }
    }
    return open;
  }

  // Collects the finished slots and starts the free ones, while the store holds a recipe.
  void FollowRefineries() {
    for (const auto& refinery : OpenRefineries()) {
      for (const RefineryProductionSlot& slot : refinery->ProductionSlots) {
        if (slot.IsClaimable(clock.UtcNow())) {
          Try<RefineryFinishProductionResult>(
              RefineryActions::ServiceId, RefineryActions::FinishProduction,
              ToJson(RefineryFinishProductionRequest{.RefineryId = refinery->Id, .SlotIndex = slot.SlotIndex}));
        } else if (slot.Unlocked && !slot.IsActive) {
          Try<RefineryStartProductionResult>(
              RefineryActions::ServiceId, RefineryActions::StartProduction,
              ToJson(RefineryStartProductionRequest{.RefineryId = refinery->Id, .RefinerySlotIndex = slot.SlotIndex}));
        }
      }
    }
  }

  // Fetches a refinery's product, or brings it an input that it is short of and the player holds.
  bool Refine(const Train& train) {
    for (const auto& refinery : OpenRefineries()) {
      const auto* definition = server->Definitions().Find(refinery->Definition);
      if (definition == nullptr) {
        continue;
      }
      const Id product = definition->ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId;
      if (GetRefineryCurrencyAmountWithReserve(*refinery, product) > 0) {
        const auto fetched = Try<RefineryCreateAssignmentResult>(
            RefineryActions::ServiceId, RefineryActions::CreateFetchAssignment,
            ToJson(RefineryCreateFetchAssignmentRequest{.TrainId = train.Id, .RefineryId = refinery->Id}));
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
        const auto sent = Try<RefineryCreateAssignmentResult>(
            RefineryActions::ServiceId, RefineryActions::CreateSendAssignment,
            ToJson(RefineryCreateSendAssignmentRequest{
                .TrainId = train.Id, .CurrencyDefinitionId = input, .RefineryId = refinery->Id}));
        if (!sent.HasError()) {
          ++RefineryTrips;
          return true;
        }
      }
    }
    return false;
  }

  // Along the active map's long-distance line, once its zone is open, to a free slot.
  bool Travel(const Train& train) {
    const auto lines = Ask<LoadResult>(LongDistanceActions::ServiceId, LongDistanceActions::Load);
    for (const auto& line : lines.Destinations) {
      if (line->MapId != activeMap) {
        continue;
      }
      bool open = false;
      for (const auto& spawn : server->Definitions().All<SpawnDefinition>()) {
        open = open || (spawn->Type == DestinationTypes::LongDistanceDestination &&
                        spawn->Selection.DefinitionId == line->DefinitionId && IsOpen(spawn->Id));
      }
      for (const auto& slot : lines.Slots) {
        if (!open || slot->LongDistanceDestinationId != line->Id || slot->IsUnderWay()) {
          continue;
        }
        const auto sent =
            Try<CreateLDDAssignmentResult>(LongDistanceActions::ServiceId, LongDistanceActions::CreateAssignment,
                                           ToJson(CreateLDDAssignmentRequest{.TrainId = train.Id, .SlotId = slot->Id}));
        return !sent.HasError();
      }
    }
    return false;
  }

  // Buys the active map's branch office once its zone is open and the coins cover it, which opens the next map.
  void MoveOn() {
    for (const auto& office :
         Ask<LoadBranchOfficesResult>(BranchOfficeActions::ServiceId, BranchOfficeActions::LoadBranchOffices)
             .BranchOffices) {
      const auto* definition = server->Definitions().Find<BranchOfficeDefinition>(office->DefinitionId);
      if (office->Unlocked || definition == nullptr ||
          !IsOpen(office->SpawnInfo.SpawnDefinitionSelection.DefinitionId) ||
          (!definition->UnlockPrice.empty() && definition->UnlockPrice.front().Amount > Balance(Coins))) {
        continue;
      }
      const auto bought =
          Try<BranchOfficeUnlockResult>(BranchOfficeActions::ServiceId, BranchOfficeActions::Unlock,
                                        ToJson(BranchOfficeUnlockRequest{.BranchOfficeId = office->Id}));
      if (!bought.HasError()) {
        const auto continent = Ask<LoadContinentResult>(ContinentActions::ServiceId, ContinentActions::LoadRegionMap);
        activeMap = continent.Continent ? continent.Continent->ActiveMap : 0;
        ReadMap(continent);
        for (const auto& map : continent.Maps) {
          const auto* reached = map->Id == activeMap ? server->Definitions().Find(map->Definition) : nullptr;
          if (reached != nullptr) {
            Maps.emplace_back(reached->Name, Elapsed());
          }
        }
        return;
      }
    }
  }

  // Notes each level when it is reached, and takes its reward.
  void TakeLevels() {
    const auto record = Ask<LoadPlayerLevelResult>(PlayerLevelActions::ServiceId, PlayerLevelActions::Load).PlayerLevel;
    const auto* chart = record ? server->Definitions().Find(record->DefinitionId) : nullptr;
    if (chart == nullptr) {
      return;
    }
    Levels.try_emplace(LevelForExperience(*chart, record->Experience), Elapsed());
    if (!record->RewardReceived) {
      Try<ClaimLevelUpRewardResult>(PlayerLevelActions::ServiceId, PlayerLevelActions::ClaimLevelUpReward, "{}");
    }
  }

  // The currencies that an open quest task asks for.
  std::set<Id> Wanted() {
    std::set<Id> wanted;
    for (const auto& station : OpenStations()) {
      if (const auto* task = TaskOf(*station)) {
        wanted.insert(task->CurrencyDefinitionId.DefinitionId);
      }
    }
    return wanted;
  }

  // To the open mine with the most lying there, and first to one whose resource a quest asks for.
  void Send(const Train& train, const std::vector<std::shared_ptr<Mine>>& mines) {
    const std::set<Id> wanted = Wanted();
    const Mine* best = nullptr;
    std::int64_t most = 0;
    for (const auto& mine : mines) {
      Mine settled = *mine;
      const auto* definition = server->Definitions().Find(mine->Definition);
      const auto* level = definition ? definition->LevelRow(mine->Level) : nullptr;
      if (!mine->Unlocked || level == nullptr) {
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
      Try<MineCreateAssignmentResult>(MineActions::ServiceId, MineActions::CreateAssignment,
                                      ToJson(MineCreateAssignmentRequest{.TrainId = train.Id, .MineId = best->Id}));
    }
  }

  void SellWhenFull() {
    const auto warehouse = Ask<WarehouseResult>(WarehouseServiceId, LoadWarehouseAction).Warehouse;
    if (!warehouse || warehouse->ReservedCapacity * 10 < warehouse->ResourceCapacity * 7) {
      return;
    }
    const std::set<Id> wanted = Wanted();
    for (const Currency& balance : Ask<LoadCurrenciesResult>(CurrencyServiceId, LoadCurrenciesAction).Currencies) {
      const auto* definition = server->Definitions().Find<CurrencyDefinition>(balance.CurrencyDefinitionId);
      if (definition != nullptr && definition->IsResource() && balance.Amount > 0 && !wanted.contains(definition->Id)) {
        SellResourceRequest sale{.SellingResource = MakeTransaction(definition->Id, balance.Amount),
                                 .WarehouseId = warehouse->Id};
        Ask<WarehouseResult>(WarehouseServiceId, SellResourceAction, ToJson(sale));
      }
    }
  }

  // A locked mine of an open zone, then the cheapest of the next mine levels and the next warehouse level, when the
  // coins cover it.
  void Spend() {
    const std::int32_t coins = Balance(Coins);
    const auto mines = Ask<LoadMinesResult>(MineActions::ServiceId, MineActions::LoadMines).Mines;
    for (const auto& mine : mines) {
      const auto* definition = server->Definitions().Find(mine->Definition);
      if (!mine->Unlocked && definition != nullptr && mine->MapId == activeMap &&
          IsOpen(mine->SpawnInfo.SpawnDefinitionSelection.DefinitionId) &&
          (definition->UnlockPrice.empty() || definition->UnlockPrice.front().Amount <= coins)) {
        const auto unlocked = Try<MineUnlockResult>(MineActions::ServiceId, MineActions::Unlock,
                                                    ToJson(MineUnlockRequest{.MineId = mine->Id}));
        if (!unlocked.HasError()) {
          Purchases.push_back(fmt::format("{:.0f}s {} unlocked", Elapsed().TotalSeconds(), definition->Name));
          return;
        }
      }
    }
    for (const auto& mine : mines) {
      const auto* definition = server->Definitions().Find(mine->Definition);
      const auto* next = definition && mine->Unlocked ? definition->LevelRow(mine->Level + 1) : nullptr;
      if (next != nullptr && next->BuyPrice.Amount <= coins / 2) {
        Ask<MineUpgradeResult>(MineActions::ServiceId, MineActions::Upgrade,
                               ToJson(MineUpgradeRequest{.MineId = mine->Id}));
        Purchases.push_back(
            fmt::format("{:.0f}s {} level {}", Elapsed().TotalSeconds(), definition->Name, mine->Level + 1));
        return;
      }
    }
    const auto warehouse = Ask<WarehouseResult>(WarehouseServiceId, LoadWarehouseAction).Warehouse;
    const auto* definition = warehouse ? server->Definitions().Find(warehouse->DefinitionId) : nullptr;
    if (definition == nullptr ||
        static_cast<std::size_t>(warehouse->Level) >= definition->WarehouseLevelDefinitions.size()) {
      return;
    }
    const auto& next = definition->WarehouseLevelDefinitions[static_cast<std::size_t>(warehouse->Level)];
    if (!next.UpgradePrice.empty() && next.UpgradePrice.front().Amount <= coins / 2) {
      Ask<WarehouseResult>(WarehouseServiceId, LevelUpWarehouseAction,
                           ToJson(LevelUpWarehouseRequest{.WarehouseId = warehouse->Id}));
      Purchases.push_back(fmt::format("{:.0f}s warehouse level {}", Elapsed().TotalSeconds(), warehouse->Level + 1));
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
  std::int64_t requestId = 0;
  Id activeMap = 0;
  std::optional<Id> episodeId;
  std::vector<Zone> zones;
};

TEST(PlayBot, GrowsColoradosMinesAndWarehouseForFifteenMinutesWithoutGettingStuck) {
  PlayBot bot;
  const std::int32_t startingCoins = bot.Balance(Coins);
  // LUMEX_BOT_MINUTES plays longer, to measure the whole game.
  const char* minutes = std::getenv("LUMEX_BOT_MINUTES");
  const int seconds = (minutes != nullptr ? std::atoi(minutes) : 15) * 60;
  for (int second = 1; second <= seconds; ++second) {
    bot.Play();
    if (second % 300 == 0) {
      bot.Restart();
    }
    if (testing::Test::HasFailure()) {
      break;
    }
  }
  ASSERT_TRUE(bot.FirstClaim);
  EXPECT_LT(bot.FirstClaim->TotalSeconds(), 20);
  EXPECT_GT(bot.Trips + bot.Deliveries + bot.SiteDeliveries + bot.RefineryTrips, 50);
  EXPECT_GE(bot.MineLevel(501), 3) << testing::PrintToString(bot.Purchases);
  RecordProperty("first_claim_seconds", std::to_string(bot.FirstClaim->TotalSeconds()));
  std::cout << "first claim after " << bot.FirstClaim->TotalSeconds() << " s, " << bot.Trips << " trips, coins "
            << startingCoins << " -> " << bot.Balance(Coins) << "\n";
  for (const auto& purchase : bot.Purchases) {
    std::cout << "  " << purchase << "\n";
  }
  std::cout << bot.Deliveries << " deliveries to quest stations, " << bot.SiteDeliveries << " to building sites, "
            << bot.RefineryTrips << " to refineries, " << bot.LongTrips << " long-distance trips\n";
  for (const auto& quest : bot.Quests) {
    std::cout << "  quest " << quest << "\n";
  }
  for (const auto& [level, when] : bot.Levels) {
    std::cout << "  level " << level << " at " << when.TotalSeconds() << " s\n";
  }
  for (const auto& [map, when] : bot.Maps) {
    std::cout << "  " << map << " at " << when.TotalSeconds() << " s\n";
  }
  EXPECT_GE(bot.Levels.rbegin()->first, 7) << "the iron shaft's site gives the ore that Colorado's foreman asks for";
  EXPECT_GT(bot.SiteDeliveries, 0);
}

}  // namespace
}  // namespace Tavrin::Lumex
