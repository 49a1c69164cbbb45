// The player tables that keep an index beside them: the index follows every load, addition, replacement and removal,
// and answers as a scan of the table would.
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "framework/services/log_manager.h"
#include "server/branch_office/branch_office_service.h"
#include "server/currency/currency_teller.h"
#include "server/dispatcher/dispatcher_service.h"
#include "server/map/continent_service.h"
#include "server/mine/mine_service.h"
#include "server/quest_station/quest_station_service.h"
#include "server/resource_generator/resource_generator_service.h"
#include "server/trade/trade_destination_service.h"
#include "server/train/train_repository.h"
#include "server/user/user_service.h"
#include "server/warehouse/warehouse_keeper.h"
#include "support/logged_messages.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::MemoryTable;

using Tavrin::Testing::LoggedMessages;

template <typename Record>
std::vector<Id> IdsOf(const std::vector<std::shared_ptr<Record>>& records) {
  std::vector<Id> ids;
  for (const auto& record : records) {
    ids.push_back(record->Id);
  }
  return ids;
}

TEST(GroupedRepository, KeepsEachMapsMinesInStepWithTheTable) {
  const auto file = std::make_shared<MemoryTable>("MinesTable");
  MineRepository mines(file);
  mines.Load();
  for (const Id map : {4, 9, 4}) {
    mines.Add(std::make_shared<Mine>(Mine{.MapId = map}));
  }
  EXPECT_THAT(IdsOf(mines.GetByMapId(4)), ElementsAre(2, 4));
  EXPECT_THAT(IdsOf(mines.GetByMapId(7)), IsEmpty());

  // A replaced record is found as its new object, under its new key.
  auto moved = std::make_shared<Mine>(*mines.Get(4));
  moved->MapId = 9;
  mines.Update(moved);
  EXPECT_THAT(IdsOf(mines.GetByMapId(4)), ElementsAre(2));
  ASSERT_THAT(mines.GetByMapId(9), ElementsAre(mines.Get(3), moved));

  // Removing an id that is not there changes nothing; the last mine of a map leaves an empty group.
  mines.Remove(99);
  mines.Remove(*mines.Get(2));
  EXPECT_THAT(mines.GetByMapId(4), IsEmpty());
  EXPECT_NE(mines.FindGroup(4), nullptr);
  EXPECT_EQ(mines.AllGrouped().size(), 2);

  // Loading again, as after a failed request, builds the index from the file alone.
  mines.Save();
  mines.Add(std::make_shared<Mine>(Mine{.MapId = 9}));
  mines.Load();
  mines.Load();
  EXPECT_THAT(IdsOf(mines.GetByMapId(9)), ElementsAre(3, 4));
  EXPECT_EQ(mines.FindGroup(4), nullptr);
}

TEST(GroupedRepository, AnswersAUsersBalancesByCurrencyOnly) {
  CurrencyRepository currencies(std::make_shared<MemoryTable>("CurrenciesTable"));
  currencies.Load();
  EXPECT_THAT(currencies.GetCurrenciesByUserId(1), IsEmpty());
  const auto gold = currencies.Add(std::make_shared<Currency>(Currency{.CurrencyDefinitionId = 1, .UserId = 1}));
  currencies.Add(std::make_shared<Currency>(Currency{.CurrencyDefinitionId = 2, .UserId = 5}));

  const std::vector<Id> asked{1, 2, 1};
  EXPECT_THAT(currencies.GetCurrenciesByDefinition(1, asked), ElementsAre(gold, nullptr, gold));
  const std::vector<Id> removed{1, 2};
  currencies.RemoveByDefinitionId(1, removed);
  EXPECT_THAT(currencies.GetCurrenciesByUserId(1), IsEmpty());
  EXPECT_EQ(currencies.GetAll().size(), 1);
  EXPECT_NE(currencies.GetCurrencyByDefinition(5, 2), nullptr);
}

TEST(UniqueKeyRepository, KeepsTheFirstRecordOfAKeyAndFindsItAfterARestart) {
  const auto file = std::make_shared<MemoryTable>("ContinentTable");
  ContinentRepository continents(file);
  continents.Load();
  const auto first = continents.Add(std::make_shared<Continent>(Continent{.UserId = 1}));
  const auto second = continents.Add(std::make_shared<Continent>(Continent{.UserId = 1}));
  EXPECT_EQ(continents.GetContinentByUserId(1), first);

  // Removing the one that was never reachable leaves the first in place.
  continents.Remove(*second);
  EXPECT_EQ(continents.GetContinentByUserId(1), first);
  continents.Save();

  ContinentRepository restarted(file);
  restarted.Load();
  EXPECT_EQ(restarted.GetContinentByUserId(1)->Id, first->Id);
  restarted.Remove(first->Id);
  EXPECT_EQ(restarted.GetContinentByUserId(1), nullptr);
}

TEST(UniqueKeyRepository, FindsNoUserWithoutAnIdentifier) {
  UserRepository users(std::make_shared<MemoryTable>("UserTable"));
  users.Load();
  const auto user = users.Add(std::make_shared<User>(User{.UserUniqueIdentifier = "device-7"}));
  users.Add(std::make_shared<User>(User{}));
  EXPECT_EQ(users.GetByUniqueIdentifier("device-7"), user);
  EXPECT_EQ(users.GetByUniqueIdentifier("DEVICE-7"), nullptr);
  EXPECT_EQ(users.GetByUniqueIdentifier(""), nullptr);
}

// A table file whose entries "2" and "3" both hold a record with the id 2, and whose entry "4" has a key of its own.
// Loading files the first twin and logs the second; removing the second finds it missing from its group; and a key
// changed in place, which the index does not follow, sends the removal to a group that was never made.
template <typename Repository, auto Key>
std::vector<std::pair<LogLevel, std::string>> IndexMessagesOfTwins(const std::string& keyName) {
  const auto file = std::make_shared<MemoryTable>("Table");
  file->Save(fmt::format(R"({{"lastId":4,"version":-1,"Data":{{"2":{{"Id":2,"{0}":4}},"3":{{"Id":2,"{0}":4}},)"
                         R"("4":{{"Id":4,"{0}":5}}}}}})",
                         keyName));
  LoggedMessages logged;
  Repository repository(file);
  repository.Load();
  repository.Remove(3);
  (*repository.Get(4)).*Key = 99;
  repository.Remove(4);
  return logged.Take();
}

struct IndexMessagesCase {
  std::string Name;
  std::function<std::vector<std::pair<LogLevel, std::string>>()> Run;
  std::vector<std::string> Expected;
};

// What the map-grouped repositories log for the twins above: the duplicate that is not filed, the record missing
// from its group, and the group missing for the record moved to map 99. Each names its kind in its own word.
std::vector<std::string> MapGroupMessages(const std::string& kind) {
  return {fmt::format("Error while caching {0} with, id: 2, under map group with id: 4, possibly same {0} id exist in "
                      "collection",
                      kind),
          fmt::format("Trying to remove missing {0} from map group cache -> mapId: 4, {0}Id: 2", kind),
          fmt::format("Trying to remove {0} from missing map group cache -> mapId: 99, {0}Id: 4", kind)};
}

TEST(IndexedRepositories, NameTheRecordAndItsGroupWhenTheIndexAndTheTableDisagree) {
  const std::vector<IndexMessagesCase> cases{
      {"train", [] { return IndexMessagesOfTwins<TrainRepository, &Train::MapId>("MapId"); },
       MapGroupMessages("train")},
      {"quest station", [] { return IndexMessagesOfTwins<QuestStationRepository, &QuestStation::MapId>("MapId"); },
       MapGroupMessages("questStation")},
      {"trade destination",
       [] { return IndexMessagesOfTwins<TradeDestinationRepository, &TradeDestination::MapId>("MapId"); },
       MapGroupMessages("tradeDestination")},
      {"resource generator",
       [] { return IndexMessagesOfTwins<ResourceGeneratorRepository, &ResourceGenerator::MapId>("MapId"); },
       MapGroupMessages("resourceGenerator")},
      {"branch office", [] { return IndexMessagesOfTwins<BranchOfficeRepository, &BranchOffice::MapId>("MapId"); },
       MapGroupMessages("branchOffice")},
      {"dispatching centre",
       [] { return IndexMessagesOfTwins<DispatchingCenterRepository, &TrainDispatchingCenter::UserId>("UserId"); },
       {"Error while caching TrainDispatchingCenter with, id: 2, under user group with id: 4",
        "Trying to remove missing TrainDispatchingCenter from user group cache -> userId: 4, TrainDispatchingCenter "
        "Id: 2",
        "Trying to remove TrainDispatchingCenter from missing user group cache -> userId: 99, TrainDispatchingCenter "
        "Id: 4"}},
      // The second warehouse of a continent was never filed, so its removal leaves the first one in place quietly.
      {"warehouse",
       [] { return IndexMessagesOfTwins<WarehouseRepository, &Warehouse::ContinentId>("ContinentId"); },
       {"Cannot add warehouse with continent id: 4", "Could not find warehouse with continent id: 99"}},
  };
  for (const IndexMessagesCase& each : cases) {
    SCOPED_TRACE(each.Name);
    std::vector<std::string> errors;
    for (const auto& [level, message] : each.Run()) {
      if (level == LogLevel::Error) {
        errors.push_back(message);
      }
    }
    EXPECT_EQ(errors, each.Expected);
  }
}

TEST(IndexedRepositories, TellOfALookupWhoseGroupWasNeverMadeOnlyAsTheGameExpectsIt) {
  LoggedMessages logged;
  TradeDestinationRepository destinations(std::make_shared<MemoryTable>("TradeDestinationsTable"));
  BranchOfficeRepository offices(std::make_shared<MemoryTable>("BranchOfficesTable"));
  DispatchingCenterRepository centers(std::make_shared<MemoryTable>("TrainDispatchingCentersTable"));
  WarehouseRepository warehouses(std::make_shared<MemoryTable>("WarehousesTable"));
  destinations.Load();
  offices.Load();
  centers.Load();
  warehouses.Load();

  // A map without trade destinations or branch offices is ordinary; a player without a centre or a warehouse is not.
  EXPECT_THAT(destinations.GetByMapId(9), IsEmpty());
  EXPECT_THAT(offices.GetByMapId(9), IsEmpty());
  EXPECT_THAT(centers.GetByUserId(3), IsEmpty());
  EXPECT_EQ(warehouses.GetByContinentId(12), nullptr);
  EXPECT_THAT(logged.Take(),
              ElementsAre(std::pair(LogLevel::Debug, "TradeDestination Group under map id : 9, does not exist"),
                          std::pair(LogLevel::Debug, "BranchOffice Group under map id : 9, does not exist"),
                          std::pair(LogLevel::Error, "Train Dispatcher Group under user id : 3, does not exist"),
                          std::pair(LogLevel::Error, "Cannot find warehouse with id: 12")));

  // A group that has emptied is still there, and so is not reported.
  const auto office = offices.Add(std::make_shared<BranchOffice>(BranchOffice{.MapId = 9}));
  offices.Remove(*office);
  EXPECT_THAT(offices.GetByMapId(9), IsEmpty());
  EXPECT_THAT(logged.Take(), IsEmpty());
}

TEST(TrainRepository, AnswersAMapsTrainsWithTheIndependentOnesOnlyBesideTrainsOfItsOwn) {
  const auto file = std::make_shared<MemoryTable>("TrainsTable");
  file->Save(R"({"lastId":4,"version":-1,"Data":{"2":{"Id":2,"UserId":1,"MapId":4},"3":{"Id":3,"UserId":1,"MapId":-1},)"
             R"("4":{"Id":4,"UserId":1,"MapId":4}}})");
  TrainRepository trains(file);
  trains.Load();
  EXPECT_THAT(IdsOf(trains.GetTrainsByMapId(1, 4, IndependentTrains::Included)), ElementsAre(2, 3, 4));
  EXPECT_THAT(IdsOf(trains.GetTrainsByMapId(1, 4, IndependentTrains::Included)), ElementsAre(2, 3, 4));
  EXPECT_THAT(IdsOf(trains.GetTrainsByMapId(1, 4, IndependentTrains::Excluded)), ElementsAre(2, 4));
  EXPECT_THAT(trains.GetTrainsByMapId(1, 9, IndependentTrains::Included), IsEmpty());
  EXPECT_THAT(trains.GetTrainsByMapId(2, 4, IndependentTrains::Included), IsEmpty());

  // A train added or removed is found, or no longer found, at once.
  const auto added = trains.Add(std::make_shared<Train>(Train{.UserId = 1, .MapId = 9}));
  EXPECT_THAT(IdsOf(trains.GetTrainsByMapId(1, 9, IndependentTrains::Included)), ElementsAre(3, added->Id));
  trains.Remove(2);
  trains.Remove(77);
  EXPECT_THAT(IdsOf(trains.GetTrainsByMapId(1, 4, IndependentTrains::Excluded)), ElementsAre(4));
}

}  // namespace
}  // namespace Tavrin::Lumex
