/*
 * Plays an embedded square from a served queue and checks its events, its videos and the tracking
 * requests it causes. The fixture's constructor puts a queue of two apps on the loopback server,
 * Begin starts the service and takes the square, and Show puts it on a texture. The tests then end
 * videos by hand and compare raised, hides, Played() and the server's requests. Begin has to come
 * before Show, since square is null until then.
 */
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/file_system.h"
#include "cross_promo_road.h"
#include "engine/scene/scene.h"
#include "sdk/cross_promo/controllers.h"

namespace Ombrel::CrossPromo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class CrossPromoSquare : public CrossPromoRoad {
 protected:
  CrossPromoSquare() {
    consent->Consents = {{.Type = ConsentType::AdvertisingIdentifier, .Status = ConsentStatus::Denied}};
    std::vector<std::optional<Item>> items;
    for (const std::string app : {"a", "b"}) {
      server.Route("/files/" + app + ".webm",
                   {{.Status = 200, .Headers = {{"Content-Type", "video/webm"}}, .Body = app}});
      server.Route("/seen/" + app, {{.Status = 200}});
      // Clicks and impressions of an app go to the same /seen/ path, so its request count is the
      // sum of both: two impressions and one click of a make 3.
      items.push_back(
          Item{app,
               {File(app + ".webm", "hdEmbeddedFormat")},
               GooglePlay(app),
               CrossPromoAnalytics{
                   .onClick = std::vector<CrossPromoAnalyticsItem>{{.uri = server.Address("/seen/" + app)}},
                   .onImpression = std::vector<CrossPromoAnalyticsItem>{{.uri = server.Address("/seen/" + app)}}}});
    }
    Answer("default", {{"embedded", items}});
  }

  // squareConfig is pasted right after a value inside the CrossPromo object, so it is either empty
  // or begins with a comma. The events are subscribed before any Show, which is why the first
  // Shown is recorded.
  void Begin(const std::string& squareConfig = "") {
    Start(R"({"CrossPromo": {"prepareQueuesOnInit": true)" + squareConfig + R"(},
              "CrossPromoWaterfallSourceConfigNode": {"useProductionServer": false, "customServerUrl": ")" +
          server.Address() + R"("}})");
    ASSERT_TRUE(RunUntil([&] { return service->IsAdAvailable<EmbeddedSquare>(); }, 10));
    square = service->GetAd<EmbeddedSquare>();
    ASSERT_TRUE(square);
    watched.push_back(square->Shown.Subscribe([this] { raised.emplace_back("Shown"); }));
    watched.push_back(square->ShowFailed.Subscribe([this] { raised.emplace_back("ShowFailed"); }));
    watched.push_back(square->Hidden.Subscribe([this] { raised.emplace_back("Hidden"); }));
    watched.push_back(square->Clicked.Subscribe([this] { raised.emplace_back("Clicked"); }));
  }

  void Show() {
    square->Show(texture, Tavrin::Ref<Tavrin::SceneObject>(host), [this](EmbeddedSquare&) { ++hides; });
  }

  // The first impression moved the queue on, which fetches the next element's video.
  bool AllReady() {
    auto& controller = dynamic_cast<AdUnitControllerBase&>(service->GetAdUnitController(AdUnit::EmbeddedSquare));
    return RunUntil(
        [&] {
          // Read again on each poll, because the queue moves on while frames run. An empty queue
          // would count as ready.
          const auto& elements = controller.Queues().at("default")->Elements();
          return std::ranges::all_of(elements, [](const auto& element) { return element->ContentAssetReady(); });
        },
        10);
  }

  // The app of the video each player played, in order.
  std::vector<std::string> Played() const {
    std::vector<std::string> apps;
    for (const auto* player : videos.Players) {
      // A slot can be null once its player has gone; it then adds nothing.
      for (const std::string& url : player ? player->Played : std::vector<std::string>{}) {
        // A path ending in a.webm gives a.webm and then a, so the apps need names that differ in
        // their first letter.
        apps.push_back(std::filesystem::path(url).filename().string().substr(0, 1));
      }
    }
    return apps;
  }

  std::shared_ptr<Tavrin::Texture> texture = std::make_shared<Tavrin::Texture>();
  Tavrin::SceneObject& host = loop.ActiveScene().CreateObject("Square");
  std::shared_ptr<EmbeddedSquare> square;
  std::vector<std::string> raised;
  std::vector<Tavrin::Subscription> watched;
  int hides = 0;
};

TEST_F(CrossPromoSquare, AtTheEndOfEachVideoTheSquarePlaysTheNextElementAndImpressesIt) {
  Begin();
  Show();
  ASSERT_EQ(videos.Players.size(), 1U);
  EXPECT_EQ(videos.Players[0]->Target, texture);
  EXPECT_FALSE(videos.Players[0]->Looping);
  EXPECT_THAT(raised, ElementsAre("Shown"));
  // The first impression has to be out and the next video downloaded before a video ends, or
  // nothing would be ready to follow it.
  ASSERT_TRUE(RunUntil([&] { return server.RequestsTo("/seen/a").size() == 1; }, 5));
  ASSERT_TRUE(AllReady());
  // Played() is read without running a frame, so each call has to start the next video itself: a
  // ends and b starts, then b ends and a starts.
  videos.EndVideos();
  videos.EndVideos();
  EXPECT_THAT(Played(), ElementsAre("a", "b", "a")) << "one player, the queue's elements in turn";
  ASSERT_TRUE(RunUntil([&] { return server.RequestsTo("/seen/a").size() == 2; }, 5));
  EXPECT_EQ(server.RequestsTo("/seen/b").size(), 1U);
  EXPECT_THAT(raised, ElementsAre("Shown", "Shown", "Shown"));

  // Two taps while the first click is out run one click; the next video follows that tap after its pause.
  const auto clicked = square->AdInfo();
  square->Click();
  square->Click();
  EXPECT_THAT(raised, ElementsAre("Shown", "Shown", "Shown", "Clicked"));
  ASSERT_TRUE(RunUntil([&] { return !square->IsClickPending() && Played().size() == 4; }, 5));
  EXPECT_EQ(Played().back(), "b");
  // The snapshot was taken while a played, so it still describes a although b is on now.
  EXPECT_TRUE(clicked->alreadyClicked);
  EXPECT_EQ(server.RequestsTo("/seen/a").size(), 3U) << "two impressions of a and its one click";

  square->Hide();
  EXPECT_EQ(hides, 1);
  EXPECT_TRUE(videos.Players.empty() || videos.Players[0] == nullptr) << "its player goes with it";
  EXPECT_THROW(square->Hide(), std::logic_error) << "hidden twice";
}

TEST_F(CrossPromoSquare, WithoutANextCreationTheSquareHidesAtItsEndAndAPlayerThatRefusesHidesIt) {
  Begin(R"(, "embeddedSquareConfiguration": {"behaviourOnClick": 0})");
  // With both flags off nothing follows the video and it does not repeat, so its end hides the
  // square without a call to Hide.
  square->AutoDisplayNextCreation = false;
  square->LoopCreationInManualMode = false;
  Show();
  ASSERT_TRUE(RunUntil([&] { return server.RequestsTo("/seen/a").size() == 1; }, 5));
  videos.EndVideos();
  EXPECT_THAT(raised, ElementsAre("Shown", "Hidden"));
  EXPECT_EQ(hides, 1);
  EXPECT_TRUE(logged.Contains("[CP] No ad is available for embedded square."));
  EXPECT_THROW(Show(), std::logic_error);

  // The desktop's player plays nothing: the square fails, hides, and reports no impression.
  raised.clear();
  const std::size_t impressions = server.RequestsTo("/seen/").size();
  auto next = service->GetAd<EmbeddedSquare>();
  ASSERT_TRUE(next);
  watched.push_back(next->ShowFailed.Subscribe([this] { raised.emplace_back("ShowFailed"); }));
  watched.push_back(next->Hidden.Subscribe([this] { raised.emplace_back("Hidden"); }));
  CrossPromoPlatform platform = CurrentCrossPromoPlatform();
  platform.VideoPlayers = nullptr;
  UseCrossPromoPlatform(platform);
  next->Show(texture, Tavrin::Ref<Tavrin::SceneObject>(host), [this](EmbeddedSquare&) { ++hides; });
  EXPECT_THAT(raised, ElementsAre("ShowFailed", "Hidden"));
  EXPECT_EQ(hides, 2);
  // Gives a late impression time to arrive before the counts are compared.
  Run(1);
  EXPECT_EQ(server.RequestsTo("/seen/").size(), impressions);
}

TEST_F(CrossPromoSquare, ADelayOfNothingOrLessShowsTheNextAtOnceAndMissingArgumentsAreNamed) {
  Begin();
  EXPECT_THROW(square->Show(texture, {}, [](EmbeddedSquare&) {}), std::invalid_argument);
  // Texture and handler are both null and the error names the handler, so the handler is checked
  // before the texture.
  try {
    square->Show(nullptr, Tavrin::Ref<Tavrin::SceneObject>(host), nullptr);
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "hideElementDisplayingAdHandler");
  }
  EXPECT_THROW(static_cast<IAd&>(*square).Show(), std::logic_error);
  Show();
  ASSERT_TRUE(AllReady());
  // From a, a delay of 0 moves on to b and -1 moves on to a again, both without another frame.
  square->DelayedNext(0);
  square->DelayedNext(-1);
  EXPECT_THAT(Played(), ElementsAre("a", "b", "a"));
  EXPECT_TRUE(logged.Contains("[CP] Delay has been set to be less than 0!"));
}

}  // namespace
}  // namespace Ombrel::CrossPromo
