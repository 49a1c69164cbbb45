// A new player in Colorado follows the tutorial as a person would, through lumex-drive: after the welcome gift the
// map points at the coal mine, and tapping whatever the hand points at, or the narrator's button, leads through the
// mine, the warehouse, the quest station, the building site and the quest screens to the end, each of the map's
// buttons showing once its step has come. A game killed at any step, or between a press and the step's end, resumes
// where it stopped, and a Skip at any step leaves a game that goes on.
#include <csignal>
#include <set>

#include <QColor>
#include <QImage>
#include <boost/json/serialize.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

using testing::IsEmpty;

// When a run ends the game and starts it again: never, as each step comes, or at once after each step's first press.
enum class Kill { Never, AtEachStep, AfterEachPress };

// The tutorial's steps after which the map's buttons show.
constexpr std::int64_t QuestButtonsStep = 50;
constexpr std::int64_t LastStep = 58;

// The runs that kill the game share the steps out between them, so that they run side by side: each follows the whole
// tutorial and kills the game only at the steps whose id leaves its share as the remainder by their count.
constexpr int KillShares = 2;

class TutorialPlay : public DrivePlay {
 protected:
  void StartTaught(std::vector<std::string> options = {}) {
    options.insert(options.begin(), {"--clock", std::string(Noon)});
    drive.emplace(Save(), std::move(options), Tutorial::Taught);
  }

  // How many pixels of the lower half of a map button, where its caption stands below its icon, are as dark as
  // the caption's ink. The target's point is the button's middle in canvas units, 1080 high with y up.
  static int InkUnderIcon(const QImage& picture, const JsonObject& target) {
    const double scale = picture.height() / 1080.0;
    const double x = target.at("x").to_number<double>();
    const double y = 1080 - target.at("y").to_number<double>();
    int ink = 0;
    for (int py = static_cast<int>((y + 20) * scale); py < static_cast<int>((y + 66) * scale); ++py) {
      for (int px = static_cast<int>((x - 60) * scale); px < static_cast<int>((x + 60) * scale); ++px) {
        if (picture.valid(px, py) && QColor(picture.pixel(px, py)).lightness() < 90) {
          ++ink;
        }
      }
    }
    return ink;
  }

  // Ends the tool as a phone that runs out of power does, and starts it again over the same save.
  void KillAndRestart() {
    ::kill(drive->Process(), SIGKILL);
    drive.reset();
    StartTaught();
  }

  static std::int64_t StepOf(const JsonObject& screen) {
    const auto* tutorial = screen.if_contains("tutorial");
    return tutorial != nullptr ? tutorial->at("step").to_number<std::int64_t>() : -1;
  }

  static const JsonObject* PointerOf(const JsonObject& screen) {
    const auto* tutorial = screen.if_contains("tutorial");
    const auto* pointer = tutorial != nullptr ? tutorial->as_object().if_contains("pointer") : nullptr;
    return pointer != nullptr ? &pointer->as_object() : nullptr;
  }

  // The next step as soon as the restarted game has loaded the tutorial, before a timer of the step can run out.
  std::int64_t StepAfterLoad() {
    for (int look = 0; look < 40; ++look) {
      if (const std::int64_t step = StepOf(Send("screen")); step != -1) {
        return step;
      }
      Send("wait 0.25");
    }
    return -1;
  }

  // One move of a player who does what the tutorial asks: taps what the hand points at, or the narrator's button, or
  // claims a reward that stands in the way; else lets a moment pass. The game seconds the move took. With `pressed`,
  // it says whether the move was a press that may end the step, and lets no time pass after such a press.
  double Follow(const JsonObject& screen, bool skip = false, bool* pressed = nullptr) {
    bool press = true;
    if (ShowsOfferDialog(screen)) {
      // An offer that pops up over the map once the tutorial lets popups show.
      press = false;
      Send("back");
    } else if (skip && CountTargets(screen, "OnboardingSkip") > 0) {
      Send("tap OnboardingSkip");
    } else if (const JsonObject* pointer = PointerOf(screen)) {
      TapAt(*pointer);
    } else if (CountTargets(screen, "OnboardingContinue") > 0) {
      Send("tap OnboardingContinue");
    } else {
      press = false;
      if (CountTargets(screen, "claim") > 0) {
        Send("tap claim");
      } else if (screen.at("screen") == "QuestState" && StepOf(screen) != 53) {
        // The day's login tab, which opens by itself once the tutorial lets popups show.
        Send("back");
      } else {
        Send("wait 1");
        return 1;
      }
    }
    if (pressed != nullptr) {
      *pressed = press;
      if (press) {
        return 0;
      }
    }
    Send("wait 0.5");
    return 0.5;
  }

  // Follows until the tutorial is over; each step's id as it came. A kill happens only at the steps of `share`, as
  // KillShares says; the steps at which it was killed are kept in `killedAt`.
  std::vector<std::int64_t> FollowToTheEnd(bool skip, Kill kill, double* seconds, int share = 0,
                                           std::set<std::int64_t>* killedAt = nullptr) {
    std::vector<std::int64_t> steps;
    std::set<std::int64_t> killedAfterPress;
    const auto inShare = [&](std::int64_t step) { return step % KillShares == share; };
    const auto killAndRestart = [&](std::int64_t step) {
      if (killedAt != nullptr) {
        killedAt->insert(step);
      }
      KillAndRestart();
    };
    for (int move = 0; move < 400; ++move) {
      JsonObject screen = Send("screen");
      const std::int64_t step = StepOf(screen);
      if (step == -1) {
        return steps;
      }
      const bool arrived = steps.empty() || steps.back() != step;
      if (arrived) {
        steps.push_back(step);
        if (kill == Kill::AtEachStep && inShare(step)) {
          killAndRestart(step);
          EXPECT_EQ(StepAfterLoad(), step) << "a restart resumes the step it stopped at\n" << drive->LogTail();
          Send("wait 3");
          screen = Send("screen");
        }
        CheckGates(screen);
      }
      if (kill == Kill::AfterEachPress && inShare(step) && !killedAfterPress.contains(step)) {
        bool pressed = false;
        *seconds += Follow(screen, skip, &pressed);
        if (pressed) {
          killedAfterPress.insert(step);
          // The end may have been on its way or already stored: the step comes back from its start, or a later
          // one does.
          killAndRestart(step);
          const std::int64_t resumed = StepAfterLoad();
          // Past the last step the tutorial is over.
          EXPECT_TRUE(resumed >= step || (step == LastStep && resumed == -1))
              << "a restart after a press at step " << step << " resumed at " << resumed << "\n"
              << drive->LogTail();
          Send("wait 3");
        }
        continue;
      }
      *seconds += Follow(screen, skip);
    }
    ADD_FAILURE() << "the tutorial did not end; it stands at " << (steps.empty() ? 0 : steps.back());
    return steps;
  }

  // The map's quest buttons show exactly once their step has come. The narrator's window stands over the buttons at
  // the bottom unless a pointer sends it to the top, so a window without one leaves nothing to see.
  void CheckGates(const JsonObject& screen) {
    if (screen.at("screen") != "MainState" || !screen.at("dialogs").as_array().empty()) {
      return;
    }
    if (PointerOf(screen) == nullptr && CountTargets(screen, "OnboardingSkip") > 0) {
      return;
    }
    const bool open = StepOf(screen) >= QuestButtonsStep;
    bool shown = CountTargets(screen, "questLog") > 0;
    // A button that the step's start opened grows in over a moment.
    if (open && !shown) {
      Send("wait 1");
      shown = CountTargets(Send("screen"), "questLog") > 0;
    }
    EXPECT_EQ(shown, open) << "at step " << StepOf(screen);
  }
};

TEST_F(TutorialPlay, FollowingThePointersLeadsFromTheMineToTheEndWithinTenGameMinutes) {
  StartTaught();
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
  Send("tap claim");
  Send("wait 1");
  double seconds = 0;
  const auto steps = FollowToTheEnd(false, Kill::Never, &seconds);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), 1) << "the welcome comes first";
  EXPECT_THAT(steps, testing::Contains(2)) << "the map points at the mine";
  EXPECT_EQ(steps.back(), LastStep);
  EXPECT_LT(seconds, 600) << "the tutorial takes its first ten minutes at most";
  const JsonObject map = Send("screen");
  EXPECT_EQ(StepOf(map), -1);
  EXPECT_THAT(drive->Errors(), IsEmpty());
  Quit();
}

// The map's buttons that the tutorial brings out one by one show their captions in the very session that brought them
// out, not only once the game has started again.
TEST_F(TutorialPlay, AFirstSessionDrawsTheCaptionsOfTheMapsButtons) {
  StartTaught({"--window"});
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
  Send("tap claim");
  Send("wait 1");
  double seconds = 0;
  ASSERT_FALSE(FollowToTheEnd(false, Kill::Never, &seconds).empty());
  CloseOffers();
  Send("wait 1");
  const JsonObject map = Send("screen");
  const std::filesystem::path shot = folder.Path() / "map.png";
  Send(fmt::format("shot {}", shot.string()));
  const QImage picture(QString::fromStdString(shot.string()));
  ASSERT_FALSE(picture.isNull());
  for (const char* button : {"shop", "megaBox", "achievements", "questLog", "depot", "continent"}) {
    const auto targets = Targets(map, button);
    ASSERT_EQ(targets.size(), 1U) << button;
    EXPECT_GT(InkUnderIcon(picture, *targets.front()), 20) << "the caption of " << button << " is drawn";
  }
  Quit();
}

// Each run of the kills takes one share of the steps; together they kill the game at every step.
class TutorialKillPlay : public TutorialPlay, public testing::WithParamInterface<int> {
 protected:
  // Follows the tutorial to its end, killing the game as `kill` says at the steps of this run's share, and checks that
  // it ended; the steps of the share that came. Those at which the game was killed are kept in `killedAt`.
  std::set<std::int64_t> FollowKilled(Kill kill, std::set<std::int64_t>& killedAt) {
    StartTaught();
    EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
    Send("tap claim");
    Send("wait 1");
    double seconds = 0;
    const auto steps = FollowToTheEnd(false, kill, &seconds, GetParam(), &killedAt);
    EXPECT_FALSE(steps.empty());
    EXPECT_EQ(steps.empty() ? -1 : steps.back(), LastStep);
    EXPECT_FALSE(killedAt.empty()) << "the game was killed in this share";
    std::set<std::int64_t> share;
    for (const std::int64_t step : steps) {
      if (step % KillShares == GetParam()) {
        share.insert(step);
      }
    }
    return share;
  }
};

TEST_P(TutorialKillPlay, KilledAtEveryStepTheGameResumesThatStepAndFinishes) {
  std::set<std::int64_t> killedAt;
  const std::set<std::int64_t> share = FollowKilled(Kill::AtEachStep, killedAt);
  EXPECT_EQ(killedAt, share) << "the game was killed at every step of the share as it came";
  Quit();
}

TEST_P(TutorialKillPlay, KilledBetweenAPressAndItsStepsEndTheGameResumesWhereItStoppedAndFinishes) {
  std::set<std::int64_t> killedAt;
  FollowKilled(Kill::AfterEachPress, killedAt);
  EXPECT_THAT(drive->Errors(), IsEmpty());
  Quit();
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialKillPlay, testing::Range(0, KillShares),
                         [](const testing::TestParamInfo<int>& info) {
                           return fmt::format("Share{}of{}", info.param + 1, KillShares);
                         });

TEST_F(TutorialPlay, ASkipAtEveryStepOfTheMapLeavesAGameThatGoesOn) {
  StartTaught();
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
  Send("tap claim");
  Send("wait 1");
  double seconds = 0;
  FollowToTheEnd(true, Kill::Never, &seconds);
  // The game goes on: the map takes the player to the mine, and a train goes there.
  Send("until MainState");
  const JsonObject map = Send("screen");
  EXPECT_GT(CountTargets(map, "questLog"), 0) << "every gate is open";
  Send("tap CoalMine");
  EXPECT_EQ(Send("until MineState").at("ok"), true);
  EXPECT_THAT(drive->Errors(), IsEmpty());
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing
