// A seeded storm of input on the real game: taps on what the screen offers and anywhere else, drags, wheel turns, the
// back key, waits and clock jumps of up to two days. The game must take them all without a crash, a sanitizer's
// report, an error in its log or a screen that never settles. LUMEX_RANDOM_INPUTS sets how many inputs (1,000 unless
// given) and LUMEX_RANDOM_SEED the seed.
#include <cstdlib>
#include <functional>
#include <random>

#include <boost/json/serialize.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/drive_session.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {
namespace {

// Within the screen of the drive's window: 1280 x 720, shown on a canvas 1080 high.
constexpr double ScreenWidth = 1920;
constexpr double ScreenHeight = 1080;

std::uint64_t FromEnvironment(const char* name, std::uint64_t otherwise) {
  const char* given = std::getenv(name);
  return given && *given ? std::strtoull(given, nullptr, 10) : otherwise;
}

class InputStorm {
 public:
  explicit InputStorm(std::uint64_t seed) : random(seed) {}

  // The next input, given what the screen shows now, which is looked at only for a tap on one of its targets: a look
  // runs no frame, so the inputs are the same whenever it is taken, but it costs the test about as much as they do.
  std::string Next(const std::function<JsonObject()>& look) {
    const double roll = Uniform(0, 1);
    const JsonObject screen = roll < 0.45 ? look() : JsonObject();
    const JsonArray empty;
    const JsonArray& targets = roll < 0.45 ? screen.at("targets").as_array() : empty;
    if (roll < 0.45 && !targets.empty()) {
      const auto pick = std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(random);
      const JsonObject& target = targets[pick].as_object();
      return fmt::format("tap {} {}", target.at("x").to_number<double>(), target.at("y").to_number<double>());
    }
    if (roll < 0.60) {
      return fmt::format("tap {} {}", Whole(0, ScreenWidth), Whole(0, ScreenHeight));
    }
    if (roll < 0.70) {
      return fmt::format("drag {} {} {} {}", Whole(0, ScreenWidth), Whole(0, ScreenHeight), Whole(0, ScreenWidth),
                         Whole(0, ScreenHeight));
    }
    if (roll < 0.80) {
      return "back";
    }
    if (roll < 0.85) {
      return fmt::format("wheel {}", Whole(-3, 3));
    }
    if (roll < 0.95) {
      return fmt::format("wait {:.2f}", Uniform(0.05, 2));
    }
    // Mostly short jumps, now and then past a day, as a phone put away for a while.
    return fmt::format("skip {}", Uniform(0, 1) < 0.8 ? Whole(1, 600) : Whole(3600, 2 * 86400));
  }

 private:
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }
  long Whole(double low, double high) { return std::lround(Uniform(low, high)); }

  std::mt19937_64 random;
};

TEST(RandomInput, LeavesTheGameWholeAndSettled) {
  const std::uint64_t count = FromEnvironment("LUMEX_RANDOM_INPUTS", 1000);
  const std::uint64_t seed = FromEnvironment("LUMEX_RANDOM_SEED", 1);
  TemporaryFolder folder;
  std::vector<std::string> errors;
  {
    DriveSession drive(folder.Path() / "save", {"--clock", "2027-01-04T12:00:00Z", "--seed", std::to_string(seed)});
    InputStorm storm(seed);
    // Whatever start-up needs before the first input.
    ASSERT_EQ(drive.Send("wait 5").at("ok"), true) << drive.LogTail();
    std::vector<std::string> recent;
    for (std::uint64_t step = 0; step < count; ++step) {
      const std::string input = storm.Next([&] { return drive.Send("screen"); });
      recent.push_back(input);
      const JsonObject answer = drive.Send(input);
      ASSERT_EQ(answer.at("ok"), true) << "input " << step << ", " << input << ": " << boost::json::serialize(answer);
      if (step % 100 == 99 || step + 1 == count) {
        for (std::string& error : drive.Errors()) {
          errors.push_back(fmt::format("after input {} (the last: {}): {}", step, fmt::join(recent, "; "), error));
        }
        recent.clear();
      }
    }

    // Settled: whatever the game shows now, it finishes showing, and the player can press something on it, which a
    // blocker left behind would prevent. A request that the last inputs queued behind a transition may carry the game
    // on to another screen first.
    // A window over the screen is what takes the input, and the screen under it is not idle while it is there.
    const auto topmost = [](const JsonObject& survey) {
      const auto windows = survey.if_contains("windows");
      if (windows != nullptr && windows->is_array() && !windows->as_array().empty()) {
        return std::string(windows->as_array().back().as_string());
      }
      return std::string(survey.at("screen").as_string());
    };
    std::string shown = topmost(drive.Send("screen"));
    if (!shown.empty()) {
      JsonObject settled = drive.Send("until " + shown);
      for (int further = 0; further < 2 && settled.at("ok") != true && settled.contains("screen"); ++further) {
        shown = topmost(settled);
        settled = drive.Send("until " + shown);
      }
      EXPECT_EQ(settled.at("ok"), true) << boost::json::serialize(settled);
      drive.Send("wait 5");
      EXPECT_FALSE(drive.Send("screen").at("targets").as_array().empty()) << "nothing to press on " << shown;
    }
    EXPECT_EQ(drive.Quit(), 0) << "lumex-drive did not leave cleanly; its log ends:\n" << drive.LogTail();
  }
  EXPECT_THAT(errors, testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Testing
