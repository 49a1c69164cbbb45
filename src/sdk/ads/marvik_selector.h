// The default selector of the banner, interstitial and rewarded units. It chooses between the unit's first mediation
// provider and its first cross-promotion provider: cross-promotion stands in when the mediation has no ad, or is
// preferred once enough mediation impressions have succeeded, up to a cap; a mediation ad expected to earn less than
// the threshold is passed over; each provider gets a number of attempts, each limited in time. Its settings come from
// "MarvikSelectorConfigNode", and remote configuration may override them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/async/cancellation.h"
#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "base/date_time.h"
#include "base/report.h"
#include "sdk/ads/ad_contracts.h"
#include "sdk/ads/advertisements_service.h"
#include "sdk/ads/marvik_selector_config.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"

namespace Ombrel {

// A lifetime, so that a selection still waiting when its selector goes unwinds instead of reading it.
template <AdResultKind T>
class MarvikSelector final : public ISelector<T>, public Tavrin::Lifetime {
 public:
  using Provider = typename ISelector<T>::Provider;

  static constexpr std::string_view StoredName = "Ombrel.Advertisements.Selectors.MarvikSelector`1";

  // Over the library's configuration node and remote configuration.
  MarvikSelector() : MarvikSelector(LibraryNode(), Core::GetService<IFirebaseRemoteConfigService>()) {}
  // Over the given node, the defaults without one, and remote configuration, none without it.
  MarvikSelector(std::shared_ptr<MarvikSelectorConfigNode> node,
                 std::weak_ptr<IFirebaseRemoteConfigService> firebaseService)
      : logPreamble(MarvikSelectorPreamble(T::ShortName)),
        configNode(node ? std::move(node) : std::make_shared<MarvikSelectorConfigNode>()),
        importer(std::make_shared<MarvikFirebaseConfigurationImporter>(T::ShortName, std::move(firebaseService))) {
    // The import may finish long after this constructor. Remote values still reach the selector,
    // because the importer writes into the same settings object that ConfigurationOf hands out
    // below.
    if (configNode->importFirebaseConfig) {
      importer->ImportConfig(*configNode);
    }
    adUnitConfig = configNode->ConfigurationOf(T::ShortName);
    if (!adUnitConfig) {
      Log::Info("[MarvikSelector] No configuration found for " + std::string(T::ShortName) + ", creating default");
      adUnitConfig = std::make_shared<MarvikSelectorAdUnitConfig>();
    }
  }
  // Called here rather than left to the base class, whose destructor runs after this class's
  // fields are destroyed: a suspended selection has to unwind while they still exist.
  ~MarvikSelector() override { EndLifetime(); }

  std::string ClassName() const override { return "MarvikSelector`1"; }

  // Gives null for an empty list, for a cancellation noticed at the top of a cycle, or when the
  // retries run out. With an interval of -1, spent retries give the chosen provider even though it
  // did not get ready, so a non-null result is no proof of a loaded ad.
  Tavrin::Task<Provider> SelectProvider(std::vector<Provider> providers, std::string placement, bool immediate,
                                        Tavrin::CancellationToken token) override;
  void OnFinished(std::shared_ptr<T> result) override;

  // Whether the provider got ready within `ms`. A failed, faulted or timed-out attempt gives false; a preparation
  // still running at the time-out runs on.
  Tavrin::Task<bool> PrepareOrTimeout(Provider provider, std::string placement, std::int32_t ms,
                                      Tavrin::CancellationToken token);
  // "Time since startup 12.500s".
  static std::string TimeSinceStartup() { return fmt::format("Time since startup {:.3f}s", Seconds()); }

  const MarvikSelectorAdUnitConfig& AdUnitConfig() const { return *adUnitConfig; }
  const MarvikFirebaseConfigurationImporter& Importer() const { return *importer; }

 private:
  static std::shared_ptr<MarvikSelectorConfigNode> LibraryNode() {
    const auto config = Core::Config();
    return config ? config->template GetConfigNode<MarvikSelectorConfigNode>() : nullptr;
  }
  // Throws without a service. Inside PrepareOrTimeout the exception is caught and becomes false;
  // elsewhere in the selection it ends the selection.
  static IAdsTiming& Timing() {
    if (auto* service = AdvertisementsExtensions::Service()) {
      return service->Timing();
    }
    throw std::logic_error("There is no ads service to time a selection");
  }
  // Falls back to zero so that log lines work without a service. The configuration wait cannot
  // spin on that constant zero, because its NextFrame goes through Timing, which throws then.
  static double Seconds() {
    auto* service = AdvertisementsExtensions::Service();
    return service ? service->Timing().SecondsSinceStartup() : 0.0;
  }
  static const char* Text(bool value) { return value ? "True" : "False"; }
  static void Tag(const Provider& provider, const char* value) {
    if (auto* crossPromo = AsCrossPromo(provider)) {
      crossPromo->AddTrackingParameter("af_sub3", value);
    }
  }

  std::string logPreamble;
  // Successful mediation impressions since the last cross-promotion impression.
  std::int32_t nonCrossPromoAdCounter = 0;
  // Successful cross-promotion impressions in this run; never reset.
  std::int32_t crossPromoAdCounter = 0;
  // Set by the first successful mediation impression and not cleared again. Until then
  // cross-promotion is held back from preference and from the fallback in the retry cycles, unless
  // the settings let it come first.
  bool firstNonCpFired = false;
  std::shared_ptr<MarvikSelectorConfigNode> configNode;
  // Shared with the importer when the node has settings for this kind, so pointing it at another
  // object would cut the selector off from remote values.
  std::shared_ptr<MarvikSelectorAdUnitConfig> adUnitConfig;
  // Owned through a shared_ptr because its fetch callbacks hold weak_from_this, which needs one.
  std::shared_ptr<MarvikFirebaseConfigurationImporter> importer;
};

// The preference rests on counters that OnFinished keeps, so a show whose result is not reported
// there does not move the choice. Loading starts before the wait for remote settings; the
// threshold, the immediate shortcut and the retry cycles follow it.
template <AdResultKind T>
Tavrin::Task<typename MarvikSelector<T>::Provider> MarvikSelector<T>::SelectProvider(std::vector<Provider> providers,
                                                                                     std::string placement,
                                                                                     bool immediate,
                                                                                     Tavrin::CancellationToken token) {
  if (providers.empty()) {
    Log::Info(logPreamble + " No providers found, returning null.");
    co_return nullptr;
  }
  Log::InfoFormat("{0} Selecting from {1} providers, {2}", logPreamble, providers.size(), TimeSinceStartup());
  if (!adUnitConfig) {
    adUnitConfig = std::make_shared<MarvikSelectorAdUnitConfig>();
    Log::Error(logPreamble + " No configuration, creating a new one");
  }
  // The import writes into these settings; the interval and the threshold are read where the selection needs them.
  const std::shared_ptr<MarvikSelectorAdUnitConfig> config = adUnitConfig;
  Provider nonCrossPromo;
  Provider crossPromo;
  for (const auto& provider : providers) {
    Provider& slot = AsCrossPromo(provider) ? crossPromo : nonCrossPromo;
    if (!slot) {
      slot = provider;
    }
  }
  if (!nonCrossPromo) {
    Log::Warning(logPreamble + " No mediation provider found for result " + std::string(T::ShortName));
    co_return co_await AdvertisementsExtensions::PrepareAsync<T>(crossPromo, placement, token);
  }
  if (!crossPromo) {
    Log::Warning(logPreamble + " No cross promo provider found for result " + std::string(T::ShortName));
    co_return co_await AdvertisementsExtensions::PrepareAsync<T>(nonCrossPromo, placement, token);
  }
  const std::int32_t timeout = config->mediationTimeout;

  // An interval of -1 turns cross-promotion off. Mediation is tried here ahead of the wait for
  // remote configuration, so a fill returns without that delay. When this fails, the branch after
  // the wait tries again: with a retryCount of 3, up to six attempts in all.
  if (config->cpAdInterval == -1) {
    for (std::int32_t attempt = 0; attempt < config->retryCount; ++attempt) {
      if (co_await PrepareOrTimeout(nonCrossPromo, placement, timeout, token)) {
        co_return nonCrossPromo;
      }
    }
    Log::InfoFormat(
        "{0} Cross-Promo interval is set to -1, but we failed to prepare non-crosspromo after {1} retries. ",
        logPreamble, config->retryCount);
  }

  // A maximum below 1 means no cap. With a cap of 2 this is false once two cross-promotion
  // impressions have succeeded, which rules cross-promotion out as the preferred provider and as
  // the fallback in the retry cycles.
  const bool crossPromoMaxImpressionsNotReached =
      config->crossPromoMaxNumber < 1 || crossPromoAdCounter < config->crossPromoMaxNumber;
  const bool crossPromoNoFillOnly = config->cpAdInterval == 0;
  const bool possibleFirst = config->CrossPromoPossibleFirst();
  // The checks for 0 and -1 are needed because a counter that starts at 0 would pass the
  // comparison for either. With an interval of 3, cross-promotion can be preferred once three
  // mediation impressions have succeeded since its last one; after two, mediation still goes
  // first.
  const bool preferCrossPromo = config->cpAdInterval != 0 && config->cpAdInterval != -1 &&
                                nonCrossPromoAdCounter >= config->cpAdInterval && (possibleFirst || firstNonCpFired) &&
                                crossPromoMaxImpressionsNotReached;
  const Provider selectedProvider = preferCrossPromo ? crossPromo : nonCrossPromo;
  const Provider fallbackProvider = preferCrossPromo ? nonCrossPromo : crossPromo;
  // Loading starts before the wait, so the time spent on remote settings also serves the ad. The
  // outcome is picked up later through PrepareOrTimeout or IsReady.
  selectedProvider->Prepare(placement);

  // The limit is in milliseconds and the clock in seconds, hence the division: 1500 gives 1.5 s.
  // The importer's flag is looked at once a frame. A cancellation ends the wait but does not
  // return here; the checks further down deal with it.
  const double waitStartTime = Seconds();
  while (!token.IsCancelled() && importer->IsWaitingForFirebaseConfig() &&
         Seconds() - waitStartTime < configNode->firebaseConfigWaitTimeoutMs / 1000.0) {
    co_await Timing().NextFrame();
  }

  // The interval is read afresh, since remote configuration may have set it to -1 during the wait.
  if (config->cpAdInterval == -1) {
    Log::Info(logPreamble + " CrossPromo is disabled " + TimeSinceStartup());
    for (std::int32_t cycle = 1; cycle <= config->retryCount; ++cycle) {
      if (token.IsCancelled()) {
        Log::Info(logPreamble + " Cancellation requested, returning null " + TimeSinceStartup());
        co_return nullptr;
      }
      Log::InfoFormat(
          "{0} (CrossPromo is disabled)  starting cycle {1} of {2} preferred provider is {3} {4} immediate={5}",
          logPreamble, cycle, config->retryCount, selectedProvider->ClassName(), TimeSinceStartup(), Text(immediate));
      if (co_await PrepareOrTimeout(selectedProvider, placement, timeout, token)) {
        co_return selectedProvider;
      }
    }
    Log::Info(
        logPreamble +
        " (CrossPromo is disabled) Prepare has failed, but we still return mediation, as Cross-Promo is disbled " +
        TimeSinceStartup());
    co_return selectedProvider;
  }

  // The expected revenue of one impression is scaled to a thousand, the unit of the threshold:
  // 0.002 becomes 2, which falls short of a threshold of 3.
  const double revenuePerThousand = selectedProvider->ExpectedRevenue() * 1000;
  if (config->revenueThreshold > 0) {
    Log::InfoFormat("{0} Ad expected revenue (cpm) is {1}, compared to set revenue threshold {2}.", logPreamble,
                    revenuePerThousand, config->revenueThreshold);
  }
  // Cross-promotion is exempt from the threshold. When the fallback does not get ready, the
  // low-earning mediation ad stays in play and the normal steps continue.
  if (selectedProvider == nonCrossPromo && revenuePerThousand < config->revenueThreshold) {
    Log::Info(logPreamble + " Ad expected revenue (cpm) is below revenue threshold for " +
              selectedProvider->ClassName() + ", it will now fallback to another provider.");
    if (co_await PrepareOrTimeout(fallbackProvider, placement, timeout, token)) {
      Tag(fallbackProvider, "ecpm-fill");
      co_return fallbackProvider;
    }
  }

  // Tag ignores the mediation candidate, so one provider is marked in any case. An interval of 0
  // gives "internal-fill" before the first successful mediation impression and "no-fill" after it;
  // "pre-fill" needs cross-promotion to be preferred ahead of that impression.
  if (possibleFirst && !firstNonCpFired && AsCrossPromo(selectedProvider)) {
    Tag(selectedProvider, "pre-fill");
  } else if (firstNonCpFired && crossPromoNoFillOnly && AsCrossPromo(fallbackProvider)) {
    Tag(fallbackProvider, "no-fill");
  } else {
    Tag(selectedProvider, "internal-fill");
    Tag(fallbackProvider, "internal-fill");
  }

  // Takes an ad that is ready now, the preferred provider's first. With neither ready, an
  // immediate call still goes through the cycles below and can wait as long as any other.
  if (immediate) {
    if (selectedProvider->IsReady()) {
      co_return selectedProvider;
    }
    if (fallbackProvider->IsReady()) {
      Log::Info(logPreamble + " Immediate call is true, and fallback provider is ready, returning fallback provider: " +
                TimeSinceStartup());
      co_return fallbackProvider;
    }
    Log::Info(logPreamble +
              " Immediate call is true, but fallback provider is not ready, proceeding with normal procedure: " +
              TimeSinceStartup());
  }

  // The waits add up: with 2 retries, a time limit of 3000 ms and a waitBeforeRetry of 1000 ms, a
  // cycle can take 3 + 3 + 1 seconds, so about 14 in all.
  for (std::int32_t cycle = 1; cycle <= config->retryCount; ++cycle) {
    if (token.IsCancelled()) {
      Log::Info(logPreamble + " Cancellation requested, returning null " + TimeSinceStartup());
      co_return nullptr;
    }
    Log::InfoFormat("{0} starting cycle {1} of {2} preferred provider is {3} {4} immediate={5}", logPreamble, cycle,
                    config->retryCount, selectedProvider->ClassName(), TimeSinceStartup(), Text(immediate));
    if (co_await PrepareOrTimeout(selectedProvider, placement, timeout, token)) {
      // A provider can be ready yet capped for this placement. The fallback then gets a chance,
      // but if it does not get ready the capped provider is returned all the same. Providers
      // without IPlacementCap count as uncapped.
      const auto* cap = dynamic_cast<const IPlacementCap*>(selectedProvider.get());
      if (cap && cap->IsCapped(placement)) {
        Log::Info(logPreamble + " Mediation cap reached for " + selectedProvider->ClassName() + ", trying callback");
        if (co_await PrepareOrTimeout(fallbackProvider, placement, timeout, token)) {
          co_return fallbackProvider;
        }
      }
      co_return selectedProvider;
    }
    Log::Info(logPreamble + " Selected provider was not ready, " + TimeSinceStartup() + ", trying fallback provider");
    // Mediation may step in at any time, whereas cross-promotion has to be under its cap and
    // either allowed first or preceded by a mediation impression.
    const bool fallbackIsMediation = fallbackProvider == nonCrossPromo;
    if ((crossPromoMaxImpressionsNotReached && (possibleFirst || firstNonCpFired)) || fallbackIsMediation) {
      Log::InfoFormat(
          "{0} conditions crossPromoMaxImpressionsNotReached={1} crossPromoPossibleFirst={2} firstNonCpFired={3} "
          "fallbackProvider == nonCrossPromo {4}",
          logPreamble, Text(crossPromoMaxImpressionsNotReached), Text(possibleFirst), Text(firstNonCpFired),
          Text(fallbackIsMediation));
      if (co_await PrepareOrTimeout(fallbackProvider, placement, timeout, token)) {
        Log::InfoFormat("{0} Selector returns fallback provider {1}, fallback provider ready: {2}.", logPreamble,
                        TimeSinceStartup(), Text(fallbackProvider->IsReady()));
        co_return fallbackProvider;
      }
    }
    // A cancellation here ends the selection as cancelled.
    co_await Timing().Delay(Tavrin::TimeSpan::FromMilliseconds(configNode->waitBeforeRetry), token);
  }
  Log::InfoFormat("{0} Selector failed to find a provider after {1} retries, {2}", logPreamble, config->retryCount,
                  TimeSinceStartup());
  co_return nullptr;
}

// Runs the preparation against a delay. Faults become false so that a broken provider leads to the
// next attempt or the fallback instead of ending the selection.
template <AdResultKind T>
Tavrin::Task<bool> MarvikSelector<T>::PrepareOrTimeout(Provider provider, std::string placement, std::int32_t ms,
                                                       Tavrin::CancellationToken token) {
  if (token.IsCancelled()) {
    Log::Info(logPreamble + " Cancellation requested");
    co_return false;
  }
  try {
    const Tavrin::Task<> delay = Timing().Delay(Tavrin::TimeSpan::FromMilliseconds(ms), token);
    const Tavrin::Task<Provider> prepare = AdvertisementsExtensions::PrepareAsync<T>(provider, placement, token);
    // Which task ended is worked out from their states, and the order counts: the delay's failure,
    // the preparation's failure, then its completion. A preparation that finishes together with
    // the delay is thus still accepted.
    co_await Tavrin::WhenAny({prepare, delay});
    // A wait that ended without its time passing or the token, as when the frame loop goes, abandons the selection.
    if (const auto failure = delay.Failure(); failure && !token.IsCancelled()) {
      std::rethrow_exception(failure);
    }
    if (const auto failure = prepare.Failure()) {
      Log::Info(logPreamble + " Provider prepare task faulted: " + Tavrin::DescribeException(failure) + " stack: ");
      co_return false;
    }
    // Finished does not mean filled, so the provider itself is asked and the task's own result is
    // not used.
    if (prepare.IsDone()) {
      co_return provider->IsReady();
    }
    Log::InfoFormat("{0} PrepareOrTimeout: Timeout occured after {1} ms for {2} isReady={3}, provider task {4} ",
                    logPreamble, adUnitConfig->mediationTimeout, provider->ClassName(), Text(provider->IsReady()),
                    "Running");
    co_return false;
  } catch (const Tavrin::TaskCancelled&) {
    // The selector has gone.
    throw;
  } catch (const std::exception& error) {
    Log::Error(logPreamble + " Exception in PrepareOrTimeout: " + error.what() + ". " + TimeSinceStartup() +
               ", StackTrace: ");
    co_return false;
  }
}

// Keeps the counters that the next SelectProvider reads. With an interval of 2, two mediation
// successes make cross-promotion due, and its own success sets the count back to 0. A failed or
// null result changes nothing, so a cross-promotion ad that failed to show stays due.
template <AdResultKind T>
void MarvikSelector<T>::OnFinished(std::shared_ptr<T> result) {
  const bool success = result && result->WasSuccess;
  Log::InfoFormat("{0} Selector got Finished signal, result was success: {1}, {2}", logPreamble, Text(success),
                  TimeSinceStartup());
  if (!success) {
    return;
  }
  // A result without the class of its provider counts as a mediation impression.
  if (result->ProviderType.IsCrossPromo) {
    ++crossPromoAdCounter;
    Log::InfoFormat("{0}  Selector discovered successful Cross-Promo impression (total of {1})", logPreamble,
                    crossPromoAdCounter);
    nonCrossPromoAdCounter = 0;
    return;
  }
  ++nonCrossPromoAdCounter;
  if (!firstNonCpFired) {
    Log::InfoFormat("{0} Selector discovered first successful non-Cross-Promo impression (nr {1})", logPreamble,
                    nonCrossPromoAdCounter);
  }
  firstNonCpFired = true;
}

}  // namespace Ombrel
