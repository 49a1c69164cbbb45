// The continent screen over a new game on the shipped content: the maps listed by number, locked above the player's
// level; a locked map answers with the level toast and sends nothing, a reachable one unlocks at once, another owned
// map is previewed by one tap and switched to by a second, and the map shown and active closes the screen. The
// picked map's panel follows its mines and refineries live.
#include <algorithm>

#include <gmock/gmock.h>

#include "../screen_game.h"
#include "engine/ui/interface_node.h"
#include "framework/host/common_locator.h"
#include "screens/continent/continent_screen_names.h"
#include "screens/continent/continent_state.h"
#include "world/environment/destinations/factory_environment.h"
#include "world/environment/destinations/mine_environment.h"

namespace Tavrin::Lumex {
namespace {

using Testing::ScreenGame;

constexpr Id Colorado = 1;
constexpr Id California = 2;

// A new player with that much experience: 744 reaches level 8, where all three maps are open.
ScreenGame::SaveEdit WithExperience(std::int32_t experience) {
  return [=](const std::string& table, boost::json::object& json) {
    if (table != "PlayerLevelTable") {
      return;
    }
    for (auto& [id, record] : json["Data"].as_object()) {
      record.as_object()["Experience"] = experience;
    }
  };
}

// Where the continent leads: each opening is kept with its screen's name and data.
struct Opening {
  std::string Screen;
  std::any Data;
};

class LeadsTo final : public Displayable {
 public:
  LeadsTo(ViewVortexManager& manager, std::string screen, std::vector<Opening>* openings)
      : Displayable(manager, std::make_unique<Testing::StandInController>()),
        screen(std::move(screen)),
        openings(openings) {}

 protected:
  void OnEventRegister(EventBuilder& /*events*/) override {}
  Task<> OnTransitionIn(TransitionInfoPtr info) override {
    openings->push_back({screen, info->Data()});
    co_return;
  }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }

 private:
  std::string screen;
  std::vector<Opening>* openings;
};

float HeightOf(const SceneObject& object) {
  return dynamic_cast<const InterfaceNode&>(object.Node()).Size().y;
}

struct ContinentGame {
  explicit ContinentGame(std::int32_t experience = 0) : game(WithExperience(experience)) {
    continent = std::make_shared<ContinentApi>(*game.services, game.definitions.get());
    EXPECT_FALSE(continent->Load().Result().HasError());
    refineries = std::make_shared<RefineryApi>(*game.services, *game.stock, *game.trains, *game.definitions);
    EXPECT_FALSE(refineries->Load().Result().HasError());
    factories = std::make_shared<FactoryApi>(*game.services, *game.stock, *game.definitions);
    CommonLocator::Global().Register(continent);
    CommonLocator::Global().Register(refineries);
    CommonLocator::Global().Register(factories);
    for (const std::string screen : {"MapLoadingState", "MineState", "RefineryState", "FactoryState"}) {
      game.navigation->RegisterDisplayable(DisplayableDefinition{
          .Name = screen, .Make = [this, screen](ViewVortexManager& navigation) -> std::unique_ptr<Displayable> {
            return std::make_unique<LeadsTo>(navigation, screen, &openings);
          }});
    }
    RegisterContinentScreen(*game.navigation, {.Common = {.Trains = game.trains.get()}});
  }

  void Open() {
    // A new map stands: the map-loading screen hands over to the main map, the first checkpoint.
    if (Shown() == "MapLoadingState") {
      game.navigation->ShowDisplayable<Testing::MainMapStandIn>();
      game.Settle();
    }
    game.navigation->ShowDisplayable(ScreenNames::Continent);
    game.Settle(60);
  }
  // Leaves the screen and comes back to it, as the player does from the map.
  void Reopen() {
    game.navigation->Events().FireEvent(ScreenCloseEvent{});
    game.Settle(60);
    Open();
  }
  ContinentState& Screen() { return game.DisplayedAs<ContinentState>(); }
  ContinentView& View() { return Screen().ViewController().TheView(); }
  MapContinentWidget& Card(const std::string& map) { return *View().MapContinentWidgets().at(map); }
  MapPinComponent& Pin(const std::string& map) { return *View().CurrentContinent()->PinOf(map); }
  void Tap(UIButton& button) {
    game.Tap(button);
    game.Settle(60);
  }
  Id ActiveMapDefinition() const { return continent->ActiveMap()->Definition.DefinitionId; }
  // The screen shown: the continent, the map's stand-in, or the last screen it led to.
  std::string Shown() const {
    const std::string shown = game.Displayed();
    return shown == "LeadsTo" ? openings.back().Screen : shown;
  }

  ScreenGame game;
  std::shared_ptr<ContinentApi> continent;
  std::shared_ptr<RefineryApi> refineries;
  std::shared_ptr<FactoryApi> factories;
  std::vector<Opening> openings;
};

TEST(ContinentScreen, ListsTheMapsByNumberAndALockedMapOnlySaysItsLevel) {
  ContinentGame play;
  // The list follows the maps' numbers, not the continent's order.
  auto region = *play.game.definitions->Find<ContinentDefinition>(play.continent->Continent()->Definition);
  std::ranges::reverse(region.MapDefinitions);
  play.game.definitions->Put(region);
  play.Open();
  ASSERT_EQ(play.Shown(), "ContinentState") << testing::PrintToString(play.game.TakeProblems());

  std::vector<std::string> order;
  for (const auto& child : play.View().mapContinentWidgetContainer->Children()) {
    if (const auto* card = child->Get<MapContinentWidget>(); card && child->ActiveSelf()) {
      order.push_back(card->mapName->Text());
    }
  }
  EXPECT_THAT(order, testing::ElementsAre("Colorado", "California", "Ohio"));

  struct Case {
    std::string Map;
    ContinentMapPinState State;
  };
  for (const Case& each :
       {Case{"Colorado", ContinentMapPinState::Active}, Case{"California", ContinentMapPinState::Locked},
        Case{"Ohio", ContinentMapPinState::Locked}}) {
    SCOPED_TRACE(each.Map);
    const bool locked = each.State == ContinentMapPinState::Locked;
    MapContinentWidget& card = play.Card(each.Map);
    EXPECT_EQ(card.IsOpen(), each.State == ContinentMapPinState::Active);
    EXPECT_EQ(card.lockedIcon->ActiveSelf(), locked);
    EXPECT_EQ(card.grayFilter->ActiveSelf(), locked);
    MapPinComponent& pin = play.Pin(each.Map);
    EXPECT_EQ(pin.CurrentState(), each.State);
    EXPECT_EQ(pin.lockedIcon->ActiveSelf(), locked);
    EXPECT_EQ(pin.glow->ActiveSelf(), !locked);
  }
  // Only the open card is the taller one, and a locked card keeps its closed size.
  EXPECT_FLOAT_EQ(HeightOf(play.Card("Colorado").Object()), MapCardSize::Open);
  EXPECT_FLOAT_EQ(HeightOf(play.Card("Ohio").Object()), MapCardSize::Closed);
  // The tutorial finds each map's pin by its key.
  EXPECT_EQ(play.Pin("California").Btn().Key(), fmt::format("Map_{}", California));

  play.Tap(play.Pin("California").Btn());
  EXPECT_EQ(play.game.LastToast(), "Unlocks at level 7");
  EXPECT_EQ(play.continent->Maps().size(), 1u) << "nothing was asked of the server";
  EXPECT_EQ(play.Shown(), "ContinentState");
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

TEST(ContinentScreen, UnlocksAReachableMapAtOncePreviewsAnOwnedOneAndSwitchesOnTheSecondTap) {
  ContinentGame play(744);
  play.Open();
  play.Tap(*play.Card("California").btn);
  EXPECT_EQ(play.Shown(), "MapLoadingState");
  EXPECT_EQ(play.continent->Maps().size(), 2u);
  EXPECT_EQ(play.ActiveMapDefinition(), Colorado) << "until the map loads, as the map's loading does next";
  ASSERT_FALSE(play.continent->Load().Result().HasError());
  EXPECT_EQ(play.ActiveMapDefinition(), California);

  // The next visit shows the map last picked; one tap on Colorado previews it and asks nothing.
  play.Open();
  EXPECT_TRUE(play.Card("California").IsOpen());
  play.Tap(play.Pin("Colorado").Btn());
  EXPECT_EQ(play.Shown(), "ContinentState");
  EXPECT_TRUE(play.Card("Colorado").IsOpen());
  EXPECT_FALSE(play.Card("California").IsOpen());
  EXPECT_EQ(play.Pin("Colorado").CurrentState(), ContinentMapPinState::Active);
  EXPECT_EQ(play.Pin("California").CurrentState(), ContinentMapPinState::Unlocked);
  EXPECT_EQ(play.View().mapDestinationWidget->mapName->Text(), "Colorado");
  EXPECT_EQ(play.ActiveMapDefinition(), California);

  // The second tap switches to it, which the map's loading reads back from the server.
  play.Tap(play.Card("Colorado").BtnOpen());
  EXPECT_EQ(play.Shown(), "MapLoadingState");
  EXPECT_EQ(play.ActiveMapDefinition(), California) << "until the map loads";
  ASSERT_FALSE(play.continent->Load().Result().HasError());
  EXPECT_EQ(play.ActiveMapDefinition(), Colorado);

  // The map shown and active closes the screen, by its card as by the back key.
  play.Open();
  play.Tap(play.Card("Colorado").BtnOpen());
  EXPECT_EQ(play.Shown(), "MainMapStandIn");
  play.Open();
  play.game.ui.host.Pointer().BackPressed.Raise();
  play.game.Settle(60);
  EXPECT_EQ(play.Shown(), "MainMapStandIn");
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

TEST(ContinentScreen, AFailedUnlockIsLoggedAndTheNextVisitShowsTheActiveMap) {
  ContinentGame play(744);
  play.Open();
  // A map that no definition names skips the level test and goes to the server, which refuses it.
  play.game.navigation->Events().FireEvent(SelectMapEvent(999));
  play.game.Settle(60);
  EXPECT_EQ(play.Shown(), "ContinentState");
  EXPECT_THAT(play.game.TakeProblems(),
              testing::Contains(testing::HasSubstr("Map definition id 999 is not part of continent definition")));
  play.Open();
  EXPECT_EQ(play.Screen().MapDefinitionId(), Colorado);
  EXPECT_TRUE(play.Card("Colorado").IsOpen());
}

TEST(ContinentScreen, TheBackKeyWaitsForTheOpenButtonAndTheFactoryButtonForAFactory) {
  ContinentGame play;
  play.Open();
  EXPECT_FALSE(play.View().factoryBtn->Object().ActiveSelf());
  play.Card("Colorado").BtnOpen().SetState(UIButtonState::Disabled);
  play.game.ui.host.Pointer().BackPressed.Raise();
  play.game.Settle(60);
  EXPECT_EQ(play.Shown(), "ContinentState");
  play.Card("Colorado").BtnOpen().Object().SetActive(false);
  play.game.ui.host.Pointer().BackPressed.Raise();
  play.game.Settle(60);
  EXPECT_EQ(play.Shown(), "ContinentState");

  play.factories->AddFactory(Factory{.Id = 7, .Unlocked = true});
  play.Reopen();
  ASSERT_TRUE(play.View().factoryBtn->Object().ActiveSelf());
  play.Tap(*play.View().factoryBtn);
  EXPECT_EQ(play.Shown(), "FactoryState");
  const auto* opened = std::any_cast<FactoryScreenOpenEvent>(&play.openings.back().Data);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Id, 7);
}

TEST(ContinentScreen, TheMineWidgetShowsItsStockAndMarksTripsEndedOrUnderWay) {
  ContinentGame play;
  play.Open();
  const auto& mines = play.View().mapDestinationWidget->MineWidgets();
  ASSERT_FALSE(mines.empty());
  MineContinentWidget& widget = *mines.front();
  Mine& mine = *play.game.mineApi->Mines().Find(widget.MineId());
  const MineLevelDefinition& level = *play.game.definitions->Find(mine.Definition)->LevelRow(mine.Level);
  EXPECT_EQ(widget.valueText->Text(), fmt::format("{}/{}", mine.LastAmount, level.ResourceCapacity));

  const DateTime now = play.game.clock.UtcNow();
  const auto trip = [](DateTime ends) { return Assignment{.TimerData = {.StopJourneyTime = ends}}; };
  struct Case {
    const char* Name;
    std::vector<DateTime> Ends;
    bool Delivery;
    bool Checkmark;
  };
  for (const Case& each :
       {Case{"no train", {}, false, false}, Case{"one on its way", {now + TimeSpan::FromSeconds(60)}, true, false},
        Case{"one back beside one on its way", {now, now + TimeSpan::FromSeconds(60)}, false, true}}) {
    SCOPED_TRACE(each.Name);
    mine.Assignment.clear();
    for (std::size_t index = 0; index < each.Ends.size(); ++index) {
      mine.Assignment.try_emplace(static_cast<Id>(900 + index), trip(each.Ends[index]));
    }
    play.game.Settle(2);
    EXPECT_EQ(widget.deliveryIndicator->ActiveSelf(), each.Delivery);
    EXPECT_EQ(widget.checkmarkIndicator->ActiveSelf(), each.Checkmark);
  }
  mine.Assignment.clear();

  // A level the definition has no row for leaves the widget as it was.
  const std::string shown = widget.valueText->Text();
  mine.Level = 99;
  play.game.Settle(2);
  EXPECT_EQ(widget.valueText->Text(), shown);
  mine.Level = 1;

  play.Tap(*widget.btn);
  ASSERT_EQ(play.Shown(), "MineState");
  const auto* opened = std::any_cast<MineScreenOpenEvent>(&play.openings.back().Data);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Id, mine.Id);
  EXPECT_TRUE(opened->DisableEnvironment);
}

TEST(ContinentScreen, TheRefineryWidgetTurnsItsCogwheelWhileProducingAndFillsWhenFinished) {
  ContinentGame play;
  play.Open();
  const auto& shown = play.View().mapDestinationWidget->RefineryWidgets();
  ASSERT_FALSE(shown.empty());
  RefineryContinentWidget& widget = *shown.front();
  Refinery& refinery = *play.refineries->Refineries().Find(widget.RefineryId());
  const RefineryDefinition& definition = *play.game.definitions->Find(refinery.Definition);
  EXPECT_FALSE(widget.CogwheelTurning());
  EXPECT_FLOAT_EQ(widget.CogwheelRotation(), 0);

  // An input stocked at exactly a production's worth shows as enough; one short of it does not.
  const RefineryCurrencyDefinition& input = definition.RecipeSlotDefinitions.front();
  PinRecipe& recipe = *widget.pinRecipeGroup->pinRecipes.front();
  const auto enough = [&recipe] { return recipe.uiProgressImage->Tint().g > recipe.uiProgressImage->Tint().r; };
  refinery.CurrencyAmounts.insert_or_assign(input.CurrencyDefinitionSelection.DefinitionId, input.Amount);
  play.game.Settle(2);
  EXPECT_TRUE(enough());
  refinery.CurrencyAmounts.insert_or_assign(input.CurrencyDefinitionSelection.DefinitionId, input.Amount - 1);
  play.game.Settle(2);
  EXPECT_FALSE(enough());

  // A production running when the panel loads turns the cogwheel until it finishes, which fills the bar.
  const DateTime now = play.game.clock.UtcNow();
  refinery.ProductionSlots.push_back({.SlotIndex = 77,
                                      .Unlocked = true,
                                      .StartTime = now,
                                      .FinishTime = now + TimeSpan::FromSeconds(30),
                                      .IsActive = true});
  play.Reopen();
  RefineryContinentWidget& reloaded = *play.View().mapDestinationWidget->RefineryWidgets().front();
  EXPECT_TRUE(reloaded.CogwheelTurning());
  play.game.ui.Frames(30);
  EXPECT_NE(reloaded.CogwheelRotation(), 0);
  EXPECT_FLOAT_EQ(reloaded.progressFill->Fill(), 0);
  play.game.clock.Advance(TimeSpan::FromSeconds(31));
  play.game.Settle(2);
  EXPECT_FALSE(reloaded.CogwheelTurning());
  EXPECT_FLOAT_EQ(reloaded.CogwheelRotation(), 0);
  EXPECT_FLOAT_EQ(reloaded.progressFill->Fill(), 1);
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex
