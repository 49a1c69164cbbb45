/*
 * Checks that debug settings survive a round trip through JSON, and that bad stored values fall
 * back to defaults.
 */
#include "model/settings/debug_settings.h"

#include <cmath>

#include <gmock/gmock.h>

#include "support/reported_errors.h"

namespace Tavrin::Lumex {
namespace {

TEST(DebugSettings, ReadsStoredValuesAndKeepsDefaultsForMissingOnes) {
  EXPECT_EQ(ReadDebugSettings(""), LumexDebugSettings());
  EXPECT_EQ(ReadDebugSettings("null"), LumexDebugSettings());
  // The absent multiplier keeps its default of 1.
  EXPECT_EQ(ReadDebugSettings(R"({"WarehouseCapacityBonus":100000000})"),
            (LumexDebugSettings{.TrainSpeedMultiplier = 1, .WarehouseCapacityBonus = 100'000'000}));
  const LumexDebugSettings both{.TrainSpeedMultiplier = 30, .WarehouseCapacityBonus = -5};
  EXPECT_EQ(WriteDebugSettings(both), R"({"TrainSpeedMultiplier":30.0,"WarehouseCapacityBonus":-5})");
  EXPECT_EQ(ReadDebugSettings(WriteDebugSettings(both)), both);
}

TEST(DebugSettings, UnreadableTextIsReportedAndGivesTheDefaults) {
  // Created before the reads so that it collects what they report. Valid JSON with a value of the
  // wrong type counts as unreadable too, which makes two reports.
  Testing::ReportedErrors errors;
  EXPECT_EQ(ReadDebugSettings("{broken"), LumexDebugSettings());
  EXPECT_EQ(ReadDebugSettings(R"({"WarehouseCapacityBonus":"many"})"), LumexDebugSettings());
  EXPECT_EQ(errors.Take().size(), 2);
}

TEST(DebugSettings, ASpeedMultiplierOfNothingLeavesTripsAlone) {
  // NaN compares false with every number, so a plain test for zero or less would let it through.
  for (const float stored : {0.0F, -3.0F, std::nanf("")}) {
    EXPECT_EQ(LumexDebugSettings{.TrainSpeedMultiplier = stored}.EffectiveSpeedMultiplier(), 1) << stored;
  }
  EXPECT_EQ(LumexDebugSettings{.TrainSpeedMultiplier = 30}.EffectiveSpeedMultiplier(), 30);
}

}  // namespace
}  // namespace Tavrin::Lumex
