/*
 * Reads and sets the train speed multiplier and the warehouse bonus that are kept per user as JSON
 * in one record. Values are set through RunAction and read back both through the service and from
 * the record itself. Without a usable record the defaults are a multiplier of 1 and a bonus of 0.
 */
#include "server/settings/debug_settings_service.h"

#include <gmock/gmock.h>

#include "support/reported_errors.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

TEST(DebugSettingsService, ReadsDefaultsWithoutARecordAndKeepsBothValuesWhenSet) {
  Testing::ServerWorld world;
  const int saves = world.tables.at("DebugSettingsTable")->Saves;
  EXPECT_EQ(world.settings.GetTrainSpeedMultiplier(world.session), 1);
  EXPECT_EQ(world.settings.GetWarehouseCapacityBonus(world.session), 0);
  // Reading the defaults must not create a record, so the save count stays put.
  EXPECT_EQ(world.tables.at("DebugSettingsTable")->Saves, saves);

  world.settings.RunAction(DebugSettingsActions::SetWarehouseCapacityBonus, world.session,
                           EncodeModel(SetWarehouseCapacityBonusRequest{.WarehouseCapacityBonus = 100'000'000}));
  // The second request must keep the bonus written by the first, as both share one record. A
  // multiplier of 0 is stored as it is but read back as 1.
  world.settings.RunAction(DebugSettingsActions::SetSpeedMultiplier, world.session,
                           EncodeModel(SetTrainSpeedMultiplierRequest{.TrainSpeedMultiplier = 0}));
  const auto record = world.debugSettings.GetByUserId(1);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->CreatedAt, world.clock.UtcNow());
  EXPECT_EQ(ReadDebugSettings(record->Json),
            (LumexDebugSettings{.TrainSpeedMultiplier = 0, .WarehouseCapacityBonus = 100'000'000}));
  EXPECT_EQ(world.settings.GetWarehouseCapacityBonus(world.session), 100'000'000);
  EXPECT_EQ(world.settings.GetTrainSpeedMultiplier(world.session), 1);
}

TEST(DebugSettingsService, ADamagedRecordGivesTheDefaultsInsteadOfFailingEveryTrip) {
  Testing::ServerWorld world;
  world.debugSettings.Add(std::make_shared<DebugSettings>(DebugSettings{.UserId = 1, .Json = "{not json"}));
  // Created before the read so that it catches the error which the damaged text reports.
  Tavrin::Testing::ReportedErrors errors;
  EXPECT_EQ(world.settings.GetTrainSpeedMultiplier(world.session), 1);
  // The damage is not silent: one read reports it once and still answers 1.
  EXPECT_EQ(errors.Take().size(), 1);
}

}  // namespace
}  // namespace Tavrin::Lumex
