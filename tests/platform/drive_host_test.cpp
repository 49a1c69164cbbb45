/*
 * Drives a real board of widgets through text commands and checks both the JSON answers and what
 * the game saw. Each test sends a line through Answer to the command table, whose handlers
 * DriveHost registered; they turn it into pointer input, frames or clock movement on the offscreen
 * host. Frames and the manual clock advance together during a wait, so game time does not depend
 * on the speed of the machine. Navigation is absent until a test sets it, and some commands are
 * refused without it.
 */
#include "platform/drive/drive_host.h"

#include <gmock/gmock.h>
#include <time.h>

#include "base/paths.h"
#include "engine/qt/quick_host.h"
#include "engine/ui/widgets.h"
#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Navigation as a game would tell it, idle on its screen once `idleAfter` frames have passed.
class FakeNavigation final : public IDriveNavigation {
 public:
  explicit FakeNavigation(const FrameLoop& loop) : loop(loop) {}

  // The answer is fixed and does not follow idleAfter, so MainState is reported as the screen even
  // while MineState counts as idle.
  DriveScreen Shown() const override { return {"MainState", {"MineState"}, {"SpeedupDialog"}}; }
  bool IsIdleOn(const std::string& name) const override {
    return name == "MineState" && loop.Time().FrameCount >= idleAfter;
  }
  // An empty string means that the link was accepted; other text is the reason it was not.
  std::string OpenLink(const std::string& url) override {
    links.push_back(url);
    return url.empty() ? "empty" : "";
  }

  // This is compared with the loop's total frame count, so a test that wants a delay adds it to
  // the current count. At 0, MineState is idle from the start.
  std::uint64_t idleAfter = 0;
  std::vector<std::string> links;

 private:
  const FrameLoop& loop;
};

// Records what the loop tells its behaviours of pauses.
class PauseWatch final : public Behaviour {
 public:
  std::vector<bool> Pauses;

 protected:
  void OnPause(bool paused) override { Pauses.push_back(paused); }
};

// Spends a millisecond of the main thread's processor time in every frame's update.
class BusyBehaviour final : public Behaviour {
 protected:
  void Update() override {
    // The loop spins on processor time instead of wall time, so time in which the thread is not
    // scheduled does not count towards the millisecond.
    const std::int64_t until = ThreadNanoseconds() + 1'000'000;
    while (ThreadNanoseconds() < until) {
    }
  }

 private:
  static std::int64_t ThreadNanoseconds() {
    timespec now{};
    // This clock counts only the calling thread's processor time. The seconds are widened to 64
    // bits before the multiplication, so the nanoseconds do not overflow.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  }
};

// Builds a fresh loop, host and board for each test. The constructor registers the commands and
// runs one frame after making the board, so a test starts with that frame already counted in the
// loop's time.
struct DriveHostTest : testing::Test {
  DriveHostTest() {
    drive.RegisterCommands(commands);
    board = &loop.Instantiate("DriveBoard");
    host.Step(TimeSpan::FromSeconds((1.0 / DriveHost::FramesPerSecond)));
  }

  // The name must exist on the board, because the result of the search is used without a test for
  // null.
  Button& ButtonNamed(std::string_view name) const { return board->FindDescendant(name)->Require<Button>(); }

  static AssetCatalog Catalog() {
    AssetCatalog catalog;
    catalog.AddFolder(ContentFolder());
    catalog.AddFolder(Testing::FixtureFolder() / "platform" / "fixtures");
    return catalog;
  }

  // The order of these members matters: host is built from loop, catalog and behaviours, and drive
  // from host and clock. They are destroyed in reverse, so what is referred to outlives its users.
  FrameLoop loop;
  AssetCatalog catalog = Catalog();
  BehaviourTypes behaviours;
  QuickHost host{loop, catalog, behaviours};
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 12)};
  DriveHost drive{host, clock, Display::Offscreen};
  FakeNavigation navigation{loop};
  DriveCommandTable commands;
  SceneObject* board = nullptr;
};

// The result is written out and parsed again, so the tests see the JSON a script would read and
// not the DriveResult itself.
JsonObject Answer(DriveCommandTable& commands, std::string_view line) {
  return ParseJson(WriteDriveAnswer(commands.Run(line))).as_object();
}

TEST_F(DriveHostTest, TheScreenListsWhatAPointerReaches) {
  drive.SetNavigation(&navigation);
  const JsonObject screen = Answer(commands, "screen");

  EXPECT_EQ(screen.at("screen"), "MainState");
  EXPECT_EQ(screen.at("windows"), ParseJson(R"(["MineState"])"));
  EXPECT_EQ(screen.at("dialogs"), ParseJson(R"(["SpeedupDialog"])"));
  EXPECT_EQ(screen.at("texts"), ParseJson(R"(["Coal mine"])"));
  // The covered button and the one beyond the edge are not there; positions are canvas units with y up.
  const auto centre = glm::vec2(ButtonNamed("send").Object().WorldPosition());
  // The list is compared in order, and later tests rely on the same positions, such as 1 for
  // "upgrade" and 3 for "code". Offsets from the top are turned round on the 1080-high canvas: the
  // sound button's 200 + 38 becomes 842, and the code field's 400 + 42 becomes 638. The two
  // "press" buttons share a name, so each is listed with its owner's in front.
  EXPECT_EQ(
      screen.at("targets"),
      ParseJson(fmt::format(R"([{{"name":"send","text":"Send","x":{},"y":{},"enabled":true,"refused":false}},)"
                            R"({{"name":"upgrade","text":"Upgrade","x":{},"y":{},"enabled":true,"refused":false}},)"
                            R"({{"name":"sound","text":"off","x":{},"y":{},"enabled":true,"refused":false}},)"
                            R"({{"name":"code","text":"","x":1200,"y":{},"enabled":true,"refused":false}},)"
                            R"({{"name":"coins/press","text":"","x":1100,"y":{},"enabled":true,"refused":false}},)"
                            R"({{"name":"gems/press","text":"","x":1500,"y":{},"enabled":true,"refused":false}}])",
                            std::lround(centre.x), std::lround(centre.y), std::lround(centre.x),
                            std::lround(centre.y - 200), 700 + 70, 1080 - (200 + 38), 1080 - (400 + 84 / 2),
                            std::lround(centre.y - 700), std::lround(centre.y - 700))));

  // A disabled button stays in the list and is only marked as such, so the positions of the others
  // do not move.
  ButtonNamed("upgrade").SetInteractable(false);
  const JsonArray targets = Answer(commands, "screen").at("targets").as_array();
  EXPECT_EQ(targets.at(1).at("enabled"), false);

  // A button drawn refused still takes its press, to say why.
  ButtonNamed("send").SetInteractable(true);
  ButtonNamed("send").Item().SetProperty("dimmed", true);
  const JsonObject refused = Answer(commands, "screen").at("targets").as_array().at(0).as_object();
  EXPECT_EQ(refused.at("enabled"), true);
  EXPECT_EQ(refused.at("refused"), true);
}

TEST_F(DriveHostTest, TapsGoThroughTheHitTestByNameTextOrPoint) {
  int sends = 0;
  int upgrades = 0;
  const Subscription sent = ButtonNamed("send").Clicked.Subscribe([&] { ++sends; });
  const Subscription upgraded = ButtonNamed("upgrade").Clicked.Subscribe([&] { ++upgrades; });
  const Subscription hidden = ButtonNamed("hidden").Clicked.Subscribe([] { ADD_FAILURE() << "a covered button"; });

  EXPECT_EQ(Answer(commands, "tap send").at("ok"), true);
  // The capital letter makes this a match on the button's text, since its name is "upgrade".
  EXPECT_EQ(Answer(commands, "tap Upgrade").at("ok"), true);
  const auto centre = glm::vec2(ButtonNamed("send").Object().WorldPosition());
  const JsonObject byPoint = Answer(commands, fmt::format("tap {} {}", centre.x, centre.y));
  EXPECT_EQ(byPoint.at("hit"), "send");
  // A name that several widgets share is tapped with its owner's, or as the first of them.
  int gems = 0;
  const Subscription gemsPressed =
      board->FindDescendant("gems")->FindDescendant("press")->Require<Button>().Clicked.Subscribe([&] { ++gems; });
  EXPECT_EQ(Answer(commands, "tap gems/press").at("hit"), "gems/press");
  EXPECT_EQ(Answer(commands, "tap press").at("hit"), "coins/press");
  // Only the tap with the owner's name counted here; the bare "press" went to the coins button,
  // which is listed first.
  EXPECT_EQ(gems, 1);
  // One tap came by name and one by point.
  EXPECT_EQ(sends, 2);
  EXPECT_EQ(upgrades, 1);

  // What covers a button takes the tap at its point, and its name cannot be tapped.
  const auto covered = glm::vec2(ButtonNamed("hidden").Object().WorldPosition());
  EXPECT_EQ(Answer(commands, fmt::format("tap {} {}", covered.x, covered.y)).at("hit"), "cover");
  EXPECT_THAT(Answer(commands, "tap hidden").at("error").as_string(), HasSubstr("No target \"hidden\""));
  EXPECT_THAT(Answer(commands, "tap beyond").at("error").as_string(), HasSubstr("No target"));
  // A button that takes no input is tapped and does nothing, as for a player.
  ButtonNamed("send").SetInteractable(false);
  // The answer tells that the tap was delivered, not that the button acted on it, so the count
  // stays at 2.
  EXPECT_EQ(Answer(commands, "tap send").at("ok"), true);
  EXPECT_EQ(sends, 2);
}

TEST_F(DriveHostTest, TypingGoesToTheFieldThatWasTapped) {
  auto& field = board->FindDescendant("code")->Require<TextField>();
  std::vector<std::string> changes;
  const Subscription changed = field.Changed.Subscribe([&](const std::string& text) { changes.push_back(text); });
  // Typing needs a field that was tapped before; without one the command is refused.
  EXPECT_THAT(Answer(commands, "type GateWQR7361").at("error").as_string(), HasSubstr("No field takes typing"));
  ASSERT_EQ(Answer(commands, "tap code").at("ok"), true);
  // Everything after the command's name is typed, including the space within it.
  ASSERT_EQ(Answer(commands, "type Gate WQR").at("ok"), true);
  EXPECT_EQ(field.Text(), "Gate WQR");
  EXPECT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), "Gate WQR");
  const JsonArray targets = Answer(commands, "screen").at("targets").as_array();
  EXPECT_EQ(targets.at(3).at("text"), "Gate WQR");
}

TEST_F(DriveHostTest, InputReachesTheWorldAsAPointersDoes) {
  std::vector<std::string> gestures;
  // The gestures are noted as text in one list, so the final check covers their order as well as
  // their values.
  const Subscription tapped = host.Pointer().Tapped.Subscribe([&](glm::vec2) { gestures.emplace_back("tap"); });
  const Subscription dragged = host.Pointer().DragEnded.Subscribe([&](const DragGesture& drag) {
    gestures.push_back(fmt::format("drag {} {}", std::lround(drag.Distance.x), std::lround(drag.Distance.y)));
  });
  const Subscription wheeled =
      host.Pointer().Wheeled.Subscribe([&](float steps) { gestures.push_back(fmt::format("wheel {}", steps)); });
  const Subscription back = host.Pointer().BackPressed.Subscribe([&] { gestures.emplace_back("back"); });

  // The point 1500 900 lies on no widget, so the press falls through to the world. With y pointing
  // up, the drag from there to 1300 500 covers -200 and -400.
  for (const char* line : {"tap 1500 900", "drag 1500 900 1300 500", "wheel -2", "back"}) {
    EXPECT_EQ(Answer(commands, line).at("ok"), true) << line;
  }
  EXPECT_THAT(gestures, ElementsAre("tap", "drag -200 -400", "wheel -2", "back"));
}

TEST_F(DriveHostTest, WaitRunsFramesAndSkipMovesTheClockAsASuspendDoes) {
  auto& watch = board->AddBehaviour<PauseWatch>();
  const DateTime start = clock.UtcNow();
  const std::uint64_t frames = loop.Time().FrameCount;

  EXPECT_EQ(Answer(commands, "wait 1").at("ok"), true);
  // One second is 60 frames. The loop's time reads 61/60 because the fixture had already run one
  // frame.
  EXPECT_EQ(loop.Time().FrameCount - frames, 60U);
  EXPECT_NEAR((clock.UtcNow() - start).TotalSeconds(), 1, 1e-6);
  EXPECT_NEAR(loop.Time().Time, 61.0 / 60, 1e-4);

  EXPECT_EQ(Answer(commands, "skip 3600").at("ok"), true);
  // The clock has moved by the second waited, the 3600 skipped and the one frame run after the
  // skip.
  EXPECT_NEAR((clock.UtcNow() - start).TotalSeconds(), 3601 + (1.0 / DriveHost::FramesPerSecond), 1e-6);
  // The game's own time runs on by one frame only, and it was paused and resumed.
  EXPECT_EQ(loop.Time().FrameCount - frames, 61U);
  EXPECT_THAT(watch.Pauses, ElementsAre(true, false));
}

TEST_F(DriveHostTest, WaitTellsWhatTheFramesCostTheGameAndTheWhole) {
  board->AddBehaviour<BusyBehaviour>();
  const JsonObject answer = Answer(commands, "wait 0.5");
  // Half a second at 60 frames per second is 30 frames.
  EXPECT_EQ(answer.at("frames"), 30);
  const double game = answer.at("game_ms").at("median").to_number<double>();
  // The game's share is at least the millisecond that BusyBehaviour burns in each update; the
  // upper bound is loose because machines differ in speed.
  EXPECT_GE(game, 1) << "the behaviour's millisecond is the game's";
  EXPECT_LT(game, 50);
  // The whole frame contains the game's part, but the comparison leaves a tenth of slack between
  // the two medians.
  EXPECT_GE(answer.at("frame_ms").at("median").to_number<double>(), game * 0.9);
  EXPECT_GE(answer.at("game_ms").at("max").to_number<double>(), answer.at("game_ms").at("mean").to_number<double>());
}

TEST_F(DriveHostTest, UntilWaitsForTheScreenAndGivesUpAfterThirtySeconds) {
  EXPECT_THAT(Answer(commands, "until MineState").at("error").as_string(), HasSubstr("no screen"));

  drive.SetNavigation(&navigation);
  // The screen becomes idle 90 frames from now, and the answer must report exactly that many.
  navigation.idleAfter = loop.Time().FrameCount + 90;
  const JsonObject reached = Answer(commands, "until MineState");
  EXPECT_EQ(reached.at("ok"), true);
  EXPECT_EQ(reached.at("frames"), 90);

  const DateTime start = clock.UtcNow();
  // FakeNavigation is never idle on ShopState, so the command runs into its limit. The 30 seconds
  // pass on the manual clock, and the failed answer still carries the screen that is shown.
  const JsonObject missed = Answer(commands, "until ShopState");
  EXPECT_THAT(missed.at("error").as_string(), HasSubstr("ShopState was not idle after 30 s; the game shows MainState"));
  EXPECT_EQ(missed.at("screen"), "MainState");
  EXPECT_NEAR((clock.UtcNow() - start).TotalSeconds(), 30, 1e-6);
}

TEST_F(DriveHostTest, RefusesWhatItCannotDo) {
  // Two words after "tap" are a point only if both are numbers; "one two" is looked up as a name.
  // NaN needs a case of its own, since it is neither below nor above 0. Pictures are refused
  // because the fixture's display is offscreen, and the link because no navigation has been set.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"tap 1 2000", "lies outside the screen, which runs from 0 0 to 1920 1080"},
      {"tap -1 5", "outside the screen"},
      {"tap one two", "No target \"one two\""},
      {"drag 0 0 1 x", "Usage: drag X Y X Y"},
      {"drag 0 0 5000 5", "outside the screen"},
      {"wheel up", "Usage: wheel N"},
      {"wait -1", "SECONDS is a number of 0 or more"},
      {"wait nan", "SECONDS is a number of 0 or more"},
      {"skip soon", "SECONDS is a number of 0 or more"},
      {"shot /tmp/never.png", "Pictures need a window"},
      {"link MainState", "no navigation yet"},
  };
  for (const auto& [line, error] : cases) {
    const JsonObject answer = Answer(commands, line);
    EXPECT_EQ(answer.at("ok"), false) << line;
    EXPECT_THAT(answer.at("error").as_string(), HasSubstr(error)) << line;
  }
}

TEST_F(DriveHostTest, LinksGoToTheNavigation) {
  drive.SetNavigation(&navigation);
  EXPECT_EQ(Answer(commands, "link MainState/MineState=2").at("ok"), true);
  // The link arrives unchanged, with its path and value unparsed.
  EXPECT_THAT(navigation.links, ElementsAre("MainState/MineState=2"));
}

}  // namespace
}  // namespace Tavrin
