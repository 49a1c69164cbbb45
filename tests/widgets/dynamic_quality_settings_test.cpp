/*
 * Runs the quality settings through launches on made-up devices and checks the level they settle
 * on, the reason they give and what they leave in the preferences. A launch starts in Make, which
 * begins at Low unless a usable level is stored. Update then feeds in loading seconds,
 * OnMapTransition settles and stores the level, and OnFrameRateSample may lower it afterwards. The
 * tests keep that order, since the loading time has to be in before the transition judges it.
 */
#include "widgets/dynamic_quality_settings.h"

#include <gtest/gtest.h>

#include "platform/preferences.h"

namespace Tavrin::Lumex {
namespace {

using Level = DynamicQualityLevel;
using Trigger = DynamicQualityTrigger;

struct Reported {
  Level Chosen;
  Level Previous;
  Trigger Why;
};

class DynamicQualitySettingsTest : public testing::Test {
 protected:
  // Starts a new launch over the same preferences: emplace destroys the previous settings before
  // it builds the next, while applied and reported keep growing across calls.
  DynamicQualitySettings& Make(QualityDevice device, QualityRules rules = ShippedQualityRules()) {
    settings.emplace(
        preferences, std::move(rules), std::move(device), [this](Level level) { applied.push_back(level); },
        [this](Level level, Level previous, Trigger why) { reported.push_back({level, previous, why}); });
    settings->Initialize();
    return *settings;
  }

  Preferences preferences;
  std::vector<Level> applied;
  std::vector<Reported> reported;
  // Declared last, so it is destroyed first, while the preferences and the two lists its callbacks
  // write to still exist.
  std::optional<DynamicQualitySettings> settings;
};

const QualityDevice Strong{.Model = "Desk", .SystemMemory = 16000, .ProcessorCount = 8};

TEST_F(DynamicQualitySettingsTest, FirstLaunchStartsLowAndAppliesTheChoiceAtTheMap) {
  auto& quality = Make(Strong);
  EXPECT_EQ(quality.SelectedQualityLevel(), Level::Low);
  EXPECT_EQ(quality.TargetQualityLevel(), Level::High);
  // Nothing is stored until the map is reached, so a launch that ended here would leave the choice
  // open.
  EXPECT_FALSE(preferences.HasKey(DynamicQualitySettings::QualityKey));

  quality.Update(2.0F);
  quality.OnMapTransition();
  EXPECT_EQ(quality.SelectedQualityLevel(), Level::High);
  EXPECT_EQ(preferences.GetInt(DynamicQualitySettings::QualityKey), 2);
  // Only the choice is reported; the starting Low goes to the apply callback alone, as the end of
  // this test shows.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].Why, Trigger::DeviceSpecs);
  EXPECT_EQ(reported[0].Previous, Level::Low);

  // One low sample steps down once; later ones change nothing.
  quality.OnFrameRateSample(12);
  quality.OnFrameRateSample(5);
  EXPECT_EQ(quality.SelectedQualityLevel(), Level::Medium);
  EXPECT_EQ(reported.back().Why, Trigger::LowFps);
  EXPECT_EQ(applied, (std::vector{Level::Low, Level::High, Level::Medium}));
}

TEST_F(DynamicQualitySettingsTest, RulesLowerTheTargetInTheirOrder) {
  // With 2000 of memory the first requirement lowers High to Medium. Two processors then fail the
  // second, which gives Low, while a frequency of 1000 changes nothing, because the third
  // requirement belongs to High and the target is already below it.
  const QualityRules rules{
      .deviceSpecificQualityLevels = {{.deviceModels = {}, .targetLevel = Level::High},
                                      {.deviceModels = {"slowphone"}, .targetLevel = Level::Medium}},
      .qualityLevelSpecsRequirements = {{.systemMemorySize = 4000, .targetLevel = Level::High},
                                        {.processorCount = 4, .targetLevel = Level::Medium},
                                        {.processorFrequency = 3000, .targetLevel = Level::High}},
      .qualityLevelLoadingTimeRequirements = {{.maxTime = 5, .targetLevel = Level::High},
                                              {.maxTime = 10, .targetLevel = Level::Medium}},
  };
  struct Case {
    QualityDevice Device;
    float LoadingSeconds;
    Level Expected;
    Trigger Why;
  };
  const Case cases[] = {
      // A matching model skips the specifications, but the loading time still counts.
      {{.Model = "SlowPhone X2", .SystemMemory = 100}, 1, Level::Medium, Trigger::DeviceModel},
      {{.Model = "SlowPhone X2"}, 10.5F, Level::Low, Trigger::LoadingTime},
      // Unknown values never fail; a requirement above the target is skipped.
      {{.Model = "desk"}, 1, Level::High, Trigger::DeviceSpecs},
      {{.Model = "desk", .SystemMemory = 2000, .ProcessorFrequency = 1000}, 1, Level::Medium, Trigger::DeviceSpecs},
      {{.Model = "desk", .SystemMemory = 2000, .ProcessorCount = 2}, 1, Level::Low, Trigger::DeviceSpecs},
      // Exactly the longest time keeps the level.
      {{.Model = "desk"}, 5, Level::High, Trigger::DeviceSpecs},
      {{.Model = "desk"}, 5.5F, Level::Medium, Trigger::LoadingTime},
  };
  for (const auto& [device, seconds, expected, why] : cases) {
    SCOPED_TRACE(device.Model + " " + std::to_string(seconds));
    // The previous case stored its level at the map transition, and Make would reuse it instead of
    // choosing again.
    preferences.DeleteAll();
    auto& quality = Make(device, rules);
    quality.Update(seconds);
    quality.OnMapTransition();
    EXPECT_EQ(quality.SelectedQualityLevel(), expected);
    EXPECT_EQ(reported.back().Why, why);
  }
}

// Memory and processor count are enough for High in each case, so the renderer's name alone
// decides. llvmpipe and SwiftShader draw on the processor; an Intel chip behind Mesa does not.
TEST_F(DynamicQualitySettingsTest, ARendererThatDrawsOnTheProcessorTakesTheLowestLevelOnAStrongMachine) {
  struct Case {
    std::string Renderer;
    Level Expected;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", Level::Low},
      {"SwiftShader Device (Subzero)", Level::Low},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Level::High},
      {"", Level::High},
  };
  for (const auto& [renderer, expected] : cases) {
    SCOPED_TRACE(renderer);
    preferences.DeleteAll();
    QualityDevice device = Strong;
    device.Renderer = renderer;
    auto& quality = Make(device);
    quality.Update(1.0F);
    quality.OnMapTransition();
    EXPECT_EQ(quality.SelectedQualityLevel(), expected);
    EXPECT_EQ(reported.back().Why, Trigger::DeviceSpecs);
  }
}

TEST_F(DynamicQualitySettingsTest, StoredLevelIsReusedQuietlyAndAMalformedOneIsChosenAgain) {
  preferences.SetInt(DynamicQualitySettings::QualityKey, 1);
  auto& stored = Make(Strong);
  // Neither a loading time of 100 nor a frame rate of 1 touches a stored level.
  stored.Update(100);
  stored.OnMapTransition();
  stored.OnFrameRateSample(1);
  EXPECT_EQ(stored.SelectedQualityLevel(), Level::Medium);
  EXPECT_TRUE(reported.empty());

  for (const auto& bad : {std::string("7"), std::string("high")}) {
    preferences.DeleteAll();
    // Two kinds of malformed value: a number outside 0 to 2, and text where a number is expected.
    if (bad == "7") {
      preferences.SetInt(DynamicQualitySettings::QualityKey, 7);
    } else {
      preferences.SetString(DynamicQualitySettings::QualityKey, bad);
    }
    auto& chosen = Make(Strong);
    EXPECT_TRUE(chosen.ChecksFrameRate()) << bad;
    chosen.OnMapTransition();
    EXPECT_EQ(preferences.GetInt(DynamicQualitySettings::QualityKey), 2) << bad;
  }
}

TEST_F(DynamicQualitySettingsTest, OpeningTheSettingsEndsTheFrameRateCheckAndResetForgetsTheLevel) {
  auto& quality = Make(Strong);
  quality.OnMapTransition();
  quality.OnSettingsOpened();
  // A sample of 12 lowered the level in the first test; here even 3 does nothing.
  quality.OnFrameRateSample(3);
  EXPECT_EQ(quality.SelectedQualityLevel(), Level::High);

  std::vector<Level> heard;
  const auto subscription = quality.QualityLevelChanged.Subscribe([&](Level level) { heard.push_back(level); });
  // A manual choice is stored at once, without waiting for a map transition.
  quality.SetQualitySettings(Level::Low, Trigger::Manual);
  EXPECT_EQ(heard, std::vector{Level::Low});
  EXPECT_EQ(preferences.GetInt(DynamicQualitySettings::QualityKey), 0);
  quality.Reset();
  EXPECT_FALSE(preferences.HasKey(DynamicQualitySettings::QualityKey));
}

}  // namespace
}  // namespace Tavrin::Lumex
