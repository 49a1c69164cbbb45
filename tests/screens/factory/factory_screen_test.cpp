// The factory screen without a window: it shows the continent's factory whatever the opener names, runs a recipe into
// storage and claims it, and without a factory there is nothing to show, so it goes back to the map.
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "screens/destination_screen_fixture.h"
#include "screens/factory/factory_state.h"
#include "widgets/events/screen_events.h"
#include "world/environment/destinations/factory_environment.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gold;
// The base fixture's world is not relied on for this currency: the constructor below puts its
// definition in before any recipe that names it.
constexpr Id Tools = 9;

struct FactoryScreenTest : Testing::DestinationScreenTest {
  FactoryScreenTest() {
    CurrencyDefinition tools;
    tools.Id = Tools;
    tools.Name = "Tools";
    tools.Type = CurrencyType::Resource;
    client.world.definitions.Put(tools);
    // Recipe 31 takes 1 gold and 1 of the tools and gives 2 tools back. It has no level
    // requirement, so it is the one recipe that gets a card.
    client.world.definitions.Put(FactoryRecipeDefinition{.Id = 31,
                                                         .ProductionTime = 60,
                                                         .Price = {MakeTransaction(Gold, 1), MakeTransaction(Tools, 1)},
                                                         .Reward = MakeTransaction(Tools, 2)});
    // The required level 20 is above the level 8 set below, which is what keeps this recipe off
    // the screen.
    client.world.definitions.Put(FactoryRecipeDefinition{
        .Id = 32, .Price = {MakeTransaction(Coal, 10)}, .Reward = MakeTransaction(Tools, 5), .PlayerLvRequired = 20});
    // The second queue row costs 40 gold and the second storage row 50, so a price read from the
    // wrong list would show in the test.
    client.world.definitions.Put(FactoryDefinition{
        .Id = 30,
        .Name = "Works",
        .FactoryQueueSlotPriceDefinitions = {{.Unlocked = true}, {.Price = MakeTransaction(Gold, 40)}, {}},
        .FactoryStorageSlotPriceDefinitions = {{.Unlocked = true}, {.Price = MakeTransaction(Gold, 50)}},
        .RecipeSlotDefinitions = {31, 32}});
    // Five gold covers the 1 that recipe 31 asks, and no tools are given, so one ingredient is
    // held and the other is short.
    client.world.SetBalance(Gold, 5);
    client.LoadAll();
    StartScreens(false);
    FactoryScreenServices services;
    services.Common = CommonServices();
    services.Common.PlayerLevel = [] { return 8; };
    services.Factory = &factoryApi;
    RegisterFactoryScreen(navigation, services);
    ShowMap();
  }

  // Built after the base's client and before the constructor's body, which hands its address to
  // the screen. TearDown drops the screens while this member still lives, so that pointer does not
  // outlast it.
  FactoryApi factoryApi{client.services, client.stock, client.world.definitions};
};

// Nothing is added to factoryApi here, and the map is already shown by the constructor, so there
// is a screen to return to.
TEST_F(FactoryScreenTest, WithoutAFactoryTheScreenGoesBackToTheMap) {
  navigation.ShowDisplayable({ScreenNames::Factory, FactoryScreenOpenEvent{.Id = 861}});
  Run(1);
  EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "MainState");
}

TEST_F(FactoryScreenTest, ShowsTheContinentsFactoryWhateverTheOpenerNames) {
  factoryApi.AddFactory(
      Factory{.Id = 5,
              .DefinitionId = 30,
              .QueueSlotsCount = 1,
              .StorageSlots = {{.SlotIndex = 0, .Unlocked = true}, {.SlotIndex = 1, .Unlocked = false}}});
  navigation.ShowDisplayable({ScreenNames::Factory, FactoryScreenOpenEvent{.Id = 999}});
  Run(1);
  // The cast below is unchecked, so the test has to stop here if another state is displayed.
  ASSERT_EQ(navigation.DisplayedDisplayable()->Name(), "FactoryState");
  auto& state = static_cast<FactoryState&>(*navigation.DisplayedDisplayable());
  FactoryView& view = state.ViewController().TheView();
  // The recipe above the player's level has no card.
  ASSERT_EQ(state.ViewController().Cards().size(), 1U);
  EXPECT_EQ(state.ViewController().Cards()[0]->Recipe().Id, 31);
  // Storage place 0 is unlocked but holds nothing, so its card hides, while an open queue place
  // shows as Empty. QueueSlotsCount is 1, so queue card 1 is the first locked one.
  EXPECT_EQ(view.factoryStorageCards[0]->State(), FactoryStorageCardState::Hide);
  EXPECT_EQ(view.factoryStorageCards[1]->State(), FactoryStorageCardState::Locked);
  EXPECT_EQ(view.factoryQueueCards[0]->State(), FactoryStorageCardState::Empty);
  EXPECT_EQ(view.factoryQueueCards[1]->State(), FactoryStorageCardState::Locked);
  EXPECT_EQ(view.factoryProductionCard->State(), FactoryProductionCardState::ProductionToEmpty);
  EXPECT_EQ(view.factoryQueueCards[1]->buyButton->amountText->Text(), "40") << "each locked place shows its own price";

  // The gold is held in full and the tools are short: each ingredient in its own tint, with its own amounts.
  const FactoryRecipeTooltip& tooltip = *state.ViewController().Cards()[0]->factoryRecipeTooltip;
  // Tints are drawn in eight bits a channel.
  const auto near = [](Colour drawn, Colour wanted) {
    // One step of eight bits is 1/255, about 0.004, so rounding stays within 0.01 where an exact
    // comparison could fail.
    return glm::all(glm::lessThan(glm::abs(drawn - wanted), Colour(0.01f)));
  };
  EXPECT_TRUE(near(tooltip.recipeImageLeft->Tint(), tooltip.defaultColor));
  EXPECT_TRUE(near(tooltip.recipeImageRight->Tint(), tooltip.missingColor));
  // Were the two colours alike, the two checks above would pass whichever tint was drawn.
  EXPECT_FALSE(near(tooltip.defaultColor, tooltip.missingColor));
  EXPECT_THAT(tooltip.recipePriceRight->amount->Text(), testing::HasSubstr("0"));
}

TEST(FactoryContent, EveryFactoryFitsTheScreensFourStorageAndThreeQueueCards) {
  const auto file = ContentFolder() / "definitions" / "FactoryDefinitions.json";
  // The parsed document is a temporary; auto copies Data out of it, so rows stays valid after this
  // line.
  const auto rows = ParseJson(ReadFile(file)).as_object().at("Data");
  const auto check = [](const boost::json::object& factory) {
    SCOPED_TRACE(factory.at("Name").as_string().c_str());
    // The bounds run opposite ways: more than four storage rows would leave some without a card,
    // and fewer than three queue rows would leave a card without a row.
    EXPECT_LE(factory.at("FactoryStorageSlotPriceDefinitions").as_array().size(), 4U);
    EXPECT_GE(factory.at("FactoryQueueSlotPriceDefinitions").as_array().size(), 3U);
  };
  // Data may be a list of factories or an object keyed by id; both go through the same check.
  if (rows.is_array()) {
    for (const auto& row : rows.as_array()) {
      check(row.as_object());
    }
  } else {
    for (const auto& [id, row] : rows.as_object()) {
      check(row.as_object());
    }
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
