// A player bot: a new game on the shipped content, played through the game server's requests on a virtual clock, with
// no cheats, videos or purchases, and the server restarted over its save folder now and then. It plays what the game
// has so far: it follows the quests (the quest stations' deliveries, claimed for their rewards and experience, the
// episode's gifts, claimed, and its quests, completed once their counters are reached), sends the other trains to the
// open mines, sells resources that no quest asks for when the warehouse fills, spends coins on the mines and the
// warehouse, and takes each level's reward.
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/paths.h"
#include "kernel/random.h"
#include "model/common/context_types.h"
#include "model/currency/currency.h"
#include "model/episode/graph_reward.h"
#include "model/episode/quest.h"
#include "model/level/player_level.h"
#include "model/map/continent.h"
#include "model/mine/mine_messages.h"
#include "model/quest_station/quest_station_messages.h"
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
    for (const auto& map : continent.Maps) {
      if (map->Id == activeMap) {
        episodeId = map->EpisodeId;
      }
    }
  }

  // One second of play: claims what has come back, sends what is free, then sells and spends.
  void Play() {
    const DateTime now = clock.UtcNow();
    FollowQuests();
    const auto trains = Ask<LoadTrainsResult>(TrainActions::ServiceId, TrainActions::LoadTrains).Trains;
    const auto mines = Ask<LoadMinesResult>(MineActions::ServiceId, MineActions::LoadMines).Mines;
    for (const Train& train : trains) {
      const bool toMine = train.AssigneeData && train.AssigneeData->DestinationType == DestinationTypes::Mine;
      if (toMine && train.AssigneeData->HasAssignmentEnded(now)) {
        Ask<MineClaimAssignmentResult>(MineActions::ServiceId, MineActions::ClaimAssignment,
                                       ToJson(MineClaimAssignmentRequest{.TrainId = train.Id}));
        ++Trips;
        if (!FirstClaim) {
          FirstClaim = now - start;
        }
      } else if (!train.AssigneeData || train.AssigneeData->HasAssignmentEnded(now)) {
        if (!Deliver(train)) {
          Send(train, mines);
        }
      }
    }
    SellWhenFull();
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
  // When each level was reached, by level.
  std::map<std::int32_t, TimeSpan> Levels;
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

  // To the open mine with the most lying there.
  void Send(const Train& train, const std::vector<std::shared_ptr<Mine>>& mines) {
    const Mine* best = nullptr;
    std::int32_t most = 0;
    for (const auto& mine : mines) {
      Mine settled = *mine;
      const auto* definition = server->Definitions().Find(mine->Definition);
      const auto* level = definition ? definition->LevelRow(mine->Level) : nullptr;
      if (!mine->Unlocked || level == nullptr) {
        continue;
      }
      SettleMine(settled, *level, clock.UtcNow());
      if (settled.LastAmount > most) {
        most = settled.LastAmount;
        best = mine.get();
      }
    }
    if (best != nullptr) {
      Ask<MineCreateAssignmentResult>(MineActions::ServiceId, MineActions::CreateAssignment,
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

  // The cheapest of the next mine levels and the next warehouse level, when the coins cover it.
  void Spend() {
    const std::int32_t coins = Balance(Coins);
    for (const auto& mine : Ask<LoadMinesResult>(MineActions::ServiceId, MineActions::LoadMines).Mines) {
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
};

TEST(PlayBot, GrowsColoradosMinesAndWarehouseForFifteenMinutesWithoutGettingStuck) {
  PlayBot bot;
  const std::int32_t startingCoins = bot.Balance(Coins);
  for (int second = 1; second <= 15 * 60; ++second) {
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
  EXPECT_GT(bot.Trips, 50);
  EXPECT_GE(bot.MineLevel(501), 3) << testing::PrintToString(bot.Purchases);
  RecordProperty("first_claim_seconds", std::to_string(bot.FirstClaim->TotalSeconds()));
  std::cout << "first claim after " << bot.FirstClaim->TotalSeconds() << " s, " << bot.Trips << " trips, coins "
            << startingCoins << " -> " << bot.Balance(Coins) << "\n";
  for (const auto& purchase : bot.Purchases) {
    std::cout << "  " << purchase << "\n";
  }
  std::cout << bot.Deliveries << " deliveries to quest stations\n";
  for (const auto& quest : bot.Quests) {
    std::cout << "  quest " << quest << "\n";
  }
  for (const auto& [level, when] : bot.Levels) {
    std::cout << "  level " << level << " at " << when.TotalSeconds() << " s\n";
  }
  EXPECT_GE(bot.Levels.rbegin()->first, 2) << "the quests give experience";
}

}  // namespace
}  // namespace Tavrin::Lumex
