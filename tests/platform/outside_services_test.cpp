/*
 * Calls the desktop's version of each outside service and expects the answer to be there when the
 * call returns. A service that is lacking answers with a refusal, a fixed reason or empty data
 * rather than by throwing. Remote configuration hands back the entries it was built with.
 */
#include <gmock/gmock.h>

#include "platform/services/ads_platform.h"
#include "platform/services/analytics_platform.h"
#include "platform/services/attribution_platform.h"
#include "platform/services/billing_platform.h"
#include "platform/services/remote_config_platform.h"
#include "platform/services/sign_in_platform.h"

namespace Tavrin {
namespace {

// What the desktop answers must be there at once: start-up never waits out a time-out for a service it lacks.
template <typename T>
T AtOnce(const Task<T>& task) {
  // Nothing here turns a loop or drains a queue, so a task that is not done by now has nobody to
  // finish it.
  EXPECT_TRUE(task.IsDone());
  return task.Result();
}

TEST(DesktopServices, SignInIsCancelledSoThePlayerBecomesAGuest) {
  DesktopSignInPlatform signIn;
  EXPECT_FALSE(signIn.IsAvailable());
  // Init succeeds even though sign-in is not available, so its result does not tell whether a
  // login can work.
  EXPECT_TRUE(signIn.Init());
  const SignInResult result = AtOnce(signIn.Login());
  EXPECT_EQ(result.Status, SignInStatus::Canceled);
  EXPECT_EQ(result.Message, "Cancelled");
  EXPECT_TRUE(AtOnce(signIn.Logout()));
}

TEST(DesktopServices, NoAdIsEverReadyOrRewardedAndPurchasesAreRefused) {
  DesktopAdsPlatform ads;
  EXPECT_FALSE(AtOnce(ads.Initialize("", "")));
  EXPECT_EQ(AtOnce(ads.Load(AdFormat::Rewarded)), NoAdsReason);
  EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded));
  const AdShowOutcome rewarded = AtOnce(ads.Show(AdFormat::Rewarded, "RV_MineSpeedup"));
  // Neither flag may be set: a show that failed must not pay out a reward.
  EXPECT_FALSE(rewarded.WasSuccess || rewarded.WasRewarded);
  EXPECT_EQ(rewarded.Error, NoAdsReason);
  EXPECT_FALSE(AtOnce(ads.Show(AdFormat::Interstitial, "interstitial")).WasSuccess);

  DesktopBillingPlatform billing;
  EXPECT_FALSE(billing.IsAvailable());
  EXPECT_THAT(AtOnce(billing.Initialize({"gems_small"})), testing::IsEmpty());
  const PurchaseOutcome purchase = AtOnce(billing.Purchase("gems_small"));
  EXPECT_EQ(purchase.Status, PurchaseStatus::Failed);
  // The refusal still names the product, so a caller can tell which purchase it belongs to.
  EXPECT_EQ(purchase.ProductId, "gems_small");
  EXPECT_EQ(purchase.Error, NoStoreRefusal);
}

TEST(DesktopServices, ConfigurationAnswersWhatItWasGiven) {
  DesktopRemoteConfigPlatform shipped;
  EXPECT_TRUE(AtOnce(shipped.Initialize()));
  // Having no entries is no failure: the fetch still yields a result, with an empty list of
  // changes.
  EXPECT_THAT(AtOnce(shipped.Fetch())->ChangedEntries, testing::IsEmpty());
  DesktopRemoteConfigPlatform given({{"interstitial_cd", "90"}});
  const auto fetched = AtOnce(given.Fetch());
  ASSERT_TRUE(fetched);
  EXPECT_TRUE(fetched->Fetched);
  EXPECT_THAT(fetched->ChangedEntries,
              testing::ElementsAre(std::pair<std::string, std::string>("interstitial_cd", "90")));
}

TEST(DesktopServices, AttributionReportsAnInstallFromNowhere) {
  DesktopAttributionPlatform attribution("device");
  std::vector<std::string> received;
  // Both listeners are set before Start, because the report has already arrived when Start
  // returns.
  attribution.SetConversionListeners([&](std::string data) { received.push_back(std::move(data)); },
                                     [](std::string) { FAIL() << "the desktop never fails attribution"; });
  attribution.Start();
  EXPECT_THAT(received, testing::ElementsAre("{}"));
  EXPECT_EQ(attribution.DeviceId(), "device");
  EXPECT_EQ(DesktopAnalyticsPlatform().AppInstanceId(), "");
}

}  // namespace
}  // namespace Tavrin
