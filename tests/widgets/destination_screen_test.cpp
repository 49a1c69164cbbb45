// The destination screens' shared card and listeners, without a window.
#include "widgets/destination/destination_screen.h"

#include <gmock/gmock.h>

#include "framework/navigation/view_vortex_manager.h"
#include "world/environment/destinations/factory_environment.h"
#include "world/environment/destinations/refinery_environment.h"

namespace Tavrin::Lumex {
namespace {

// Fifty frames a second, much finer than the 0.3 second show and hide clips, so a test can stop in
// the middle of one.
constexpr auto Frame = TimeSpan::FromMilliseconds(20);

// Builds two layers with the same four states. Show and Hide last 0.3 seconds and lead on to the
// looping Shown and Hidden, so a card comes to rest by itself once a trigger has started it.
AnimatorDefinition CardAnimator() {
  AnimatorState show{.Name = "Show", .Tag = "show", .Duration = 0.3, .Next = "Shown"};
  AnimatorState shown{.Name = "Shown", .Tag = "ShowStatic", .Duration = 1, .Loop = true};
  AnimatorState hide{.Name = "Hide", .Tag = "hide", .Duration = 0.3, .Next = "Hidden"};
  AnimatorState hidden{.Name = "Hidden", .Tag = "", .Duration = 1, .Loop = true};
  AnimatorLayer card{.Name = "Card",
                     .Entry = "Hidden",
                     .States = {show, shown, hide, hidden},
                     .Transitions = {{.From = "Any", .To = "Show", .Trigger = "Show"},
                                     {.From = "Any", .To = "Hide", .Trigger = "Hide"}}};
  // The copy is taken before the extra transition is added, so only the train layer answers
  // ShowTrains. That trigger can bring in the train list while the card layer stays where it is.
  AnimatorLayer trains = card;
  trains.Name = "Trains";
  trains.Transitions.push_back({.From = "Any", .To = "Show", .Trigger = "ShowTrains"});
  return {.Parameters = {{.Name = "Show"},
                         {.Name = "Hide"},
                         {.Name = "ShowTrains"},
                         {.Name = "Locked", .Kind = ParameterKind::Bool}},
          .Layers = {card, trains}};
}

class MineCardView : public ADestinationGameView {};

class MineCardController : public ADestinationViewController<MineCardView> {
 protected:
  // CardPrefabs looks for this same key when it decides which object gets the card's view and
  // animator.
  std::string OnGetViewKey() const override { return "MineCard"; }
};

class MineState : public ADestinationState<MineCardController> {
 public:
  using ADestinationState::ADestinationState;
  // Records the handlers in the order they are called, so a test can tell that each event reached
  // its own handler.
  std::vector<std::string> Heard;

 protected:
  void OnTrainSend(const TrainWidgetSendEvent& /*event*/) override { Heard.push_back("send"); }
  void OnTrainCollect(const TrainWidgetOnCollectEvent& /*event*/) override { Heard.push_back("collect"); }
  void OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& /*event*/) override { Heard.push_back("speed up"); }
};

// A screen with an empty view and transitions that end at once, so whatever time a screen change
// takes in these tests comes from the card.
class MainState : public Displayable {
 public:
  explicit MainState(ViewVortexManager& manager) : Displayable(manager, std::make_unique<EmptyViewController>()) {}

 protected:
  void OnEventRegister(EventBuilder& /*events*/) override {}
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

// Differs from MainState in type alone; the tests recognise the opened screen by the name the
// manager reports for it.
class ShopScreenState : public MainState {
 public:
  using MainState::MainState;
};

class RefineryState : public MainState {
 public:
  using MainState::MainState;
};

class CardPrefabs : public IPrefabSource {
 public:
  SceneObject& Instantiate(std::string_view key, Scene& scene, SceneObject* parent) override {
    auto& made = parent ? parent->CreateChild(std::string(key)) : scene.CreateObject(std::string(key));
    // Only the mine's key gets a card with an animator. Any other key gets an empty view, so the
    // remaining screens need no prefab of their own.
    if (key == "MineCard") {
      auto& view = made.AddBehaviour<MineCardView>();
      view.animator = made.AddBehaviour<Animator>(CardAnimator(), "MineCard");
    } else {
      made.AddBehaviour<EmptyView>();
    }
    return made;
  }
};

struct DestinationTest : testing::Test {
  DestinationTest() {
    loop.SetPrefabSource(&prefabs);
    manager.Initialize();
    // The first checkpoint is the screen that closing the mine goes back to.
    manager.RegisterDisplayable<MainState>({.CheckpointOptions = {.IsFirstCheckpoint = true}});
    manager.RegisterDisplayable<MineState>();
    manager.RegisterDisplayable<ShopScreenState>();
    manager.RegisterDisplayable<RefineryState>();
  }

  // Steps whole frames until the time is covered, so it rounds up: Run(0.05) takes three frames,
  // or 60 ms. Rounding in the running sum can add one more frame, so the checks keep well away
  // from the ends of the clips.
  void Run(double seconds) {
    for (double passed = 0; passed < seconds; passed += Frame.TotalSeconds()) {
      loop.RunFrame(Frame);
    }
  }

  // Valid only while the mine is displayed and its view has been spawned, because the cast is
  // unchecked and another screen's view is not a MineCardView.
  Animator& Card() const {
    return *static_cast<MineCardView*>(manager.DisplayedDisplayable()->Controller().SpawnedView())->animator;
  }

  // The members are built in this order and destroyed in reverse. The loop keeps a pointer to
  // prefabs, pool and screens create their objects in the loop's scene, and the manager uses all
  // of them, so it comes last.
  CardPrefabs prefabs;
  FrameLoop loop;
  Pooling::PoolManager pool{loop, loop.ActiveScene().CreateObject("Pool")};
  ViewProvider screens{pool, loop.ActiveScene().CreateObject("Screens")};
  DispatcherThreading mainThread;
  ViewVortexManager manager{loop, mainThread, &screens, &screens, nullptr};
};

TEST_F(DestinationTest, TheCardShowsAndTheScreenClosesBackToItsCheckpoint) {
  manager.ShowDisplayable<MainState>();
  manager.ShowDisplayable<MineState>();
  // Both screens were asked for before any frame ran; by now the later one has to be the one
  // displayed.
  Run(0.2);
  ASSERT_EQ(manager.DisplayedDisplayable()->Name(), "MineState");
  auto& mine = static_cast<MineState&>(*manager.DisplayedDisplayable());
  mine.ShowAnimation(true);
  EXPECT_TRUE(Card().GetBool("Locked"));
  // Longer than the 0.3 second show, so the card has passed on to its resting state.
  Run(0.5);
  EXPECT_TRUE(Card().CurrentState().IsTag("ShowStatic"));

  // A card that rests shown brings in the train list alone.
  Card().Play("Hidden", 1);
  mine.ShowAnimation(false);
  // Three frames are 60 ms, which leaves the train layer still inside its show clip while the card
  // layer has not moved.
  Run(0.05);
  EXPECT_FALSE(Card().GetBool("Locked"));
  EXPECT_TRUE(Card().CurrentState(0).IsName("Shown"));
  EXPECT_TRUE(Card().CurrentState(1).IsName("Show"));

  manager.Events().FireEvent(TrainWidgetSendEvent{});
  manager.Events().FireEvent(TrainWidgetSpeedupEvent{});
  manager.Events().FireEvent(TrainWidgetOnCollectEvent{});
  EXPECT_THAT(mine.Heard, testing::ElementsAre("send", "speed up", "collect"));

  // Closing plays the hide before the view goes.
  auto& card = Card();
  manager.Events().FireEvent(ScreenCloseEvent{});
  // A tenth of a second falls inside the hide clip, so the manager has to be waiting for it. The
  // animator was fetched before the close, because Card() goes through whichever screen is
  // displayed.
  Run(0.1);
  EXPECT_TRUE(card.CurrentState().IsTag("hide"));
  EXPECT_EQ(manager.State(), ViewVortexState::Transitioning);
  Run(0.5);
  EXPECT_EQ(manager.DisplayedDisplayable()->Name(), "MainState");
}

TEST_F(DestinationTest, TheShopOpensWithTheEventsTabAndItem) {
  manager.ShowDisplayable<MainState>();
  manager.ShowDisplayable<MineState>();
  Run(0.5);
  manager.Events().FireEvent(
      ShopScreenOpenEvent{.ScreenType = "Gems", .DefinitionName = "GemPack3", .SourceKey = "mine"});
  Run(0.5);
  auto* shop = manager.DisplayedDisplayable();
  ASSERT_EQ(shop->Name(), "ShopScreenState");
  // The event's fields are read back from the transition that opened the shop, under the shop's
  // screen name. Opened answers with a pointer, so it is checked before it is used.
  const auto* arguments = shop->CurrentTransition()->Opened(ScreenNames::Shop);
  ASSERT_NE(arguments, nullptr);
  EXPECT_EQ(arguments->ShopScreenType, "Gems");
  EXPECT_EQ(arguments->StoreItemDefinitionName, "GemPack3");
}

TEST_F(DestinationTest, AResourceProducerOpensItsScreenWithItsEventAndAnUnbuiltOneNothing) {
  manager.ShowDisplayable<MainState>();
  manager.ShowDisplayable<MineState>();
  Run(0.5);
  // No factory screen is registered here: the mine stays.
  manager.Events().FireEvent(OpenResourceDestinationEvent{OpeningOf(FactoryScreenOpenEvent{.Id = 4})});
  Run(0.5);
  ASSERT_EQ(manager.DisplayedDisplayable()->Name(), "MineState");

  // The same wrapper event as before, now carrying the refinery's opening, for which a screen is
  // registered. Both the id and the flag have to arrive with the transition.
  manager.Events().FireEvent(
      OpenResourceDestinationEvent{OpeningOf(RefineryScreenOpenEvent{.Id = 7, .DisableEnvironment = true})});
  Run(0.5);
  auto* refinery = manager.DisplayedDisplayable();
  ASSERT_EQ(refinery->Name(), "RefineryState");
  const auto* opened = refinery->CurrentTransition()->Opened(ScreenNames::Refinery);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Id, 7);
  EXPECT_TRUE(opened->DisableEnvironment);
}

TEST_F(DestinationTest, ADragScrubsTheCardAndACancelSlidesItBack) {
  auto& object = loop.ActiveScene().CreateObject("Card");
  auto& animator = object.AddBehaviour<Animator>(CardAnimator(), "test");
  // The first drag is long enough to reach the end of the clip and stops at 1. The second is
  // shorter and puts the clip back to 0.2714, so the position follows the distance given and does
  // not add up over calls.
  const std::vector<std::tuple<glm::vec2, double>> drags = {{{50, 50}, 1.0}, {{10, 0}, 0.2714}};
  for (const auto& [distance, expected] : drags) {
    DestinationCard::OnDrag(animator, distance, false);
    EXPECT_NEAR(animator.CurrentState(0).NormalizedTime, expected, 1e-3);
    EXPECT_NEAR(animator.CurrentState(1).NormalizedTime, expected, 1e-3);
    // With the speed at zero, time does not move the clip; the drag alone decides where it stands.
    EXPECT_EQ(animator.Speed(), 0);
  }
  DestinationCard::OnCancelDrag(animator, false);
  EXPECT_TRUE(animator.CurrentState(0).IsName("Show"));
  // Hide and Show are equally long mirror images, so a card 0.2714 of the way hidden is 1 - 0.2714
  // = 0.7286 of the way shown. Starting the show from there avoids a jump.
  EXPECT_NEAR(animator.CurrentState(0).NormalizedTime, 1 - 0.2714, 1e-3);
  EXPECT_EQ(animator.Speed(), 1);

  // A locked card leaves the train list alone.
  animator.Play("Hidden", 1);
  // The flag is true here, so only the card layer is scrubbed and the train layer stays at rest.
  DestinationCard::OnDrag(animator, {10, 0}, true);
  EXPECT_TRUE(animator.CurrentState(0).IsName("Hide"));
  EXPECT_TRUE(animator.CurrentState(1).IsName("Hidden"));
}

}  // namespace
}  // namespace Tavrin::Lumex
