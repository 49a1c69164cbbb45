/*
 * Checks that the build details written into a config node can be read back, and that the static
 * accessors give defaults for an empty node and real values for the generated configuration.
 */
#include "sdk/core/build_info.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

class BuildInfoTest : public Testing::SdkTest {
 protected:
  // BuildInfo is read through static calls, so it is cleared on both sides of a test; values left
  // by one would otherwise answer in the next.
  BuildInfoTest() { BuildInfo::Reset(); }
  ~BuildInfoTest() override { BuildInfo::Reset(); }
};

TEST_F(BuildInfoTest, WrittenInfoReadsBackTheSameTime) {
  BuildInfoConfigNode node;
  const auto built = Tavrin::DateTime::FromDate(2027, 1, 4, 21, 5, 9);
  node.UpdateBuildInfo("Lumex", "1.2.0", 17, "2027-01-04", built);
  EXPECT_EQ(node.dateTimeText, "01/04/2027 21:05:09");
  EXPECT_EQ(node.infoString, "Lumex (1.2.0 build:17 (2027-01-04))");
  node.Init();
  EXPECT_EQ(node.DateTime, built);

  // Empty text, another date layout, a day that February lacks and a 24-hour time with PM after
  // it. A failed read puts MinValue in place of the time read before.
  for (const char* unreadable : {"", "2027-01-04", "02/31/2027 10:00:00", "01/04/2027 21:05:09 PM"}) {
    node.dateTimeText = unreadable;
    node.Init();
    EXPECT_EQ(node.DateTime, Tavrin::DateTime::MinValue()) << unreadable;
  }
}

TEST_F(BuildInfoTest, AnEmptyNodeGivesTheDefaultsAndTheShippedOneTheVersion) {
  Ship(R"({"BuildInfo":{}})");
  Core::Setup({});
  EXPECT_EQ(BuildInfo::InfoString(), "N/A");
  EXPECT_EQ(BuildInfo::BuildNumber(), 0);
  EXPECT_EQ(BuildInfo::BuildDateTime(), Tavrin::DateTime::MinValue());

  Core::Reset();
  BuildInfo::Reset();
  ConfigTools::Setup(Tavrin::GeneratedFolder(), &preferences);
  Core::Setup({});
  EXPECT_EQ(BuildInfo::BuildVersion(), LUMEX_VERSION);
  EXPECT_NE(BuildInfo::BuildDateTime(), Tavrin::DateTime::MinValue());
}

}  // namespace
}  // namespace Ombrel
