// The gacha reward reveal over a new game on the shipped content: a new train rises on the depot's turntable with
// its card and the "new" ribbon, a duplicate turns into coins, the skip ends the reveal, and the top bar holds back
// what was won until the claim while the client's balances stay as the server's. One claim runs per opening, however
// often or early the player presses, and leaving before the claim loses nothing.
#include <cstdlib>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/scope_guard.h"
#include "client/train/train_api.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"
#include "framework/host/common_locator.h"
#include "framework/services/asset_manager.h"
#include "model/reward/reward_extension.h"
#include "screens/depot/depot_registration.h"
#include "screens/depot/train_detail_state.h"
#include "screens/gacha/gacha_registration.h"
#include "screens/gacha/gacha_reward_view.h"
#include "screens/gacha/gacha_screen_names.h"
#include "screens/screen_game.h"
#include "support/alone.h"
#include "support/temporary_folder.h"
#include "widgets/onboarding/evolution_tutorial.h"

namespace Tavrin::Lumex {
namespace {

using Testing::BoxOf;
using Testing::Coins;
using Testing::ScreenGame;

// Plays the reveal of a won reward from its open event to the claim, and checks the depot's model,
// the card and the top bar on the way. The game struct loads the services, puts them in the global
// locator and registers the screens; a reward is then built by hand, shown for a chosen number of
// frames and claimed by a press. The helpers reach the view, the depot and the buttons through the
// screen on show, so they are for use while the reveal is displayed. The id below has to be that
// of a train the new player owns, as the test rewards copy that train.
constexpr Id OldSorrel = 51;

struct GachaRevealGame {
  // The default argument lets the test fixture build this without options, while the picture test
  // passes a window. Members declared after game are built before this body runs, so the address
  // of mapShown and the this pointer may be handed to the screens here.
  explicit GachaRevealGame(HostOptions options = {}) : game({}, std::move(options)) {
    trainApi = std::make_shared<TrainApi>(*game.services, *game.trains, *game.stock, *game.definitions);
    // Failures in here use EXPECT, as gtest's ASSERT returns from the function and does not
    // compile in a constructor. A failed load is reported, and the rest of the setup still runs.
    EXPECT_FALSE(trainApi->Load().Result().HasError());
    continent = std::make_shared<ContinentApi>(*game.services, game.definitions.get());
    EXPECT_FALSE(continent->Load().Result().HasError());
    auto& locator = CommonLocator::Global();
    locator.Register(trainApi);
    locator.Register(continent);
    // The depot reads its timelines from the content.
    locator.Register(std::make_shared<AssetManager>(game.ui.loop, game.ui.catalog,
                                                    game.ui.loop.ActiveScene().CreateObject("Assets")));
    // The step check reads pastTutorial each time the screen asks, not once at registration. A
    // test can thus change the flag between two openings. The lambda holds this, so the struct
    // must stay where it was built.
    RegisterGachaScreens(*game.navigation, {.Depot = {.Common = {.Trains = game.trains.get(), .WorldShown = &mapShown}},
                                            .IsPastMainOnboardingStep = [this](Id) { return pastTutorial; }});
    RegisterDepotScreens(*game.navigation, {.Common = {.Trains = game.trains.get(), .WorldShown = &mapShown}});
    game.navigation->RegisterDisplayable<Probe>(DisplayableOptions{.DisplayableType = DisplayableType::Screen});
  }

  // A screen that the reveal may be left for.
  class Probe : public Displayable {
   public:
    explicit Probe(ViewVortexManager& manager) : Displayable(manager, std::make_unique<Testing::StandInController>()) {}

   protected:
    void OnEventRegister(EventBuilder& /*events*/) override {}
    // Both transitions end without waiting for a frame, so the probe adds no time of its own when
    // a test leaves the reveal for it.
    Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
    Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
  };

  // The reward of the player's own Old Sorrel: new, or a duplicate that turned into 150 coins.
  Reward TrainReward(TrainReceiveType type) const {
    std::shared_ptr<Train> train;
    // The search goes by the definition's id and ignores the map's key. It does not stop at a
    // match: with two trains of this definition the last one met would be used.
    for (const auto& [id, owned] : game.trains->Trains) {
      if (owned.Definition.DefinitionId == OldSorrel) {
        // A copy, so the reward keeps its train whatever later happens to the player's own map of
        // trains.
        train = std::make_shared<Train>(owned);
      }
    }
    EXPECT_TRUE(train);
    Reward reward;
    TrainReceiveResult result{.TrainReceiveType = type, .Train = train};
    // The coins are written into the reward and not added to the balances. Tests that look at the
    // top bar therefore compare it with the unchanged balance less these 150.
    if (type == TrainReceiveType::Convert) {
      result.ConvertReward = Price{CurrencyTransactionDefinition{.CurrencyDefinitionId = Coins, .Amount = 150}};
    }
    reward.TrainReceiveResults.push_back(result);
    return reward;
  }

  // The frame count picks the moment a test looks at. With 20 to 60 frames the reveal is still
  // playing and can be skipped; with 400 it has run to its end and the claim is next.
  void Open(Reward reward, int frames = 40) {
    game.navigation->ShowDisplayable({ScreenNames::GachaReveal, GachaRewardOpenEvent{.Reward = std::move(reward)}});
    game.Settle(frames);
  }
  GachaRewardState& Reveal() { return game.DisplayedAs<GachaRewardState>(); }
  GachaRewardView& View() { return *Reveal().ViewController().View(); }
  DepotComponent* Depot() { return Reveal().ViewController().DepotScene()->DepotComponent(); }
  // What the top bar's coin counter is counting to.
  std::int32_t CoinsShown() {
    auto* widget = View().currencyWidgetController->Widget(Coins);
    // The result -1 stands for a bar without a coin counter, so that case is not read through a
    // null pointer.
    return widget ? widget->CurrentTargetAmount() : -1;
  }
  std::int32_t CoinsHeld() const { return game.currencyApi->Balances().Get(Coins).Amount; }
  // The index goes through at(), which throws when the card has fewer buttons instead of reading
  // past the list. The tests press 0 for a new train and 1 for a duplicate.
  UIButton& Button(std::size_t index) { return *View().gachaRewardInfoCard->Card()->GetClaimButtons().at(index); }

  ScreenGame game;
  std::shared_ptr<TrainApi> trainApi;
  std::shared_ptr<ContinentApi> continent;
  // The tests read IsShown here to learn whether the world is drawn. It has to stand before
  // mapShown, which is built on it.
  UndrawnStage mapStage;
  WorldShowSwitch mapShown{mapStage};
  bool pastTutorial = true;
};

// Gtest builds a new fixture for each test, so balances, trains and pastTutorial start afresh. The
// picture test needs its own host options and therefore builds GachaRevealGame itself.
struct GachaReveal : testing::Test, GachaRevealGame {};

TEST_F(GachaReveal, ANewTrainRisesWithItsCardAndRibbonAndTheClaimGoesBack) {
  Open(TrainReward(TrainReceiveType::Receive));
  // The text after << is evaluated when the check fails and not otherwise. Taking the problems for
  // the message thus does not empty the list that the last line of the test looks at.
  ASSERT_EQ(game.Displayed(), "GachaRewardState") << testing::PrintToString(game.TakeProblems());
  EXPECT_TRUE(View().skipBtn->Object().ActiveSelf()) << "the reveal is still playing";
  game.Settle(400);
  EXPECT_TRUE(Depot()->IsTrainRevealFinished());
  EXPECT_EQ(Depot()->LoadedTrainKey(), "DepotTrain_OldSorrel");
  EXPECT_FALSE(View().skipBtn->Object().ActiveSelf());
  EXPECT_TRUE(View().newRibbon->ActiveSelf());
  EXPECT_EQ(View().rotationController->Target(), Depot()->RotationPlatform()) << "the player may turn it now";
  EXPECT_EQ(View().gachaRewardInfoCard->Key(), "Card_TrainGachaReward_Common");
  // A cast to a reference throws when the card is of another type, so a wrong card ends the test
  // here and not at some later field.
  auto& card = dynamic_cast<TrainGachaRewardCardPoolable&>(*View().gachaRewardInfoCard->Card());
  EXPECT_EQ(card.nameText->Text(), "Old Sorrel");
  EXPECT_EQ(card.regionText->Text(), "Colorado");
  EXPECT_EQ(card.trainCapacityText->Text(), "Capacity:");
  EXPECT_TRUE(card.newTrainInfo->ActiveSelf());
  EXPECT_FALSE(card.conversionInfo->ActiveSelf());
  EXPECT_EQ(card.claimButton->Control().Text(), "Collect");
  EXPECT_FALSE(mapStage.IsShown);

  game.Tap(Button(0));
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
  EXPECT_TRUE(mapStage.IsShown) << "the world is drawn again, also when the map hands on to another screen";
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(GachaReveal, ADuplicateTurnsIntoCoinsThatTheTopBarHoldsBackUntilTheClaim) {
  // The reward's coins are in the balances already, as the reward's grant left them.
  const std::int32_t balance = CoinsHeld();
  Open(TrainReward(TrainReceiveType::Convert), 400);
  ASSERT_EQ(game.Displayed(), "GachaRewardState");
  EXPECT_FALSE(View().newRibbon->ActiveSelf());
  auto& card = dynamic_cast<TrainGachaRewardCardPoolable&>(*View().gachaRewardInfoCard->Card());
  EXPECT_TRUE(card.conversionInfo->ActiveSelf());
  EXPECT_EQ(card.ownedHeaderText->Text(), "Already in your depot");
  // Checked before the at() below, which would throw on a missing currency and hide what went
  // wrong.
  ASSERT_EQ(card.trainDetailPriceWidget->CurrencyToWidget().count(Coins), 1u);
  EXPECT_EQ(card.trainDetailPriceWidget->CurrencyToWidget().at(Coins)->amount->Text(), "+150");
  // With 1000 coins held and 150 of them from this reward, the counter has to stand at 850 until
  // the claim.
  EXPECT_EQ(CoinsShown(), balance - 150) << "the top bar shows the balance without the reward";
  EXPECT_EQ(CoinsHeld(), balance) << "the client's copy stays the server's";

  game.Tap(Button(1));
  EXPECT_EQ(game.Displayed(), "GachaRewardState") << "the conversion plays first";
  EXPECT_FALSE(Depot()->IsTrainConvertFinished());
  // The counter's target is compared, not the digits drawn so far, so the check holds right after
  // the tap while the number may still be running up.
  EXPECT_EQ(CoinsShown(), balance) << "the claim counts the coins up";
  game.Settle(400);
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
  // The claim releases what the top bar held back and pays nothing itself, so the balance is the
  // one read at the start.
  EXPECT_EQ(CoinsHeld(), balance);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(GachaReveal, OneClaimRunsPerOpeningEvenOneMadeDuringTheReveal) {
  Open(TrainReward(TrainReceiveType::Convert), 60);
  ASSERT_EQ(game.Displayed(), "GachaRewardState");
  // Kept in a pointer because Depot() looks through the reveal on show, and by the last checks the
  // map has taken its place.
  DepotComponent* depot = Depot();
  ASSERT_FALSE(depot->IsTrainRevealFinished());
  ASSERT_NE(View().gachaRewardInfoCard->Card(), nullptr);
  // Claimed while the reveal plays, and again while the claim runs: one conversion, one way back.
  Button(1).Click();
  // Single frames stop the wait as soon as the entry is done, while the claim is still running;
  // one long Settle could run past the conversion. The bound of 600 turns an entry that never ends
  // into a failed check below instead of a hang.
  for (int frame = 0; frame < 600 && Reveal().State() != DisplayableState::Idle; ++frame) {
    game.Settle(1);
  }
  ASSERT_EQ(game.Displayed(), "GachaRewardState");
  EXPECT_EQ(Reveal().State(), DisplayableState::Idle) << "the entry has finished while the claim runs";
  EXPECT_TRUE(Reveal().IsRewardClaimed());
  // The screen is idle by now, so the transition no longer stands in the way of this press. What
  // has to stop it is that the reward counts as claimed already.
  Button(1).Click();
  game.Settle(600);
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
  EXPECT_TRUE(depot->IsTrainConvertFinished());
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(GachaReveal, SkipEndsTheRevealAndIsOfferedOnlyPastTheTutorialsStep) {
  Open(TrainReward(TrainReceiveType::Receive), 30);
  ASSERT_TRUE(View().skipBtn->Object().ActiveSelf());
  game.Tap(*View().skipBtn);
  game.Settle(5);
  EXPECT_TRUE(Depot()->IsTrainRevealFinished());
  EXPECT_EQ(Depot()->LoadedTrainKey(), "DepotTrain_OldSorrel") << "a skipped reveal still shows the train";
  EXPECT_FALSE(View().skipBtn->Object().ActiveSelf());
  game.Tap(Button(0));
  ASSERT_EQ(game.Displayed(), "MainMapStandIn");

  // The next opening reads the new value through the lambda given at registration. It runs the
  // same 30 frames as the first one, so the missing skip button comes from the flag and not from
  // the timing.
  pastTutorial = false;
  Open(TrainReward(TrainReceiveType::Receive), 30);
  EXPECT_FALSE(View().skipBtn->Object().ActiveSelf());
  game.Settle(400);
  game.Tap(Button(0));
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(GachaReveal, LeavingBeforeTheClaimKeepsTheBalancesAndTheTutorialOpensTheDetail) {
  const std::int32_t balance = CoinsHeld();
  Open(TrainReward(TrainReceiveType::Convert), 400);
  ASSERT_EQ(CoinsShown(), balance - 150);
  ASSERT_TRUE(Reveal().ViewController().IsHoldingBack());
  // The screen is changed from outside, with no claim pressed, while the 150 coins are still held
  // back.
  game.navigation->ShowDisplayable<Probe>();
  game.Settle();
  ASSERT_EQ(game.Displayed(), "Probe");
  EXPECT_EQ(CoinsHeld(), balance);

  // The evolution tutorial's switch takes the player to the train's detail.
  Open(TrainReward(TrainReceiveType::Convert), 400);
  Reveal().ScreenEvents().FireEvent(
      OnboardingEvolutionTutorialStateSwitchEvent{.TrainDefinitionId = OldSorrel, .MapId = 1});
  game.Settle();
  ASSERT_EQ(game.Displayed(), "TrainDetailState");
  EXPECT_EQ(game.DisplayedAs<TrainDetailState>().Shown()->Definitions().Train->Id, OldSorrel);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

// Two boxes overlap when their ranges cross on both axes. The comparisons are strict, so boxes
// that merely touch do not count: x from 0 to 10 and x from 10 to 20 fail at 10 < 10.
bool Overlap(const CanvasRect& one, const CanvasRect& other) {
  return one.Min.x < other.Max.x && other.Min.x < one.Max.x && one.Min.y < other.Max.y && other.Min.y < one.Max.y;
}

TEST_F(GachaReveal, AConvertedTrainStartsTheEvolutionTutorialWhoseClaimLeadsToTheTrainsDetail) {
  auto& layer = game.ui.loop.Instantiate("OnboardingLayer", &game.ui.canvas).Require<OnboardingLayerView>();
  auto manager = std::make_shared<OnboardingManager>(layer, OnboardingManagerServices{});
  auto tutorial = std::make_shared<OnboardingEvolutionTutorialService>(
      EvolutionTutorialServices{.MapNumberOf = [](Id) { return 1; }});
  auto& locator = CommonLocator::Global();
  locator.Register(manager);
  locator.Register(tutorial);
  // Runs on each way out of the test, also when an ASSERT returns early, so the manager and the
  // tutorial do not stay in the global locator for the next test. Being declared last, it runs
  // before the locals above it are destroyed.
  const ScopeGuard unregistered([&locator] { locator.Clear(); });

  // A new train is no lesson in evolving: the claim goes back.
  Open(TrainReward(TrainReceiveType::Receive), 400);
  EXPECT_FALSE(tutorial->IsInProgress());
  game.Tap(Button(0));
  ASSERT_EQ(game.Displayed(), "MainMapStandIn");

  // A duplicate: once its reveal has played, the narrator points at the card's last claim button.
  Open(TrainReward(TrainReceiveType::Convert), 40);
  EXPECT_FALSE(tutorial->IsInProgress()) << "not before the reveal has finished";
  game.Settle(400);
  ASSERT_TRUE(tutorial->IsInProgress());
  EXPECT_TRUE(manager->IsPrompting());
  const auto buttons = View().gachaRewardInfoCard->Card()->GetClaimButtons();
  ASSERT_FALSE(buttons.empty());
  // The narrator's window leaves the train's name in sight.
  const auto* card = dynamic_cast<TrainGachaRewardCardPoolable*>(View().gachaRewardInfoCard->Card());
  ASSERT_NE(card, nullptr);
  // Asks for the whole hierarchy, as a window under a hidden parent would be active itself and
  // still not be seen. Without this the overlap check could pass on a window that is not there.
  ASSERT_TRUE(layer.textWindow->Object().ActiveInHierarchy());
  const CanvasRect window = BoxOf(layer.textWindow->Object());
  const CanvasRect name = BoxOf(card->nameText->Object());
  EXPECT_FALSE(Overlap(window, name)) << "window " << window.Min.x << "," << window.Min.y << " to " << window.Max.x
                                      << "," << window.Max.y << "; name " << name.Min.x << "," << name.Min.y << " to "
                                      << name.Max.x << "," << name.Max.y;
  game.Tap(*buttons.back());
  game.Settle(400);
  // The first claim in this test went back to the map. With the tutorial in progress the same kind
  // of press has to lead on to the train instead.
  ASSERT_EQ(game.Displayed(), "TrainDetailState") << testing::PrintToString(game.TakeProblems());
  EXPECT_EQ(game.DisplayedAs<TrainDetailState>().Shown()->Definitions().Train->Id, OldSorrel);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(GachaReveal, TheEvolutionTutorialsHandLeavesTheCoinsInSightAndItsWordOnTheDetailGoesWithTheDetail) {
  auto& layer = game.ui.loop.Instantiate("OnboardingLayer", &game.ui.canvas).Require<OnboardingLayerView>();
  // The game owns the navigation and the dialogs. The shared pointers made here have deleters that
  // do nothing, as otherwise the last copy to go would delete objects that the game still holds.
  auto manager = std::make_shared<OnboardingManager>(
      layer, OnboardingManagerServices{
                 .Navigation = std::shared_ptr<ViewVortexManager>(game.navigation.get(), [](ViewVortexManager*) {}),
                 .Dialogs = std::shared_ptr<DialogManager>(&game.ui.dialogs, [](DialogManager*) {})});
  auto tutorial = std::make_shared<OnboardingEvolutionTutorialService>(
      EvolutionTutorialServices{.MapNumberOf = [](Id) { return 1; }});
  auto& locator = CommonLocator::Global();
  locator.Register(manager);
  locator.Register(tutorial);
  const ScopeGuard unregistered([&locator] { locator.Clear(); });

  Open(TrainReward(TrainReceiveType::Convert), 400);
  ASSERT_TRUE(tutorial->IsInProgress());
  ASSERT_TRUE(layer.pointer->Object().ActiveInHierarchy());
  // The hand on the convert button comes at it from where it hides none of the card's texts: what the train turns
  // into stands right above the button.
  const auto* card = dynamic_cast<TrainGachaRewardCardPoolable*>(View().gachaRewardInfoCard->Card());
  ASSERT_NE(card, nullptr);
  const CanvasRect arrow = HandArrow(glm::vec2(layer.pointer->Object().WorldPosition()),
                                     static_cast<float>(layer.pointer->Item().Number("turn")));
  // Starts with the two texts that are there by name; the amounts are looked up, as their labels
  // depend on the currencies of the conversion.
  std::vector<const SceneObject*> read{&card->ownedBodyText->Object(), &card->ownedHeaderText->Object()};
  for (const Label* amount : card->trainDetailPriceWidget->Object().FindAllInChildren<Label>()) {
    read.push_back(&amount->Object());
  }
  // More than the two fixed texts must be listed, or the loop below would pass without having
  // looked at a single amount.
  ASSERT_GT(read.size(), 2U) << "the amounts of the conversion";
  for (const SceneObject* text : read) {
    EXPECT_FALSE(Overlap(arrow, BoxOf(*text))) << text->Path();
  }

  // The claim leads on to the train's detail, where the narrator says what blueprints do.
  game.Tap(*card->GetClaimButtons().back());
  game.Settle(400);
  ASSERT_EQ(game.Displayed(), "TrainDetailState");
  ASSERT_TRUE(layer.textWindow->Object().ActiveInHierarchy());
  EXPECT_THAT(layer.message->Text(), testing::HasSubstr("blueprints"));

  // The player leaves the detail without Continue: the word on blueprints goes with the screen it spoke of.
  game.navigation->ShowDisplayable<Probe>();
  game.Settle();
  ASSERT_EQ(game.Displayed(), "Probe");
  EXPECT_FALSE(layer.textWindow->Object().ActiveInHierarchy());
  EXPECT_FALSE(manager->IsPrompting());
  EXPECT_FALSE(tutorial->IsInProgress()) << "the next duplicate's claim goes back as any claim does";
  EXPECT_TRUE(tutorial->EvolutionTutorialCompleted());
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(GachaReveal, GearsRiseOnTheirWagonWithTheirCardAndNoRibbon) {
  Reward gears;
  gears.CurrencyTransactionDefinitions.push_back({.CurrencyDefinitionId = GearCurrencies::Rare, .Amount = 5});
  // After a train's reveal, as a second opening of the screen.
  Open(TrainReward(TrainReceiveType::Receive), 400);
  game.Tap(Button(0));
  game.Settle(60);
  Open(gears, 400);
  ASSERT_EQ(game.Displayed(), "GachaRewardState");
  EXPECT_EQ(Depot()->LoadedTrainKey(), "Gears_Wagon_Rare");
  ASSERT_NE(Depot()->LoadedTrain(), nullptr);
  EXPECT_TRUE(Depot()->LoadedTrain()->ActiveInHierarchy());
  // The train shown before did have the ribbon, so this also tells whether the second opening
  // clears what the first one left.
  EXPECT_FALSE(View().newRibbon->ActiveSelf());
  EXPECT_EQ(View().gachaRewardInfoCard->Key(), "Card_Gears_GachaReward_Rare");
  auto& card = dynamic_cast<GearsGachaRewardCardPoolable&>(*View().gachaRewardInfoCard->Card());
  EXPECT_EQ(card.currencyWidget->amount->Text(), "5");
  EXPECT_EQ(card.claimButton->Control().Text(), "Collect");
  game.Tap(*card.claimButton);
  EXPECT_EQ(game.Displayed(), "MainMapStandIn") << "a reward without a conversion goes back at once";
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(GachaReveal, GoesBackToTheFirstCheckpointWithTheOpenersResultWhenAsked) {
  // Puts the probe between the map and the reveal, so that the previous screen and the first
  // checkpoint are two different places.
  game.navigation->ShowDisplayable<Probe>();
  game.Settle();
  auto result = std::make_shared<RewardScreenResult>();
  // The order matters. The first case comes back to the probe, which the second case needs beneath
  // it, and the second ends on the map, where the returned result is read after the loop.
  const std::vector<std::pair<bool, std::string>> cases{{false, "Probe"}, {true, "MainMapStandIn"}};
  for (const auto& [firstCheckpoint, backTo] : cases) {
    game.navigation->ShowDisplayable(
        {ScreenNames::GachaReveal, GachaRewardOpenEvent{.Reward = TrainReward(TrainReceiveType::Receive),
                                                        .SkipCurrenciesCollectAnimation = true,
                                                        .ReturnToPreviousScreenData = result,
                                                        .ReturnToFirstCheckpoint = firstCheckpoint}});
    game.Settle(400);
    game.Tap(Button(0));
    EXPECT_EQ(game.Displayed(), backTo);
  }
  // The pointer form of any_cast gives null when the value is missing or of another type, which
  // the next check reports; the value form would throw.
  const auto* returned = std::any_cast<RewardScreenResultPtr>(&game.DisplayedAs<Testing::MainMapStandIn>().Returned);
  ASSERT_NE(returned, nullptr);
  // Compares the two shared pointers, so it is the opener's own object that has to come back and
  // not an equal copy.
  EXPECT_EQ(*returned, result);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

// Pictures of a new train, a duplicate and gears, written beside the build for a person to look at; other shapes of
// window are a size away. They need a display: run under Xvfb.
TEST(GachaRevealPicturesInAWindow, ANewTrainADuplicateAndGears) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "No display: run under Xvfb to draw the screens";
  }
  if (!Tavrin::Testing::RunsAlone()) {
    return;
  }
  for (const glm::ivec2 size : {glm::ivec2{1280, 720}}) {
    // Built inside the try and used after it, hence the pointer.
    std::unique_ptr<GachaRevealGame> made;
    try {
      made = std::make_unique<GachaRevealGame>(HostOptions{.Shown = Display::Window, .WindowSize = size});
    } catch (const NoDisplayError& failure) {
      // A display may be named in the environment and still not open. That skips the test, as a
      // missing display does, and is no failure.
      GTEST_SKIP() << failure.what();
    }
    GachaRevealGame& reveal = *made;
    Reward gears;
    gears.CurrencyTransactionDefinitions.push_back({.CurrencyDefinitionId = GearCurrencies::Epic, .Amount = 3});
    const std::vector<std::pair<std::string, Reward>> rewards{
        {"new", reveal.TrainReward(TrainReceiveType::Receive)},
        {"duplicate", reveal.TrainReward(TrainReceiveType::Convert)},
        {"gears", gears}};
    for (const auto& [name, reward] : rewards) {
      reveal.Open(reward, 20);
      reveal.game.Tap(*reveal.View().skipBtn);
      reveal.game.Settle(30);
      reveal.game.ui.host.Advance(TimeSpan::FromSeconds(0.6));
      // The reward's name and the window's size go into the file name, as in
      // screen_gacha_reveal_new_1280x720.png, so several sizes can lie side by side.
      EXPECT_TRUE(reveal.game.ui.host.SavePicture(
          GeneratedFolder() / fmt::format("screen_gacha_reveal_{}_{}x{}.png", name, size.x, size.y)));
      // The last button is the one to press on all three cards. The list must not be empty: 0 - 1
      // wraps around to a huge index, which at() refuses.
      reveal.game.Tap(reveal.Button(reveal.View().gachaRewardInfoCard->Card()->GetClaimButtons().size() - 1));
      // Gives the duplicate's conversion time to play before the next reward is opened.
      reveal.game.Settle(240);
    }
    EXPECT_THAT(reveal.game.TakeProblems(), testing::IsEmpty());
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
