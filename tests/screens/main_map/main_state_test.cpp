// The main map over the client APIs of a small in-process game, without a window: what it shows, what its buttons and
// the map's events open, and what comes before it at the start of play.
#include "screens/main_map/main_state.h"

#include <cstdlib>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "app/screen_registry.h"
#include "base/scope_guard.h"
#include "client/store/store_api.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "model/construction/construction.h"
#include "platform/preferences.h"
#include "screens/delivery/delivery_state.h"
#include "screens/main_map/main_screen_names.h"
#include "screens/mega_box/mega_box_screen_names.h"
#include "support/alone.h"
#include "support/client_world.h"
#include "support/interface_fixture.h"
#include "support/temporary_folder.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/dialogs/exit_game_dialog.h"
#include "widgets/events/screen_events.h"
#include "widgets/events/start_events.h"
#include "widgets/performance_logger.h"
#include "world/environment/destinations/factory_environment.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/environment/destinations/refinery_environment.h"

namespace Tavrin::Lumex {
namespace {

// Registers the real MainState over a small client game with an in-process server, drives it by
// showing screens, firing events and clicking buttons, and then reads the displayed name, the
// widgets, toasts and dialogs. MainMapGame owns the whole set-up; most tests inherit it, and the
// picture tests build it with a window. Other screens are StandIn objects that append their name
// and data to a shared list, from which Shown tells which one is up. The map takes its services
// when it is made, so a test sets onboarding or episodes before it first shows the map.
constexpr Id Coins = 10;

class StandInView : public GameView {};

class StandInController : public ViewController<StandInView> {
 protected:
  std::string OnGetViewKey() const override { return "MainMapTestScreen"; }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

// Stands for a screen the main map opens, and keeps what it was opened with.
class StandIn : public Displayable {
 public:
  StandIn(ViewVortexManager& manager, std::vector<std::pair<std::string, std::any>>& opened)
      : Displayable(manager, std::make_unique<StandInController>()), opened(opened) {}

 protected:
  void OnEventRegister(EventBuilder& /*events*/) override {}
  Task<> OnTransitionIn(TransitionInfoPtr info) override {
    opened.emplace_back(info->TargetState, info->Data());
    co_return;
  }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }

 private:
  std::vector<std::pair<std::string, std::any>>& opened;
};

// The map under the screens, which only counts the times its camera was handed back.
struct CountingWorld : IDestinationWorld {
  void SendTrain(const Train& /*train*/, std::string_view /*type*/, Id /*definition*/) override {}
  void FinishTripAtOnce(const Train& /*train*/) override {}
  void FocusOn(const SpawnInfo& /*spawn*/, const ScreenMargins& /*covered*/) override {}
  void ReleaseFocus() override { ++Released; }

  int Released = 0;
};

// Each key answered as itself; the factory's lock with its three places.
class MarkedTexts final : public ITextsApi {
 public:
  std::string LanguageName() const override { return "English"; }
  Task<> SelectUserLanguage(std::string /*languageName*/) override { return {}; }
  std::string GetText(std::string_view textId) const override {
    // Two keys get a pattern in place of the bare key, so that a test can see which value lands in
    // which place: the factory's lock reads as who, where and from which level, and the chest's
    // text ends in what it held.
    return textId == MainStateTexts::FactoryLocked  ? "{0} in {1} from {2}"
           : textId == MainStateTexts::MapChestHeld ? std::string(textId) + ": {0}"
                                                    : std::string(textId);
  }
  // This overload and the next drop the values they are given and return the pattern with its
  // places still open. A toast that shows values therefore had them filled in by the code that
  // asked for the text.
  std::string GetText(std::string_view textId, std::span<const TextParameter> /*parameters*/) const override {
    return GetText(textId);
  }
  std::string GetText(std::string_view textId, std::span<const std::string> /*values*/) const override {
    return GetText(textId);
  }
  std::string FormatTime(TimeSpan /*span*/) const override { return {}; }
  std::string FormatTimeFull(TimeSpan /*span*/) const override { return {}; }
  Task<> Load() override { return {}; }
};

// A small game with the main map registered over it.
struct MainMapGame {
  explicit MainMapGame(HostOptions options = {}) : ui(std::move(options)) {
    CurrencyDefinition coins;
    coins.Id = Coins;
    coins.Name = "Coins";
    coins.Weight = 100;
    coins.Asset2DKey.Asset2DKey = "Icon_Coins";
    game.world.definitions.Put(coins);
    // A copy is changed and put back under the same id, so the gems keep their other fields and
    // gain the icon.
    auto gems = *game.world.definitions.Find<CurrencyDefinition>(Testing::Gems);
    gems.Asset2DKey.Asset2DKey = "Icon_Gem";
    game.world.definitions.Put(gems);
    ui.behaviours.Add<StandInView>("MainMapTestView");
    ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "screens" / "main_map" / "fixtures");
    // Set before LoadAll, because that call brings the server's balances into the client's copy,
    // which the top bar shows.
    game.world.SetBalance(Coins, 480);
    game.LoadAll();
    manager.Initialize();
    // As the first checkpoint, the map is where ReturnToLastCheckpoint leads when a window over it
    // closes.
    manager.RegisterDisplayable(DisplayableDefinition{
        .Name = "MainState",
        .Options = {.CheckpointOptions = {.IsFirstCheckpoint = true}},
        .Make = [this](ViewVortexManager& navigation) -> std::unique_ptr<Displayable> {
          // Runs when the map is made and copies the shared pointers as they are at that moment,
          // null ones included. The popup switch is read through this on each call, so a test can
          // turn it while the map is already up.
          MainStateServices services{.PlayerLevel = levels,
                                     .Toasts = toasts,
                                     .QuestStations = questStations,
                                     .Texts = texts,
                                     .Episodes = episodes,
                                     .Onboarding = onboarding,
                                     .Quality = quality,
                                     .WorldShown = worldShown,
                                     .LevelUpOffer = levelUpOffer,
                                     .CanShowStartPopups = [this] { return startPopups; },
                                     .UpsellOffers = upsell,
                                     .Analytics = analytics,
                                     .Performance = performance,
                                     .ConsentDisplayTime = [] { return 1.25f; },
                                     .FrameRates = frameRates,
                                     .Purchases = purchases,
                                     .Opens = MapOpeners()};
          // A button shows once its step is at or below tutorialAt. With 35, a button of step 35
          // shows and one of step 50 does not; the default of 1000 is high enough for the buttons
          // that the tests look at.
          MainViewServices view{.CurrencyWidgets = widgets,
                                .Dialogs = dialogs,
                                .PlayerLevel = levels,
                                .World = world,
                                .Onboarding = onboarding,
                                .Definitions = &game.world.definitions,
                                .IsPastMainOnboardingStep = [this](std::int32_t step) { return step <= tutorialAt; }};
          return std::make_unique<MainState>(navigation, services, view);
        }});
  }

  // The map looks at which screens are registered to decide what its buttons and events may open,
  // so tests add a screen before they show the map or fire the event. A Window leaves the map in
  // place under it, where a Screen replaces it.
  void AddScreen(std::string name, DisplayableType type = DisplayableType::Screen) {
    manager.RegisterDisplayable(
        DisplayableDefinition{.Name = name,
                              .Options = {.DisplayableType = type},
                              .Make = [this](ViewVortexManager& navigation) -> std::unique_ptr<Displayable> {
                                return std::make_unique<StandIn>(navigation, opened);
                              }});
  }

  // Advances the host's loop, which runs transitions, ticks and animations. The game's own clock
  // stands still meanwhile; tests that need the time of day or a pause to pass move
  // game.world.clock themselves.
  void Pass(double seconds = 0.3) { ui.host.Advance(TimeSpan::FromSeconds(seconds)); }

  MainView& View() const {
    return *dynamic_cast<MainView*>(manager.DisplayedDisplayable()->Controller().SpawnedView());
  }
  // The main map, or the screen it last opened in its place.
  std::string Shown() const {
    const auto name = manager.DisplayedDisplayable()->Name();
    return name == "StandIn" ? opened.back().first : name;
  }

  Testing::ClientWorld game;
  Testing::Interface ui;
  // The pointers here and for the dialogs and toasts have a deleter that does nothing: the objects
  // belong to game and ui, which are declared first and so outlive these pointers.
  std::shared_ptr<PlayerLevelApi> levels{&game.levelApi, [](PlayerLevelApi*) {}};
  std::shared_ptr<DialogManager> dialogs{&ui.dialogs, [](DialogManager*) {}};
  std::shared_ptr<ToastManager> toasts{&ui.toasts, [](ToastManager*) {}};
  std::shared_ptr<ITextsApi> texts = std::make_shared<MarkedTexts>();
  std::shared_ptr<LevelUpRewardOffer> levelUpOffer = std::make_shared<LevelUpRewardOffer>();
  std::shared_ptr<CountingWorld> world = std::make_shared<CountingWorld>();
  UndrawnStage stage;
  std::shared_ptr<WorldShowSwitch> worldShown = std::make_shared<WorldShowSwitch>(stage);
  Preferences preferences;
  std::vector<DynamicQualityLevel> appliedQuality;
  // Reports each level it puts in force to appliedQuality, which the lambda writes to and which is
  // therefore declared before it. For the device described here the quality tests expect High.
  std::shared_ptr<DynamicQualitySettings> quality = std::make_shared<DynamicQualitySettings>(
      preferences, ShippedQualityRules(), QualityDevice{.Model = "Desk", .SystemMemory = 16000, .ProcessorCount = 8},
      [this](DynamicQualityLevel level) { appliedQuality.push_back(level); });
  std::shared_ptr<QuestStationApi> questStations = std::make_shared<QuestStationApi>(
      game.services, game.stock, game.trains, game.world.definitions, game.world.analytics, &game.levelApi);
  StoreApi store{game.services, game.stock, game.world.definitions};
  std::shared_ptr<UpsellOfferApi> upsell = std::make_shared<UpsellOfferApi>(game.services, store, &preferences);
  // Whether the tutorial lets the start popups and the offers show.
  bool startPopups = true;
  std::shared_ptr<CurrencyWidgetsManager> widgets =
      std::make_shared<CurrencyWidgetsManager>(TopBarServices{.Balances = &game.currencyApi.Balances(),
                                                              .Stock = &game.stock,
                                                              .Definitions = &game.world.definitions,
                                                              .Pool = &ui.pool});
  DispatcherThreading mainThread;
  ViewProvider screens{ui.pool, ui.canvas};
  // Declared after the loop, the view provider and the back buttons that it points to, so it is
  // destroyed before them.
  ViewVortexManager manager{ui.loop, mainThread, &screens, &screens, &ui.backButtons};
  std::vector<std::pair<std::string, std::any>> opened;
  // The tutorial's next step: the buttons of later steps stay hidden.
  std::int32_t tutorialAt = 1000;
  // The tutorial's steps, ended as soon as they are asked to; none unless a test makes them.
  struct AnsweredAtOnce final : IClientPluginRequestSender {
    // Keeps the request for the test to read and answers with an empty response in the same call,
    // so a step's end needs no Pass to come back.
    Task<PluginResponseData> StepEndRequest(PluginData data) override {
      Sent.push_back(std::move(data));
      co_return PluginResponseData();
    }
    std::vector<PluginData> Sent;
  } stepEnds;
  OnboardingClientGraphPlugin steps{stepEnds};
  // Null unless a test sets it, and the map copies it when it is made: setting it after the map
  // has shown would not reach that map.
  std::shared_ptr<OnboardingApi> onboarding;
  // The episode's plugins; none unless a test makes them.
  std::shared_ptr<EpisodeApi> episodes;
  std::shared_ptr<PurchaseHelper> purchases = std::make_shared<PurchaseHelper>(store, nullptr);
  // The start-up's events, as the core event log receives them.
  std::vector<Kestro::InternalAnalyticsEvent> started;
  // Built on the game's clock. Of the events logged, only GameStarted is kept, so other events
  // cannot upset a test's count. The first session is set here, and the start's event is expected
  // to carry it as "True".
  std::shared_ptr<Kestro::KsAnalyticsService> analytics = [this] {
    auto made = std::make_shared<Kestro::KsAnalyticsService>(
        Kestro::KsAnalyticsService::Dependencies{.Clock = &game.world.clock,
                                                 .CoreLog =
                                                     [this](const Kestro::InternalAnalyticsEvent& event) {
                                                       if (event.Action == "GameStarted") {
                                                         started.push_back(event);
                                                       }
                                                     }},
        Kestro::KsAnalyticsServiceSettings{});
    made->SetFirstSession(true);
    return made;
  }();
  // The start is timed from the making of the fixture on the game's clock, so what a test advances
  // that clock by is the start-up time reported later.
  std::shared_ptr<PerformanceLogger> performance = [this] {
    auto made = std::make_shared<PerformanceLogger>(game.world.clock);
    made->StartCold();
    return made;
  }();
  FramerateManager framerate{ui.loop, preferences, 60, 30};
  std::shared_ptr<FrameRateAnalyticsManager> frameRates =
      std::make_shared<FrameRateAnalyticsManager>(ui.loop, analytics.get(), framerate, std::vector<float>{1});
};

// Inheriting the game gives each test a fresh one, with nothing left over from the test before.
struct MainStateTest : testing::Test, MainMapGame {};

// The cast is unchecked, so call it only while the main map is the displayed screen.
MainViewController& ViewControllerOf(const ViewVortexManager& manager) {
  return static_cast<MainViewController&>(manager.DisplayedDisplayable()->Controller());
}

TEST_F(MainStateTest, ShowsTheTopBarAndOnlyTheButtonsOfScreensTheGameHas) {
  AddScreen("TrainStationState");
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  ASSERT_EQ(Shown(), "MainState");
  auto& view = View();
  const auto* coins = view.currencyWidgetController->Widget(Coins);
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->amount->Text(), "480");
  EXPECT_TRUE(view.warehouseWidgetController->Object().ActiveSelf());
  EXPECT_EQ(view.playerLevelWidget->number->Text(), "1");

  // The depot is there; the quests, the shop, the continent and the chests are not, so nothing shows for them.
  EXPECT_TRUE(view.btnDepotPreview->Object().ActiveSelf());
  // Hidden for want of their screens, not because of the tutorial, which is past their steps with
  // the default of 1000.
  for (const auto* hidden : {view.btnQuestLog.Get(), view.btnAchievements.Get(), view.btnShop.Get(),
                             view.switchMapButton.Get(), view.btnMegaBox.Get()}) {
    EXPECT_FALSE(hidden->Object().ActiveSelf()) << hidden->Object().Name();
  }
  EXPECT_FALSE(view.gatchaChestWidget->Object().ActiveSelf());

  view.btnDepotPreview->Click();
  Pass();
  EXPECT_EQ(Shown(), "TrainStationState");
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

TEST_F(MainStateTest, TheTutorialShowsEachButtonOnlyOnceItHasComeFarEnough) {
  for (const auto* screen : {"TrainStationState", "QuestLogState", "QuestState", "ContinentState", "ShopScreenState"}) {
    AddScreen(screen);
  }
  // Far enough for the depot and the shop, but short of the quest log, the achievements and the
  // switch to the continent. All their screens are registered, so only the step can hide them.
  tutorialAt = 35;
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  auto& view = View();
  EXPECT_TRUE(view.btnDepotPreview->Object().ActiveSelf());
  EXPECT_TRUE(view.btnShop->Object().ActiveSelf());
  for (const auto* later : {view.btnQuestLog.Get(), view.btnAchievements.Get(), view.switchMapButton.Get()}) {
    EXPECT_FALSE(later->Object().ActiveSelf()) << later->Object().Name();
  }
  tutorialAt = 50;
  // Changing the step tells nobody of it, so the open map is asked to look at its buttons again.
  ViewControllerOf(manager).SetItemsEnabledDuringOnboarding();
  EXPECT_TRUE(view.btnQuestLog->Object().ActiveSelf());
  EXPECT_TRUE(view.switchMapButton->Object().ActiveSelf());
}

TEST(OfferButton, StandsForTheTimedOfferOnSaleOfTheHighestPriorityThatCanBeBoughtHere) {
  const DateTime now = DateTime::FromUnixSeconds(1'800'000'000);
  struct Offer {
    Id Item;
    std::int32_t Priority;
    StoreItemPriceType Price;
    // Untimed offers are sold for ever and do not count for the button. Product says that the
    // store has the item for money, and Ended puts the end of the offer in the past.
    bool Timed;
    bool Product = false;
    bool Ended = false;
  };
  struct Case {
    std::vector<Offer> Offers;
    Id Expected;  // 0: the button is hidden
  };
  const std::vector<Case> cases = {
      {{}, 0},
      // Money alone buys it, and no store sells for money here.
      {{{1, 10, StoreItemPriceType::InApp, true}}, 0},
      {{{1, 10, StoreItemPriceType::InApp, true, true}}, 1},
      // Sold for ever, or over.
      {{{1, 10, StoreItemPriceType::InGame, false}}, 0},
      {{{1, 10, StoreItemPriceType::InGame, true, false, true}}, 0},
      {{{1, 5, StoreItemPriceType::InGame, true}, {2, 8, StoreItemPriceType::Free, true}}, 2},
      // The first of equals.
      {{{1, 8, StoreItemPriceType::InGame, true}, {2, 8, StoreItemPriceType::Video, true}}, 1},
      {{{1, 20, StoreItemPriceType::InApp, true}, {2, 3, StoreItemPriceType::InGame, true}}, 2},
  };
  // In the last case the offer of priority 20 costs money and has no product here, so item 2 wins
  // with a priority of only 3. Priority is thus compared among the offers that can be bought.
  for (const Case& c : cases) {
    // Sized in full before the loop, because each model keeps a pointer to its definition; a
    // vector that grew in between could move the elements and leave those pointers dangling.
    std::vector<StoreItemDefinition> definitions(c.Offers.size());
    std::vector<StoreItemModel> offers;
    for (std::size_t index = 0; index < c.Offers.size(); ++index) {
      const Offer& offer = c.Offers[index];
      definitions[index].Id = offer.Item;
      definitions[index].Priority = offer.Priority;
      definitions[index].PriceType = offer.Price;
      auto item = std::make_shared<StoreItem>();
      item->Id = offer.Item;
      if (offer.Timed) {
        // Ends five hours after now, or one hour before it for an offer that is over. An untimed
        // offer gets no end at all.
        item->Availability.EndTime = now + TimeSpan::FromHours(offer.Ended ? -1 : 5);
      }
      StoreItemModel model{.Definition = &definitions[index], .Item = item};
      if (offer.Product) {
        model.IAPProduct = StoreProduct{.Id = "offer", .Price = "$1.99"};
      }
      offers.push_back(std::move(model));
    }
    const auto chosen = MainViewController::HighestPriorityOffer(offers, now);
    // No choice compares as 0, which is why the items' ids in the table start at 1.
    EXPECT_EQ(chosen ? chosen->Item->Id : 0, c.Expected) << testing::PrintToString(c.Offers.size());
  }
}

TEST_F(MainStateTest, EachStepsEndShowsTheButtonsThatTheNextStepMayPointAt) {
  AddScreen("QuestLogState");
  EpisodeDefinition episode;
  // Step 50 is held already, so that the end of step 45 does not end the tutorial.
  const OnboardingStep current{.Id = 7, .GraphId = 1, .StepId = 18, .OnboardingDefinitionId = 45};
  const OnboardingStep next{.Id = 8, .GraphId = 1, .StepId = 19, .OnboardingDefinitionId = 50};
  // The steps are loaded before the OnboardingApi is made over them, and that before the map is
  // shown, because the map takes the API when it is made.
  steps
      .LoadData({{.Type = "Onboarding", .Data = ToJson(current)}, {.Type = "Onboarding", .Data = ToJson(next)}},
                &episode)
      .Result();
  onboarding = std::make_shared<OnboardingApi>(steps);
  tutorialAt = 45;
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  auto& view = View();
  EXPECT_FALSE(view.btnQuestLog->Object().ActiveSelf());

  // Step 45 ends, and step 50 points at the quest log's button.
  tutorialAt = 50;
  // Step 7 is the held step's own id; 45 is the id of its definition. The test does not call
  // SetItemsEnabledDuringOnboarding itself, so the button can show only if the map reacts to the
  // step's end.
  ASSERT_FALSE(onboarding->CompleteStep(7, "Timer").Result().HasError());
  EXPECT_TRUE(view.btnQuestLog->Object().ActiveSelf()) << "refreshed at the step's end, not only at the tutorial's";
}

TEST_F(MainStateTest, TheMapsEventsOpenTheirScreensWithTheirDataAndNothingForScreensTheGameLacks) {
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();

  // A screen the game does not have: the event is dropped quietly and the map stays.
  manager.Events().FireEvent(OpenContinentEvent{});
  manager.Events().FireEvent(WarehouseScreenOpenEvent{});
  Pass();
  EXPECT_EQ(Shown(), "MainState");
  EXPECT_THAT(opened, testing::IsEmpty());

  // A collect on the pin of a kind whose screen collects opens that screen at the pin.
  const auto collects = [&]<typename CollectEvent, typename OpenEvent>(const char* screen) {
    AddScreen(screen);
    // The call before left another screen up, and the collect events are answered by the map, so
    // it has to come back first.
    manager.ShowDisplayable(ScreenNames::Main);
    Pass();
    const std::size_t before = opened.size();
    manager.Events().FireEvent(CollectEvent{.Id = 7, .StartingPosition = {300, 400}});
    Pass();
    ASSERT_EQ(Shown(), screen);
    ASSERT_EQ(opened.size(), before + 1) << screen;
    // The pointer form of any_cast gives null for data of another type, so a wrong event fails the
    // check below instead of throwing.
    const auto* event = std::any_cast<OpenEvent>(&opened.back().second);
    ASSERT_NE(event, nullptr) << screen;
    EXPECT_EQ(event->Id, 7) << screen;
    EXPECT_EQ(event->StartingPosition, glm::vec2(300, 400)) << screen;
  };
  collects.operator()<PinMineCollectEvent, MineScreenOpenEvent>("MineState");
  collects.operator()<PinRefineryCollectEvent, RefineryScreenOpenEvent>("RefineryState");
  collects.operator()<PinTradeDestinationCollectEvent, TradeDestinationScreenOpenEvent>("TradeDestinationState");
  collects.operator()<QuestStationCollectEvent, QuestStationScreenOpenEvent>("QuestStationState");

  // The gacha opened from the map gets the offer it was opened on.
  AddScreen("TrainPreviewState");
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  // Here the event itself is the screen's data, whereas the collects above are turned into an open
  // event of another type.
  manager.Events().FireEvent(TrainPreviewOpenEvent{.GachaType = GachaType::Trains});
  Pass();
  ASSERT_EQ(Shown(), "TrainPreviewState");
  const auto* preview = std::any_cast<TrainPreviewOpenEvent>(&opened.back().second);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GachaType, GachaType::Trains);
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

// Whatever screen took the map's view, the player comes back to the view they left when the map shows again.
TEST_F(MainStateTest, TheMapCameraHandsBackTheViewWheneverTheMapShowsAgain) {
  AddScreen("WarehouseState");
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  // The first showing releases the focus too, so the count stands at 1 before any other screen has
  // been opened.
  EXPECT_EQ(world->Released, 1);
  manager.Events().FireEvent(WarehouseScreenOpenEvent{});
  Pass();
  ASSERT_EQ(Shown(), "WarehouseState");
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  ASSERT_EQ(Shown(), "MainState");
  EXPECT_EQ(world->Released, 2);
}

TEST_F(MainStateTest, TheMapIsDrawnAgainWhenItShowsAfterAFullScreenScreen) {
  AddScreen("WarehouseState");
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  manager.Events().FireEvent(WarehouseScreenOpenEvent{});
  Pass();
  worldShown->SetRenderState(RenderState::OnlyUI);
  ASSERT_FALSE(stage.IsShown);
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  EXPECT_EQ(worldShown->State(), RenderState::WorldAndUI);
  EXPECT_TRUE(stage.IsShown);
}

TEST_F(MainStateTest, BackFromAStationThatNamesARarityTheUpsellOfferFollowsAtMostOnceADay) {
  AddScreen("QuestStationState");
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  // One round trip: open the station from the map, then show the map with the station's result.
  // The result is passed as the map's data, and its rarity is what decides whether an offer may
  // follow.
  const auto back = [&](std::optional<TrainRarityDefinition> rarity) {
    manager.Events().FireEvent(QuestStationScreenOpenEvent{.Id = 1});
    Pass();
    manager.ShowDisplayable({ScreenNames::Main, DeliveryScreenResult{.Rarity = std::move(rarity)}});
    Pass();
  };
  // The stored number of times the offer was shown. It reads as an empty string until the first
  // time.
  const auto shown = [&] { return preferences.GetString(UpsellOfferApi::ShowCountKey); };
  back(std::nullopt);
  EXPECT_EQ(shown(), "") << "a station that names no rarity";
  startPopups = false;
  back(TrainRarityDefinition{});
  EXPECT_EQ(shown(), "") << "held back while the tutorial holds popups back";
  startPopups = true;
  // The clock has not moved since the attempt that was held back, so that attempt did not start
  // the day's pause.
  back(TrainRarityDefinition{});
  EXPECT_EQ(shown(), "1");
  back(TrainRarityDefinition{});
  EXPECT_EQ(shown(), "1") << "not twice within a day";
  // Exactly the pause and not a moment more: the offer may show again as soon as the pause is
  // over.
  game.world.clock.Advance(UpsellOfferApi::PopupPause);
  back(TrainRarityDefinition{});
  EXPECT_EQ(shown(), "2");
}

TEST_F(MainStateTest, APendingLevelUpRewardComesBeforeTheMap) {
  AddScreen("LevelUpRewardScreenState");
  // A level passed with its reward not taken yet.
  auto context = game.world.NewContext();
  // Raises the level on the server's side; LoadAll below then brings the new record, with its
  // reward still open, to the client.
  ASSERT_TRUE(game.experience.IncreaseExperience(context.Session, 150));
  game.LoadAll();
  ASSERT_FALSE(game.levelApi.Record()->RewardReceived);

  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  EXPECT_EQ(Shown(), "LevelUpRewardScreenState");

  // Refused for want of room, it is not offered again at once, or the player could never make room.
  levelUpOffer->Refused(game.levelApi);
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  EXPECT_EQ(Shown(), "MainState");

  // Taken, the map comes in.
  ASSERT_FALSE(game.levelApi.ClaimLevelUpReward().Result().HasError());
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  EXPECT_EQ(Shown(), "MainState");
  EXPECT_EQ(View().playerLevelWidget->number->Text(), "2");
}

TEST_F(MainStateTest, ALevelReachedOnTheClientIsAskedOfTheServerBeforeTheMap) {
  AddScreen("LevelUpRewardScreenState");
  // The server rolled the level's reward; the client took the experience in and holds its older record.
  auto context = game.world.NewContext();
  ASSERT_TRUE(game.experience.IncreaseExperience(context.Session, 150));
  // There is no LoadAll here, so the client's record still says that the reward was received.
  // Going by that record alone, the map would come in directly.
  ASSERT_TRUE(game.levelApi.Record()->RewardReceived);
  levelUpOffer->LevelReached();

  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  EXPECT_EQ(Shown(), "LevelUpRewardScreenState");
  // Showing the map fetched the level's record, so the offer no longer counts as out of date and
  // needs no further request.
  EXPECT_FALSE(levelUpOffer->IsStale());
}

TEST_F(MainStateTest, BackFromARewardScreenItsRewardFliesOnce) {
  auto result = std::make_shared<RewardScreenResult>();
  result->Reward = Reward{.CurrencyTransactionDefinitions = {MakeTransaction(Coins, 20)}};
  // The map is handed the same object that the test holds, so the mark it sets on the result can
  // be read here. The mark stays with the result and tells that its reward has already flown.
  manager.ShowDisplayable({ScreenNames::Main, RewardScreenResultPtr(result)});
  Pass();
  EXPECT_EQ(Shown(), "MainState");
  EXPECT_TRUE(result->RewardParticlesAnimated);
}

TEST_F(MainStateTest, ARefusedQuestClaimShowsWhyAndStaysOnTheMap) {
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  // The test puts no station 77 into the game, so the claim fails. The toast is checked for the
  // number only, as the rest of the wording belongs to the error.
  manager.Events().FireEvent(QuestCompletedEvent{.QuestStationId = 77, .QuestStationAsset2DKey = "Portrait_Mabel"});
  Pass();
  EXPECT_EQ(Shown(), "MainState");
  ASSERT_NE(ui.toasts.ActiveToast(), nullptr);
  EXPECT_THAT(ui.toasts.ActiveToast()->text->Text(), testing::HasSubstr("77"));
}

TEST_F(MainStateTest, AMapChestTheServerRefusedSaysWhyAndTheMapStays) {
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  // The error is already a sentence for the player, and the toast must show it unchanged.
  manager.Events().FireEvent(MapChestRefusedEvent{.Error = "The warehouse is full"});
  Pass();
  EXPECT_EQ(Shown(), "MainState");
  ASSERT_NE(ui.toasts.ActiveToast(), nullptr);
  EXPECT_EQ(ui.toasts.ActiveToast()->text->Text(), "The warehouse is full");
}

// Before the continent has its factory, the locked one on the map says who builds it, where and from which level.
TEST_F(MainStateTest, ATapOnTheFactoryBeforeItStandsSaysWhatOpensIt) {
  ConstructionDefinition site;
  site.Id = 805;
  site.NpcNameKey = "Construction/OhioMachineWorks/Npc";
  site.CompletedDefinition.Type = std::string(Factory::DestinationType);
  // The search goes through linked ids: construction 805 completes as a factory, spawn 3007
  // selects 805, and the mini zone of Ohio lists 3007. If one link is missing, there is no place
  // and no level to name.
  game.world.definitions.Put(site);
  game.world.definitions.Put(SpawnDefinition{
      .Id = 3007, .Name = "Factory", .Type = std::string(Construction::DestinationType), .Selection = {805}});
  MapDefinition ohio;
  ohio.Id = 3;
  ohio.Name = "Ohio";
  ohio.RequiredLevel = 8;
  // The zone asks for level 9 and the map for 8. The toast is expected to say 9, the level from
  // which this site can be reached.
  ohio.ZoneDefinitions.push_back(ZoneDefinition{
      .Name = "Mills", .LevelRequirement = 9, .MiniZoneDefinitions = {MiniZoneDefinition{.Constructions = {{3007}}}}});
  game.world.definitions.Put(ohio);
  // Registered so that the map stays because the factory does not stand yet, and not because its
  // screen is missing.
  AddScreen("FactoryState");
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();

  manager.Events().FireEvent(FactoryScreenOpenEvent{.Id = 861});
  Pass();
  EXPECT_EQ(Shown(), "MainState");
  ASSERT_NE(ui.toasts.ActiveToast(), nullptr);
  EXPECT_EQ(ui.toasts.ActiveToast()->text->Text(), "Construction/OhioMachineWorks/Npc in Ohio from 9");
}

TEST_F(MainStateTest, AMapChestSaysWhatItHeld) {
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  Reward granted;
  // The toast joins the amount with the currency's name from its definition: 188 of currency 10
  // reads as "188 Coins".
  granted.CurrencyTransactionDefinitions.push_back(
      CurrencyTransactionDefinition{.CurrencyDefinitionId = {Coins}, .Amount = 188});
  manager.Events().FireEvent(MapChestCollectedEvent{.Granted = granted});
  Pass();
  ASSERT_NE(ui.toasts.ActiveToast(), nullptr);
  EXPECT_EQ(ui.toasts.ActiveToast()->text->Text(), "UI/Toasts/MapChest/Held: 188 Coins");
}

TEST_F(MainStateTest, TheQualityChosenAtStartIsPutInForceWhenTheMapFirstShows) {
  quality->Initialize();
  EXPECT_EQ(appliedQuality, std::vector{DynamicQualityLevel::Low}) << "the game starts drawing at the lowest level";
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  // This showing carried no AppStartEvent, so the list still holds just the Low that Initialize
  // applied.
  EXPECT_EQ(appliedQuality.size(), 1U) << "only the start of the game chooses";
  AddScreen("MineState");
  // The map has to leave first, so that the next call shows it anew, this time with the start's
  // event.
  manager.ShowDisplayable({ScreenNames::Mine, MineScreenOpenEvent{}});
  Pass();
  manager.ShowDisplayable({ScreenNames::Main, AppStartEvent{}});
  Pass();
  EXPECT_EQ(appliedQuality.back(), DynamicQualityLevel::High);
}

TEST_F(MainStateTest, TheQualityIsPutInForceAndStoredWhenAScreenComesBeforeTheMapAtStart) {
  AddScreen("LevelUpRewardScreenState");
  auto context = game.world.NewContext();
  ASSERT_TRUE(game.experience.IncreaseExperience(context.Session, 150));
  game.LoadAll();
  quality->Initialize();
  // The start's event comes with this showing, which is turned aside to the reward screen. The
  // later showing carries no event, so the map must remember that the start's choice is still due.
  manager.ShowDisplayable({ScreenNames::Main, AppStartEvent{}});
  Pass();
  ASSERT_EQ(Shown(), "LevelUpRewardScreenState");
  ASSERT_FALSE(game.levelApi.ClaimLevelUpReward().Result().HasError());
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  ASSERT_EQ(Shown(), "MainState");
  EXPECT_EQ(appliedQuality.back(), DynamicQualityLevel::High);
  // The default of -1 would mean that nothing was stored; 2 is the number under which High is
  // kept.
  EXPECT_EQ(preferences.GetInt(DynamicQualitySettings::QualityKey, -1), 2);
}

TEST_F(MainStateTest, TheMapsFirstShowingAtStartSaysTheGameStartedAndMeasuresTheFrameRateFromThen) {
  std::vector<float> medians;
  const auto measured = frameRates->OnSampleCollected.Subscribe([&](float median) { medians.push_back(median); });
  manager.ShowDisplayable(ScreenNames::Main);
  // Long enough for a sample to be collected, as the same 1.5 seconds after the start below give
  // one. The empty list therefore shows that measuring has not begun.
  Pass(1.5);
  EXPECT_THAT(started, testing::IsEmpty()) << "only the start of the game says so";
  EXPECT_THAT(medians, testing::IsEmpty()) << "nothing is measured before";

  AddScreen("MineState");
  manager.ShowDisplayable({ScreenNames::Mine, MineScreenOpenEvent{}});
  Pass();
  // Moves the clock that the start is timed by. The Pass calls do not move it, so the event's
  // first value is exactly 2500.
  game.world.clock.Advance(TimeSpan::FromMilliseconds(2500));
  manager.ShowDisplayable({ScreenNames::Main, AppStartEvent{}});
  Pass(1.5);
  ASSERT_EQ(started.size(), 1U);
  EXPECT_EQ(started[0].V1, 2500) << "the milliseconds since the start";
  EXPECT_EQ(started[0].V4, 1) << "the player's level";
  EXPECT_EQ(started[0].S1, "True") << "a first session";
  // The fixture gives the display time as 1.25 seconds, and the event carries it in milliseconds:
  // 1.25 x 1000 = 1250.
  EXPECT_EQ(started[0].V2, 1250) << "the privacy question's milliseconds";
  EXPECT_THAT(medians, testing::SizeIs(1));
}

TEST_F(MainStateTest, ASkipAskedForOnTheMapEndsTheTutorialsStepThatShows) {
  EpisodeDefinition episode;
  const OnboardingStep current{.Id = 7, .GraphId = 1, .StepId = 18, .OnboardingDefinitionId = 45};
  const OnboardingStep next{.Id = 8, .GraphId = 1, .StepId = 19, .OnboardingDefinitionId = 50};
  steps
      .LoadData({{.Type = "Onboarding", .Data = ToJson(current)}, {.Type = "Onboarding", .Data = ToJson(next)}},
                &episode)
      .Result();
  onboarding = std::make_shared<OnboardingApi>(steps);
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  ASSERT_THAT(stepEnds.Sent, testing::IsEmpty());

  manager.Events().FireEvent(OpenSkipOnboardingEvent{});
  Pass();
  ASSERT_EQ(stepEnds.Sent.size(), 1U);
  // The request names the held step by its own id, 7, not by its definition's 45, and the skip's
  // key tells this end apart from a step that was played.
  const auto request = FromJson<CompleteOnboardingStepRequestData>(stepEnds.Sent[0].Data);
  EXPECT_EQ(request.OnboardingStepId, 7);
  EXPECT_EQ(request.Key, SkipOnboardingKey);
  ASSERT_TRUE(onboarding->GetNextStep());
  // The request was answered at once, so step 8, which was loaded along with step 7, has already
  // moved up.
  EXPECT_EQ(onboarding->GetNextStep()->Step.Id, 8);
}

TEST_F(MainStateTest, APurchaseMadeOverTheMapShowsInItsCounters) {
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  const auto* coins = View().currencyWidgetController->Widget(Coins);
  ASSERT_NE(coins, nullptr);
  ASSERT_EQ(coins->amount->Text(), "480");

  // The purchase brought coins, which the client's copy holds; the counters learn of it from the purchase's end.
  game.world.SetBalance(Coins, 900);
  // Brings the new balance into the client's copy without telling the counters. The two seconds
  // that follow show that they do not look for changes on their own.
  game.LoadAll();
  Pass(2);
  ASSERT_EQ(coins->amount->Text(), "480");
  // The item and the result are empty: the counters take the new amount from the client's
  // balances, and the event only tells them when to look.
  purchases->PurchaseCompleted.Raise(StoreItemModel{}, StorePurchaseResult{}, 0);
  // The counter counts up to it.
  for (int step = 0; step < 10; ++step) {
    Pass(0.5);
  }
  EXPECT_EQ(coins->amount->Text(), "900");

  // Once the map has gone, a purchase elsewhere leaves it alone.
  AddScreen("WarehouseState");
  manager.Events().FireEvent(WarehouseScreenOpenEvent{});
  Pass();
  ASSERT_EQ(Shown(), "WarehouseState");
  // Raised after the map was replaced. If the map were still subscribed, it would act on a view
  // that is no longer shown, and the empty list of problems below rules out a report of that.
  purchases->PurchaseCompleted.Raise(StoreItemModel{}, StorePurchaseResult{}, 0);
  Pass();
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

// The quests that arrive while another screen replaced the map are not handed to the map that went.
TEST_F(MainStateTest, TheMapLetsGoOfTheEpisodesPluginsWhenAnotherScreenReplacesIt) {
  // Set before the map is shown, since the map subscribes to the plugins of the API that it was
  // made with.
  episodes = std::make_shared<EpisodeApi>(game.services, game.statisticsApi, game.rewardApi, game.world.definitions);
  AddScreen("WarehouseState");
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  int loaded = 0;
  // The test puts its own handlers in while the map is up. When the map leaves, it clears the
  // subscription, and these handlers go with it, which makes the clearing visible from outside.
  episodes->Quests().Subscribe([](Id /*quest*/) {},
                               [&loaded](QuestStatisticListener* /*listener*/) -> Task<> {
                                 ++loaded;
                                 co_return;
                               });
  bool rewardShown = false;
  episodes->Rewards().OnShowRewardSubscribe([&](const GraphReward& /*reward*/) { rewardShown = true; });

  manager.Events().FireEvent(WarehouseScreenOpenEvent{});
  Pass();
  ASSERT_EQ(Shown(), "WarehouseState");
  EpisodeDefinition episode;
  const Quest quest{.QuestDefinitionId = 1, .StepId = 3, .Id = 21, .GraphId = 1};
  episodes->Quests().LoadData({{.Type = "Quest", .Data = ToJson(quest)}}, &episode).Result();
  EXPECT_EQ(episodes->Quests().Quests().size(), 1U);
  // The plugin did take the quest in, as the check above shows, yet no handler was called for it.
  EXPECT_EQ(loaded, 0);
}

// A window over the map holds the tutorial back as a screen in its place does, and it goes on once the window closes.
TEST_F(MainStateTest, TheTutorialWaitsUnderAWindowAndGoesOnOnceItCloses) {
  AddScreen("MegaBoxState", DisplayableType::Window);
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  // The window leaves the map alive under it, so this reference can be read both while the window
  // is open and after it has closed.
  auto& map = ViewControllerOf(manager);
  ASSERT_TRUE(map.IsOnboardingEnabled());
  manager.ShowDisplayable(ScreenNames::MegaBox);
  Pass();
  ASSERT_EQ(Shown(), "MegaBoxState");
  EXPECT_FALSE(map.IsOnboardingEnabled());
  manager.ReturnToLastCheckpoint();
  Pass();
  ASSERT_EQ(Shown(), "MainState");
  EXPECT_TRUE(map.IsOnboardingEnabled());
}

// The tutorial runs its steps only while the map is in front: not under the settings, nor under another screen.
TEST_F(MainStateTest, TheTutorialWaitsWhileTheSettingsOrAnotherScreenAreInFront) {
  AddScreen("WarehouseState");
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  auto& map = ViewControllerOf(manager);
  EXPECT_TRUE(map.IsOnboardingEnabled());

  // The settings find the dialogs through this process-wide locator, so it is emptied of earlier
  // entries and lent the dialogs of this test.
  CommonLocator::Global().Clear();
  CommonLocator::Global().Lend(ui.dialogs);
  // Runs on each way out of the test, a failed ASSERT included, so the locator keeps no pointer to
  // dialogs that are destroyed with the fixture.
  const ScopeGuard forget([] { CommonLocator::Global().Clear(); });
  manager.Events().FireEvent(OpenSettingsEvent{});
  Pass();
  ASSERT_NE(ui.dialogs.Top(), nullptr);
  EXPECT_FALSE(map.IsOnboardingEnabled());
  // Closes the settings the way the back key does, after which the map is in front again.
  ui.dialogs.Top()->OnBackButton();
  Pass();
  EXPECT_EQ(ui.dialogs.OpenCount(), 0);
  EXPECT_TRUE(map.IsOnboardingEnabled());

  manager.Events().FireEvent(WarehouseScreenOpenEvent{});
  Pass();
  ASSERT_EQ(Shown(), "WarehouseState");
  EXPECT_FALSE(map.IsOnboardingEnabled());
}

TEST_F(MainStateTest, TheBackKeyAsksBeforeLeavingTheGame) {
  manager.ShowDisplayable(ScreenNames::Main);
  Pass();
  ui.host.Pointer().BackPressed.Raise();
  Pass();
  auto* dialog = dynamic_cast<ExitGameDialog*>(ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->cancelButton->Object().ActiveSelf());
  // Another dialog that came up over it stays when the player declines to leave.
  auto notice = std::make_shared<ConfirmationDialogData>();
  notice->MessageText = "Lost connection";
  auto shown = ui.dialogs.Show<ConfirmationDialog>(notice, false);
  Pass();
  ASSERT_TRUE(shown.IsDone());
  ASSERT_EQ(ui.dialogs.OpenCount(), 2);
  // The exit dialog lies under the notice at this moment. Its button must close the dialog it
  // belongs to and not whichever is on top.
  dialog->cancelButton->Click();
  Pass();
  EXPECT_EQ(ui.dialogs.OpenCount(), 1) << "one press closes one dialog";
  EXPECT_EQ(ui.dialogs.Top(), shown.Result());
  // Closes the notice as well, so the next press of the back key starts from the bare map.
  ui.dialogs.Hide();
  Pass();
  EXPECT_EQ(ui.dialogs.OpenCount(), 0);
  EXPECT_FALSE(ui.loop.IsQuitting());

  ui.host.Pointer().BackPressed.Raise();
  Pass();
  // No time passes between the click and the check: confirming asks the loop to quit at once.
  dynamic_cast<ExitGameDialog*>(ui.dialogs.Top())->confirmButton->Click();
  EXPECT_TRUE(ui.loop.IsQuitting());
}

struct Sized {
  int Width;
  int Height;
};

class MainMapPictureInAWindow : public testing::TestWithParam<Sized> {};

// Pictures of the map's interface, written beside the build for looking at; drawn only under a display.
TEST_P(MainMapPictureInAWindow, ShowsTheInterfaceAtEverySize) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "No display: run under Xvfb to draw the main map";
  }
  // Ends without a result of its own when other tests run beside it, before a window is opened.
  if (!Tavrin::Testing::RunsAlone()) {
    return;
  }
  const auto size = GetParam();
  // Held by pointer because it is made inside the try block and used after it. A display can be
  // named and still refuse a window, in which case the test is skipped and does not fail.
  std::unique_ptr<MainMapGame> made;
  try {
    made =
        std::make_unique<MainMapGame>(HostOptions{.Shown = Display::Window, .WindowSize = {size.Width, size.Height}});
  } catch (const NoDisplayError& failure) {
    GTEST_SKIP() << failure.what();
  }
  auto& game = *made;
  game.AddScreen("TrainStationState");
  game.AddScreen("QuestLogState");
  game.AddScreen("ContinentState");
  game.manager.ShowDisplayable(ScreenNames::Main);
  game.Pass(1);
  // Opens the level's info, so that the first picture shows it together with the rest of the
  // interface.
  game.View().playerLevelWidget->playerLevelInfoWidget->Toggle();
  game.Pass(0.5);
  EXPECT_TRUE(game.ui.host.SavePicture(GeneratedFolder() / fmt::format("main_map_{}x{}.png", size.Width, size.Height)));
  // The back key brings up the exit dialog, which the second picture shows over the map.
  game.ui.host.Pointer().BackPressed.Raise();
  game.Pass(0.6);
  EXPECT_TRUE(
      game.ui.host.SavePicture(GeneratedFolder() / fmt::format("main_map_exit_{}x{}.png", size.Width, size.Height)));
}

// Three shapes of window: 16:9, 4:3 and a very wide one, since the layout has to hold at each.
INSTANTIATE_TEST_SUITE_P(Sizes, MainMapPictureInAWindow,
                         testing::Values(Sized{1280, 720}, Sized{1024, 768}, Sized{2560, 1080}),
                         [](const testing::TestParamInfo<Sized>& size) {
                           // Test names may hold only letters, digits and underscores, so the size
                           // is joined with an x, as in 1280x720.
                           return fmt::format("{}x{}", size.param.Width, size.param.Height);
                         });

}  // namespace
}  // namespace Tavrin::Lumex
