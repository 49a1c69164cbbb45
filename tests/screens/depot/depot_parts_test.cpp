// The depot's turntable scene, its reveal and conversion, and the evolution stars, without a window.
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "engine/audio/sound_behaviours.h"
#include "engine/scene/frame_loop.h"
#include "framework/host/common_locator.h"
#include "platform/preferences.h"
#include "screens/depot/depot_scene.h"
#include "widgets/controls/train_parts.h"
#include "world/environment/stage_components.h"

namespace Tavrin::Lumex {
namespace {

// The turntable turns about this axis alone, so the tests set and read its facing as one yaw angle
// in degrees, where 0 and 360 are the same forward facing.
constexpr glm::vec3 Up{0, 1, 0};

// The lines logged while it lives.
class LoggedLines {
 public:
  LoggedLines()
      : previous(LogManager::SetOutput(
            [this](LogLevel, std::string_view, std::string_view line) { lines.emplace_back(line); })) {}
  ~LoggedLines() { LogManager::SetOutput(previous); }
  LoggedLines(const LoggedLines&) = delete;
  LoggedLines& operator=(const LoggedLines&) = delete;

  bool Has(std::string_view text) const {
    return std::ranges::any_of(lines, [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

 private:
  // Declared ahead of previous, so the list exists by the time the constructor installs the output
  // that appends to it.
  std::vector<std::string> lines;
  LogOutput previous;
};

// Reads the timeline from the content folder, so the reveal and conversion tests run on the real
// clip times. A change to those files can shift the moments these tests check.
TimelineDefinition ShippedTimeline(const std::string& key) {
  return FromJson<TimelineDefinition>(
      ReadFile(ContentFolder() / "ui" / "screens" / "depot" / "timelines" / (key + ".json")), UnknownMembers::Refuse);
}

// Builds a depot on a stage that draws nothing and replaces its two loaders with coroutines that
// need a frame. Tests start a task, run frames by hand through Run or Load, and then look at the
// depot, so time moves on when a test says so.
struct DepotScene : testing::Test {
  DepotScene() {
    models.AddFolder(ContentFolder() / "models");
    depot.platformModelKey = "Depot_TurntableDeck";
    // The platform model's key has to be set before this call, which builds the scene from the
    // models. The null last argument stands where DepotQuality passes its quality settings, so
    // this fixture runs without any.
    depot.Build(stage, models, nullptr);
    // Each train takes a frame to make, as a model loaded in the background does; "Broken" cannot be made.
    depot.InstantiateModel = [this](std::string key, SceneObject& container) -> Task<SceneObject*> {
      // Counted before the wait and the failure, so a train that cannot be made counts as well. A
      // test that sees the number unchanged knows that an existing train was used again.
      ++trainsMade;
      // Waiting before the throw makes the failure arrive in a resumed coroutine, as a background
      // load's would, and leaves a gap in which a test can ask for another train.
      co_await loop.NextFrame();
      if (key == "Broken") {
        throw std::runtime_error("no such model");
      }
      // The object is named after its key, which lets tests tell from Name() which train stands on
      // the turntable.
      co_return &container.CreateChild(key, stage.MakeNode());
    };
    // The shipped timelines; "Missing" is none.
    depot.LoadTimeline = [this](std::string key) -> Task<TimelineDefinition> {
      co_await loop.NextFrame();
      if (key == "Missing") {
        throw std::runtime_error("no such timeline");
      }
      co_return ShippedTimeline(key);
    };
  }

  // Frames of 50 ms.
  void Run(double seconds) {
    // Rounded, not cut off, because a product such as 1.9 * 20 may fall just under 38 in floating
    // point and would lose a frame.
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 20)); ++frame) {
      loop.RunFrame(TimeSpan::FromMilliseconds(50));
    }
  }
  // Starts a task and tells when it is done, and whether it failed.
  struct Watched {
    bool Done = false;
    bool Failed = false;
  };
  // Runs the task up to its first wait at once and returns a state that later frames fill in. Done
  // is set after a failure too, so a test that expects success has to check Failed as well.
  std::shared_ptr<Watched> Watch(Task<> task) {
    auto watched = std::make_shared<Watched>();
    // The lambda captures nothing and gets the task and the state as parameters, which a coroutine
    // keeps in its own frame. It can therefore go on after Watch has returned and the lambda is
    // gone.
    auto run = [](Task<> awaited, std::shared_ptr<Watched> state) -> Task<> {
      try {
        co_await std::move(awaited);
      } catch (const std::exception&) {
        state->Failed = true;
      }
      state->Done = true;
    };
    Detach(run(std::move(task), watched));
    return watched;
  }
  float DeckHeight() const { return depot.RotationPlatform()->LocalPosition().y; }
  float DeckYaw() const { return YawDegrees(depot.RotationPlatform()->LocalRotation()); }

  // Starts the load and runs frames until it is done; whether it failed.
  bool Load(std::string key) {
    bool failed = false;
    bool done = false;
    auto run = [&](std::string shown) -> Task<> {
      try {
        co_await depot.LoadTrainStatic(std::move(shown));
      } catch (const std::exception&) {
        failed = true;
      }
      done = true;
    };
    Detach(run(std::move(key)));
    for (int frame = 0; frame < 10 && !done; ++frame) {
      loop.RunFrame(TimeSpan::FromMilliseconds(16));
    }
    return failed;
  }

  // Declared first because depot, further down, is created in this loop's active scene while the
  // members are being initialised.
  FrameLoop loop;
  UndrawnStage stage;
  ModelLibrary models;
  int trainsMade = 0;
  DepotComponent& depot = loop.ActiveScene().CreateObject("Depot").AddBehaviour<DepotComponent>();
};

// The error thrown while making the train has to reach the caller and also clear the instantiating
// flag. The second load then shows that nothing of the failed one stands in its way.
TEST_F(DepotScene, AFailedTrainLeavesTheDepotFreeToShowTheNext) {
  EXPECT_TRUE(Load("Broken"));
  EXPECT_FALSE(depot.IsAssetInstantiating());
  EXPECT_FALSE(Load("DepotTrain_Bluebird"));
  EXPECT_EQ(depot.LoadedTrainKey(), "DepotTrain_Bluebird");
  ASSERT_NE(depot.TrainAnimator(), nullptr);
  // A train loaded this way goes straight to its final pose, with no rolling in. The animator's
  // states carry the names of the triggers that lead to them.
  EXPECT_TRUE(depot.TrainAnimator()->CurrentState().IsName(DepotAnimation::FinalPositionTrigger));
}

// Two loads overlap: the second is asked for before a single frame has run, so neither train is
// made yet. Whichever finishes when, the later request must win, and the first caller's wait must
// still end.
TEST_F(DepotScene, TheLastTrainAskedForIsTheOneThatStandsOnTheTurntable) {
  bool firstDone = false;
  auto first = [&]() -> Task<> {
    co_await depot.LoadTrainStatic("DepotTrain_Bluebird");
    firstDone = true;
  };
  Detach(first());
  // Asked while the first is still being made.
  Detach(depot.LoadTrainStatic("DepotTrain_Thistle"));
  for (int frame = 0; frame < 10 && !firstDone; ++frame) {
    loop.RunFrame(TimeSpan::FromMilliseconds(16));
  }
  EXPECT_EQ(depot.LoadedTrainKey(), "DepotTrain_Thistle");
  ASSERT_NE(depot.LoadedTrain(), nullptr);
  EXPECT_EQ(depot.LoadedTrain()->Name(), "DepotTrain_Thistle");
  EXPECT_FALSE(depot.IsAssetInstantiating());

  // Hidden, the depot lets its train go and faces its turntable forward again.
  depot.RotationPlatform()->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
  depot.Deinitialize();
  EXPECT_EQ(depot.LoadedTrain(), nullptr);
  // Compared exactly, since the rotation is reset to the identity and not turned back step by
  // step.
  EXPECT_EQ(depot.RotationPlatform()->LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(DepotScene, ATrainShownAgainAfterTheDepotWasHiddenIsTheOneMadeBeforeAndAnotherTrainTakesItsPlace) {
  ASSERT_FALSE(Load("DepotTrain_Bluebird"));
  SceneObject* first = depot.LoadedTrain();
  ASSERT_NE(first, nullptr);
  // The reference turns false once its object is destroyed, so the test can tell a train that is
  // hidden from one that is gone. The plain pointer beside it serves just to compare identity.
  const Ref<SceneObject> kept(*first);
  // Rolling out for half a second moves the train off its place, so the position check after the
  // second load has something to prove.
  depot.TrainAnimator()->SetTrigger(DepotAnimation::RollingOutTrigger);
  Run(0.5);
  depot.Deinitialize();
  EXPECT_EQ(depot.LoadedTrain(), nullptr);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->ActiveSelf()) << "kept hidden";

  ASSERT_FALSE(Load("DepotTrain_Bluebird"));
  EXPECT_EQ(depot.LoadedTrain(), first);
  EXPECT_EQ(trainsMade, 1);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(first->LocalPosition(), glm::vec3(0)) << "back at its place, not where it rolled to";
  EXPECT_TRUE(depot.TrainAnimator()->CurrentState().IsName(DepotAnimation::FinalPositionTrigger));

  // Another train after the depot was hidden again: the one kept goes, and only the last one is kept.
  depot.Deinitialize();
  ASSERT_FALSE(Load("DepotTrain_Thistle"));
  EXPECT_EQ(trainsMade, 2);
  // The depot keeps a single train for reuse. Loading a different key destroys the kept one, so
  // hidden trains do not pile up.
  EXPECT_FALSE(kept);
  EXPECT_EQ(depot.LoadedTrain()->Name(), "DepotTrain_Thistle");
}

// Follows one reveal through its timeline: at about 0.2 s the old train rolls out, at 2.2 s the
// deck is down and the trains are switched, at 4.1 s dust flies, and by 4.7 s all is finished. The
// checks depend on the order of the Run calls, whose times add up.
TEST_F(DepotScene, ARevealRollsTheShownTrainOutAndBringsTheNextUpOnTheDeckFacingForward) {
  LoggedLines log;
  ASSERT_FALSE(Load("DepotTrain_Bluebird"));
  // From 250 degrees the way forward is 110 degrees on to 360 or 250 back to 0, so the turn should
  // go up to 360.
  depot.RotationPlatform()->SetLocalRotation(glm::angleAxis(glm::radians(250.0f), Up));
  // Taken before the reveal starts, because the loaded train is replaced halfway through and the
  // check is about the one that leaves.
  Animator* leaving = depot.TrainAnimator();
  const auto started = Watch(depot.LoadTrainFromUnderground("DepotTrain_Thistle", "TrainGatchaReveal"));
  EXPECT_FALSE(depot.IsTrainRevealFinished());
  // The next key is known as soon as the reveal is asked for, while the timeline is still loading
  // and the old train is still shown.
  EXPECT_EQ(depot.CachedNextTrainAssetKey(), "DepotTrain_Thistle");
  const auto finished = Watch(depot.WaitUntilRevealAnimationFinished());
  Run(0.2);
  ASSERT_TRUE(started->Done && !started->Failed);
  EXPECT_TRUE(log.Has("[DEPOT] Playing timeline: TrainGatchaReveal"));
  EXPECT_TRUE(leaving->CurrentState().IsName(DepotAnimation::RollingOutTrigger)) << "the shown train rolls out first";
  EXPECT_TRUE(depot.CameraAnimator()->CurrentState().IsName(DepotAnimation::RollingInTrigger));

  Run(2.0);
  EXPECT_LT(DeckHeight(), -1) << "the deck is down in the pit";
  EXPECT_EQ(depot.LoadedTrainKey(), "DepotTrain_Thistle") << "switched while underground";
  EXPECT_TRUE(log.Has("[DEPOT] Switching train : DepotTrain_Thistle"));
  EXPECT_FALSE(finished->Done);

  Run(1.9);
  EXPECT_TRUE(depot.Particles()->IsPlaying()) << "dust off the deck as it arrives";
  Run(0.6);
  EXPECT_TRUE(finished->Done);
  EXPECT_TRUE(depot.IsTrainRevealFinished());
  EXPECT_FLOAT_EQ(DeckHeight(), 0);
  // Adding 180 before the remainder keeps the comparison away from the jump at 360: a yaw of
  // 359.99 gives 179.99 and one of 0.01 gives 180.01, both close to 180.
  EXPECT_NEAR(std::fmod(DeckYaw() + 180, 360.0f), 180, 0.01) << "it turned back the shorter way to face forward";
}

// Skipping jumps to the end of the timeline. The train switch and the deck's return must still
// take effect, while the dust, which belongs to the moment passed over, must not start.
TEST_F(DepotScene, ASkippedRevealStopsInTheNextFrameWithTheNewTrainUpAndNoDust) {
  const auto started = Watch(depot.LoadTrainFromUnderground("DepotTrain_Thistle", "TrainGatchaReveal"));
  Run(0.1);
  ASSERT_TRUE(started->Done);
  const auto finished = Watch(depot.WaitUntilRevealAnimationFinished());
  depot.SkipAnimation();
  EXPECT_FALSE(depot.IsTrainRevealFinished()) << "the director reports its stop in its next frame";
  loop.RunFrame(TimeSpan::FromMilliseconds(16));
  EXPECT_TRUE(depot.IsTrainRevealFinished());
  // The waiting task needs further frames to notice the end, so its Done is checked after these
  // two.
  Run(0.1);
  EXPECT_TRUE(finished->Done);
  EXPECT_EQ(depot.LoadedTrainKey(), "DepotTrain_Thistle") << "the markers skipped over switch the train";
  EXPECT_FLOAT_EQ(DeckHeight(), 0);
  EXPECT_FALSE(depot.Particles()->IsPlaying());
}

TEST_F(DepotScene, AConversionRollsTheTrainOutAndFacesTheTurntableForwardLeavingTheDeckWhereItIs) {
  ASSERT_FALSE(Load("DepotTrain_Bluebird"));
  depot.RotationPlatform()->SetLocalRotation(glm::angleAxis(glm::radians(100.0f), Up));
  // A lift in the conversion's timeline is not the deck's: the conversion binds no animation track.
  depot.LoadTimeline = [](std::string key) -> Task<TimelineDefinition> {
    TimelineDefinition shipped = ShippedTimeline(key);
    // The extra track would sink the deck if the conversion bound it. The height check at the end
    // stays at 0 because it does not.
    shipped.Tracks.push_back({.Name = "Deck", .Kind = "Animation", .Clips = {{.Name = "Sinking", .Duration = 1}}});
    co_return shipped;
  };
  Animator* converted = depot.TrainAnimator();
  const auto started = Watch(depot.ConvertTrain());
  EXPECT_FALSE(depot.IsTrainConvertFinished());
  const auto finished = Watch(depot.WaitUntilConvertAnimationFinished());
  Run(0.2);
  ASSERT_TRUE(started->Done && !started->Failed);
  EXPECT_TRUE(converted->CurrentState().IsName(DepotAnimation::RollingOutTrigger));
  Run(2.6);
  EXPECT_TRUE(finished->Done);
  EXPECT_EQ(depot.RotationPlatform()->LocalRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_FLOAT_EQ(DeckHeight(), 0);
}

// The caller learns of the failure from the exception. The finished flag stays false, so it cannot
// be taken for a reveal that ran to its end.
TEST_F(DepotScene, ATimelineThatCannotBeReadFailsTheRevealAndLeavesItUnfinished) {
  const auto started = Watch(depot.LoadTrainFromUnderground("DepotTrain_Thistle", "Missing"));
  Run(0.2);
  EXPECT_TRUE(started->Done);
  EXPECT_TRUE(started->Failed);
  EXPECT_FALSE(depot.IsTrainRevealFinished());
  EXPECT_FALSE(depot.PlayableDirector()->IsPlaying());
}

TEST_F(DepotScene, TheDepotsSoundsFollowTheSoundEffectsSwitchAndVolumeHiddenOnesToo) {
  Preferences preferences;
  auto audio = std::make_shared<Audio::AudioManager>(loop, preferences, [](int) { return 0; });
  CommonLocator::Global().Register(audio);
  auto& shown = depot.Object().CreateChild("Bell").AddBehaviour<SoundSource>();
  SceneObject& shed = depot.Object().CreateChild("Shed");
  auto& hidden = shed.CreateChild("Whistle").AddBehaviour<SoundSource>();
  // Made inactive before SetAudio runs, so the test covers a search that also reaches sources
  // under inactive objects.
  shed.SetActive(false);
  audio->Sfx().SetEnabled(false);
  audio->Sfx().SetVolume(0.4f);
  depot.SetAudio(depot.Object());
  // Switching effects off mutes the sources but still hands on the volume, so 0.4 is in place when
  // the sound comes back.
  for (const SoundSource* source : {&shown, &hidden}) {
    EXPECT_TRUE(source->Source.IsMuted());
    EXPECT_FLOAT_EQ(source->Source.Volume(), 0.4f);
  }
  audio->Sfx().SetEnabled(true);
  depot.SetAudio(depot.Object());
  EXPECT_FALSE(hidden.Source.IsMuted());
  // The locator is global and shares ownership of the audio manager, which was built on this
  // test's loop and preferences. Clearing it keeps the manager from outliving them and from
  // turning up in later tests.
  CommonLocator::Global().Clear();
}

// The clip reads the deck's yaw on its first frame and picks 0 or 360 as its target, whichever is
// nearer. At 180 both are equally far and 0 is chosen. Each case takes a fresh clip because the
// start and target are kept from that first frame.
TEST(PlatformRotator, TurnsTheTurntableBackToFaceForwardTheShorterWayEasingInAndOut) {
  struct Case {
    float From;
    float To;
  };
  for (const Case& test : {Case{270, 360}, Case{90, 0}, Case{180, 0}, Case{0, 0}}) {
    FrameLoop loop;
    UndrawnStage stage;
    SceneObject& deck = loop.ActiveScene().CreateObject("Deck", stage.MakeNode());
    deck.SetLocalRotation(glm::angleAxis(glm::radians(test.From), Up));
    PlatformRotatorBehaviour clip;
    clip.ProcessFrame(&deck, 0.5, 2);
    EXPECT_NEAR(clip.initialRotation, test.From, 0.01);
    EXPECT_EQ(clip.targetYRotation, test.To) << test.From;
    // A quarter of the way through the clip the in-out cubic has done a sixteenth of the turn.
    const float quarter = test.From + (test.To - test.From) / 16;
    EXPECT_NEAR(YawDegrees(deck.LocalRotation()), std::fmod(quarter, 360.0f), 0.01) << test.From;
    clip.ProcessFrame(&deck, 2, 2);
    EXPECT_NEAR(std::fmod(YawDegrees(deck.LocalRotation()) + 180, 360.0f), 180, 0.01) << test.From;
  }
  EXPECT_FLOAT_EQ(EaseInOutCubic(0.5f), 0.5f);
  // The second half mirrors the first: what is left at 0.75 equals what was done at 0.25, so the
  // value is 0.9375.
  EXPECT_FLOAT_EQ(EaseInOutCubic(0.75f), 1 - 0.0625f);
}

TEST(PlatformRotator, BoundToNoTurntableItLogsAndTakesOneOnALaterFrame) {
  LoggedLines log;
  FrameLoop loop;
  UndrawnStage stage;
  SceneObject& deck = loop.ActiveScene().CreateObject("Deck", stage.MakeNode());
  deck.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Up));
  PlatformRotatorBehaviour clip;
  clip.ProcessFrame(nullptr, 0.5, 1);
  EXPECT_TRUE(log.Has("platformTransform is not Transform"));
  EXPECT_EQ(clip.Platform(), nullptr);
  // Half the clip's time is half the turn, so 90 becomes 45. The starting yaw has to be read on
  // the frame that takes the deck, as there was none to read from before.
  clip.ProcessFrame(&deck, 0.5, 1);
  EXPECT_EQ(clip.Platform(), &deck);
  EXPECT_NEAR(YawDegrees(deck.LocalRotation()), 45, 0.01);
}

TEST_F(DepotScene, DrawsWithShadowsUnderItsOwnSkyThroughItsOwnCamera) {
  depot.Initialize();
  EXPECT_TRUE(stage.Drawing.Shadows);
  EXPECT_EQ(stage.Drawing.Samples, 1) << "no multisampling without the dynamic quality";
  EXPECT_NE(stage.Sky, Rgb(0));
  EXPECT_EQ(depot.DepotCamera()->Channel, DepotAnimation::CameraChannel);
  EXPECT_NE(DepotAnimation::CameraChannel, 0) << "the map films on channel 0";
}

// Draws the same scene at each dynamic quality level. Shadows stay on at all three, and the step
// from Medium to High raises the samples from 1 to 4 and the shadow map from 512 to 2048.
TEST(DepotQuality, MultisamplesAndMapsShadowsFinelyOnlyAtTheDynamicQualitysHighestLevel) {
  struct Case {
    DynamicQualityLevel Level;
    int Samples;
    int ShadowMapSize;
  };
  for (const Case& test : {Case{DynamicQualityLevel::Low, 1, 512}, Case{DynamicQualityLevel::Medium, 1, 512},
                           Case{DynamicQualityLevel::High, 4, 2048}}) {
    Preferences preferences;
    DynamicQualitySettings quality(preferences, ShippedQualityRules(),
                                   QualityDevice{.Model = "Desk", .SystemMemory = 16000, .ProcessorCount = 8},
                                   [](DynamicQualityLevel) {});
    quality.SetQualitySettings(test.Level, DynamicQualityTrigger::Manual);
    FrameLoop loop;
    UndrawnStage stage;
    ModelLibrary models;
    auto& depot = loop.ActiveScene().CreateObject("Depot").AddBehaviour<DepotComponent>();
    depot.Build(stage, models, &quality);
    // The drawing settings are read after this call, which applies them to the stage. Building the
    // depot and choosing the level both come first.
    depot.Initialize();
    EXPECT_EQ(stage.Drawing.Samples, test.Samples) << static_cast<int>(test.Level);
    EXPECT_TRUE(stage.Drawing.Shadows) << "the depot's own level 3 draws shadows";
    EXPECT_EQ(stage.Drawing.ShadowMapSize, test.ShadowMapSize) << static_cast<int>(test.Level);
  }
}

TEST(RotationController, ASidewaysDragTurnsTheTurntableWhichEasesAfterIt) {
  FrameLoop loop;
  UndrawnStage stage;
  SceneObject& deck = loop.ActiveScene().CreateObject("Deck", stage.MakeNode());
  deck.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  auto& turner = loop.ActiveScene().CreateObject("Turner").AddBehaviour<RotationController>();
  // The controller takes its starting yaw from the deck here, so the first drag goes on from 90
  // and does not jump from 0.
  turner.SetTargetTransform(deck);
  EXPECT_NEAR(turner.Yaw(), 90, 0.01);

  // Upright and zero-length drags change nothing.
  turner.OnPointerDown({100, 100});
  turner.OnDrag({100, 300}, 0.1f);
  EXPECT_NEAR(turner.TargetYaw(), 90, 0.01);
  // Dragging right turns it towards the smaller angle.
  turner.OnDrag({130, 300}, 0.1f);
  // Each drag is measured from the previous pointer position, and the last one left x at 100.
  // Moving to 130 is therefore 30 to the right, which takes 30 degrees off 90.
  EXPECT_NEAR(turner.TargetYaw(), 60, 0.01);
  loop.RunFrame(TimeSpan::FromMilliseconds(20));
  // Speed 10 times 0.02 s is 0.2, so the first frame covers 6 of the 30 degrees and stops at 84.
  EXPECT_NEAR(turner.Yaw(), 90 - 30 * 0.2f, 0.01) << "a fifth of the way in a frame at speed 10";
  // Each frame leaves four fifths of the gap, so the yaw nears 60 without a fixed end. After 60
  // frames the remaining 24 degrees have shrunk far below the tolerance.
  for (int frame = 0; frame < 60; ++frame) {
    loop.RunFrame(TimeSpan::FromMilliseconds(20));
  }
  EXPECT_NEAR(turner.Yaw(), 60, 0.01);
  // Measured on the deck itself by turning its forward axis and taking the angle, so the check
  // does not rest on the yaw the controller reports.
  const glm::vec3 facing = deck.LocalRotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::degrees(std::atan2(facing.x, facing.z)), 60, 0.05);
}

TEST(EvolutionStars, ShowTheEvolutionLevelOutOfTheRaritysHighest) {
  using enum EvolutionStarState;
  struct Case {
    int Current;
    int Max;
    std::vector<EvolutionStarState> Shown;
  };
  const std::vector<Case> cases{{0, 3, {Unacquired, Unacquired, Unacquired}},
                                {2, 3, {Acquired, Acquired, Unacquired}},
                                {3, 3, {Acquired, Acquired, Acquired}},
                                // A highest level the row has no stars for changes nothing.
                                {2, 5, {Acquired, Acquired, Acquired}}};
  for (const Case& c : cases) {
    FrameLoop loop;
    auto& row = loop.ActiveScene().CreateObject("Stars");
    std::vector<EvolutionStar*> stars;
    for (int index = 0; index < 3; ++index) {
      stars.push_back(&row.CreateChild("Star").AddBehaviour<EvolutionStar>());
    }
    auto& widget = row.AddBehaviour<EvolutionStarsWidget>();
    // Lights all three stars first. The case 0 of 3 then proves that stars are put out again, and
    // 2 of 5 that an unusable highest level leaves the earlier setup standing.
    Detach(widget.Setup(3, 3, false));
    Detach(widget.Setup(c.Current, c.Max, false));
    std::vector<EvolutionStarState> shown;
    for (auto* star : stars) {
      // Read without running a frame, so Setup has to give the stars their states before its first
      // wait.
      shown.push_back(star->State());
    }
    EXPECT_EQ(shown, c.Shown) << c.Current << " of " << c.Max;
    EXPECT_FALSE(widget.AcquiredStar().has_value());
  }
}

TEST(EvolutionStars, AStarJustEvolvedIsHalfLitUntilItsAnimationPlays) {
  FrameLoop loop;
  auto& row = loop.ActiveScene().CreateObject("Stars");
  std::vector<EvolutionStar*> stars;
  for (int index = 0; index < 3; ++index) {
    stars.push_back(&row.CreateChild("Star").AddBehaviour<EvolutionStar>());
  }
  auto& widget = row.AddBehaviour<EvolutionStarsWidget>();
  Detach(widget.Setup(2, 3, true));
  EXPECT_EQ(stars[1]->State(), EvolutionStarState::Acquiring);
  // The index counts from zero, so at level 2 the star just gained is number 1, the second in the
  // row. With the last argument false, as in the test above, there is no such star.
  EXPECT_EQ(widget.AcquiredStar(), 1U);
  EXPECT_STREQ(EvolutionStar::IconOf(stars[1]->State()), "Icon_LevelStar_Gold_Empty");
}

}  // namespace
}  // namespace Tavrin::Lumex
