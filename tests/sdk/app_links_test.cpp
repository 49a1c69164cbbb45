/*
 * Checks how a query string becomes an ordered list of pairs, and how an app link reaches its
 * subscribers when it launches the app or arrives while the app runs. The link tests start the
 * core with a frame host and the link service over a recording platform. A launch link is raised
 * before Start returns, while a later one waits for the next frame. Each raised link is recorded
 * as its domain and the number of its trigger.
 */
#include "sdk/app/app_links.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/core/frame_host.h"
#include "sdk/core/threads.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;

// A pair without a key prints as "(none)=", which keeps it apart from a pair whose key is the
// empty string, printed as "=x".
std::vector<std::string> Described(const HttpValueCollection& values) {
  std::vector<std::string> described;
  for (const auto& pair : values.Pairs()) {
    described.push_back(pair.Key ? *pair.Key + "=" + pair.Value : "(none)=" + pair.Value);
  }
  return described;
}

TEST(HttpValueCollection, QueriesParseIntoPairsInOrder) {
  // The first "=" splits a pair, so b gets the value "2=3". The bare "flag" is dropped here, while
  // "=x" stays under an empty key.
  EXPECT_THAT(Described(HttpUtility::ParseQueryString("?a=1&b=2=3&flag&=x")), ElementsAre("a=1", "b=2=3", "=x"));
  EXPECT_THAT(Described(HttpUtility::ParseQueryString("a=1&a=2")), ElementsAre("a=1", "a=2"));
  // %41 is decoded to A but "+" stays a plus sign. The "&" at the end leaves an empty piece, kept
  // as a pair without a key.
  EXPECT_THAT(Described(HttpUtility::ParseQueryString("a=%41+b&")), ElementsAre("a=A+b", "(none)="));
  // With false as the second argument the escape stays as written and a bare word is kept as a
  // value without a key.
  EXPECT_THAT(Described(HttpValueCollection("flag&b=%41", false)), ElementsAre("(none)=flag", "b=%41"));
  EXPECT_THAT(Described(HttpUtility::ParseQueryString("")), ElementsAre());

  HttpValueCollection values = HttpUtility::ParseQueryString("Ref=mail&page=2&ref=sms");
  // Keys match whatever their case, and the index gives the first match; GetValues gives them all.
  EXPECT_EQ(values["REF"], "mail");
  EXPECT_THAT(values.GetValues("ref"), ElementsAre("mail", "sms"));
  EXPECT_THROW(values["missing"], std::invalid_argument);
  EXPECT_FALSE(values.ContainsKey("missing"));
  // Set replaces the value where it stands, so page keeps its place between the two refs.
  values.Set("page", "a b");
  EXPECT_EQ(values.ToString(), "Ref=mail&page=a%20b&ref=sms");
  EXPECT_EQ(values.ToString(true, {"page"}), "Ref=mail&ref=sms");
  // Removes every pair of the key in either spelling, so page alone is left.
  values.Remove("REF");
  EXPECT_EQ(values.ToString(false), "page=a b");
}

class AppLinksTest : public Testing::SdkTest {
 protected:
  // A test that wants a launch link must set platform.Intent before calling this.
  void Start() {
    ThreadUtility::SetMainThreadId();
    Core::Setup({.Services = {{.ClassName = "Ombrel.Engine.FrameHostService",
                               .Create = [this] { return std::make_shared<FrameHostService>(loop); },
                               .RequiredServices = std::vector<std::string>{}},
                              {.ClassName = "Ombrel.AppLinks.AppLinksService",
                               .Create =
                                   [this] {
                                     auto service = std::make_shared<AppLinksService>(platform);
                                     // Subscribed inside the factory, because a subscription made
                                     // after Core::Initialize would miss the launch link.
                                     opened = service->AppOpenedWithAppLink.Subscribe([this](const AppLink& link,
                                                                                             AppOpenTrigger trigger) {
                                       events.push_back(fmt::format("{} {}", link.Domain, static_cast<int>(trigger)));
                                     });
                                     return service;
                                   },
                               .RequiredServices = std::vector<std::string>{"Ombrel.Engine.FrameHostService"}}}});
    Core::Initialize();
  }

  Tavrin::FrameLoop loop;
  Tavrin::RecordingAppLinksPlatform platform;
  Tavrin::Subscription opened;
  std::vector<std::string> events;
};

TEST_F(AppLinksTest, ALinkThatLaunchesTheAppAndOneThatBringsItBack) {
  platform.Intent = Tavrin::AppIntent{.Action = "android.intent.action.VIEW",
                                      .DataString = "https://Play.Example.com/offer?id=7&id=8&"};
  Start();
  // The domain is recorded in lower case, while FullPath below keeps the spelling of the intent.
  EXPECT_THAT(events, ElementsAre("play.example.com 0"));
  const auto service = Core::GetService<AppLinksService>();
  const AppLink& link = *service->CurrentAppLink();
  EXPECT_EQ(link.FullPath, "https://Play.Example.com/offer?id=7&id=8&");
  EXPECT_EQ(link.RawQuery, "?id=7&id=8&");
  // The tree keeps the first of a repeated key and refuses the pair without a key.
  EXPECT_EQ(link.ParsedQuery->GetProperty("id")->Value(), "7");
  EXPECT_TRUE(logged.Contains("AppLink :: Exception"));

  platform.Receive({.Action = "android.intent.action.VIEW", .DataString = "lumex://back.example/?from=mail"});
  EXPECT_THAT(events, ElementsAre("play.example.com 0"));
  loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(20));
  EXPECT_THAT(events, ElementsAre("play.example.com 0", "back.example 1"));

  // Not a link: the previous one stays and nothing is raised.
  platform.Receive({.Action = "android.intent.action.VIEW", .DataString = "not a link"});
  loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(20));
  EXPECT_EQ(service->CurrentAppLink()->Domain, "back.example");
  EXPECT_EQ(events.size(), 2U);

  // The platform can still deliver an intent after the services are gone; it must end in a log
  // line.
  Core::Deinitialize();
  platform.Receive({.Action = "android.intent.action.VIEW", .DataString = "https://late.example/"});
  EXPECT_TRUE(logged.Contains("Application has new Intent, but App Links Service is not initialized."));
}

TEST_F(AppLinksTest, AnOpeningFromTheHomeScreenRaisesNothing) {
  platform.Intent = Tavrin::AppIntent{.Action = "android.intent.action.MAIN", .DataString = ""};
  Start();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(Core::GetService<AppLinksService>()->CurrentAppLink());
}

}  // namespace
}  // namespace Ombrel
