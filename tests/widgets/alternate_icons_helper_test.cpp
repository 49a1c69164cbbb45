/*
 * Checks the helper that walks through the configured alternate icons, by running it against an
 * SDK core started with a small configuration. Each test calls Start, which ships the
 * configuration and then sets up and initializes the core, with or without the icon service. The
 * helper's functions are static and remember the place in the list between calls, so the fixture
 * resets it before every test. What the helper did is read from its return value and from the log.
 */
#include "widgets/visuals/alternate_icons_helper.h"

#include <gmock/gmock.h>

#include "sdk/app/alternate_icons.h"
#include "sdk/core/core.h"
#include "sdk/sdk_fixture.h"

namespace Tavrin::Lumex {
namespace {

class AlternateIconsHelperTest : public Ombrel::Testing::SdkTest {
 protected:
  AlternateIconsHelperTest() { AlternateIconsHelper::Reset(); }

  void Start(std::string_view configuration, bool withService = true) {
    Ship(configuration);
    std::vector<Ombrel::ServiceDeclaration> services;
    if (withService) {
      services.push_back(Ombrel::DeclareService<Ombrel::AlternateIconLiveTestService>(
          "AppleAlternateIcons.Runtime.AlternateIconLiveTestService", "", std::vector<std::string>{}));
    }
    Ombrel::Core::Setup({.Services = std::move(services)});
    Ombrel::Core::Initialize();
  }
};

TEST_F(AlternateIconsHelperTest, EachSwitchAsksForTheNextIconAndComesRound) {
  Start(R"({"AlternateIconsConfigNode": {"alternateIcons": [
    {"alternateIconName": "Classic"}, {"alternateIconName": "Winter"}, {"alternateIconName": "Gold"}]}})");
  // The first switch moves past index 0, so it gives Winter and not Classic; the third wraps from
  // index 2 back to 0.
  EXPECT_EQ(AlternateIconsHelper::SwitchAlternateIcon(), "Winter");
  EXPECT_EQ(AlternateIconsHelper::SwitchAlternateIcon(), "Gold");
  EXPECT_EQ(AlternateIconsHelper::SwitchAlternateIcon(), "Classic");
  // The desktop keeps its icon and says so, once for each request.
  EXPECT_TRUE(logged.Contains("Setting icon at runtime is available only for iOS for now!"));
  AlternateIconsHelper::SwitchDefaultIcon();
}

TEST_F(AlternateIconsHelperTest, WithoutServiceOrIconsNothingIsAskedFor) {
  Start(R"({"AlternateIconsConfigNode": {"alternateIcons": []}})");
  EXPECT_EQ(AlternateIconsHelper::SwitchAlternateIcon(), std::nullopt);
  // Both halves of this test return nullopt, and only the log tells an empty list from an absent
  // service.
  EXPECT_FALSE(logged.Contains("service is null"));

  // The core has to be reset before Start can set it up a second time with other services.
  Ombrel::Core::Reset();
  Start("{}", false);
  EXPECT_EQ(AlternateIconsHelper::SwitchAlternateIcon(), std::nullopt);
  EXPECT_TRUE(logged.Contains("AlternateIconsHelper.SwitchAlternateIcon: service is null!"));
  AlternateIconsHelper::SwitchDefaultIcon();
  EXPECT_TRUE(logged.Contains("AlternateIconsHelper.SwitchDefaultIcon: service is null!"));
}

}  // namespace
}  // namespace Tavrin::Lumex
