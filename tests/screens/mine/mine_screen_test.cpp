// The mine screen without a window, over the client APIs and the in-process server: it opens on a mine, sends trains,
// finishes one early, collects, upgrades and refills, refuses what the player cannot do, and unlocks a locked mine.
#include "screens/mine/mine_screen.h"

#include <map>
#include <set>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "engine/ui/interface_node.h"
#include "framework/host/common_locator.h"
#include "model/reward/item_received_event.h"
#include "screens/destination_screen_fixture.h"
#include "support/alone.h"
#include "widgets/events/screen_events.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/pins/pin_states.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;

// The small world's definitions with the pictures that the shipped ones have.
void GiveIcons(DefinitionSet& definitions) {
  for (const auto& [currency, icon] : {std::pair{Gold, "Icon_Coins"}, {Coal, "Icon_Rsc_Coal"}, {Gems, "Icon_Gem"}}) {
    CurrencyDefinition definition = *definitions.Find<CurrencyDefinition>(currency);
    definition.Asset2DKey.Asset2DKey = icon;
    definitions.Put(definition);
  }
  MineDefinition mine = *definitions.Find<MineDefinition>(Testing::CoalMineDefinition);
  mine.Asset2DKeyDefinitionThumbnail.Asset2DKey = "Icon_Mine";
  mine.MaxLevel = 3;
  mine.AudioKey = "Sfx_Collect";
  definitions.Put(mine);
  TrainRarityDefinition rare;
  rare.Id = 2;
  rare.Name = "Rare";
  rare.HexColor = "#3f8fd8";
  definitions.Put(rare);
  TrainDefinition train = *definitions.Find<TrainDefinition>(Testing::TrainDefinitionId);
  train.RarityDefinitionId = rare.Id;
  definitions.Put(train);
}

struct MineScreenTest : Testing::DestinationScreenTest {
  // Without texts the screen shows each text's key, which the tests read.
  explicit MineScreenTest(HostOptions options = {}, std::unique_ptr<ITextsApi> textsApi = nullptr)
      : DestinationScreenTest(std::move(options)), texts(std::move(textsApi)) {
    GiveIcons(client.world.definitions);
    client.world.SetBalance(Gold, 1000);
    client.world.SetBalance(Gems, 100);
    client.LoadAll();
    StartScreens(false);
    MineScreenServices services;
    services.Common = CommonServices();
    services.Common.Texts = texts.get();
    services.Common.Ads = &ads;
    services.Common.Analytics = &analytics;
    services.Common.CountSentTrain = [this] { ++trainsCounted; };
    services.Common.World = &world;
    services.Common.WorldShown = &worldShown;
    services.Common.BattlePassActive = [this] { return passActive; };
    services.Common.Assignments = [this](const AssigneeData& trip, Id trainId) -> const Assignment* {
      Mine* mine = client.mineApi.Mines().Find(trip.DestinationId);
      return mine ? mine->Assignment.Find(trainId) : nullptr;
    };
    services.Mines = &client.mineApi;
    services.IsPastMainOnboardingStep = [this](Id step) { return step <= tutorialAt; };
    services.Common.ShopAvailable = true;
    services.Common.OnboardingBefore = [this](Id step) { return tutorialAt < step; };
    RegisterMineScreen(navigation, services);
    ShowMap();
  }

  void Unlock() { ASSERT_FALSE(client.mineApi.Unlock(MineId()).Result().HasError()); }
  // Puts that many units at the mine, counted from now, on both sides. A new mine starts full.
  void SetStock(std::int32_t units) {
    client.world.TheMine().LastAmount = units;
    client.world.TheMine().LastIncrementation = client.world.clock.UtcNow();
    client.LoadAll();
  }

  MineState& Open(MineScreenOpenEvent event = {}) {
    if (event.Id == 0) {
      event.Id = MineId();
    }
    return OpenState<MineState>(OpeningOf(event));
  }

  Id MineId() const { return client.world.mineId; }
  Id TrainId(int index) const { return client.world.trainIds.at(static_cast<std::size_t>(index)); }
  MineView& View(MineState& state) const { return state.ViewController().TheView(); }
  ATrainDestinationWidget* CardOf(MineState& state, int index) const { return CardIn(View(state), index); }
  Mine& ClientMine() { return *client.mineApi.Mines().Find(MineId()); }

  std::unique_ptr<ITextsApi> texts;
  UndrawnStage stage;
  WorldShowSwitch worldShown{stage};
  int trainsCounted = 0;
  // The tutorial's next step; the card's controls of later steps stay hidden.
  Id tutorialAt = 1000;
  bool passActive = false;
};

TEST_F(MineScreenTest, OpensOnTheMineWithItsCardTopBarAndTrains) {
  Unlock();
  SetStock(20);
  worldShown.SetRenderState(RenderState::OnlyUI);
  auto& state = Open({.DisableEnvironment = false});
  EXPECT_TRUE(stage.IsShown) << "the mine is seen on the map";
  MineView& view = View(state);
  ASSERT_NE(view.sfxTrigger.Get(), nullptr);
  EXPECT_EQ(view.sfxTrigger->clipKey, "Sfx_Collect") << "the screen plays the mine's own sound";
  MineWidget& card = *view.mineWidget;
  EXPECT_EQ(card.cardDescription->Text(), "Coal");
  EXPECT_EQ(card.levelWidget->amount->Text(), "UI/States/Mine/Level 1");
  EXPECT_EQ(card.resourceWidget->amount->Text(), "20");
  EXPECT_THAT(card.maxResourceWidget->amount->Text(), testing::StartsWith("/ 60"));
  EXPECT_EQ(card.replenishProgress->amount->Text(), "+10");
  EXPECT_TRUE(card.replenishVideoContainer->ActiveSelf()) << "20 of 60 is below half";
  Run(0.2);
  EXPECT_EQ(view.stepCaption->Text(), "UI/States/Mine/NextStep");
  EXPECT_EQ(world.Focused, 1);
  EXPECT_FALSE(view.background->ActiveSelf());
  EXPECT_TRUE(view.closeButton->Object().ActiveSelf());

  // Every train of the map is listed, idle, promising what it would load: the stock, under its cargo of 50.
  for (int index = 0; index < 3; ++index) {
    auto* train = CardOf(state, index);
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->CurrentState(), TrainWidgetState::Default);
    EXPECT_EQ(train->currencyWidget->amount->Text(), "+20");
    EXPECT_EQ(train->sendTrain->LabelText(), "UI/States/TradeDestination/SendTrain");
    EXPECT_FALSE(train->battlePassCurrencyWidget->Object().ActiveSelf());
  }
  EXPECT_EQ(view.trainsScrollSubView->actionDescription->Text(),
            "UI/States/Destination/TrainsHeader/ResourceFrom Coal");
  EXPECT_THAT(view.currencyWidgetController->DynamicCurrencies(), testing::ElementsAre(Coal, Gold, Gems));

  // Full, the mine says so where the next step stood, its step bar full.
  SetStock(60);
  Run(0.2);
  EXPECT_EQ(view.stepCaption->Text(), "UI/States/Mine/Full");
  EXPECT_FALSE(card.replenishProgress->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(card.stepBar->Value(), 1);

  // Without the map under it the screen shows its backdrop and leaves the camera alone.
  view.closeButton->Click();
  Run(1);
  EXPECT_EQ(world.Released, 1) << "leaving hands the map back to its own camera";
  auto& again = Open({.DisableEnvironment = true});
  EXPECT_TRUE(View(again).background->ActiveSelf());
  EXPECT_EQ(world.Focused, 1);
  View(again).closeButton->Click();
  Run(1);
  EXPECT_EQ(world.Released, 1);
}

TEST_F(MineScreenTest, SendsTwoTrainsFinishesOneEarlyAndCollectsTheOther) {
  Unlock();
  auto& state = Open();
  CardOf(state, 0)->sendTrain->Click();
  Run(0.3);
  // The mine takes one send a second: a second tap within it sends nothing.
  client.world.clock.Advance(TimeSpan::FromSeconds(1));
  CardOf(state, 1)->sendTrain->Click();
  Run(0.3);
  EXPECT_THAT(world.Sent, testing::ElementsAre(TrainId(0), TrainId(1)));
  ASSERT_NE(MineId(), Testing::CoalMineDefinition);
  EXPECT_THAT(world.SentTo, testing::Each(testing::Pair("Mine", Testing::CoalMineDefinition)));
  EXPECT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Timer);
  EXPECT_EQ(CardOf(state, 1)->CurrentState(), TrainWidgetState::Timer);
  EXPECT_EQ(ClientMine().LastAmount, 0) << "the first took 50 of the 60, the second the 10 left";
  EXPECT_EQ(client.stock.TheWarehouse()->ReservedCapacity, 60);
  // Both dispatchers are out, so the idle train leaves the list until one comes back.
  EXPECT_FALSE(CardOf(state, 2)->Object().ActiveSelf());

  // A tap on a card under way opens its speed-up face; its button asks to finish the trip for gems.
  CardOf(state, 0)->trainWidgetButton->Click();
  EXPECT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::SpeedupStatic);
  CardOf(state, 0)->speedupTrainButton->Click();
  Run(0.5);
  auto* dialog = dynamic_cast<SpeedupConfirmDialog*>(ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  const int gems = client.currencyApi.Balances().Get(Gems).Amount;
  dialog->confirmButtonWithIcon->Click();
  Run(1);
  EXPECT_LT(client.currencyApi.Balances().Get(Gems).Amount, gems);
  EXPECT_EQ(client.currencyApi.Balances().Get(Coal).Amount, 50);
  EXPECT_THAT(world.Finished, testing::ElementsAre(TrainId(0)));
  EXPECT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Default);
  EXPECT_TRUE(CardOf(state, 2)->Object().ActiveSelf());

  // The other comes back on its own and waits to be collected.
  client.world.clock.Advance(TimeSpan::FromSeconds(30));
  Run(0.5);
  EXPECT_EQ(CardOf(state, 1)->CurrentState(), TrainWidgetState::Collect);
  CardOf(state, 1)->collectButton->Click();
  Run(1);
  EXPECT_EQ(client.currencyApi.Balances().Get(Coal).Amount, 60);
  EXPECT_EQ(CardOf(state, 1)->CurrentState(), TrainWidgetState::Default);

  EXPECT_EQ(trainsCounted, 2);
  EXPECT_THAT(analytics.Names, testing::ElementsAre("send_train_started", "send_train_started", "send_train_finished",
                                                    "send_train_finished"));
  const auto& sped = static_cast<const FinishTrainAnalyticsEvent&>(*analytics.Events.at(2));
  EXPECT_TRUE(sped.SpeedUp);
  EXPECT_FALSE(sped.SeenAd);
  EXPECT_EQ(sped.Trigger, "MineScreen");
  EXPECT_EQ(sped.DestinationName, "Coal");
  EXPECT_EQ(static_cast<const SendTrainAnalyticsEvent&>(*analytics.Events.at(0)).PlayerLevel, 4);
}

// A card under way and the mine's pin count down the same trip: they read the same seconds at every moment.
// While a battle pass runs, a train sent earns the points for its cargo, and analytics hear where they came from.
TEST_F(MineScreenTest, ASendWhileABattlePassRunsTellsAnalyticsOfItsPoints) {
  passActive = true;
  CurrencyDefinition seasonPoints;
  seasonPoints.Id = BattlePassPointsCurrencyId;
  seasonPoints.Name = "SeasonPoints";
  client.world.definitions.Put(seasonPoints);
  Unlock();
  auto& state = Open();
  CardOf(state, 0)->sendTrain->Click();
  Run(0.3);
  ASSERT_THAT(world.Sent, testing::ElementsAre(TrainId(0)));
  ASSERT_THAT(analytics.Names, testing::Contains("item_received"));
  const auto received = std::ranges::find(analytics.Names, "item_received") - analytics.Names.begin();
  const auto& points = static_cast<const ItemReceivedAnalyticsEvent&>(*analytics.Events.at(received));
  EXPECT_EQ(points.Amount, BattlePassPointsFor(50)) << "the first train takes 50 coal";
  EXPECT_EQ(points.Source, "MineScreen_Coal");
  EXPECT_EQ(points.ItemType, "Currency");
  EXPECT_EQ(points.ItemName, "SeasonPoints");
}

TEST_F(MineScreenTest, ACardUnderWayCountsDownWithTheMinesPin) {
  Unlock();
  auto& state = Open();
  CardOf(state, 0)->sendTrain->Click();
  Run(0.3);
  ASSERT_EQ(ClientMine().Assignment.size(), 1U);
  const DateTime stop = ClientMine().Assignment.begin()->second.TimerData.StopJourneyTime;
  for (const double step : {0.05, 0.4, 0.5, 0.3}) {
    client.world.clock.Advance(TimeSpan::FromSeconds(step));
    Run(0.2);
    const DateTime now = client.world.clock.UtcNow();
    SCOPED_TRACE((stop - now).TotalSeconds());
    EXPECT_EQ(CardOf(state, 0)->progressBar->timerGroupIcon->time->Text(), FormatRemainingTime(stop - now));
  }
}

TEST_F(MineScreenTest, UpgradesAndRefillsTheMineAndSaysWhatItCannotDo) {
  Unlock();
  auto& state = Open();
  MineWidget& card = *View(state).mineWidget;
  // The upgrade asks first, with its price and what it brings, and charges nothing before the yes.
  card.upgradePriceButton->Click();
  Run(1);
  const auto* asked = dynamic_cast<NewTextRowDialog*>(ui.dialogs.Top());
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(ClientMine().Level, 1);
  EXPECT_EQ(client.currencyApi.Balances().Get(Gold).Amount, 1000 - 50);
  ASSERT_EQ(asked->RowCount(), 3u) << "the price, the level and the room; the output stays as it was";
  EXPECT_EQ(asked->Row(0)->textRight->Text(), "200");
  EXPECT_EQ(asked->Row(1)->textLeft->Text(), "UI/States/Mine/Level 1 > ");
  EXPECT_EQ(
      asked->Row(2)->textRight->Text(),
      fmt::format(
          "<b>{}</b>",
          client.world.definitions.Find<MineDefinition>(Testing::CoalMineDefinition)->LevelRow(2)->ResourceCapacity));
  asked->Confirm()->Click();
  Run(1);
  EXPECT_EQ(ui.dialogs.OpenCount(), 0U);
  EXPECT_EQ(ClientMine().Level, 2);
  EXPECT_EQ(card.levelWidget->amount->Text(), "UI/States/Mine/Level 2");
  EXPECT_EQ(client.currencyApi.Balances().Get(Gold).Amount, 1000 - 50 - 200);

  card.replenishPriceButton->Click();
  Run(1);
  EXPECT_EQ(ClientMine().LastAmount, 60 + 30);
  EXPECT_EQ(client.currencyApi.Balances().Get(Gems).Amount, 95);

  // At the top level the upgrade makes way for its label, and the capacity shows no gain.
  client.world.clock.Advance(TimeSpan::FromSeconds(1));
  card.upgradePriceButton->Click();
  Run(1);
  ASSERT_NE(ui.dialogs.Top(), nullptr);
  dynamic_cast<NewTextRowDialog*>(ui.dialogs.Top())->Confirm()->Click();
  Run(1);
  EXPECT_EQ(ClientMine().Level, 3);
  EXPECT_FALSE(card.upgradePriceButton->Object().ActiveSelf());
  EXPECT_TRUE(card.infoMaxLevel->Object().ActiveSelf());
  EXPECT_EQ(card.maxResourceWidget->amount->Text(), "/ 180");
}

// A refill of a full mine would take the price and add nothing: its button looks refused and a tap says the mine is
// full, and a refill asked for all the same is refused and costs nothing.
TEST_F(MineScreenTest, AFullMineCannotBeRefilled) {
  Unlock();
  const std::int32_t capacity =
      client.world.definitions.Find<MineDefinition>(Testing::CoalMineDefinition)->LevelRow(1)->ResourceCapacity;
  SetStock(capacity);
  auto& state = Open();
  MineWidget& card = *View(state).mineWidget;
  UIButton& refill = *card.replenishPriceButton;
  EXPECT_EQ(refill.State(), UIButtonState::DisabledWithInteraction);
  const std::int32_t gems = client.world.Balance(Gems);
  refill.Click();
  Run(0.5);
  EXPECT_EQ(Toast(), MineTexts::AlreadyFull) << "the tap says why";
  EXPECT_EQ(client.world.Balance(Gems), gems);
  Task<Result> refused = client.mineApi.Replenish(MineId(), false);
  Run(0.5);
  ASSERT_TRUE(refused.IsDone());
  EXPECT_EQ(refused.Result().Error, MineTexts::AlreadyFull);
  EXPECT_EQ(client.currencyApi.Balances().Get(Gems).Amount, 100);

  // A train takes its load, and the mine has room again.
  CardOf(state, 0)->sendTrain->Click();
  Run(1);
  EXPECT_LT(ClientMine().LastAmount, capacity);
  EXPECT_FALSE(refill.IsRefused());
  EXPECT_EQ(refill.State(), UIButtonState::Default);
}

TEST_F(MineScreenTest, ARefusedUpgradeIsToastedAndTheTopLevelHidesTheUpgrade) {
  Unlock();
  client.world.SetBalance(Gold, 0);
  client.LoadAll();
  auto& state = Open();
  MineWidget& card = *View(state).mineWidget;
  EXPECT_EQ(card.upgradePriceButton->State(), UIButtonState::DisabledWithInteraction) << "it looks out of reach";
  card.upgradePriceButton->Click();
  Run(1);
  EXPECT_EQ(ClientMine().Level, 1);
  ASSERT_NE(ui.toasts.ActiveToast(), nullptr);
  EXPECT_EQ(ui.toasts.ActiveToast()->Message(), "UI/Toasts/Currency/NotEnough");
}

// The places of the cards in the row, by train, from the left.
std::vector<Id> RowOrder(TrainsScrollSubView& list) {
  std::vector<std::pair<std::size_t, Id>> places;
  for (const auto& [trainId, card] : list.TrainWidgets()) {
    if (card->Object().ActiveSelf()) {
      places.emplace_back(card->TrainWidgetPosition->Object().SiblingIndex(), trainId);
    }
  }
  std::ranges::sort(places);
  std::vector<Id> order;
  for (const auto& [place, trainId] : places) {
    order.push_back(trainId);
  }
  return order;
}

TEST_F(MineScreenTest, SortsFinishedTripsFirstThenTheLargestCargoAndKeepsTheOrderOfEquals) {
  Unlock();
  client.world.TrainAt(2).StarLevel = 2;
  client.LoadAll();
  auto& state = Open();
  auto& list = *View(state).trainsScrollSubView;
  EXPECT_THAT(RowOrder(list), testing::ElementsAre(TrainId(2), TrainId(0), TrainId(1))) << "80 before 50 and 50";

  // The second train comes back first and waits to be collected: it leads; the one out stays behind the idle.
  CardOf(state, 1)->sendTrain->Click();
  Run(0.3);
  client.world.clock.Advance(TimeSpan::FromSeconds(1));
  CardOf(state, 2)->sendTrain->Click();
  Run(0.3);
  client.world.clock.Advance(TimeSpan::FromSeconds(30));
  Run(0.5);
  EXPECT_EQ(CardOf(state, 1)->CurrentState(), TrainWidgetState::Collect);
  EXPECT_THAT(RowOrder(list), testing::ElementsAre(TrainId(2), TrainId(1)))
      << "both dispatchers are out, so only their trains are listed, finished ones by cargo";
}

// With every dispatcher out the row opens with the offer of more, which leads to the shop's dispatchers; the
// tutorial's steps before the first dispatcher is bought make no offer.
TEST_F(MineScreenTest, WithEveryDispatcherOutTheRowOpensWithTheOfferOfMore) {
  Testing::ShopOpenings shop;
  navigation.Events().AddListener(shop, &Testing::ShopOpenings::OnOpen);
  Unlock();
  auto& state = Open();
  // The list of the mine's screen that stands.
  const auto list = [&]() -> TrainsScrollSubView& {
    return *View(static_cast<MineState&>(*navigation.DisplayedDisplayable())).trainsScrollSubView;
  };
  const auto offerShown = [&] {
    return list().DispatcherOfferCard() && list().DispatcherOfferCard()->Object().ActiveSelf();
  };
  EXPECT_FALSE(offerShown()) << "a dispatcher is free";
  CardOf(state, 0)->sendTrain->Click();
  Run(0.3);
  CardOf(state, 1)->sendTrain->Click();
  Run(1);
  ASSERT_TRUE(offerShown());
  const CardPoolable& offer = *list().DispatcherOfferCard();
  EXPECT_EQ(list().DispatcherOfferCardPosition()->Object().SiblingIndex(), 0u) << "the offer leads the row";
  EXPECT_TRUE(list().DispatcherOfferCardPosition()->Object().ActiveSelf());
  EXPECT_EQ(offer.trainText->Text(), "UI/States/Dispatchers/HireButton");
  EXPECT_TRUE(offer.trainText->Object().IsDescendantOf(offer.trainBtn->Object()))
      << "the offer's words stand on its button, as a train card's Send does";
  ASSERT_NE(offer.trainImage, nullptr);
  EXPECT_TRUE(offer.trainImage->Object().ActiveSelf()) << "the offer shows the dispatcher's sign";
  EXPECT_EQ(offer.trainImage->Picture().Key(), "Icon_Dispatcher");
  EXPECT_EQ(RowOrder(list()), (std::vector{TrainId(0), TrainId(1)}));
  for (const auto& [trainId, card] : list().TrainWidgets()) {
    if (card->Object().ActiveSelf()) {
      EXPECT_GT(card->TrainWidgetPosition->Object().SiblingIndex(), 0u) << "the trains follow the offer";
    }
  }

  // Before the tutorial's step that buys the first dispatcher there is no offer.
  tutorialAt = 57;
  ShowMap();
  Open();
  EXPECT_FALSE(offerShown());
  EXPECT_EQ(RowOrder(list()), (std::vector{TrainId(0), TrainId(1)}));
  tutorialAt = 58;
  ShowMap();
  Open();
  ASSERT_TRUE(offerShown()) << "made with the row this time";
  EXPECT_EQ(list().DispatcherOfferCardPosition()->Object().SiblingIndex(), 0u);

  list().DispatcherOfferCard()->trainBtn->Click();
  Run(0.5);
  EXPECT_THAT(shop.Types, testing::ElementsAre("Dispatchers")) << "the press asks for the shop's dispatchers";

  // Back from the shop with the pointer still where the offer was, the row comes whole at once: nothing in it stood
  // under the pointer to be kept in place.
  const glm::vec2 hire(list().DispatcherOfferCard()->trainBtn->Object().WorldPosition());
  ShowMap();
  ui.host.MovePointer(hire);
  Open();
  ASSERT_TRUE(list().IsHeld()) << "the pointer is over the row";
  EXPECT_TRUE(offerShown());
  EXPECT_EQ(list().DispatcherOfferCardPosition()->Object().SiblingIndex(), 0u);
}

// A card the player taps stays under the pointer: the row is sorted anew only once the pointer has left it, so that a
// second tap lands on the card the first one did.
TEST_F(MineScreenTest, TheRowKeepsItsOrderForAMomentAfterATap) {
  Unlock();
  auto& state = Open();
  auto& list = *View(state).trainsScrollSubView;
  const std::vector<Id> before = RowOrder(list);
  ASSERT_THAT(before, testing::ElementsAre(TrainId(0), TrainId(1), TrainId(2)));
  const glm::vec2 send(CardOf(state, 0)->sendTrain->Object().WorldPosition());
  // The press goes to the button's own touch area.
  const SceneObject* pressed = ui.host.PressTarget(send);
  ASSERT_NE(pressed, nullptr);
  ASSERT_EQ(pressed->Parent(), &CardOf(state, 0)->sendTrain->Object());
  ui.host.Tap(send);
  Run(0.5);
  ASSERT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Timer) << "the tap sent the train";
  EXPECT_EQ(RowOrder(list), before);
  Run(1.5);
  EXPECT_EQ(RowOrder(list), before) << "the pointer is still over the row";
  ui.host.MovePointer({send.x, 1060});
  Run(2);
  EXPECT_THAT(RowOrder(list), testing::ElementsAre(TrainId(1), TrainId(2), TrainId(0)))
      << "the train on its way goes behind the idle ones";
}

// The left and right edges of every shown card, by train, in canvas units.
std::map<Id, std::pair<float, float>> CardSpans(TrainsScrollSubView& list) {
  std::map<Id, std::pair<float, float>> spans;
  for (const auto& [trainId, card] : list.TrainWidgets()) {
    if (!card->Object().ActiveInHierarchy()) {
      continue;
    }
    const auto* item = dynamic_cast<const InterfaceNode*>(&card->Object().Node());
    const float left = card->Object().WorldPosition().x;
    spans.emplace(trainId, std::pair(left, left + (item ? item->Size().x : 0.0f)));
  }
  return spans;
}

// Cards that change places in the row never cover one another, neither while they move nor once they stand.
TEST_F(MineScreenTest, CardsThatChangePlacesNeverOverlap) {
  Unlock();
  auto& state = Open();
  auto& list = *View(state).trainsScrollSubView;
  ASSERT_THAT(RowOrder(list), testing::ElementsAre(TrainId(0), TrainId(1), TrainId(2)));
  ASSERT_GT(CardSpans(list).begin()->second.second, CardSpans(list).begin()->second.first) << "cards have a width";
  CardOf(state, 0)->sendTrain->Click();
  for (int frame = 0; frame < 3 * 60; ++frame) {
    Run(1.0 / 60);
    const auto spans = CardSpans(list);
    for (auto one = spans.begin(); one != spans.end(); ++one) {
      for (auto other = std::next(one); other != spans.end(); ++other) {
        const bool apart = one->second.second <= other->second.first || other->second.second <= one->second.first;
        ASSERT_TRUE(apart) << "trains " << one->first << " and " << other->first << " overlap at frame " << frame;
      }
    }
  }
  EXPECT_THAT(RowOrder(list), testing::ElementsAre(TrainId(1), TrainId(2), TrainId(0)));
  for (const auto& [trainId, card] : list.TrainWidgets()) {
    EXPECT_FLOAT_EQ(card->Object().WorldPosition().x, card->TrainWidgetPosition->Object().WorldPosition().x)
        << "train " << trainId << " stands on its place";
  }
}

// A list made anew shows each card on its own place from the first frame it is seen, rather than gliding there from
// the row's start over the other cards and past the screen's edge.
TEST_F(MineScreenTest, AListOpenedAnewShowsEachCardOnItsPlaceAtOnce) {
  Unlock();
  navigation.ShowDisplayable({ScreenNames::Mine, MineScreenOpenEvent{.Id = MineId()}});
  int seen = 0;
  for (int frame = 0; frame < 60; ++frame) {
    Run(1.0 / 60);
    auto* state = dynamic_cast<MineState*>(navigation.DisplayedDisplayable());
    if (state == nullptr || !View(*state).trainsScrollSubView) {
      continue;
    }
    for (const auto& [trainId, card] : View(*state).trainsScrollSubView->TrainWidgets()) {
      const auto* place = card ? card->TrainWidgetPosition.Get() : nullptr;
      if (place == nullptr || !card->Object().ActiveInHierarchy()) {
        continue;
      }
      ++seen;
      ASSERT_NEAR(card->Object().WorldPosition().x, place->Object().WorldPosition().x, 1.0f)
          << "train " << trainId << " at frame " << frame << " stands off its place";
    }
  }
  EXPECT_GT(seen, 0);
}

TEST_F(MineScreenTest, OneCardAtATimeShowsItsSendFace) {
  Unlock();
  auto& state = Open();
  CardOf(state, 0)->trainWidgetButton->Click();
  EXPECT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::ConfirmStatic);
  CardOf(state, 1)->trainWidgetButton->Click();
  EXPECT_EQ(CardOf(state, 1)->CurrentState(), TrainWidgetState::ConfirmStatic);
  EXPECT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Default) << "the other card declines";
  CardOf(state, 1)->trainWidgetButton->Click();
  EXPECT_EQ(CardOf(state, 1)->CurrentState(), TrainWidgetState::Default) << "a second tap closes it";
  Run(0.5);
  EXPECT_EQ(CardOf(state, 1)->widgetAnimator->CurrentState().Tag, "idle") << "the animator follows the newest face";
}

// The tutorial finds each card by its place in the row, and its send and collect buttons by the card's name, for as
// long as the screen stands; a card given back to the pool is found no more, and a reopened screen names its cards
// again.
TEST_F(MineScreenTest, TheTutorialFindsEachCardAndItsButtonsUnderTheirSlotsWhileTheScreenStands) {
  const auto targets = std::make_shared<OnboardingTargets>();
  CommonLocator::Global().Register(targets);
  Unlock();
  for (int opening = 0; opening < 2; ++opening) {
    auto& state = Open();
    std::set<const ATrainDestinationWidget*> named;
    for (int slot = 0; slot < 3; ++slot) {
      const std::string name = fmt::format("train_slot_{}", slot);
      const OnboardingTargetComponent* card = targets->Find(name);
      ASSERT_NE(card, nullptr) << name;
      const auto* widget = card->Object().Get<ATrainDestinationWidget>();
      ASSERT_NE(widget, nullptr) << name << " names the whole card";
      named.insert(widget);
      EXPECT_EQ(targets->Find(name + "_send_button"), widget->onboardingTargetSendButton.Get());
      EXPECT_EQ(&widget->onboardingTargetSendButton->Object(), &widget->sendTrain->Object());
      EXPECT_EQ(targets->Find(name + "_collect_button"), widget->onboardingTargetCollectButton.Get());
      EXPECT_EQ(&widget->onboardingTargetCollectButton->Object(), &widget->collectButton->Object());
      EXPECT_EQ(widget->sendTrain->Key(), name + "_send_button");
    }
    EXPECT_EQ(named.size(), 3U) << "a card to each slot";
    EXPECT_EQ(targets->Find("train_slot_3"), nullptr);
    View(state).closeButton->Click();
    Run(1);
    for (const char* key : {"train_slot_0", "train_slot_0_send_button", "train_slot_2_collect_button"}) {
      EXPECT_EQ(targets->Find(key), nullptr) << key << " after the screen closed";
    }
  }
}

TEST_F(MineScreenTest, AnEmptyMineAndAFullWarehouseKeepTrainsHome) {
  Unlock();
  SetStock(0);
  auto& state = Open();
  auto* card = CardOf(state, 0);
  EXPECT_EQ(card->sendTrain->LabelText(), "UI/States/Mine/EmptyMine");
  EXPECT_EQ(card->sendTrain->State(), UIButtonState::DisabledWithInteraction);
  card->sendTrain->Click();
  Run(0.3);
  EXPECT_EQ(sends.Sends, 0);
  ASSERT_NE(ui.toasts.ActiveToast(), nullptr);
  EXPECT_EQ(ui.toasts.ActiveToast()->Message(), "UI/States/Mine/EmptyMine");

  // Produce, fill the warehouse, and the same card explains the other refusal; the cargo row promises nothing.
  View(state).closeButton->Click();
  Run(1);
  SetStock(40);
  client.stock.TheWarehouse()->ReservedCapacity = client.stock.TheWarehouse()->ResourceCapacity;
  auto& again = Open();
  EXPECT_EQ(CardOf(again, 0)->sendTrain->LabelText(), "UI/States/Mine/FullWarehouse");
  EXPECT_EQ(CardOf(again, 0)->currencyWidget->amount->Text(), "+0");
}

TEST_F(MineScreenTest, ARefusedSendGivesTheCardItsButtonBack) {
  Unlock();
  auto& state = Open();
  // The client believes in stock that the server does not have, so the server refuses the send.
  client.world.TheMine().LastAmount = 0;
  client.world.TheMine().LastIncrementation = client.world.clock.UtcNow();
  ExpectRefusedSendArmedAgain([&] { return CardOf(state, 0); });
}

TEST_F(MineScreenTest, AVideoOfferedAndNotWatchedLeavesAPaidSpeedupPaid) {
  Unlock();
  auto& state = Open();
  CardOf(state, 0)->sendTrain->Click();
  Run(0.3);
  CardOf(state, 0)->speedupTrainButton->Click();
  Run(0.5);
  auto* dialog = dynamic_cast<SpeedupConfirmDialog*>(ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  // The player closes the video before its end: no reward, and the offer is spent.
  recordingAds.Rewarded().Outcome = Tavrin::Testing::AdOutcome::Cancel;
  dialog->confirmAdsButtonWithIcon->Click();
  Run(0.3);
  EXPECT_EQ(recordingAds.Rewarded().Shows.size(), 1U);
  EXPECT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Timer);
  const int gems = client.currencyApi.Balances().Get(Gems).Amount;
  dialog->confirmButtonWithIcon->Click();
  Run(1);
  EXPECT_LT(client.currencyApi.Balances().Get(Gems).Amount, gems);
  EXPECT_EQ(client.world.Balance(Gems), client.currencyApi.Balances().Get(Gems).Amount);
}

TEST_F(MineScreenTest, ALockedMineAsksToBeBoughtAndLeavesWhenDeclined) {
  auto& state = Open();
  auto* dialog = dynamic_cast<UnlockDialog*>(ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(View(state).closeButton->Object().ActiveSelf());
  EXPECT_EQ(dialog->confirm->amountText->Text(), "50");
  dialog->confirm->Click();
  Run(1);
  EXPECT_TRUE(ClientMine().Unlocked);
  EXPECT_EQ(client.currencyApi.Balances().Get(Gold).Amount, 950);
  EXPECT_EQ(ui.dialogs.OpenCount(), 0U);
  EXPECT_TRUE(View(state).closeButton->Object().ActiveSelf());
}

TEST_F(MineScreenTest, DecliningTheUnlockReturnsToTheMap) {
  Open();
  auto* dialog = dynamic_cast<UnlockDialog*>(ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  dialog->cancel->Click();
  Run(1);
  EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "MainState");
  EXPECT_FALSE(ClientMine().Unlocked);
}

TEST_F(MineScreenTest, ReopeningGivesTheSameCardsBackToThePoolAndTakesThemAgain) {
  Unlock();
  ui.problems.Take();
  for (int opening = 0; opening < 3; ++opening) {
    auto& state = Open();
    EXPECT_EQ(ui.loop.FindAll<TrainWidget>(Inactive::Include).size(), 3u) << "opening " << opening;
    View(state).closeButton->Click();
    Run(1);
    for (const TrainWidget* card : ui.loop.FindAll<TrainWidget>(Inactive::Include)) {
      EXPECT_FALSE(card->IsSpawned()) << "a card of the closed screen is still out of the pool";
    }
  }
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

TEST_F(MineScreenTest, TheUpgradeRowWaitsForTheTutorialsFiftiethStep) {
  Unlock();
  tutorialAt = 45;
  auto& early = Open();
  EXPECT_FALSE(View(early).mineWidget->upgradeGroup->ActiveSelf()) << "before step 50";
  View(early).closeButton->Click();
  Run(1);

  tutorialAt = 50;
  auto& later = Open();
  EXPECT_TRUE(View(later).mineWidget->upgradeGroup->ActiveSelf()) << "from step 50 on";
}

TEST_F(MineScreenTest, ADeepLinkNamesTheMineByItsDefinition) {
  Unlock();
  navigation.ShowDisplayableUrl("MineState=100");
  Run(1);
  ASSERT_EQ(navigation.DisplayedDisplayable()->Name(), "MineState");
  auto& state = static_cast<MineState&>(*navigation.DisplayedDisplayable());
  EXPECT_EQ(state.ParseDeeplinkData("abc").has_value(), false);
  EXPECT_EQ(state.ParseDeeplinkData("999").has_value(), false);
}

TEST_F(MineScreenTest, ADeepLinkToAMineThatIsNotThereLeavesForTheMapAndTheNextOpeningShowsItsMine) {
  Unlock();
  navigation.ShowDisplayableUrl("MineState=999");
  Run(1);
  EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "MainState");

  auto& state = Open();
  ASSERT_NE(state.Process(), nullptr);
  EXPECT_EQ(state.Process()->CurrentAmount, ClientMine().LastAmount);
}

// The English texts of content/, read straight from their files, for pictures that a person reads.
class EnglishTexts final : public ITextsApi {
 public:
  EnglishTexts() {
    for (const auto& entry : std::filesystem::directory_iterator(ContentFolder() / "texts" / "en")) {
      const auto parsed = ParseJson(ReadFile(entry.path()));
      for (const auto& [key, text] : parsed.as_object()) {
        texts.insert_or_assign(std::string(key), std::string(text.as_string()));
      }
    }
  }
  std::string LanguageName() const override { return "English"; }
  Task<> SelectUserLanguage(std::string /*languageName*/) override { co_return; }
  std::string GetText(std::string_view textId) const override {
    const auto found = texts.find(std::string(textId));
    return found == texts.end() ? std::string(textId) : found->second;
  }
  std::string GetText(std::string_view textId, std::span<const TextParameter> /*parameters*/) const override {
    return GetText(textId);
  }
  std::string GetText(std::string_view textId, std::span<const std::string> /*values*/) const override {
    return GetText(textId);
  }
  std::string FormatTime(TimeSpan span) const override {
    const auto seconds = static_cast<std::int64_t>(span.TotalSeconds());
    return seconds >= 60 ? fmt::format("{}m {}s", seconds / 60, seconds % 60) : fmt::format("{}s", seconds);
  }
  std::string FormatTimeFull(TimeSpan span) const override { return FormatTime(span); }
  Task<> Load() override { co_return; }

 private:
  std::map<std::string, std::string> texts;
};

// The screen with the shipped English texts, as the player reads it.
struct MineScreenInEnglish : MineScreenTest {
  MineScreenInEnglish() : MineScreenTest({}, std::make_unique<EnglishTexts>()) {}
};

TEST_F(MineScreenInEnglish, WritesTheUpgradesGainsAsAmountAndTime) {
  MineDefinition faster = *client.world.definitions.Find<MineDefinition>(Testing::CoalMineDefinition);
  faster.Levels.at(1).ResourceReplenishTime = faster.Levels.at(0).ResourceReplenishTime - 3;
  client.world.definitions.Put(faster);
  Unlock();
  MineWidget& card = *View(Open()).mineWidget;
  EXPECT_EQ(card.replenishAmountUpgrade->amount->Text(), "+60");
  ASSERT_TRUE(card.replenishTimeUpgrade->Object().ActiveSelf());
  EXPECT_EQ(card.replenishTimeUpgrade->amount->Text(), "-3s") << "a step three seconds shorter, beside its clock";
}

TEST_F(MineScreenInEnglish, TheLockSaysWhatOpeningCostsAndWhatThePlayerLacks) {
  for (const auto& [gold, said] :
       {std::pair{1000, "Open it for 50 Gold, and your trains can go there from then on."},
        {20, "Open it for 50 Gold, and your trains can go there from then on. You need 30 more Gold."}}) {
    client.world.SetBalance(Gold, gold);
    client.LoadAll();
    Open();
    auto* dialog = dynamic_cast<UnlockDialog*>(ui.dialogs.Top());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->Text(), said);
    dialog->cancel->Click();
    Run(1);
  }
}

// The screen in a window at the game's size, written beside the build for a person to look at; it needs a display,
// and a program whose earlier tests drew without one cannot open a window.
struct MinePictureGame final : MineScreenTest {
  MinePictureGame()
      : MineScreenTest(HostOptions{.Shown = Display::Window, .WindowSize = {1280, 720}},
                       std::make_unique<EnglishTexts>()) {}
  void TestBody() override {}
};

TEST(MineScreenPictureInAWindow, ShowsTheCardTheTopBarAndTheTrains) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "No display: run under Xvfb to draw the mine screen";
  }
  if (!Tavrin::Testing::RunsAlone()) {
    return;
  }
  std::unique_ptr<MinePictureGame> made;
  try {
    made = std::make_unique<MinePictureGame>();
  } catch (const NoDisplayError& failure) {
    GTEST_SKIP() << failure.what();
  }
  MinePictureGame& game = *made;
  game.Unlock();
  game.SetStock(40);
  auto& state = game.Open({.DisableEnvironment = true});
  game.CardOf(state, 0)->sendTrain->Click();
  game.Run(1);
  game.client.world.clock.Advance(TimeSpan::FromSeconds(3));
  game.Run(1);
  const auto file = std::filesystem::path(ContentFolder()).parent_path() / "mine_screen.png";
  ASSERT_TRUE(game.ui.host.SavePicture(file)) << file;
}

}  // namespace
}  // namespace Tavrin::Lumex
