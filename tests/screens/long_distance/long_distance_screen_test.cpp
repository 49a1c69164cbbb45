// The long-distance line's screen without a window, over the client APIs and the in-process server: its slot cards,
// a train sent to a slot and collected, a slot whose last reward expires while a train is on its way to another, and
// a send the line refuses.
#include <gmock/gmock.h>

#include "client/long_distance/long_distance_api.h"
#include "screens/destination_screen_fixture.h"
#include "screens/long_distance/long_distance_state.h"
#include "server/long_distance/long_distance_service.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Gold;

RewardTableDefinition FixedTable(Id id, Id currency, std::int32_t amount) {
  RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(currency);
  return {.Id = id, .Name = "Table", .RewardRowDefinitions = {row}};
}

// A line of two slots whose rewards of 10 gold expire a day apart, three to a queue; a trip takes an hour. Its second
// level costs 50 gold and its third 80.
struct LongDistanceScreenTest : Testing::DestinationScreenTest {
  LongDistanceScreenTest() {
    CurrencyDefinition gold = *client.world.definitions.Find<CurrencyDefinition>(Gold);
    gold.Asset2DKey.Asset2DKey = "Icon_Coins";
    client.world.definitions.Put(gold);
    client.world.definitions.Put(FixedTable(901, Gold, 10));
    LongDistanceDestinationSlotDefinition slot{.Id = 1, .Name = "Denver", .OnRailsTime = 60, .SumTime = 3600};
    slot.RewardDefinition.CommonRewardTableIds = {901};
    client.world.definitions.Put(slot);
    LongDistanceDestinationDefinition line{.Id = 1, .Name = "Line"};
    line.LevelDefinitions = {
        {.Level = 1, .TrainSlots = 2, .RewardSlots = 1},
        {.Level = 2, .TrainSlots = 2, .RewardSlots = 1, .UpgradePrice = {MakeTransaction(Gold, 50)}},
        {.Level = 3, .TrainSlots = 2, .RewardSlots = 1, .UpgradePrice = {MakeTransaction(Gold, 80)}}};
    line.SlotDefinitionIds = {{1}, {1}};
    client.world.definitions.Put(line);
    destinations.Load();
    slots.Load();
    EXPECT_FALSE(creator.Create(client.world.session, 1, 21).HasError());
    client.world.SetBalance(Gold, 100);
    client.dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    client.LoadAll();
    EXPECT_FALSE(api.Load().Result().HasError());

    StartScreens(false);
    LongDistanceScreenServices services;
    services.Common = CommonServices();
    services.Common.Texts = &texts;
    services.Common.CountSentTrain = [] {};
    services.Common.Assignments = [this](const AssigneeData& trip, Id trainId) -> const Assignment* {
      const LongDistanceDestinationSlot* slot = api.FindSlot(trip.DestinationId);
      return slot ? slot->Assignment.Find(trainId) : nullptr;
    };
    services.Lines = &api;
    RegisterLongDistanceScreen(navigation, services);
    ShowMap();
  }

  LongDistanceTravelState& Open() {
    return OpenState<LongDistanceTravelState>(OpeningOf(OpenLongDistanceDestinationEvent{.MapId = 21}));
  }

  Id SlotId(std::size_t index) const { return slots.GetAll().at(index)->Id; }
  Id TrainId(int index) const { return client.world.trainIds.at(static_cast<std::size_t>(index)); }
  LongDistanceTravelView& View(LongDistanceTravelState& state) const { return state.ViewController().TheView(); }
  ATrainDestinationWidget* CardOf(LongDistanceTravelState& state, int index) const {
    return CardIn(View(state), index);
  }
  LongDistanceDestinationSlotPoolable* SlotCard(LongDistanceTravelState& state, std::size_t index) const {
    return View(state).ShownSlot(SlotId(index));
  }
  // The amounts that the open upgrade dialog's price shows.
  std::vector<std::string> DialogPrices() const {
    std::vector<std::string> shown;
    auto* dialog = dynamic_cast<TextRowDialog*>(ui.dialogs.Top());
    if (!dialog) {
      return shown;
    }
    for (ResourceStrokeWidget* price : dialog->currencyContainer->FindAllInChildren<ResourceStrokeWidget>()) {
      if (price->Object().ActiveInHierarchy()) {
        shown.push_back(price->amount->Text());
      }
    }
    return shown;
  }

  // Sends the first train to the second slot, which is selected first.
  void SendFirstTrainToSecondSlot(LongDistanceTravelState& state) {
    SlotCard(state, 1)->cardButton->Click();
    Run(0.5);
    ASSERT_EQ(state.SelectedSlot(), SlotId(1));
    CardOf(state, 0)->sendTrain->Click();
    Run(0.5);
    ASSERT_TRUE(slots.Get(SlotId(1))->IsUnderWay());
  }

  Testing::SpelledTexts texts;
  LongDistanceDestinationRepository destinations{
      std::make_shared<Testing::MemoryTable>("LongDistanceDestinationTable")};
  LongDistanceDestinationSlotRepository slots{std::make_shared<Testing::MemoryTable>("TrainSlotTable")};
  LongDistanceDestinationSlotCreator slotCreator{slots, client.world.trains, client.world.definitions, client.random,
                                                 client.world.clock};
  LongDistanceDestinationCreator creator{destinations, slotCreator, client.world.definitions};
  LongDistanceDestinationService service{{destinations, slots, client.world.trains, slotCreator, client.world.stock,
                                          client.rewards, client.world.settings, client.world.definitions,
                                          client.world.clock}};
  LongDistanceDestinationApi api{client.services, client.stock, client.trains, client.world.definitions,
                                 client.rewardApi};
};

TEST_F(LongDistanceScreenTest, ShowsEachSlotsRewardAndTimeThenSendsAndCollectsAndWatchesTheFreeSlotAgain) {
  auto& state = Open();
  ASSERT_TRUE(state.IsInitialized());
  EXPECT_EQ(state.SelectedSlot(), SlotId(0));
  LongDistanceDestinationSlotPoolable* first = SlotCard(state, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->destinationName->Text(), "text of Denver");
  EXPECT_EQ(first->commonRewards.at(0)->amountText->Text(), "10");
  Run(0.3);
  EXPECT_TRUE(first->rewardTimer->Object().ActiveSelf());
  EXPECT_EQ(first->rewardTimer->amount->Text(), "86400s") << "a day to earn it";
  EXPECT_EQ(first->timerCaption->Text(), "text of UI/States/Shop/EndsIn") << "the timer says what it counts";

  CardOf(state, 0)->sendTrain->Click();
  Run(0.5);
  ASSERT_TRUE(slots.Get(SlotId(0))->IsUnderWay());
  EXPECT_EQ(state.WatchedRewards().at(SlotId(0)).Expiration, DateTime::MaxValue());
  EXPECT_FALSE(first->rewardTimer->Object().ActiveSelf()) << "a travelling train's reward does not expire";
  // The travelling train's card names the slot where it shows an amount otherwise, within the card.
  const auto fits = [](const Label& name) {
    EXPECT_EQ(name.Text(), "text of Denver");
    EXPECT_LE(name.Item().Number("contentWidth"), name.Item().Number("width") + 0.5);
  };
  fits(*CardOf(state, 0)->currencyWidget->amount);
  // The slot's card shows the trip under way and its time left, which runs down.
  EXPECT_TRUE(first->tripText->Object().ActiveInHierarchy());
  EXPECT_EQ(first->tripText->Text(), "text of UI/Buttons/TrainOnRoute\n3600s");
  client.world.clock.Advance(TimeSpan::FromSeconds(1800));
  Run(1.5);
  EXPECT_EQ(first->tripText->Text(), "text of UI/Buttons/TrainOnRoute\n1800s");

  client.world.clock.Advance(TimeSpan::FromSeconds(1801));
  Run(0.5);
  ASSERT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Collect);
  EXPECT_EQ(first->tripText->Text(), "text of UI/States/LongDistance/TripArrived") << "no longer on its way";
  fits(*CardOf(state, 0)->collectCurrencyWidget->amount);
  CardOf(state, 0)->collectButton->Click();
  Run(1);
  EXPECT_FALSE(slots.Get(SlotId(0))->IsUnderWay());
  EXPECT_EQ(client.world.Balance(Gold), 110);
  // Free again, the slot's card shows the reward a train would earn now, and the tick watches it.
  EXPECT_NE(state.WatchedRewards().at(SlotId(0)).Expiration, DateTime::MaxValue());
  Run(0.3);
  EXPECT_TRUE(first->rewardTimer->Object().ActiveSelf());
}

TEST_F(LongDistanceScreenTest, ASlotWithNoRewardLeftIsHiddenAndTheOtherSlotsAndTheTrainsGoOn) {
  auto& state = Open();
  SendFirstTrainToSecondSlot(state);
  // Every reward of the free slot expires, and the server is not asked again before the card goes.
  client.world.clock.Advance(TimeSpan::FromDays(4));
  Run(1);
  EXPECT_FALSE(SlotCard(state, 0)->Object().ActiveSelf()) << "nothing is left to earn there";
  EXPECT_FALSE(state.WatchedRewards().contains(SlotId(0))) << "its expired reward is watched no longer";
  EXPECT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Collect) << "the list's trips still end";
}

TEST_F(LongDistanceScreenTest, ARefusedSendIsToastedInWordsAndTheCardKeepsItsButton) {
  auto& state = Open();
  SendFirstTrainToSecondSlot(state);
  SlotCard(state, 0)->cardButton->Click();
  Run(0.5);
  // The train is out on the line; a send of it again is the client's own refusal.
  navigation.Events().FireEvent(
      TrainWidgetSendEvent{.Train = std::make_shared<Train>(*client.trains.Find(TrainId(0)))});
  Run(0.5);
  EXPECT_EQ(Toast(), "text of UI/Toasts/Train/NotAvailable");
  EXPECT_TRUE(CardOf(state, 1)->sendTrain->Object().ActiveInHierarchy());
}

TEST_F(LongDistanceScreenTest, UpgradingWhileATrainIsOutAsksToCollectFirst) {
  auto& state = Open();
  SendFirstTrainToSecondSlot(state);
  View(state).upgradeButton->Click();
  Run(0.5);
  EXPECT_EQ(Toast(), "text of UI/Toasts/LDD/CollectRewardsBeforeUpgrade");
  EXPECT_EQ(ui.dialogs.OpenCount(), 0U);
}

TEST_F(LongDistanceScreenTest, TheUpgradeDialogShowsTheNextLevelsPriceEachTimeItOpens) {
  auto& state = Open();
  View(state).upgradeButton->Click();
  Run(0.5);
  EXPECT_THAT(DialogPrices(), testing::ElementsAre("50"));
  auto* dialog = dynamic_cast<TextRowDialog*>(ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  dialog->Confirm()->Click();
  Run(1);
  ASSERT_EQ(client.world.Balance(Gold), 50);
  ASSERT_EQ(ui.dialogs.OpenCount(), 0U);

  View(state).upgradeButton->Click();
  Run(0.5);
  EXPECT_THAT(DialogPrices(), testing::ElementsAre("80")) << "the third level's price, not the second's";
}

}  // namespace
}  // namespace Tavrin::Lumex
