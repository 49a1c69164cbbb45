// The player tables that keep an index beside them: the index follows every load, addition, replacement and removal,
// and answers as a scan of the table would.
#include <gmock/gmock.h>

#include "server/currency/currency_teller.h"
#include "server/map/continent_service.h"
#include "server/mine/mine_service.h"
#include "server/user/user_service.h"
#include "server_world.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Testing::MemoryTable;

std::vector<Id> IdsOf(const std::vector<std::shared_ptr<Mine>>& mines) {
  std::vector<Id> ids;
  for (const auto& mine : mines) {
    ids.push_back(mine->Id);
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

}  // namespace
}  // namespace Tavrin::Lumex
