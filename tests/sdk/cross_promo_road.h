// The whole road of cross-promotion for tests: the loopback server answers the queue queries, the library starts
// with its frame host, assets, consent and metadata services, and the web-view library, the store, the video player
// and the browser are recording ones.
#pragma once

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/json/json.h"
#include "cross_promo_fixture.h"
#include "sdk/assets/assets_service.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/metadata.h"
#include "sdk/core/threads.h"
#include "sdk/cross_promo/cross_promo_service.h"
#include "sdk/cross_promo/protocol.h"
#include "sdk/cross_promo/waterfall_source.h"
#include "sdk/privacy/consent.h"

namespace Ombrel::CrossPromo {

using Tavrin::Testing::LoopbackAnswer;
using Tavrin::Testing::LoopbackRequest;

// A test steers consent through the Consents list. Just GetConsents reads it: the status query
// answers Unknown and the asked-before query answers false whatever the list holds, and both
// dialogs finish at once with a default result, so code under test has to get its state from
// GetConsents.
class RecordingConsentService final : public CoreService, public IConsentService {
 public:
  std::vector<Consent> GetConsents(ConsentType type) const override {
    std::vector<Consent> found;
    std::ranges::copy_if(Consents, std::back_inserter(found),
                         [type](const Consent& consent) { return consent.Type == type; });
    return found;
  }
  ConsentStatus GetConsentStatus(std::string_view) const override { return ConsentStatus::Unknown; }
  bool DidAskForConsent(ConsentType) const override { return false; }
  Tavrin::Task<ConsentViewResult> AskForConsentAsync(ConsentType) override {
    return Tavrin::CompletedTask(ConsentViewResult{});
  }
  Tavrin::Task<ConsentViewResult> OpenConsentManagementAsync() override {
    return Tavrin::CompletedTask(ConsentViewResult{});
  }

  // Replaces the whole list and then raises the event, in that order, so a handler that reads
  // GetConsents while it is called finds the new status. The event is raised for an unchanged
  // status too, which lets a test set Granted twice and check that the repeat starts no query.
  void Set(ConsentStatus status) {
    Consents = {{.Type = ConsentType::AdvertisingIdentifier, .ServiceIdentifier = {}, .Status = status}};
    ConsentChanged.Raise(ConsentType::AdvertisingIdentifier);
  }

  // Writing here directly raises no event. Tests do so before Start to have a consent in place
  // from the beginning.
  std::vector<Consent> Consents;
};

// The task is complete on return, so the id needs no turn of the loop. Tests recognise a granted
// query by this id in its idfa field.
class GrantedAdvertisingId final : public IAdvertisingIdService {
 public:
  Tavrin::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override {
    return Tavrin::CompletedTask(
        AdvertisingIdInfo{.IsSupported = true, .AdvertisingId = "ad-id-1", .ConsentStatus = ConsentStatus::Granted});
  }
};

// Short form of a queue entry. Answer writes App as the product id and App plus " name" as the
// product name, so "b" is logged as "b name".
struct Item {
  std::string App;
  std::vector<QueueAsset> Assets;
  CrossPromoClickTarget Targets;
  std::optional<CrossPromoAnalytics> Analytics;
};

inline CrossPromoClickTarget GooglePlay(const std::string& app, std::string utm = "cp") {
  return {.googlePlay = CrossPromoAndroidTarget{
              .url = "https://play.example/" + app, .bundleId = app, .utmSource = std::move(utm)}};
}

// The url is just a path until Answer puts the server's address before it. The name also serves as
// asset id, so two items that use the same name point at one file, as the download test needs.
inline QueueAsset File(std::string name, std::string format, bool split = false, bool moreGames = false) {
  return {.url = "/files/" + name,
          .adUnitFormat = std::move(format),
          .assetId = name,
          .originalName = name,
          .size = "1",
          .isSplitScreen = split,
          .isMoreGames = moreGames};
}

class CrossPromoRoad : public Testing::CrossPromoTest {
 protected:
  CrossPromoRoad() {
    ThreadUtility::SetMainThreadId();
    // Starts from the platform already in use and swaps four parts, so the rest stays as it was
    // set up before. It has to happen before Start, whose factory hands the current platform to
    // the service.
    CrossPromoPlatform platform = CurrentCrossPromoPlatform();
    platform.WebViewAds = &webView;
    platform.Store = &store;
    platform.VideoPlayers = &videos;
    platform.Links = &links;
    UseCrossPromoPlatform(platform);
    server.Route("/api/runtime/queue", [this](const LoopbackRequest& request) {
      const auto query = Tavrin::FromJson<CrossPromoWaterfallQuery>(request.Body);
      // The handler shares the map with AnswerText, hence the lock. The lookup is done anew for
      // each request, so a replaced answer counts from the next query on.
      const std::scoped_lock lock(answersMutex);
      const auto found = answers.find(query.queueName.value_or(""));
      // A queue that was given no answer gets 204 without a body, so a test need prepare just the
      // queues it looks at.
      return found == answers.end() ? LoopbackAnswer{.Status = 204} : found->second;
    });
  }

  // The server's answer to a queue: its body, written from the items of each unit.
  void Answer(const std::string& queue,
              const std::vector<std::pair<std::string, std::vector<std::optional<Item>>>>& units,
              const std::string& productId = "lumex", const std::string& waterfallId = "wf-7") {
    CrossPromoWaterfallResponse response{.productId = productId, .waterfallId = waterfallId, .queueName = queue};
    for (const auto& [unit, items] : units) {
      CrossPromoQueue entry{.adUnit = unit};
      for (const auto& item : items) {
        // An empty optional becomes a null element of the array, which is how a test sends a
        // malformed item.
        if (!item) {
          entry.queue.emplace_back(std::nullopt);
          continue;
        }
        std::vector<QueueAsset> assets = item->Assets;
        for (QueueAsset& asset : assets) {
          asset.url = server.Address(asset.url);
        }
        entry.queue.emplace_back(QueueItem{.productName = item->App + " name",
                                           .productId = item->App,
                                           .assets = assets,
                                           .clickTargets = item->Targets,
                                           .analytics = item->Analytics,
                                           .creativeId = "cr",
                                           .creativeName = "crn"});
      }
      response.queues.push_back(std::move(entry));
    }
    // The lock is taken inside AnswerText; holding it here as well would lock a std::mutex twice
    // on one thread.
    AnswerText(queue, Tavrin::ToJson(response));
  }

  // Takes raw text, so a test can also send a body that is no JSON at all. It replaces the queue's
  // earlier answer.
  void AnswerText(const std::string& queue, std::string body, int status = 200) {
    const std::scoped_lock lock(answersMutex);
    answers[queue] = {.Status = status, .Body = std::move(body)};
  }

  // The address is pasted between the raw strings without escaping, so it must hold no quote or
  // backslash.
  std::string Configuration(const std::string& serverUrl) const {
    return R"({"CrossPromo": {"additionalQueues": [], "prepareQueuesOnInit": true},
               "CrossPromoWaterfallSourceConfigNode": {"useProductionServer": false, "customServerUrl": ")" +
           serverUrl + R"(", "bannerHtmlContainer": "https://cdn.example/banner.html"},
               "CoreAssets": {"timeout": 3000, "serverConfig": {"url": "https://cdn.example/"}, "resources": []}})";
  }

  void Start(std::optional<std::string> configuration = std::nullopt) {
    Ship(configuration.value_or(Configuration(server.Address())));
    // The consent factory returns the fixture's own object, so consents written before Start are
    // seen and Set reaches the running service. The cross-promotion service requires no other
    // service, but asks to be initialized after assets, consent and metadata.
    Core::Setup({.Services = {Testing::FrameHostOver(loop),
                              {.ClassName = "Ombrel.Assets.AssetsService",
                               .Identity = "Ombrel.Assets.IAssetsService",
                               .Create = [this] { return std::make_shared<AssetsService>(timed, clock); },
                               .RequiredServices = std::vector<std::string>{"Ombrel.Engine.IFrameHostService"}},
                              {.ClassName = "Test.Consent",
                               .Identity = "Ombrel.Privacy.IConsentService",
                               .Create = [this] { return consent; },
                               .RequiredServices = std::vector<std::string>{}},
                              {.ClassName = "Ombrel.Metadata.ApplicationMetadataService",
                               .Identity = "Ombrel.Metadata.IApplicationMetadataService",
                               .Create = [] { return std::make_shared<ApplicationMetadataService>("lumex"); },
                               .RequiredServices = std::vector<std::string>{}},
                              {.ClassName = std::string(CrossPromoService::ClassName),
                               .Identity = "",
                               .Create =
                                   [this] {
                                     // The provider reads the member when it is called, so a test
                                     // that replaces advertising before Start gets its own service
                                     // used.
                                     return std::make_shared<CrossPromoService>(CurrentCrossPromoPlatform(),
                                                                                [this] { return advertising; });
                                   },
                               .RequiredServices = std::vector<std::string>{},
                               .InitializeAfterServices = std::vector<std::string>{
                                   "Ombrel.Assets.IAssetsService", "Ombrel.Privacy.IConsentService",
                                   "Ombrel.Metadata.IApplicationMetadataService"}}}});
    Core::Initialize();
    service = Core::GetService<CrossPromoService>();
    // A failed ASSERT leaves just this function: the test is marked as failed, but its body goes
    // on after Start.
    ASSERT_TRUE(service && service->IsInitialized());
    Settle();
  }

  std::vector<CrossPromoWaterfallQuery> Queries(const std::string& queue) const {
    std::vector<CrossPromoWaterfallQuery> found;
    for (const auto& request : server.RequestsTo("/api/runtime/queue")) {
      auto query = Tavrin::FromJson<CrossPromoWaterfallQuery>(request.Body);
      if (query.queueName == queue) {
        found.push_back(std::move(query));
      }
    }
    return found;
  }

  // Each element of the unit's queue: its app, store, campaign parameter and creatives as "page|video".
  std::vector<std::string> Elements(AdUnit unit, const std::string& placement = "default") {
    std::vector<std::string> elements;
    auto& controller = dynamic_cast<AdUnitControllerBase&>(service->GetAdUnitController(unit));
    const auto* queue = controller.Queues().Find(placement);
    // An unknown placement and an empty queue both give an empty list, so this result cannot tell
    // them apart.
    if (!queue) {
      return elements;
    }
    const auto name = [this](const std::shared_ptr<Asset>& asset) {
      if (!asset) {
        return std::string("-");
      }
      // Files of the loopback server shrink to their names, while other addresses stay whole. A
      // video e1 without a page reads "-|e1"; a page p1 with the video v1 reads "p1|v1".
      const std::string prefix = server.Address("/files/");
      return asset->RemoteUri.starts_with(prefix) ? asset->RemoteUri.substr(prefix.size()) : asset->RemoteUri;
    };
    for (const auto& element : (*queue)->Elements()) {
      std::string text = element->internalIdentifier + " " + element->vendorBundleId + " " + element->utmSource;
      for (const Content& content : element->contents) {
        text += " " + name(content.HtmlAsset()) + "|" + name(content.VideoAsset());
      }
      elements.push_back(text);
    }
    return elements;
  }

  Tavrin::ManualClock clock;
  std::shared_ptr<RecordingConsentService> consent = std::make_shared<RecordingConsentService>();
  std::shared_ptr<IAdvertisingIdService> advertising = std::make_shared<GrantedAdvertisingId>();
  std::shared_ptr<CrossPromoService> service;
  std::mutex answersMutex;
  std::map<std::string, LoopbackAnswer> answers;
  Tavrin::RecordingWebViewAds webView;
  Tavrin::RecordingAppStore store;
  Tavrin::RecordingVideoPlayers videos;
  Tavrin::RecordingLinkOpener links;
};

}  // namespace Ombrel::CrossPromo
