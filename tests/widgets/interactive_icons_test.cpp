/*
 * Runs the icon widgets, the safe area and the video square from a prefab against a test server's
 * cross-promotion answers. The constructor sets up the routes, the consent and the answer, Show
 * puts the prefab on the canvas and Begin starts the library, so a test can look at the widgets
 * before any ad exists. From then on the library's loop and the interface's loop have to advance
 * together, which FramesUntil does until a condition holds or its frames run out. The displays'
 * load order is shared by the whole class of displays and outlives a test, so the constructor
 * empties it.
 */
#include "widgets/controls/interactive_icons.h"

#include <gmock/gmock.h>

#include "sdk/cross_promo/units/interactive_icons.h"
#include "sdk/cross_promo_road.h"
#include "support/interface_fixture.h"
#include "support/temporary_folder.h"
#include "widgets/controls/native_ad_video_player.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;

// A picture of one red pixel, as an icon's creative.
std::string RedPixelGif() {
  std::string gif = "GIF89a";
  // The lengths are spelt out because the bytes contain zeros, and a string built from the literal
  // alone would end at the first one.
  gif += std::string("\x01\x00\x01\x00\x81\x00\x00", 7);
  gif += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
  gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
  return gif + ';';
}

// The widgets on the test prefab, over the whole cross-promotion road with one promoted app. The widgets run on the
// interface's loop, the icons' loads on the library's frame host.
class InteractiveIconWidgets : public Ombrel::CrossPromo::CrossPromoRoad {
 protected:
  InteractiveIconWidgets() {
    using namespace Ombrel::CrossPromo;
    ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "ui" / "content");
    InteractiveIconsUiSingleDisplay::LoadOrder().clear();
    consent->Consents = {{.Type = Ombrel::ConsentType::AdvertisingIdentifier, .Status = Ombrel::ConsentStatus::Denied}};
    server.Route("/files/page.html", {{.Status = 200, .Headers = {{"Content-Type", "text/html"}}, .Body = "<html>"}});
    server.Route("/files/icon.gif",
                 {{.Status = 200, .Headers = {{"Content-Type", "image/gif"}}, .Body = RedPixelGif()}});
    Answer("default",
           {{"interactiveIcons", {Item{"a", {File("icon.gif", "gifInteractiveIconFormat")}, GooglePlay("a")}}}});
  }

  // The source is static, so a screen set by one test would otherwise still be there for the next.
  ~InteractiveIconWidgets() override { SafeArea::Source() = nullptr; }

  void Begin() {
    // The configuration is put together at run time because the server's address goes into it
    // twice, once as the waterfall's server and once as the page that holds a banner.
    Start(R"({"CrossPromo": {"prepareQueuesOnInit": true},
              "CrossPromoWaterfallSourceConfigNode": {"useProductionServer": false, "customServerUrl": ")" +
          server.Address() + R"(", "bannerHtmlContainer": ")" + server.Address("/files/page.html") + R"("}})");
  }

  // Two steps of both loops pass before the prefab is handed back, so the tests see widgets that
  // have already had their first updates.
  SceneObject& Show() {
    auto& prefab = ui.loop.Instantiate("InteractiveIconsFixture", &ui.canvas);
    Frames(2);
    return prefab;
  }

  // Frames of both loops, each after the network has answered, until the condition holds.
  template <typename Condition>
  bool FramesUntil(Condition condition, int most = 300) {
    // The condition is tested before each step, so one that already holds costs no frame, and
    // again after the loop, so one met by the very last step still counts. The 300 steps are 5
    // seconds on the library's clock.
    for (int frame = 0; frame < most && !condition(); ++frame) {
      Frames(1);
    }
    return condition();
  }
  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
      Settle();
      // The library runs before the interface, so what it delivers in a step can reach the widgets
      // within the same step.
      loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
      ui.Frames(1);
    }
  }

  template <typename T>
  static T& Named(SceneObject& root, std::string_view name) {
    // Inactive objects are searched too, so a display that is hidden can be found. A name that is
    // not there throws and ends the test, where a null would have to be checked by each caller.
    for (T* found : root.FindAllInChildren<T>(Inactive::Include)) {
      if (found->Object().Name() == name) {
        return *found;
      }
    }
    throw std::runtime_error("no " + std::string(name));
  }

  Testing::Interface ui;
};

TEST_F(InteractiveIconWidgets, TheOverlayTakesEveryIconOfItsLayoutSizedInMillimetresAndShowsThemOnceLoaded) {
  auto& prefab = Show();
  auto& overlay = *prefab.FindInChildren<InteractiveIconsUiOverlay>();
  EXPECT_EQ(overlay.iconCount, 6) << "the layout's six, not the four it was set to";
  ASSERT_EQ(overlay.Icons().size(), 6U);
  // Fifteen millimetres at 96 pixels an inch, with 25.4 millimetres to the inch: 1440 / 25.4 is
  // about 56.69 pixels.
  const float side = 96.0F * 15 / 25.4F;
  EXPECT_NEAR(side, 56.7F, 0.01F);
  for (SceneObject* icon : overlay.Icons()) {
    EXPECT_NEAR(icon->Get<Widget>()->Size().x, side, 0.01F);
    EXPECT_NEAR(icon->Get<Widget>()->Size().y, side, 0.01F);
  }
  EXPECT_FALSE(overlay.IsShown());

  Begin();
  overlay.ShowAll();
  ASSERT_TRUE(FramesUntil([&] { return overlay.IsShown(); }));
  auto* first = overlay.Icons()[0]->FindInChildren<Image>(Inactive::Include);
  EXPECT_THAT(std::get<std::string>(first->Item().Property("source")), testing::StartsWith("image://pixels/"));
  // The overlay counts as shown although this icon got no picture, so it does not wait for all six
  // to be filled.
  auto* second = overlay.Icons()[1]->FindInChildren<Image>(Inactive::Include);
  EXPECT_EQ(std::get<std::string>(second->Item().Property("source")), "") << "one app, one icon";

  overlay.Icons()[0]->Get<Button>()->Click();
  ASSERT_TRUE(FramesUntil([&] { return !links.Opened.empty(); }));
  EXPECT_THAT(links.Opened, ElementsAre("https://play.example/a"));
  overlay.UnloadAll();
  EXPECT_FALSE(overlay.IsShown());
}

TEST_F(InteractiveIconWidgets, DisplaysThatLoadAtStartTakeTheirTurnsByPriorityAndTheContainerFollowsThem) {
  auto& prefab = Show();
  auto& container = *prefab.FindInChildren<IconContainer>();
  auto& group = *container.canvasGroup;
  EXPECT_EQ(container.Icons().size(), 3U);
  EXPECT_EQ(group.Alpha(), 0) << "none shows yet";
  Begin();
  ASSERT_TRUE(FramesUntil([] { return InteractiveIconsUiSingleDisplay::LoadOrder().size() == 3; }));
  std::vector<std::string> order;
  for (const auto* display : InteractiveIconsUiSingleDisplay::LoadOrder()) {
    order.push_back(display->Object().Name());
  }
  EXPECT_THAT(order, ElementsAre("Display2", "Display3", "Display1"));

  // Display2 is first in the order, so it gets the single app's icon and Display3, next in line,
  // is left with none.
  auto& shown = Named<InteractiveIconsUiSingleDisplay>(prefab, "Display2");
  ASSERT_TRUE(FramesUntil([&] { return shown.IsVisible(); }));
  EXPECT_EQ(group.Alpha(), 1);
  EXPECT_FALSE(Named<InteractiveIconsUiSingleDisplay>(prefab, "Display3").IsVisible()) << "its app has an icon";

  // Hidden and shown again, a display keeps its icon.
  const auto icon = shown.Ad();
  shown.Hide();
  EXPECT_EQ(group.Alpha(), 0);
  shown.Show();
  EXPECT_TRUE(shown.IsVisible());
  EXPECT_EQ(shown.Ad(), icon);
  EXPECT_EQ(group.Alpha(), 1);

  // A tap clicks it and asks for the next before letting it go: with one app there is none, until asked again.
  shown.button->Click();
  ASSERT_TRUE(FramesUntil([&] { return !links.Opened.empty(); }));
  EXPECT_TRUE(icon->IsUnloaded());
  EXPECT_FALSE(shown.IsVisible());
  EXPECT_EQ(group.Alpha(), 0);
  // The request made by the tap went out while the old icon still held the app. That icon is
  // unloaded by now, so the same app can be given out again, as a new ad.
  shown.NextAd();
  ASSERT_TRUE(FramesUntil([&] { return shown.IsVisible(); }));
  EXPECT_NE(shown.Ad(), icon);
}

TEST_F(InteractiveIconWidgets, DisplaysThatGoBeforeTheirTurnLeaveTheQueueToTheNextOnes) {
  // The first prefab goes before Begin, so its displays are destroyed while they still wait for
  // the library to start.
  Show().Destroy();
  Frames(2);
  auto& prefab = Show();
  Begin();
  ASSERT_TRUE(FramesUntil([] { return InteractiveIconsUiSingleDisplay::LoadOrder().size() == 3; }));
  const auto shown = prefab.FindAllInChildren<InteractiveIconsUiSingleDisplay>(Inactive::Include);
  // A count of three could also be made up of displays from the destroyed prefab, so each entry is
  // looked up among those on the canvas now.
  for (auto* display : InteractiveIconsUiSingleDisplay::LoadOrder()) {
    EXPECT_NE(std::ranges::find(shown, display), shown.end()) << "only the shown prefab's displays load";
  }
  EXPECT_TRUE(FramesUntil([&] { return Named<InteractiveIconsUiSingleDisplay>(prefab, "Display2").IsVisible(); }));
}

TEST_F(InteractiveIconWidgets, TheSafeAreaKeepsClearOfANotch) {
  // A 100-pixel notch at the top of a screen twice the canvas's height.
  SafeArea::Source() = [] {
    // Y counts from the bottom: the area ends at 2060 of 2160, which leaves the 100 pixels at the
    // top. On a canvas half as high they become a margin of 50.
    return ScreenSafeArea{.X = 0, .Y = 0, .Width = 3840, .Height = 2060, .ScreenWidth = 3840, .ScreenHeight = 2160};
  };
  auto& prefab = Show();
  const auto margins = prefab.FindInChildren<SafeArea>()->Margins();
  EXPECT_FLOAT_EQ(margins.x, 0);
  EXPECT_FLOAT_EQ(margins.y, 50);
  EXPECT_FLOAT_EQ(margins.z, 0);
  EXPECT_FLOAT_EQ(margins.w, 0);
  EXPECT_EQ(std::get<double>(prefab.FindInChildren<SafeArea>()->Item().Property("topMargin")), 50);
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

using Ombrel::CrossPromo::File;
using Ombrel::CrossPromo::GooglePlay;
using Ombrel::CrossPromo::Item;

TEST_F(InteractiveIconWidgets, TheVideoSquarePlaysWhatItsPlacementHasAndAsksAgainAfterARefusal) {
  server.Route("/files/a.webm", {{.Status = 200, .Headers = {{"Content-Type", "video/webm"}}, .Body = "frames"}});
  Answer("default", {{"embedded", {Item{"a", {File("a.webm", "hdEmbeddedFormat")}, GooglePlay("a")}}}});
  auto& prefab = Show();
  auto& player = *prefab.FindInChildren<NativeAdVideoPlayer>();
  EXPECT_EQ(player.RenderTexture()->Picture.Width, 64);
  // The image stays transparent until there is a square to play, so the texture is not seen before
  // it has a picture.
  EXPECT_EQ(player.image->Opacity(), 0);
  Begin();
  ASSERT_TRUE(FramesUntil([&] { return player.Square() != nullptr; }));
  ASSERT_EQ(videos.Players.size(), 1U);
  EXPECT_EQ(videos.Players[0]->Target, player.RenderTexture());
  EXPECT_EQ(player.image->Opacity(), 1);
  player.button->Click();
  ASSERT_TRUE(FramesUntil([&] { return !links.Opened.empty(); }));

  // A player that cannot play the video hides the square, and the component asks for another.
  const auto refused = player.Square();
  videos.Players[0]->Refuses = true;
  videos.EndVideos();
  EXPECT_TRUE(refused->IsDestroyed());
  EXPECT_EQ(player.image->Opacity(), 0);
  ASSERT_TRUE(FramesUntil([&] { return player.Square() && player.Square() != refused; }));
  EXPECT_EQ(player.image->Opacity(), 1);
  EXPECT_EQ(videos.Players.size(), 2U) << "a player of its own for the new square";
}

}  // namespace
}  // namespace Tavrin::Lumex
