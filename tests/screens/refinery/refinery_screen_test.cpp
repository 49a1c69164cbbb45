// The refinery screen without a window, over the client APIs and the in-process server: it opens on the first input's
// send bar, a train delivers, production runs and is claimed, a slot is bought and the refinery upgraded; the bar's
// refusals and the slots' faces follow the refinery, and what the screen cannot show sends the player back to the map.
#include "screens/refinery/refinery_screen.h"

#include <gmock/gmock.h>

#include "engine/world/world_show_switch.h"
#include "screens/destination_screen_fixture.h"
#include "server/refinery/refinery_creator.h"
#include "server/refinery/refinery_service.h"
#include "widgets/events/building_upgraded_event.h"
#include "widgets/formatting.h"
#include "world/environment/destinations/refinery_environment.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;
constexpr Id Steel = 7;
// The id of the definition, which the refinery built from it does not share: refineryId names that
// one refinery, this its kind.
constexpr Id SmelterDefinition = 700;

// Two copies of one refinery stand behind these tests: the server's in refineries, which creator
// fills and service serves, and the client's, which api holds after a load. A test that changes
// the server's copy has to load again before the client sees it, while a change to the client's
// copy is unknown to the server.
struct RefineryScreenTest : Testing::DestinationScreenTest {
  // The order matters: the definitions come first, then the refinery made from them, then the
  // service that answers for it, and only then the client's loads, which ask that service. The
  // screen is registered last, over an api that already holds the refinery.
  RefineryScreenTest() {
    CurrencyDefinition steel;
    steel.Id = Steel;
    steel.Name = "Steel";
    steel.Type = CurrencyType::Resource;
    steel.Asset2DKey.Asset2DKey = "Icon_Rsc_Steel";
    client.world.definitions.Put(steel);
    RefineryDefinition smelter;
    smelter.Id = SmelterDefinition;
    smelter.Name = "Smelter";
    // A run takes 20 coal and the refinery stores 40, so a full store feeds two runs.
    smelter.RecipeSlotDefinitions = {{.CurrencyDefinitionSelection = Coal, .Amount = 20, .Capacity = 40}};
    // A run yields 5 steel.
    smelter.ResultSlotDefinition = {.CurrencyDefinitionSelection = Steel, .Amount = 5, .Capacity = 100};
    // Level 1 runs for an hour and has no price; level 2 halves the run to 1800 seconds and costs
    // 10 gold to reach. There is no third level, so an upgrade from 2 has nowhere to go.
    smelter.LevelDefinitions = {
        {.Level = 1, .ProductionTime = 3600},
        {.Level = 2, .ProductionTime = 1800, .CurrencyTransactionDefinitions = {MakeTransaction(Gold, 10)}}};
    // Slot 0 has no price and is the player's from the start; slots 1 and 2 cost 30 and 60 gold.
    smelter.ProductionSlotBuyDefinitions = {{.SlotIndex = 0},
                                            {.SlotIndex = 1, .PriceDefinitions = {MakeTransaction(Gold, 30)}},
                                            {.SlotIndex = 2, .PriceDefinitions = {MakeTransaction(Gold, 60)}}};
    client.world.definitions.Put(smelter);
    refineries.Load();
    SpawnDefinition spawn;
    spawn.Id = 510;
    spawn.Selection = SmelterDefinition;
    refineryId = creator.Create(spawn, 21, 11)->Id;
    // The deleter does nothing because the service is a member of the fixture: the dispatcher
    // shares it and must not delete it.
    client.dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    // More coal than the 40 the refinery stores, so that the room left, and not the stock, limits
    // the first delivery.
    client.world.SetBalance(Coal, 60);
    // Enough for slot 1 at 30 and then level 2 at 10.
    client.world.SetBalance(Gold, 100);
    client.world.SetBalance(Gems, 200);
    // The client reads its own copy of the balances, so they are set on the server before this
    // load.
    client.LoadAll();
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed load
    // is recorded and the setup goes on.
    EXPECT_FALSE(api.Load().Result().HasError());

    StartScreens(false);
    RefineryScreenServices services;
    services.Common = CommonServices();
    services.Common.Analytics = &analytics;
    services.Common.World = &world;
    services.Common.WorldShown = &worldShown;
    services.Common.PlayerLevel = [] { return 8; };
    services.Common.ShopAvailable = true;
    // Finds a train's assignment by the trip's destination id among the client's refineries. The
    // destination's type is not looked at, and a refinery that the api does not hold gives null.
    services.Common.Assignments = [this](const AssigneeData& trip, Id trainId) -> const Assignment* {
      Refinery* refinery = api.Refineries().Find(trip.DestinationId);
      return refinery ? refinery->Assignment.Find(trainId) : nullptr;
    };
    services.Refineries = &api;
    RegisterRefineryScreen(navigation, services);
    ShowMap();
  }

  // An event without an id opens the fixture's own refinery, so a test can set another field
  // alone, as with DisableEnvironment, and leave the id out.
  RefineryState& Open(RefineryScreenOpenEvent event = {}) {
    if (event.Id == 0) {
      event.Id = refineryId;
    }
    return OpenState<RefineryState>(OpeningOf(event));
  }

  // The client's copy, to be read or changed in place. The result of Find is not checked, so this
  // may be called only while the api holds the refinery.
  Refinery& ClientRefinery() { return *api.Refineries().Find(refineryId); }
  Id TrainId(int index) const { return client.world.trainIds.at(static_cast<std::size_t>(index)); }
  RefineryView& View(RefineryState& state) const { return state.ViewController().TheView(); }
  ATrainDestinationWidget* TrainCard(RefineryState& state, int index) const { return CardIn(View(state), index); }

  // Declared before creator and service because both are built over it, and members are
  // initialized in the order of their declaration. As they share it, the service answers with the
  // very refinery that the creator made.
  RefineryRepository refineries{std::make_shared<Testing::MemoryTable>("RefinerysTable")};
  RefineryCreator creator{refineries, client.world.trains, client.world.dispatchers, client.world.definitions,
                          client.world.analytics};
  RefineryService service{{client.world.DeliveryParts(), refineries}};
  RefineryApi api{client.services, client.stock, client.trains, client.world.definitions};
  // Stands for the drawn map; its IsShown tells a test whether the map would be seen. It comes
  // before worldShown, which is built over it.
  UndrawnStage stage;
  WorldShowSwitch worldShown{stage};
  // Zero until the constructor has created the refinery; Open takes the same zero for "no id
  // given".
  Id refineryId = 0;
};

// Over the map the refinery is seen behind its card, as every destination is; its backdrop stands in only for a
// refinery that the camera does not turn to.
TEST_F(RefineryScreenTest, ShowsTheRefineryOnTheMapBehindItsCardAndItsBackdropOnlyWithoutIt) {
  // Set before the opening, so that a map found shown afterwards was turned on by the screen and
  // not left on from before.
  worldShown.SetRenderState(RenderState::OnlyUI);
  auto& state = Open();
  EXPECT_TRUE(stage.IsShown) << "the refinery is seen on the map";
  EXPECT_EQ(world.Focused, 1);
  EXPECT_FALSE(View(state).background->ActiveSelf());
  View(state).closeButton->Click();
  Run(1);

  // The switch is set again because the first opening changed it.
  worldShown.SetRenderState(RenderState::OnlyUI);
  auto& away = Open({.DisableEnvironment = true});
  // Focused counts over both openings: still 1 means that the second one added nothing.
  EXPECT_EQ(world.Focused, 1) << "the camera stays";
  EXPECT_TRUE(View(away).background->ActiveSelf());
}

TEST_F(RefineryScreenTest, ATrainWithNothingToTakeShowsANoughtWithoutASign) {
  // Changed on the server and then loaded, as the card counts from the client's balance.
  client.world.SetBalance(Coal, 0);
  client.LoadAll();
  auto& state = Open();
  ASSERT_NE(TrainCard(state, 0), nullptr);
  EXPECT_EQ(TrainCard(state, 0)->currencyWidget->amount->Text(), "0");
}

// The coal can be followed through the whole test: of 60 in stock 40 go by train, leaving 20; the
// refinery then stores 40, a run takes 20 of them, and its claim adds 5 steel to the stock.
TEST_F(RefineryScreenTest, FeedsTheRefineryByTrainRunsASlotAndClaimsIt) {
  auto& state = Open();
  EXPECT_EQ(state.ActiveTrainBar(), RefineryActiveTrainBar::Send) << "every entry opens the first input's bar";
  EXPECT_EQ(state.SelectedRecipeSlot(), 0);
  EXPECT_EQ(world.Focused, 1);
  RefineryView& view = View(state);
  RefineryRecipeSlot& coal = *view.recipeSlots.at(0);
  EXPECT_EQ(coal.currencyAmount->Text(), "0");
  EXPECT_EQ(coal.capacityAmount->Text(), "/ 40");
  EXPECT_FALSE(view.recipeSlots.at(1)->Object().ActiveSelf()) << "a recipe of one input hides the second element";
  EXPECT_EQ(view.trainsScrollSubView->actionDescription->Text(), "UI/States/Destination/TrainsHeader/SendTo Smelter");
  // Room for 40 of the 60 in stock, under the train's cargo of 50.
  ASSERT_NE(TrainCard(state, 0), nullptr);
  EXPECT_EQ(TrainCard(state, 0)->currencyWidget->amount->Text(), "-40");

  auto* slot = state.ViewController().Card(0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->State(), RefineryProductionSlotState::Empty);
  // Nothing is stored yet: the button looks refused, and a tap says what a run lacks instead of starting one.
  EXPECT_EQ(slot->produceButton->State(), UIButtonState::DisabledWithInteraction);
  EXPECT_THAT(slot->produceButton->Refusal(), testing::StartsWith(RefineryTextKeys::NeedInput));
  slot->produceButton->Click();
  Run(0.5);
  EXPECT_THAT(Toast(), testing::StartsWith(RefineryTextKeys::NeedInput));
  EXPECT_EQ(slot->State(), RefineryProductionSlotState::Empty);

  TrainCard(state, 0)->sendTrain->Click();
  Run(0.5);
  EXPECT_THAT(world.Sent, testing::ElementsAre(TrainId(0)));
  EXPECT_EQ(client.currencyApi.Balances().Get(Coal).Amount, 20);
  // The trip ends by the clock, which is moved by hand; the Run after it gives the screen its
  // ticks to notice.
  client.world.clock.Advance(TimeSpan::FromSeconds(30));
  Run(0.5);
  EXPECT_EQ(coal.currencyAmount->Text(), "40") << "the delivery counts as stored once it has arrived";
  EXPECT_EQ(slot->produceButton->State(), UIButtonState::Default);
  EXPECT_FALSE(slot->produceButton->IsRefused());

  slot->produceButton->Click();
  Run(0.5);
  EXPECT_EQ(slot->State(), RefineryProductionSlotState::Producing);
  // The face follows the state, and stays there: the trigger that loaded the empty face is not left to turn it back.
  EXPECT_TRUE(slot->speedUpButton->Object().ActiveSelf()) << "a running slot offers to finish now";
  EXPECT_FALSE(slot->produceButton->Object().ActiveSelf());
  EXPECT_EQ(slot->watchAdButton->Refusal(), NoAdAvailableText) << "no video can be filled, and a tap says so";
  EXPECT_EQ(coal.currencyAmount->Text(), "20");
  // Exactly the run of level 1. A run with no time left already counts as finished.
  client.world.clock.Advance(TimeSpan::FromSeconds(3600));
  Run(0.5);
  EXPECT_EQ(slot->State(), RefineryProductionSlotState::Finished);
  EXPECT_TRUE(slot->finishProductionButton->Object().ActiveSelf());
  EXPECT_FALSE(slot->speedUpButton->Object().ActiveSelf());
  slot->finishProductionButton->Click();
  Run(1);
  EXPECT_EQ(slot->State(), RefineryProductionSlotState::Empty);
  EXPECT_TRUE(slot->produceButton->Object().ActiveSelf());
  EXPECT_EQ(client.currencyApi.Balances().Get(Steel).Amount, 5);
  EXPECT_EQ(view.resultSlot->currencyAmount->Text(), "5") << "the product's stock follows the claim";
}

// With both dispatchers out on deliveries the row leads with the offer of more. A delivery needs no claim: once both
// have arrived their dispatchers are free, and while the screen stands the offer goes, and each train home says what it
// would carry as the stock changes after it came back.
TEST_F(RefineryScreenTest, TrainsHomeFromADeliveryFreeTheirDispatchersAndFollowTheStock) {
  // With room for 40 the first train would fill the refinery and leave the second nothing to do.
  // With 100 the first takes 50 of the 60 coal, its full cargo, and the second the last 10.
  RefineryDefinition roomy = *client.world.definitions.Find<RefineryDefinition>(SmelterDefinition);
  roomy.RecipeSlotDefinitions[0].Capacity = 100;
  client.world.definitions.Put(roomy);
  auto& state = Open();
  TrainsScrollSubView& list = *View(state).trainsScrollSubView;
  // The card may not exist at all, so the pointer is tested first; a missing card and a hidden one
  // both count as no offer.
  const auto offerShown = [&] {
    return list.DispatcherOfferCard() && list.DispatcherOfferCard()->Object().ActiveSelf();
  };
  TrainCard(state, 0)->sendTrain->Click();
  Run(0.5);
  TrainCard(state, 1)->sendTrain->Click();
  Run(1);
  ASSERT_EQ(world.Sent.size(), 2u);
  ASSERT_TRUE(offerShown()) << "every dispatcher is out";

  // More coal comes into the warehouse while both are out.
  client.world.SetBalance(Coal, 30);
  // The client's balance is set by hand to match the server's, since nothing is loaded again here.
  // Without this line the client would still count the stock as used up by the two trains.
  client.currencyApi.Balances().Get(Coal).Amount = 30;
  client.world.clock.Advance(TimeSpan::FromSeconds(30));
  Run(1);
  EXPECT_FALSE(offerShown()) << "both dispatchers came back with their trains";
  // Each train reckons for itself: 60 of 100 are stored, which leaves room for 40, but only 30 are
  // in stock, and a cargo of 50 holds them. So both cards say 30, although only one of the trains
  // can take them.
  for (const int index : {0, 1}) {
    ASSERT_NE(TrainCard(state, index), nullptr);
    EXPECT_TRUE(TrainCard(state, index)->Object().ActiveSelf());
    EXPECT_EQ(TrainCard(state, index)->currencyWidget->amount->Text(), "-30");
  }

  TrainCard(state, 0)->sendTrain->Click();
  Run(1);
  EXPECT_EQ(client.currencyApi.Balances().Get(Coal).Amount, 0);
  EXPECT_EQ(TrainCard(state, 1)->currencyWidget->amount->Text(), "0") << "the first train took the rest";
}

// A train sent to fetch the refinery's product starts on the map's route to the refinery, as a delivery does.
TEST_F(RefineryScreenTest, ATrainSentToFetchTheProductStartsOnTheMap) {
  // This is the server's copy, so the load on the next line is needed before the client knows of
  // any steel to fetch.
  refineries.Get(refineryId)->CurrencyAmounts.at(Steel) = 8;
  ASSERT_FALSE(api.Load().Result().HasError());
  auto& state = Open();
  // The task is kept in a variable so that it lives on while Run carries the fetch forward.
  Task<> fetching = state.FetchTrain(TrainId(1));
  Run(0.5);
  EXPECT_THAT(world.Sent, testing::ElementsAre(TrainId(1)));
  // The map is told the definition's id, not that of the refinery itself.
  EXPECT_THAT(world.SentTo, testing::ElementsAre(testing::Pair("Refinery", SmelterDefinition)));
}

TEST_F(RefineryScreenTest, BuysTheFirstLockedSlotAndUpgradesTheRefinery) {
  auto& state = Open();
  // Slot 1 can be bought, slot 2 shows a plain lock.
  ASSERT_EQ(state.ViewController().Poolables().size(), 3U);
  // The list holds the slots in their order, so the position is the slot's index. The cast gives
  // null for a card of another kind, and the check below then stops the test before either is
  // used.
  auto* first = dynamic_cast<RefineryLockedProductionSlotComponent*>(state.ViewController().Poolables()[1].Get());
  auto* second = dynamic_cast<RefineryLockedProductionSlotComponent*>(state.ViewController().Poolables()[2].Get());
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->padding->ActiveSelf());
  EXPECT_EQ(first->cost->Text(), "30");
  EXPECT_FALSE(first->gate->Object().ActiveSelf()) << "its price and button say what opens it";
  EXPECT_FALSE(second->padding->ActiveSelf());
  // The one after it says which line opens it and what it costs then; with the texts' keys as they stand here.
  EXPECT_TRUE(second->gate->Object().ActiveSelf());
  EXPECT_EQ(second->gate->Text(),
            std::string(RefineryTextKeys::LockedSlotAfter) + " " + RefineryTextKeys::LockedSlotPrice);

  first->btn->Click();
  Run(0.5);
  auto* buy = dynamic_cast<BuySlotDialog*>(ui.dialogs.Top());
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->confirmButtonWithIcon->amountText->Text(), "30");
  buy->confirmButtonWithIcon->Click();
  Run(1);
  EXPECT_TRUE(ClientRefinery().Slot(1)->Unlocked);
  // 100 less the slot's 30.
  EXPECT_EQ(client.currencyApi.Balances().Get(Gold).Amount, 70);
  EXPECT_NE(state.ViewController().Card(1), nullptr) << "the bought slot shows as a production card";

  // Asks for the card anew at each call, so that the reading after the upgrade does not go through
  // a pointer taken before it.
  const auto emptyCardTime = [&] { return state.ViewController().Card(0)->timeLeftText->Text(); };
  EXPECT_EQ(emptyCardTime(), FormatTimer(TimeSpan::FromSeconds(3600))) << "the empty card shows the level's run";

  View(state).upgradeComponent->upgradeButton->Click();
  Run(0.5);
  auto* upgrade = dynamic_cast<UpgradeRefineryDialog*>(ui.dialogs.Top());
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(upgrade->currentLevelText->Text(), "1");
  EXPECT_EQ(upgrade->nextLevelText->Text(), "2");
  upgrade->confirmButtonWithIcon->Click();
  Run(1);
  EXPECT_EQ(ClientRefinery().Level, 2);
  EXPECT_EQ(ui.dialogs.Top(), nullptr);
  EXPECT_FALSE(View(state).upgradeComponent->upgradeButton->Object().ActiveSelf()) << "level 2 is the top";
  EXPECT_EQ(emptyCardTime(), FormatTimer(TimeSpan::FromSeconds(1800))) << "and the run of the level reached";
  // Stays null if no such event was recorded; with several, the last one is kept. It points into
  // the recorded events, which still own it.
  const UpgradeBuildingAnalyticsEvent* upgraded = nullptr;
  for (const auto& event : analytics.Events) {
    if (const auto* found = dynamic_cast<const UpgradeBuildingAnalyticsEvent*>(event.get())) {
      upgraded = found;
    }
  }
  ASSERT_NE(upgraded, nullptr);
  EXPECT_EQ(upgraded->Level, 2) << "the level reached";
  EXPECT_EQ(upgraded->AmountSpent, 10) << "the price of the level reached";
}

TEST_F(RefineryScreenTest, ALockedSlotWithoutAPriceShowsPlainlyLockedAndBuysNothing) {
  RefineryDefinition smelter = *client.world.definitions.Find<RefineryDefinition>(SmelterDefinition);
  // Only the owned first slot has a buy row, priced, which the locked slots must not borrow.
  smelter.ProductionSlotBuyDefinitions = {{.SlotIndex = 0, .PriceDefinitions = {MakeTransaction(Gold, 5)}}};
  client.world.definitions.Put(smelter);
  auto& state = Open();
  auto* first = dynamic_cast<RefineryLockedProductionSlotComponent*>(state.ViewController().Poolables()[1].Get());
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->padding->ActiveSelf());
  // Fired directly and not through the card, so it is the answer to the event that is tested: it
  // must refuse a slot without a price whatever the card shows.
  navigation.Events().FireEvent(BuyProductionSlotEvent{.SlotIndex = 1});
  Run(0.5);
  EXPECT_EQ(ui.dialogs.Top(), nullptr);
  EXPECT_FALSE(ClientRefinery().Slot(1)->Unlocked);
}

TEST_F(RefineryScreenTest, ARefineryTheApiDoesNotHoldSendsThePlayerBackToTheMap) {
  // One link names an id that no refinery has, the other is not a number at all; both must end on
  // the map.
  for (const std::string link : {"RefineryState=999", "RefineryState=smelter"}) {
    SCOPED_TRACE(link);
    navigation.ShowDisplayableUrl(link);
    Run(1);
    EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "MainState");
  }
  // The next opening shows its refinery.
  auto& state = Open();
  // The model is optional and is read on the next line, so an empty one has to stop the test here.
  ASSERT_TRUE(state.Model().has_value());
  EXPECT_EQ(state.Model()->RefineryId, refineryId);
}

TEST_F(RefineryScreenTest, ARefusedSendGivesTheCardItsButtonBack) {
  auto& state = Open();
  // The client believes the train idle, but on the server it is out on a trip, so the server refuses the send.
  client.world.TrainAt(0).AssigneeData =
      AssigneeData{.DestinationType = "Mine",
                   .DestinationId = 1,
                   .TimerData = {.StartJourneyTime = client.world.clock.UtcNow(),
                                 .StopJourneyTime = client.world.clock.UtcNow() + TimeSpan::FromHours(1)}};
  TrainCard(state, 0)->sendTrain->Click();
  Run(0.5);
  // Sends counts the requests made, world.Sent the trains set going on the map: the request went
  // out, but a refused train must not be seen leaving.
  EXPECT_EQ(sends.Sends, 1);
  EXPECT_TRUE(world.Sent.empty());
  // A second request can be counted only if the button takes presses again, which makes this click
  // the real check.
  TrainCard(state, 0)->sendTrain->Click();
  Run(0.5);
  EXPECT_EQ(sends.Sends, 2) << "the send button was armed again";
}

TEST_F(RefineryScreenTest, TheSendBarSaysWhatATrainWouldCarryAndWhyItMayNotGo) {
  auto& state = Open();
  RefinerySendTrainScrollSubViewController& bar = state.ViewController().TrainSendScrollSubViewController();
  // A local copy that is never put back among the definitions; its slot reaches the bar through
  // the data built for each row.
  RefineryDefinition wide = *client.world.definitions.Find<RefineryDefinition>(SmelterDefinition);
  struct Case {
    std::int32_t Capacity, Stored, Stock, Cargo;
    // Units are the least of the room left, the stock and the cargo. Points are half the units,
    // with a half rounded to the even number: 5 units give 2.5 and so 2, 1 gives 0, 7 give 3.5 and
    // so 4, and 3 give 2.
    std::int32_t Units, Points;
    const char* Refusal;
  };
  // Different limits decide in turn: the cargo of 50 in the first row, the stock of 5 in the
  // second, the room for 1 in the third. A full refinery and an empty stock both come to no units,
  // but each has its own refusal.
  for (const Case& row : {Case{100, 40, 100, 50, 50, 25, ""}, Case{100, 60, 5, 50, 5, 2, ""},
                          Case{100, 99, 100, 50, 1, 0, ""}, Case{100, 100, 100, 50, 0, 0, RefineryTrainTexts::AllSent},
                          Case{100, 0, 0, 50, 0, 0, RefineryTrainTexts::NotEnoughMaterials},
                          Case{100, 93, 100, 50, 7, 4, ""}, Case{100, 97, 100, 50, 3, 2, ""}}) {
    SCOPED_TRACE(testing::Message() << row.Stored << " stored, " << row.Stock << " in stock");
    ClientRefinery().CurrencyAmounts[Coal] = row.Stored;
    client.currencyApi.Balances().Get(Coal).Amount = row.Stock;
    wide.RecipeSlotDefinitions[0].Capacity = row.Capacity;
    // Made new for each row, so that the bar starts over from this row's numbers and keeps nothing
    // of the row before.
    auto data = std::make_shared<RefinerySendTrainSubControllerData>();
    data->RefineryModel = *state.Model();
    data->RecipeSlotDefinition = wide.RecipeSlotDefinitions[0];
    bar.Initialize(data);
    // The cargo is given here in the model, so the rows do not depend on what the train itself can
    // hold.
    const TrainViewDataModel model{.TrainId = TrainId(0), .ResourceCapacity = row.Cargo};
    EXPECT_EQ(bar.Preview(model).Units, row.Units);
    EXPECT_EQ(bar.Preview(model).Points, row.Points);
    EXPECT_EQ(bar.CanSendTrain(model).Error, row.Refusal);
  }
}

TEST_F(RefineryScreenTest, ASlotLoadsInTheFaceOfItsProduction) {
  const DateTime now = client.world.clock.UtcNow();
  struct Case {
    bool Active;
    TimeSpan Left;
    RefineryProductionSlotState Face;
  };
  // The last two rows hold the edge: a run whose time is up this very moment is finished, just as
  // one that ended 5 seconds ago.
  for (const Case& row : {Case{false, TimeSpan(), RefineryProductionSlotState::Empty},
                          Case{true, TimeSpan::FromSeconds(60), RefineryProductionSlotState::Producing},
                          Case{true, TimeSpan(), RefineryProductionSlotState::Finished},
                          Case{true, TimeSpan::FromSeconds(-5), RefineryProductionSlotState::Finished}}) {
    SCOPED_TRACE(static_cast<int>(row.Face));
    RefineryProductionSlot& slot = *ClientRefinery().Slot(0);
    slot.IsActive = row.Active;
    // Started 10 seconds ago, so that even the row that finished 5 seconds ago has its finish
    // after its start.
    slot.StartTime = now - TimeSpan::FromSeconds(10);
    slot.FinishTime = now + row.Left;
    // Opened after the slot is set, since it is the face given at loading that is tested, not a
    // later change of it.
    auto& state = Open();
    EXPECT_EQ(state.ViewController().Card(0)->State(), row.Face);
    // Closed again so that the next row loads its cards afresh.
    View(state).closeButton->Click();
    Run(1);
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
