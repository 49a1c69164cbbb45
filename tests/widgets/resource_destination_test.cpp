// The producer of a resource: a mine before a refinery before the factory, each on the active map or not, and none.
#include "widgets/destination/resource_destination.h"

#include <gtest/gtest.h>

#include "client/mine/mine_cache.h"
#include "client/refinery/refinery_cache.h"
#include "model/factory/factory.h"
#include "screens/factory/factory_rows.h"
#include "screens/mine/mine_rows.h"
#include "screens/refinery/refinery_rows.h"
#include "world/environment/destinations/factory_environment.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/environment/destinations/refinery_environment.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id Coal = 3;
constexpr Id Steel = 5;
constexpr Id Tools = 7;
constexpr Id Nothing = 9;
constexpr Id Home = 1;
constexpr Id Away = 2;

struct Producers {
  Producers() {
    definitions.Put(MineDefinition{.Id = 10, .CurrencyDefinitionId = Coal, .Name = "Mines/Coal"});
    definitions.Put(RefineryDefinition{
        .Id = 20, .Name = "Refineries/Steel", .ResultSlotDefinition = {.CurrencyDefinitionSelection = Steel}});
    definitions.Put(FactoryRecipeDefinition{.Id = 31, .Reward = {.CurrencyDefinitionId = Coal, .Amount = 1}});
    definitions.Put(FactoryRecipeDefinition{.Id = 32, .Reward = {.CurrencyDefinitionId = Tools, .Amount = 1}});
    definitions.Put(FactoryDefinition{.Id = 30, .Name = "Factories/Works", .RecipeSlotDefinitions = {31, 32}});
  }

  ResourceSources Sources() {
    // The kinds in the game's order (`ResourceProducers`).
    return {.Kinds = {MinesProducing(mines), RefineriesProducing(refineries),
                      FactoryProducing([this] { return factory ? &*factory : nullptr; })},
            .ActiveMapId = [this] { return activeMap; },
            .Definitions = &definitions};
  }
  void PlaceMine(Id id, Id mapId) {
    minesLoaded.push_back(std::make_shared<Mine>(Mine{.Id = id, .Definition = 10, .MapId = mapId}));
    mines.Replace(minesLoaded);
  }
  void PlaceRefinery(Id id, Id mapId) {
    refineriesLoaded.push_back(std::make_shared<Refinery>(Refinery{.Id = id, .Definition = 20, .MapId = mapId}));
    refineries.Replace(refineriesLoaded);
  }

  DefinitionSet definitions;
  CurrencyCache balances;
  ClientStock stock{balances, definitions};
  TrainCache trains;
  MineCache mines{stock, trains, definitions};
  RefineryCache refineries{stock, trains, definitions};
  std::vector<std::shared_ptr<Mine>> minesLoaded;
  std::vector<std::shared_ptr<Refinery>> refineriesLoaded;
  std::optional<Factory> factory;
  std::optional<Id> activeMap = Home;
};

// A copy of the opened screen's event, which opens the event's own screen, as the answer it came in is a temporary.
template <typename T>
std::optional<T> Opened(const std::optional<OpenResourceDestinationEvent>& event) {
  if (!event || std::string_view(event->Destination.Name()) != T::Screen.Name) {
    return std::nullopt;
  }
  const T* opened = std::any_cast<T>(&event->Destination.Data());
  return opened ? std::optional<T>(*opened) : std::nullopt;
}

TEST(ResourceDestination, MineOnOrOffTheActiveMap) {
  Producers producers;
  producers.PlaceMine(41, Away);
  producers.PlaceMine(42, Home);
  producers.factory = Factory{.Id = 60, .DefinitionId = 30};

  // The first mine in load order, although another lies on the active map and the factory makes coal too.
  const auto mine = Opened<MineScreenOpenEvent>(GetResourceSourceDestination(producers.Sources(), Coal));
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->Id, 41);
  EXPECT_TRUE(mine->DisableEnvironment);
  EXPECT_EQ(ResourceSourceName(producers.Sources(), Coal), "Mines/Coal");

  producers.activeMap = Away;
  EXPECT_FALSE(
      Opened<MineScreenOpenEvent>(GetResourceSourceDestination(producers.Sources(), Coal))->DisableEnvironment);
  producers.activeMap.reset();
  EXPECT_TRUE(Opened<MineScreenOpenEvent>(GetResourceSourceDestination(producers.Sources(), Coal))->DisableEnvironment);
}

TEST(ResourceDestination, RefineryThenFactoryThenNone) {
  Producers producers;
  EXPECT_FALSE(GetResourceSourceDestination(producers.Sources(), Steel));

  producers.PlaceRefinery(51, Home);
  const auto refinery = Opened<RefineryScreenOpenEvent>(GetResourceSourceDestination(producers.Sources(), Steel));
  ASSERT_TRUE(refinery);
  EXPECT_EQ(refinery->Id, 51);
  EXPECT_FALSE(refinery->DisableEnvironment);
  EXPECT_EQ(refinery->RefineryActiveTrainBar, RefineryActiveTrainBar::None);
  EXPECT_EQ(ResourceSourceName(producers.Sources(), Steel), "Refineries/Steel");

  // Only a recipe of the continent's factory makes tools; before the factory stands, nothing does.
  EXPECT_FALSE(GetResourceSourceDestination(producers.Sources(), Tools));
  producers.factory = Factory{.Id = 60, .DefinitionId = 30};
  const auto factory = Opened<FactoryScreenOpenEvent>(GetResourceSourceDestination(producers.Sources(), Tools));
  ASSERT_TRUE(factory);
  EXPECT_EQ(factory->Id, 60);
  EXPECT_EQ(ResourceSourceName(producers.Sources(), Tools), "Factories/Works");
  EXPECT_FALSE(GetResourceSourceDestination(producers.Sources(), Nothing));
  EXPECT_EQ(ResourceSourceName(producers.Sources(), Nothing), "");

  // A factory whose definition is missing makes nothing.
  producers.factory->DefinitionId = 99;
  EXPECT_FALSE(GetResourceSourceDestination(producers.Sources(), Tools));
}

}  // namespace
}  // namespace Tavrin::Lumex
