/*
 * Tests the unlocking of branch offices, first on the server's service and then through the
 * client's API. An unlock that succeeds takes the price, completes the active map and moves the
 * session to the continent's next map, so one call changes several tables at once. Refusals are
 * therefore checked by comparing a text of all that state before and after the call. The last test
 * needs no world and checks only how the unlock's analytics event is turned into its logged form.
 */
#include "server/branch_office/branch_office_service.h"

#include <gmock/gmock.h>

#include "client/branch_office/branch_office_api.h"
#include "model/map/continent_analytics.h"
#include "support/client_world.h"
#include "support/office_world.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::FirstMap;
using Testing::FreeOfficeDefinition;
using Testing::Gold;
using Testing::OfficeDefinition;
using Testing::OfficeWorld;
using Testing::SecondMap;

class BranchOfficeServiceTest : public testing::Test {
 protected:
  // Each call gets a context of its own, so a test can unlock several times in a row without
  // reusing that of an earlier request.
  BranchOfficeUnlockResult Unlock(Id officeId) {
    Context context = world.NewContext();
    return service.Unlock(context, {.BranchOfficeId = officeId});
  }
  Id OfficeOnMap(Id mapId) const { return here.OfficeOnMap(mapId); }
  // Joins the three tables, the gold balance and the active map into one text, so that a single
  // comparison shows a refusal left no part of an unlock behind. Analytics are not in it and need
  // a check of their own.
  std::string Snapshot() {
    return ToJson(offices.GetAll()) + ToJson(continents.GetAll()) + ToJson(maps.GetAll()) +
           std::to_string(world.Balance(Gold)) + std::to_string(world.session.ActiveMapId);
  }

  // The order of these members matters: the office world is built on the server world, and the
  // references after it are short names for its parts.
  Testing::ServerWorld world;
  OfficeWorld here{world};
  MapRepository& maps = here.maps;
  ContinentRepository& continents = here.continents;
  BranchOfficeRepository& offices = here.offices;
  BranchOfficeCreator& creator = here.creator;
  BranchOfficeService& service = here.service;
};

TEST_F(BranchOfficeServiceTest, ANewMapPlacesItsOfficesLockedUnlessTheyAreFree) {
  const Id first = world.session.ActiveMapId;
  ASSERT_EQ(offices.GetByMapId(first).size(), 1U);
  const BranchOffice& office = *offices.Get(OfficeOnMap(first));
  EXPECT_FALSE(office.Unlocked);
  EXPECT_EQ(office.DefinitionId, OfficeDefinition);
  EXPECT_EQ(office.SpawnInfo.SpawnDefinitionSelection.DefinitionId, 520);

  // A copy, so that pointing it at a map without offices leaves the world's own session where it
  // is.
  Session session = world.session;
  LoadBranchOfficesResult loaded = service.LoadBranchOffices(session, {});
  EXPECT_EQ(loaded.BranchOffices.size(), 1U);
  session.ActiveMapId = 12345;
  EXPECT_TRUE(service.LoadBranchOffices(session, {}).BranchOffices.empty());
  EXPECT_TRUE(creator.Create({}, 77).empty());
  // Deleting from a map that has no offices is an error that names the map, while creating from an
  // empty list just gives nothing.
  EXPECT_EQ(creator.Delete(77).Error, "Branch Offices under map Id 77 was not found");
}

TEST_F(BranchOfficeServiceTest, UnlockingPaysCompletesTheMapAndMovesThePlayerToTheNext) {
  const Id first = world.session.ActiveMapId;
  const Id officeId = OfficeOnMap(first);
  const BranchOfficeUnlockResult unlocked = Unlock(officeId);
  ASSERT_FALSE(unlocked.HasError()) << unlocked.Error;
  EXPECT_EQ(world.Balance(Gold), 60);
  EXPECT_TRUE(offices.Get(officeId)->Unlocked);

  const Continent& continent = *continents.Get(11);
  // The completion adds the second map to the continent, and the continent and the session must
  // then both point at it.
  ASSERT_EQ(continent.Maps.size(), 2U);
  EXPECT_EQ(continent.ActiveMap, continent.Maps[1]);
  EXPECT_EQ(world.session.ActiveMapId, continent.Maps[1]);
  EXPECT_EQ(maps.Get(continent.Maps[1])->Definition.DefinitionId, SecondMap);
  EXPECT_TRUE(maps.Get(first)) << "the completed map keeps its records";
  EXPECT_TRUE(offices.Get(OfficeOnMap(continent.Maps[1]))->Unlocked);
  EXPECT_THAT(world.analytics.Names, testing::Contains("UnlockBranchOffice"));

  // Both offices are refused for the same reason, though the first was paid for and the second was
  // placed open because it is free.
  EXPECT_EQ(Unlock(officeId).Error, "UI/Toasts/BranchOffice/AlreadyUnlocked");
  EXPECT_EQ(Unlock(OfficeOnMap(continent.Maps[1])).Error, "UI/Toasts/BranchOffice/AlreadyUnlocked");
}

TEST_F(BranchOfficeServiceTest, ARefusedUnlockChargesNothingAndStaysOnTheMap) {
  const Id officeId = OfficeOnMap(world.session.ActiveMapId);
  // An office of a map the player is not on, locked, would complete the map they are on: it is not found.
  const Id stray = offices
                       .Add(std::make_shared<BranchOffice>(
                           BranchOffice{.DefinitionId = OfficeDefinition, .MapId = world.session.ActiveMapId + 1}))
                       ->Id;
  // Taken after the stray office is added, so that the office itself does not count as a
  // difference.
  std::string before = Snapshot();
  EXPECT_EQ(Unlock(stray).Error, "UI/Toasts/BranchOffice/NotFound");
  EXPECT_EQ(Snapshot(), before);

  // The price is 40, as the 100 gold set further down end at 60, so 39 is one short.
  world.SetBalance(Gold, 39);
  before = Snapshot();
  EXPECT_EQ(Unlock(officeId).Error, "UI/Toasts/Currency/NotEnough");
  EXPECT_EQ(Snapshot(), before);

  // The next map asks for a level the player has not reached: nothing is paid, made or moved, until they reach it.
  world.SetBalance(Gold, 100);
  // The definition is copied, changed and put back under the same id, so the service finds the
  // stricter one at its next lookup.
  MapDefinition demanding = *world.definitions.Find<MapDefinition>(SecondMap);
  demanding.RequiredLevel = 7;
  world.definitions.Put(demanding);
  world.session.PlayerLevel = 6;
  before = Snapshot();
  EXPECT_EQ(Unlock(officeId).Error, "UI/Toasts/BranchOffice/OfficeLowLevel");
  EXPECT_EQ(Snapshot(), before);
  // The limit is inclusive: a required level of 7 refuses level 6 and lets level 7 through.
  world.session.PlayerLevel = 7;
  EXPECT_FALSE(Unlock(officeId).HasError());
  EXPECT_EQ(world.Balance(Gold), 60);
}

TEST_F(BranchOfficeServiceTest, TheLastMapOfTheContinentCannotBeCompleted) {
  const Id officeId = OfficeOnMap(world.session.ActiveMapId);
  // The last map has no map after it: the completion fails, and the price is not taken.
  ContinentDefinition single = *world.definitions.Find<ContinentDefinition>(950);
  single.MapDefinitions = {FirstMap};
  world.definitions.Put(single);
  const std::string before = Snapshot();
  EXPECT_EQ(Unlock(officeId).Error, "There is no map after map 900 on continent 950");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(offices.Get(officeId)->Unlocked);
  // An id that no office has gets the same answer as an office on another map.
  EXPECT_EQ(Unlock(999).Error, "UI/Toasts/BranchOffice/NotFound");
  EXPECT_THAT(world.analytics.Names, testing::Not(testing::Contains("UnlockBranchOffice")));
}

TEST_F(BranchOfficeServiceTest, ThePlayerFindsTheZonesOfTheirLevelOpenOnTheNextMapAndOnGoingBack) {
  const Id first = world.session.ActiveMapId;
  ASSERT_FALSE(maps.Get(first)->Zones[1].IsUnlocked);
  // The level is raised before the unlock, yet the first map's zone is still closed after it: the
  // unlock applies the level to the map it moves to, not to the one it leaves.
  world.session.PlayerLevel = 6;
  ASSERT_FALSE(Unlock(OfficeOnMap(first)).HasError());
  const Id second = world.session.ActiveMapId;
  ASSERT_NE(second, first);
  EXPECT_TRUE(maps.Get(second)->Zones[1].IsUnlocked) << "a level above the zone's opens it on arrival";
  EXPECT_FALSE(maps.Get(first)->Zones[1].IsUnlocked) << "levels open zones on the map the player is on";

  // Built by hand over the fixture's own tables, so that its changes show through maps and the
  // session.
  ContinentService continentService{continents, maps, here.mapCreator, world.definitions, &world.analytics};
  world.analytics.Names.clear();
  EXPECT_EQ(continentService.SelectMap(world.session, {.MapId = 4040}).Error, "Map with id: 4040 does not exist.");
  EXPECT_TRUE(world.analytics.Names.empty()) << "a refusal reports nothing";
  ASSERT_FALSE(continentService.SelectMap(world.session, {.MapId = first}).HasError());
  EXPECT_TRUE(maps.Get(first)->Zones[1].IsUnlocked);
  ASSERT_THAT(world.analytics.Names, testing::ElementsAre("SelectMap"));
  // The check of the names above tells the event's type, which the cast relies on. Events was not
  // cleared along with Names, so the newest is read from the back.
  const auto& selected = static_cast<const SelectMapAnalyticsEvent&>(*world.analytics.Events.back());
  EXPECT_EQ(selected.MapId, first);
  EXPECT_EQ(selected.PlayerLevel, 6);
  EXPECT_EQ(selected.MapName, world.definitions.Find(maps.Get(first)->Definition)->Name);
  EXPECT_EQ(selected.ToInternalEvent()->Subcategory, "ConstructionGroup");
}

class BranchOfficeRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  BranchOfficeRoad() {
    // The service belongs to the office world, so the shared pointer gets a deleter that does
    // nothing; a normal one would destroy the service a second time. It is added before the load
    // below, which needs it to answer.
    dispatcher.Add(std::shared_ptr<IService>(&here.service, [](IService*) {}));
    LoadAll();
    // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_FALSE(api.Load().Result().HasError());
  }

  OfficeWorld here{world};
  BranchOfficeApi api{services, stock, world.definitions};
};

TEST_F(BranchOfficeRoad, TheClientPaysWhatTheServerTookAndSendsNothingItCannotAfford) {
  const Id first = world.session.ActiveMapId;
  const Id officeId = here.OfficeOnMap(first);
  ASSERT_NE(api.GetBranchOffice(officeId), nullptr);
  EXPECT_EQ(api.GetBranchOfficesByMapId(first).size(), 1U);
  EXPECT_EQ(api.GetBranchOffice(999), nullptr);

  // The client's copy is short while the server could pay: a request sent would have moved the player.
  world.SetBalance(Gold, 10);
  // Fixes the client's copy at 10 gold; the 100 set next is known to the server alone.
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  world.SetBalance(Gold, 100);
  EXPECT_EQ(api.Unlock(officeId).Result().Error, "UI/Toasts/Currency/NotEnough");
  EXPECT_EQ(world.session.ActiveMapId, first);
  ASSERT_FALSE(currencyApi.Load().Result().HasError());

  const BranchOfficeUnlockResult unlocked = api.Unlock(officeId).Result();
  ASSERT_FALSE(unlocked.HasError()) << unlocked.Error;
  EXPECT_EQ(currencyApi.Balances().Get(Gold).Amount, world.Balance(Gold));
  EXPECT_EQ(world.Balance(Gold), 60);
  // The client marks its own copy of the office from the answer, without another load.
  EXPECT_TRUE(api.GetBranchOffice(officeId)->Unlocked);
  EXPECT_NE(world.session.ActiveMapId, first);

  // The next map's offices come with its load.
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(api.GetBranchOfficesByMapId(world.session.ActiveMapId).size(), 1U);
}

TEST(BranchOfficeAnalytics, AnUnlockIsLoggedInTheStoreGroup) {
  UnlockBranchOfficeAnalyticsEvent unlock;
  unlock.BranchOfficeId = 800;
  unlock.BranchOfficeName = "Colorado office";
  unlock.NewMapId = 21;
  const auto logged = unlock.ToInternalEvent();
  ASSERT_TRUE(logged);
  EXPECT_EQ(logged->Category, "Core");
  EXPECT_EQ(logged->Subcategory, "StoreGroup");
  // The office goes into the first number and the new map into the second; the two left over stay
  // zero.
  EXPECT_EQ(std::tuple(logged->V1, logged->V2, logged->V3, logged->V4), std::tuple(800, 21, 0, 0));
  EXPECT_EQ(logged->S1, "Colorado office");
}

}  // namespace
}  // namespace Tavrin::Lumex
