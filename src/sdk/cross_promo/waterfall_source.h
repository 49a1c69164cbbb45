// The waterfall source fills the unit controllers with ads. It waits for the player's consent to the advertising
// identifier, asks the cross-promotion server for the queue "default" and any further named queues, keeps the answer
// of the queue "offline" in a file for when the server cannot be reached, turns every promoted app of an answer into
// an entry with the creatives that suit its unit and the screen, and hands each unit's entries to its controller. Its
// companion fetches the More Games page and the store data of its apps.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/event.h"
#include "base/async/lifetime.h"
#include "sdk/cross_promo/interfaces.h"
#include "sdk/cross_promo/protocol.h"
#include "sdk/privacy/consent.h"

namespace Ombrel::CrossPromo {

class MoreGamesWaterfallSource final : public Tavrin::Lifetime {
 public:
  static constexpr std::string_view LogPreamble = "[MoreGames Waterfall Source] ";

  void QueryForMoreGames(const std::string& appId, const std::string& advertisingId, std::optional<std::string> idfv);
  void AttachController(IMoreGamesController* attached);
  bool ContentFetched() const { return response.has_value(); }

  const AdInfos& GetAdInfos() const { return adInfos; }
  const std::optional<CrossPromoWaterfallQuery>& LastQuery() const { return lastQuery; }

  // The first answer's text, kept for the process.
  static std::optional<std::string>& CachedWaterfallsResponse();

 private:
  Tavrin::Task<> Fetch(CrossPromoWaterfallQuery query);
  void Process(const std::string& text);

  IMoreGamesController* controller = nullptr;
  std::optional<MoreGamesResponse> response;
  AdInfos adInfos;
  std::optional<CrossPromoWaterfallQuery> lastQuery;
};

class CrossPromoWaterfallSource final : public IWaterfallsSource,
                                        public IMoreGamesWaterfallSource,
                                        public Tavrin::Lifetime {
 public:
  static constexpr std::string_view LogPreamble = "[CPWaterfallSource]";
  static constexpr std::string_view DefaultUtm = "kestro_crosspromo";
  static constexpr std::string_view TypeName = "Ombrel.CrossPromo.WaterfallSource.CrossPromoWaterfallSource";

  bool IsInitialized() const override { return initialized; }
  void Initialize(ControllerOf getAdController) override;
  void Deinitialize() override;
  void PrepareQueueByName(const std::string& queueName, bool cache) override;
  Tavrin::Task<std::optional<SelectorData>> GetPatternSelectorDataAsync(AdUnit unit, std::string queueName,
                                                                        Tavrin::CancellationToken cancellation,
                                                                        std::optional<double> timeoutSeconds) override;
  void AttachMoreGamesController(IMoreGamesController* controller) override;
  // Answered at once and empty: no signature is asked for on this platform.
  Tavrin::Task<SignResponse> GetSkAdNetworkSignatureAsync(std::string promotedAppId, AdUnit unit,
                                                          std::int32_t fidelityType);

  // The query for the queue at this moment; none when no unit is asked for.
  std::optional<CrossPromoWaterfallQuery> GetQuery(const std::string& queueName);
  const std::string& AdvertisingId() const { return advertisingId; }
  const std::map<std::string, std::optional<CrossPromoWaterfallResponse>>& LastResponses() const {
    return lastResponses;
  }
  MoreGamesWaterfallSource* MoreGames() const { return moreGamesWaterfallSource.get(); }

  // The last answer's text of each queue, none after a request that brought none; kept for the process.
  static std::map<std::string, std::optional<std::string>>& CachedWaterfallsResponsesDict();

 private:
  void ProcessConsentStatus(ConsentStatus status);
  Tavrin::Task<> GetIdfaAndRequestAds();
  void QueryServiceForAds();
  Tavrin::Task<> QueryForAdUnitsQueue(std::optional<CrossPromoWaterfallQuery> query, bool cache);
  void ProcessQueueResponse(const std::string& queueName, const std::string& text);
  void ProcessResponse(const CrossPromoQueue& queue, AdUnit unit, const std::string& campaignId,
                       const std::string& queueName);
  std::optional<WaterfallEntry> ConvertToWaterfallEntry(const std::optional<QueueItem>& item, AdUnit unit,
                                                        const std::string& campaignId, const std::string& queueName);

  ControllerOf getAdController;
  std::shared_ptr<CrossPromoWaterfallSourceConfigNode> configNode;
  std::string advertisingId = std::string(ZeroAdvertisingId);
  std::optional<std::string> idfv;
  std::string appId;
  ConsentStatus lastConsentStatus = ConsentStatus::Unknown;
  bool isFirstConsentCallback = true;
  std::unique_ptr<MoreGamesWaterfallSource> moreGamesWaterfallSource;
  std::map<std::string, std::optional<CrossPromoWaterfallResponse>> lastResponses;
  bool initialized = false;
  Tavrin::Subscription consentChanged;
};

// Whether a base address may be asked at all: an http or https one.
bool IsServerAddress(std::string_view url);

}  // namespace Ombrel::CrossPromo
