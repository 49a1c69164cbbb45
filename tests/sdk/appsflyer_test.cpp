/*
 * Tests the attribution service over a recording platform: when it starts, what it keeps of
 * conversion and deep link data, and which purchases, revenues and events it passes on. Start
 * ships a configuration, sets up the core with the consent service ahead of the attribution
 * service and fetches the instance. The tests then play the back end's side through callbacks on
 * the platform and read the service's status and the platform's records. Some of the service's
 * state lasts for the whole process, which the fixture clears around each test.
 */
#include "sdk/analytics/appsflyer.h"

#include <boost/json/serialize.hpp>

#include "consent_fixture.h"
#include "sdk/core/threads.h"
#include "sdk/privacy/consent_service.h"
#include "sdk/privacy/usercentrics.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A fragment without outer braces; Start sets it between two other nodes and supplies the commas.
// It reaches fmt as an argument, so its braces are not doubled.
constexpr std::string_view ConsentViews =
    R"("consent":{"consentTypeViewConfigurations":[)"
    R"({"consentType":1,"consentViewTypeName":"Ombrel.Privacy.Usercentrics.UsercentricsConsentView"},)"
    R"({"consentType":2,"consentViewTypeName":"Ombrel.Privacy.AdvertisingIdentifierConsentView"}]})";

class AppsFlyerTest : public Testing::SdkTest {
 protected:
  // That the start was made and what data came in both outlast an instance, so without this a test
  // would inherit them from the one before.
  AppsFlyerTest() { AppsFlyerService::ForgetProcessState(); }
  ~AppsFlyerTest() override { AppsFlyerService::ForgetProcessState(); }

  void Start(std::string_view appsFlyerNode = "{}") {
    ThreadUtility::SetMainThreadId();
    Ship(fmt::format(R"({{"servicesFacade":{{"initializeCoreAutomatically":false}},{},"appsFlyer":{}}})", ConsentViews,
                     appsFlyerNode));
    ServiceCatalog catalog;
    // The attribution service is placed after the consent service, because its start depends on
    // the advertising consent.
    catalog.Services = {Testing::RecordedConsentService(bridge, advertising),
                        {.ClassName = std::string(AppsFlyerService::ClassName),
                         .Create = [this] { return std::make_shared<AppsFlyerService>(platform); },
                         .RequiredServices = std::vector<std::string>{},
                         .InitializeAfterServices = std::vector<std::string>{"Ombrel.Privacy.IConsentService"}}};
    Core::Setup(catalog);
    Core::Initialize();
    service = Core::GetService<AppsFlyerService>();
    ASSERT_TRUE(service);
  }

  void AskForConsent(ConsentStatus advertisingId) {
    // The scripted answer has to be in place before the request. The vendor's consent stays
    // granted, so the advertising id is the one thing that varies.
    advertising->Status = advertisingId;
    ASSERT_TRUE(Core::GetService<IConsentService>()->AskForConsentAsync(ConsentType::All).Result().Succeeded());
  }

  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& [name, values] : platform.Events) {
      names.push_back(name);
    }
    return names;
  }

  std::shared_ptr<RecordingUsercentricsProxy::Script> bridge = std::make_shared<RecordingUsercentricsProxy::Script>(
      RecordingUsercentricsProxy::Script{.Answer = R"({"consents":[{"templateId":"vendor","status":true}]})"});
  std::shared_ptr<Testing::ScriptedAdvertisingId> advertising = std::make_shared<Testing::ScriptedAdvertisingId>();
  Tavrin::RecordingAttributionPlatform platform;
  std::shared_ptr<AppsFlyerService> service;
};

TEST_F(AppsFlyerTest, AttributionWaitsForAKnownAdvertisingConsentAndThenStartsOnceAProcess) {
  Start();
  int started = 0;
  const auto starts = service->AttributionProviderStarted.Subscribe([&] { ++started; });
  EXPECT_EQ(platform.Starts, 0);
  // Switched on before the attribution starts, while the consent is still open.
  EXPECT_TRUE(platform.TcfDataCollection);

  // The request itself succeeds, but Unknown is no answer, so the start goes on waiting.
  AskForConsent(ConsentStatus::Unknown);
  EXPECT_EQ(platform.Starts, 0);
  // Denied is an answer all the same.
  AskForConsent(ConsentStatus::Denied);
  EXPECT_EQ(platform.Starts, 1);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(service->IsAttributionProviderStarted());

  // A later instance in the same process keeps what the first received and starts nothing.
  platform.Received(R"({"af_status":"Organic"})");
  // The restart builds a new instance through the factory. `service` still holds the first one, so
  // the two cannot share an address and the comparison below is meaningful.
  Core::Deinitialize();
  Core::Initialize();
  const auto later = Core::GetService<AppsFlyerService>();
  ASSERT_NE(later, service);
  // Even an explicit start does nothing now. The start counts for the process while the started
  // flag belongs to the instance, so Starts stays at 1 and the flag is false.
  later->StartAttributionProvider();
  EXPECT_EQ(platform.Starts, 1);
  EXPECT_FALSE(later->IsAttributionProviderStarted());
  ASSERT_TRUE(later->ConversionData());
  EXPECT_EQ(later->ConversionData()->at("af_status"), "Organic");
}

TEST_F(AppsFlyerTest, UnreadableConversionDataFallsBackOnWhatCameEarlierInTheRun) {
  Start();
  std::vector<std::string> failures;
  const auto failed =
      service->ConversionDataFailed.Subscribe([&](const std::string& error) { failures.push_back(error); });
  // Nothing readable has come before, so there is nothing to fall back on and the status is
  // Failed.
  platform.Received("not json");
  EXPECT_EQ(service->ConversionDataStatus(), ConversionStatus::Failed);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(logged.Contains("AppsFlyerService :: OnConversionDataSuccess :: Exception while parsing"));

  std::vector<Tavrin::JsonObject> received;
  const auto arrived =
      service->ConversionDataReceived.Subscribe([&](const Tavrin::JsonObject& data) { received.push_back(data); });
  platform.Received(R"({"media_source":"ads"})");
  // Now there is earlier data: the status stays Received and the same data is handed out a second
  // time, which makes two entries in `received`.
  platform.Received("still not json");
  EXPECT_EQ(service->ConversionDataStatus(), ConversionStatus::Received);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].at("media_source"), "ads");

  // A failure reported by the back end is not covered by the earlier data, unlike unreadable text.
  platform.Failed("offline");
  EXPECT_EQ(service->ConversionDataStatus(), ConversionStatus::Failed);
  EXPECT_EQ(failures.back(), "offline");
}

TEST_F(AppsFlyerTest, LogsWhatTheBackEndFoundOfAPurchase) {
  Start();
  // Both callbacks must be in place once Start returns, though no consent has been given. The
  // ASSERTs stop the test before an unset one is called.
  ASSERT_TRUE(platform.PurchaseValidated);
  ASSERT_TRUE(platform.PurchaseValidationFailed);
  platform.PurchaseValidated(R"({"result":true})");
  platform.PurchaseValidationFailed("timeout");
  EXPECT_TRUE(logged.Contains(R"(AppsFlyerListener :: didReceivePurchaseRevenueValidationInfo :: {"result":true})"));
  EXPECT_TRUE(logged.Contains("AppsFlyerListener :: didReceivePurchaseRevenueError :: timeout"));
}

TEST_F(AppsFlyerTest, DeepLinksSetTheirStatusAndTellWhatWentWrong) {
  Start();
  std::vector<std::string> failures;
  const auto failed =
      service->DeepLinkDataFailed.Subscribe([&](const std::string& error) { failures.push_back(error); });
  // The platform's status numbers map to Found for 0, NotFound for 1 and Error for 2.
  platform.DeepLink({.Status = 0, .Data = {{"deep_link_value", "depot"}}});
  EXPECT_EQ(service->DeepLinkDataStatus(), DeepLinkStatus::Found);
  EXPECT_EQ(service->DeepLinkData()->at("deep_link_value"), "depot");
  platform.DeepLink({.Status = 1});
  EXPECT_EQ(service->DeepLinkDataStatus(), DeepLinkStatus::NotFound);
  platform.DeepLink({.Status = 2, .Error = "TIMEOUT"});
  EXPECT_EQ(service->DeepLinkDataStatus(), DeepLinkStatus::Error);
  // The found link raises no failure. Not found has a fixed text, and an error carries the
  // platform's own text at its end.
  EXPECT_THAT(failures, ElementsAre("Deep link not found", "Deep link Error:  TIMEOUT"));
}

TEST_F(AppsFlyerTest, PurchasesGoOutOnlyWhereTheConnectorCannotLogThem) {
  struct Case {
    std::string_view Node;
    bool Sent;
  };
  // The first row leaves usePurchaseConnector out and sends nothing, so the connector is on by
  // default. Variant 3, or variant 2 with the connector turned off, sends the event.
  for (const Case& test : {Case{R"({"storeVariant":2})", false}, Case{R"({"storeVariant":3})", true},
                           Case{R"({"usePurchaseConnector":false,"storeVariant":2})", true}}) {
    // Takes down the previous row's services so that Start can set up the core again, and empties
    // Events so that the count covers this row alone.
    Core::Reset();
    platform.Events.clear();
    Start(test.Node);
    service->TrackPurchase(4.99, "USD", "gems");
    if (!test.Sent) {
      EXPECT_THAT(platform.Events, IsEmpty()) << test.Node;
      continue;
    }
    ASSERT_EQ(platform.Events.size(), 1u) << test.Node;
    EXPECT_EQ(platform.Events[0].first, "af_purchase");
    // Price and quantity go out as strings, and the quantity is 1 although the caller passes none.
    // Comparing the serialized text fixes the order of the keys as well.
    EXPECT_EQ(boost::json::serialize(platform.Events[0].second),
              R"({"af_currency":"USD","af_revenue":"4.99","af_quantity":"1","af_content_id":"gems"})");
  }
}

TEST_F(AppsFlyerTest, AdRevenueAndAdditionalDataReachTheBackEndUnlessTheyCannot) {
  Start();
  // Other is logged and dropped, while Direct goes out as "DirectMonetization" with its
  // parameters; hence one revenue from two calls.
  service->LogAdRevenue("network", AdRevenueMediation::Other, 0.1, "USD", {});
  service->LogAdRevenue("network", AdRevenueMediation::Direct, 0.2, "USD", {{"ad_unit", "banner"}});
  ASSERT_EQ(platform.Revenues.size(), 1u);
  EXPECT_EQ(platform.Revenues[0].MediationNetwork, "DirectMonetization");
  EXPECT_EQ(platform.Revenues[0].Parameters.at("ad_unit"), "banner");
  EXPECT_TRUE(logged.Contains("AppsFlyerService :: LogAdRevenue :: AppsFlyer will not log ad revenue"));

  service->SetAdditionalData({});
  EXPECT_TRUE(logged.Contains("AppsFlyerService :: SetAdditionalData :: Additional data is empty."));
  EXPECT_TRUE(platform.AdditionalData.empty());
  // No consent was asked for in this test, so the attribution has not started, yet the event
  // reaches the platform.
  service->SendEvent("milestone");
  EXPECT_THAT(EventNames(), ElementsAre("milestone"));
}

TEST_F(AppsFlyerTest, TheOneLinkIdCountsOnlyForUserInvites) {
  struct Case {
    bool Invites;
    std::string Id;
    bool Valid;
  };
  // With invites on, three, five and no characters are refused and four pass. With invites off the
  // id is not judged, so "abc" is valid.
  for (const Case& test : {Case{true, "abc", false}, Case{true, "abcde", false}, Case{true, "", false},
                           Case{true, "abcd", true}, Case{false, "abc", true}}) {
    AppsFlyerConfigNode node;
    node.userInviteAttribution = test.Invites;
    node.oneLinkId = test.Id;
    EXPECT_EQ(node.IsValid(), test.Valid) << test.Id;
  }
}

}  // namespace
}  // namespace Ombrel
