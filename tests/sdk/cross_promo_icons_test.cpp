/*
 * Takes an animated icon from the server's answer to the texture on display, with pictures fetched
 * over HTTP and time moved by stepping the loop. The CrossPromoIcons constructor serves the
 * picture from ThreeFrames, offers a single item and starts the module, so a test begins by
 * waiting until an icon is available. One test counts the clock steps between frame switches; the
 * other takes an icon through two clicks to its end, after which its app is offered again.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cross_promo_road.h"
#include "sdk/cross_promo/controllers.h"

namespace Ombrel::CrossPromo {
namespace {

using testing::ElementsAre;

// One pixel a frame, red, green and blue, shown for 100, 200 and 300 ms.
std::string ThreeFrames() {
  std::string gif = "GIF89a";
  // The length is given because the bytes include zeros, and a plain literal would end at the
  // first of them.
  gif += std::string("\x01\x00\x01\x00\x81\x00\x00", 7);
  gif += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
  const char codes[3][2] = {{'\x44', '\x01'}, {'\x4C', '\x01'}, {'\x54', '\x01'}};
  for (int frame = 0; frame < 3; ++frame) {
    gif += std::string("\x21\xF9\x04\x00", 4);
    // GIF counts delays in hundredths of a second, so 10, 20 and 30 make 100, 200 and 300 ms.
    gif += static_cast<char>(10 * (frame + 1));
    gif += std::string("\x00\x00\x00", 3);
    gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    gif += std::string("\x02\x02", 2) + codes[frame][0] + codes[frame][1] + '\0';
  }
  return gif + ';';
}

class CrossPromoIcons : public CrossPromoRoad {
 protected:
  CrossPromoIcons() {
    consent->Consents = {{.Type = ConsentType::AdvertisingIdentifier, .Status = ConsentStatus::Denied}};
    server.Route("/files/page.html", {{.Status = 200, .Headers = {{"Content-Type", "text/html"}}, .Body = "<html>"}});
    server.Route("/files/anim.gif",
                 {{.Status = 200, .Headers = {{"Content-Type", "image/gif"}}, .Body = ThreeFrames()}});
    server.Route("/click", {{.Status = 200}});
    // The impression list is empty, so that what reaches /click comes from clicks.
    Answer(
        "default",
        {{"interactiveIcons",
          {Item{"a",
                {File("anim.gif", "gifInteractiveIconFormat")},
                GooglePlay("a"),
                CrossPromoAnalytics{.onClick = std::vector<CrossPromoAnalyticsItem>{{.uri = server.Address("/click")}},
                                    .onImpression = std::vector<CrossPromoAnalyticsItem>{}}}}}});
    Start(R"({"CrossPromo": {"prepareQueuesOnInit": true},
              "CrossPromoWaterfallSourceConfigNode": {"useProductionServer": false, "customServerUrl": ")" +
          server.Address() + R"(", "bannerHtmlContainer": ")" + server.Address("/files/page.html") + R"("}})");
  }
};

TEST_F(CrossPromoIcons, AGifIconSwitchesEachFrameOnceItsDelayHasPassed) {
  ASSERT_TRUE(RunUntil([&] { return service->IsAdAvailable<InteractiveIcon>(); }, 10));
  const auto icon = service->GetAd<InteractiveIcon>();
  ASSERT_TRUE(icon);
  int shown = 0;
  const auto watch = icon->Shown.Subscribe([&] { ++shown; });
  icon->Show();
  ASSERT_TRUE(RunUntilDone([&] { return icon->Display()->Frames().size() == 3; }, 30));
  EXPECT_EQ(shown, 1) << "the still picture, its first frame, tells of the showing";
  const auto& frames = icon->Display()->Frames();
  // Finds the frame by its texture pointer; -1 means the icon shows a texture outside the list.
  const auto frameOf = [&] {
    for (std::size_t index = 0; index < frames.size(); ++index) {
      if (frames[index].texture == icon->Tex()) {
        return static_cast<int>(index);
      }
    }
    return -1;
  };
  EXPECT_EQ(frames[0].delayInMilliseconds, 100);
  EXPECT_EQ(frames[2].texture->Picture.Pixels[0], (Tavrin::Pixel{0, 0, 255, 255}));
  // Steps of 1/64 s: the switch away from a frame comes in the first step that takes it beyond its delay.
  constexpr double Step = 1.0 / 64;
  int current = frameOf();
  while (current < 0) {
    loop.RunFrame(Tavrin::TimeSpan::FromSeconds(Step));
    current = frameOf();
  }
  std::vector<std::string> switches;
  int steps = 0;
  while (switches.size() < 4) {
    loop.RunFrame(Tavrin::TimeSpan::FromSeconds(Step));
    ++steps;
    if (const int now = frameOf(); now != current) {
      switches.push_back(fmt::format("{}->{} after {}", current, now, steps));
      current = now;
      steps = 0;
    }
  }
  // 100 ms is 6.4 steps, cut to 6 and raised to 7; 200 ms gives 13 and 300 ms gives 20. The delay
  // starts anew at each switch: a round takes 40 steps, or 625 ms, and the overshoot is not
  // carried over.
  const auto after = [](int delayMs) { return static_cast<int>(delayMs / 1000.0 / Step) + 1; };
  ASSERT_EQ(switches.size(), 4U);
  // The first switch is left out, as its frame may have been on display before the count began.
  // The other three leave each frame once, ending in a wrap such as "2->0 after 20".
  for (const std::string& line : std::vector<std::string>(switches.begin() + 1, switches.end())) {
    const int from = line[0] - '0';
    EXPECT_EQ(line, fmt::format("{}->{} after {}", from, (from + 1) % 3, after(100 * (from + 1))));
  }
  icon->Destroy();
  EXPECT_EQ(icon->Tex(), nullptr);
}

TEST_F(CrossPromoIcons, OneLiveIconAnAppAndASecondClickSendsNoTracking) {
  ASSERT_TRUE(RunUntil([&] { return service->IsAdAvailable<InteractiveIcon>(); }, 10));
  // Two are asked for but one item exists: the list keeps the asked length, with a null in the
  // second place.
  const auto icons = service->GetAdsInBulk<InteractiveIcon>(2);
  ASSERT_EQ(icons.size(), 2U);
  ASSERT_TRUE(icons[0]);
  EXPECT_EQ(icons[1], nullptr) << "its app has a live icon";
  icons[0]->Click();
  // The second click waits until the first is noted; sooner, it might still count as a first one.
  ASSERT_TRUE(RunUntil([&] { return icons[0]->GetDisplayedAdInfo().alreadyClicked; }, 5));
  icons[0]->Click();
  ASSERT_TRUE(RunUntil([&] { return links.Opened.size() == 2; }, 5)) << "the store page the server named, twice";
  EXPECT_EQ(server.RequestsTo("/click").size(), 1U);
  icons[0]->Destroy();
  EXPECT_TRUE(service->GetAd<InteractiveIcon>()) << "destroyed, its app may be promoted again";
}

}  // namespace
}  // namespace Ombrel::CrossPromo
