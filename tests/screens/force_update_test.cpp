/*
 * A table of application versions and minimums runs through CheckForceUpdate, and each pair must
 * give its exact verdict, including which side could not be read.
 */
#include "screens/loading/force_update.h"

#include <gtest/gtest.h>

namespace Tavrin::Lumex {
namespace {

TEST(ForceUpdate, ComparesVersionsAsNumbersAndForcesNothingOnAMinimumItCannotRead) {
  struct Case {
    std::string_view Application;
    std::optional<std::string> Minimum;
    ForceUpdateVerdict Expected;
  };
  // 1.10.0 passes against 1.9.5 because 10 is above 9 as a number, though text order would say
  // otherwise. An absent minimum and an empty one differ: the first is MissingMinimum, the second
  // passes. A minimum of one part or of five is malformed.
  const Case cases[] = {
      {"1.2", "1.2.0", ForceUpdateVerdict::Update},  // the absent build ranks below 0
      {"1.10.0", "1.9.5", ForceUpdateVerdict::Pass},
      {"1.9.5", "1.10.0", ForceUpdateVerdict::Update},
      {"1.2.3", "1.2.3", ForceUpdateVerdict::Pass},
      {"2.0", "1.9.9.9", ForceUpdateVerdict::Pass},
      {"1.0.0", std::nullopt, ForceUpdateVerdict::MissingMinimum},
      {"1.0.0", "", ForceUpdateVerdict::Pass},
      {"1.0.0", "2", ForceUpdateVerdict::MalformedMinimum},
      {"1.0.0", "1.x", ForceUpdateVerdict::MalformedMinimum},
      {"1.0.0", "1..2", ForceUpdateVerdict::MalformedMinimum},
      {"1.0.0", "1.2.3.4.5", ForceUpdateVerdict::MalformedMinimum},
      {"1.0.0", "-1.0", ForceUpdateVerdict::MalformedMinimum},
      {"1.0.0", " 2.0", ForceUpdateVerdict::MalformedMinimum},
      {"1.0.0", "99999999999.0", ForceUpdateVerdict::MalformedMinimum},
      {"beta", "1.0", ForceUpdateVerdict::MalformedVersion},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(CheckForceUpdate(each.Application, each.Minimum), each.Expected)
        << each.Application << " against " << each.Minimum.value_or("(none)");
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
