// The evolution tutorial over the presenter's real layer: its short form shows once, at the first count-up of a
// rarity's blueprints, and its full form points at the reveal's claim, sends the player to the train's detail screen
// and is done for good once its second text is read. Its flags outlive the game.
#include "widgets/onboarding/evolution_tutorial.h"

#include <gmock/gmock.h>

#include "framework/host/common_locator.h"
#include "support/interface_fixture.h"

namespace Tavrin::Lumex {
namespace {

// One fixture stands for one player: the preferences outlive each service made over them, and the
// full form can point at a real dialog's claim button. Presses are counted in claims and switch
// events are gathered in switched.
class EvolutionTutorial : public testing::Test {
 protected:
  EvolutionTutorial() {
    dialog.positiveButton->AddEventTrigger([this] { ++claims; }, &actions);
    events.AddListener(*this, &EvolutionTutorial::OnSwitch);
  }

  void OnSwitch(const OnboardingEvolutionTutorialStateSwitchEvent& event) { switched.push_back(event); }

  // Each call makes a service over the same preferences, so a second call acts as the next game
  // and sees just what the first one saved. Train 7 has map number 2 and other trains have 0.
  std::shared_ptr<OnboardingEvolutionTutorialService> MakeService() {
    return std::make_shared<OnboardingEvolutionTutorialService>(
        EvolutionTutorialServices{.Preferences = preferences,
                                  .MapNumberOf = [](Id trainDefinitionId) { return trainDefinitionId == 7 ? 2 : 0; }});
  }

  bool WindowShows() const { return layer.textWindow->Object().ActiveInHierarchy(); }
  bool ContinueShows() const { return layer.continueButton->Object().ActiveInHierarchy(); }
  void Continue() {
    UIButton::Of(*layer.continueButton).Click();
    ui.Frames();
  }

  static Reward TrainReward(Id trainDefinitionId) {
    auto train = std::make_shared<Train>();
    train->Definition = trainDefinitionId;
    Reward reward;
    reward.TrainReceiveResults.push_back({.TrainReceiveType = TrainReceiveType::Convert, .Train = train});
    return reward;
  }

  // The order of these members matters: the dialog and the layer are made from ui, events needs
  // mainThread, and the manager needs the layer and the actions.
  Testing::Interface ui;
  ActionRegister actions;
  DispatcherThreading mainThread;
  EventBuilder events{mainThread};
  std::shared_ptr<Preferences> preferences = std::make_shared<Preferences>();
  ConfirmationDialog& dialog = ui.loop.Instantiate("ConfirmationDialog", &ui.canvas).Require<ConfirmationDialog>();
  OnboardingLayerView& layer = ui.loop.Instantiate("OnboardingLayer", &ui.canvas).Require<OnboardingLayerView>();
  // The pointer's deleter does nothing, because actions is a member of the fixture and must not be
  // deleted through the manager.
  OnboardingManager manager{layer, {.Actions = std::shared_ptr<ActionRegister>(&actions, [](ActionRegister*) {})}};
  std::vector<OnboardingEvolutionTutorialStateSwitchEvent> switched;
  int claims = 0;
};

TEST_F(EvolutionTutorial, TheShortFormShowsItsTextOnceAndIsRememberedByTheNextGame) {
  const auto held = MakeService();
  auto& service = *held;
  service.TryStartPartialEvolutionTutorial(&manager);
  ui.Frames();
  ASSERT_TRUE(WindowShows());
  EXPECT_EQ(layer.message->Text(), OnboardingEvolutionTutorialService::FirstTextKey);
  EXPECT_TRUE(ContinueShows());
  EXPECT_FALSE(layer.pointer->Object().ActiveInHierarchy());
  // The flag is set once the text is up, before Continue is pressed, so a game closed in between
  // would not show it again.
  EXPECT_TRUE(service.EvolutionTutorialPartialCompleted());
  Continue();
  EXPECT_FALSE(WindowShows());

  service.TryStartPartialEvolutionTutorial(&manager);
  ui.Frames();
  EXPECT_FALSE(WindowShows()) << "once";
  auto nextGame = MakeService();
  EXPECT_TRUE(nextGame->EvolutionTutorialPartialCompleted());
  EXPECT_FALSE(nextGame->EvolutionTutorialCompleted());
}

TEST_F(EvolutionTutorial, TheFullFormPointsAtTheClaimLeadsToTheTrainAndEndsForGoodWithItsSecondText) {
  const auto held = MakeService();
  auto& service = *held;
  service.TryStartEvolutionTutorial(&manager, dialog.positiveButton.Get(), &events);
  ui.Frames();
  EXPECT_TRUE(service.IsInProgress());
  ASSERT_TRUE(WindowShows());
  EXPECT_EQ(layer.message->Text(), OnboardingEvolutionTutorialService::FirstTextKey);
  EXPECT_FALSE(ContinueShows()) << "the claim it points at takes Continue's place";
  ASSERT_TRUE(layer.pointer->Object().ActiveInHierarchy());
  EXPECT_EQ(layer.pointer->Object().WorldPosition(), dialog.positiveButton->Object().WorldPosition());
  // The refused call leaves the flag unset, so the short form can still come later.
  service.TryStartPartialEvolutionTutorial(&manager);
  EXPECT_FALSE(service.EvolutionTutorialPartialCompleted()) << "not while the full form runs";

  dialog.positiveButton->Click();
  ui.Frames();
  EXPECT_EQ(claims, 1) << "the press claims as well";
  EXPECT_FALSE(WindowShows());

  int called = 0;
  // The claim's press only closed the first text; this call carries the reward on. It raises the
  // switch event with train 7 and map 2 and runs the callback once, both before the next frame,
  // and the second text shows after that.
  service.ContinueEvolutionTutorial(TrainReward(7), [&] { ++called; });
  ASSERT_EQ(switched.size(), 1U);
  EXPECT_EQ(switched.front().TrainDefinitionId, 7);
  EXPECT_EQ(switched.front().MapId, 2) << "the map number of the train's home map";
  EXPECT_EQ(called, 1);
  ui.Frames();
  ASSERT_TRUE(WindowShows());
  EXPECT_EQ(layer.message->Text(), OnboardingEvolutionTutorialService::SecondTextKey);
  EXPECT_TRUE(service.IsInProgress());
  EXPECT_FALSE(service.EvolutionTutorialCompleted()) << "until the second text is read";
  Continue();
  EXPECT_FALSE(service.IsInProgress());
  EXPECT_TRUE(MakeService()->EvolutionTutorialCompleted());

  service.TryStartEvolutionTutorial(&manager, dialog.positiveButton.Get(), &events);
  ui.Frames();
  EXPECT_FALSE(service.IsInProgress());
  EXPECT_FALSE(WindowShows());
  service.ContinueEvolutionTutorial(TrainReward(7));
  EXPECT_EQ(switched.size(), 1U) << "nothing goes on that has not started";
}

TEST_F(EvolutionTutorial, AFormWhoseButtonWentOrWhoseRewardHoldsNoTrainLeavesNothingStanding) {
  const auto held = MakeService();
  auto& service = *held;
  {
    // A dialog of its own, since it is destroyed below and the fixture keeps a reference to the
    // other one.
    auto& gone = ui.loop.Instantiate("ConfirmationDialog", &ui.canvas).Require<ConfirmationDialog>();
    service.TryStartEvolutionTutorial(&manager, gone.positiveButton.Get(), &events);
    ui.Frames();
    ASSERT_TRUE(WindowShows());
    gone.Object().Destroy();
  }
  ui.Frames(3);
  EXPECT_FALSE(WindowShows());
  EXPECT_FALSE(manager.IsPrompting());

  // The form was started, but this reward has no train to lead to, so it ends without a switch
  // event and without being marked done.
  service.ContinueEvolutionTutorial(Reward{});
  EXPECT_TRUE(switched.empty());
  EXPECT_FALSE(service.IsInProgress()) << "a later reveal may start it again";
  EXPECT_FALSE(service.EvolutionTutorialCompleted());
}

// A counter's count-up of blueprints brings the short form; a count-down, or another currency, does not.
TEST_F(EvolutionTutorial, ACountUpOfBlueprintsStartsTheShortForm) {
  const auto service = MakeService();
  // The widget is handed neither the service nor the manager, so both have to be in the global
  // locator before it counts.
  CommonLocator::Global().Register(service);
  CommonLocator::Global().Register(std::shared_ptr<OnboardingManager>(&manager, [](OnboardingManager*) {}));
  auto& widget = *ui.pool.SpawnUnderParentAsync<CurrencyWidget>("CurrencyGroup", &ui.canvas).Result();
  const auto count = [&](Id currency, int from, int to) {
    CurrencyDefinition definition;
    definition.Id = currency;
    widget.CurrencyBinding = CurrencyBinding{.CurrencyDefinition = &definition};
    Detach(widget.Setup(from, to, "Icon_Coins"));
    ui.Frames();
    // The binding points at a definition that lives only inside this lambda, so it is cleared
    // before the lambda returns.
    widget.CurrencyBinding.reset();
  };
  count(1, 0, 50);
  // 61 is the blueprint currency, yet 80 to 50 goes down; the call before it goes up, but in
  // currency 1. Only 50 to 60 in currency 61 meets both conditions.
  count(61, 80, 50);
  EXPECT_FALSE(service->EvolutionTutorialPartialCompleted());
  count(61, 50, 60);
  EXPECT_TRUE(service->EvolutionTutorialPartialCompleted()) << "at the call, before the count runs";
  ui.Frames();
  EXPECT_TRUE(WindowShows());
  // The locator is global and the manager in it belongs to the fixture, so an entry left behind
  // would point at a destroyed manager in later tests.
  CommonLocator::Global().Clear();
}

}  // namespace
}  // namespace Tavrin::Lumex
