/*
 * Checks how many units a generator has made since its last claim, and the JSON it is stored as.
 * Nothing ticks: the count is worked out from the stored claim time, the definition and a given
 * moment, so each case just moves that moment. A fixed start date keeps the results independent of
 * the real clock.
 */
#include "model/resource_generator/resource_generator.h"

#include <gtest/gtest.h>

#include "base/json/json.h"

namespace Tavrin::Lumex {
namespace {

const DateTime Start = DateTime::FromDate(2027, 1, 4, 12);

ResourceGeneratorDefinition Hourly(std::int32_t seconds = 3600, std::int32_t amount = 10, std::int32_t capacity = 50) {
  return {.Id = 9, .ResourceCapacity = capacity, .ProductionInSeconds = seconds, .ProductionAmount = amount};
}

TEST(ResourceGeneratorProduction, CountsContinuouslyUpToTheCapacity) {
  struct Case {
    double Seconds;
    ResourceGeneratorDefinition Definition;
    std::int32_t Units;
  };
  // The count is elapsed seconds × amount / period, cut to a whole number and held between 0 and
  // the capacity: 1200 × 10 / 3600 = 3.33 gives 3, and 36000 s would give 100 but stops at 50.
  // 10440 s makes exactly 29, so precision lost before the cut would show up as 28.
  const Case cases[] = {
      {1200, Hourly(), 3},
      {5400, Hourly(), 15},
      {10440, Hourly(), 29},
      {36000, Hourly(), 50},
      {TimeSpan::FromDays(10).TotalSeconds(), Hourly(), 50},
      {1, Hourly(), 0},
      // A clock set back, and broken definitions, yield nothing rather than taking units away.
      {-7200, Hourly(), 0},
      {3600, Hourly(0), 0},
      {3600, Hourly(-60), 0},
      {3600, Hourly(3600, -10), 0},
      // Large figures stop at the capacity instead of wrapping around.
      {TimeSpan::FromDays(3650).TotalSeconds(), Hourly(1, 2'000'000'000, 2'147'483'647), 2'147'483'647},
  };
  for (const Case& c : cases) {
    const ResourceGenerator generator{.LastClaimed = Start};
    EXPECT_EQ(ProducedUnits(generator, c.Definition, Start + TimeSpan::FromSeconds(c.Seconds)), c.Units)
        << c.Seconds << " s, period " << c.Definition.ProductionInSeconds;
  }
}

TEST(ResourceGeneratorRecord, KeepsItsStoredNames) {
  ResourceGenerator generator{.Id = 4, .DefinitionId = 9, .MapId = 21, .LastClaimed = Start};
  generator.SpawnInfo.SpawnDefinitionSelection = 510;
  const std::string json = ToJson(generator);
  // Definition ids are wrapped in an object of their own while MapId is a bare number; text
  // already stored depends on both shapes.
  EXPECT_EQ(json, R"({"Id":4,"DefinitionId":{"DefinitionId":9},"MapId":21,"LastClaimed":"2027-01-04T12:00:00Z",)"
                  R"("SpawnInfo":{"SpawnDefinitionSelection":{"DefinitionId":510}}})");
  EXPECT_EQ(FromJson<ResourceGenerator>(json), generator);
}

}  // namespace
}  // namespace Tavrin::Lumex
