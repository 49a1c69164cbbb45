/*
 * Checks how the consent service asks through its views, keeps the answers and announces them, and
 * how the remote configuration fetcher waits for consent and shares one fetch among its callers.
 * For the service, Start brings up a core that holds nothing else, and the test steers the view by
 * changing the bridge's script between asks. The fetcher tests skip Start: they build the fetcher
 * by hand over a recording platform and settle its pending fetch themselves.
 */
#include "sdk/privacy/consent_service.h"

#include "consent_fixture.h"
#include "sdk/analytics/firebase.h"
#include "sdk/app/remote_config.h"
#include "sdk/core/threads.h"
#include "sdk/privacy/usercentrics.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

class ConsentTest : public Testing::SdkTest {
 protected:
  // The node text is pasted in behind the servicesFacade object, so it must be empty or begin with
  // a comma, as LegalView does.
  void Start(std::string_view consentNode) {
    // The bridge's answers reach the view on the main thread.
    ThreadUtility::SetMainThreadId();
    Ship(fmt::format(R"({{"servicesFacade":{{"initializeCoreAutomatically":false}}{}}})", consentNode));
    ServiceCatalog catalog;
    catalog.Services = {Testing::RecordedConsentService(bridge)};
    Core::Setup(catalog);
    Core::Initialize();
    // Fetched straight after Initialize, with no callback, which relies on the start finishing
    // within that call.
    service = Core::GetService<ConsentService>();
  }

  // The view factories hold a reference to this very member, and each live bridge holds a share of
  // the script. The use count is therefore one for the fixture plus one for each bridge still
  // alive.
  std::shared_ptr<RecordingUsercentricsProxy::Script> bridge = std::make_shared<RecordingUsercentricsProxy::Script>();
  std::shared_ptr<ConsentService> service;
};

// Sets up a view for the legal type alone, so an ask for another type finds none.
constexpr std::string_view LegalView =
    R"(,"consent":{"consentTypeViewConfigurations":[{"consentType":1,)"
    R"("consentViewTypeName":"Ombrel.Privacy.Usercentrics.UsercentricsConsentView"}]})";

TEST_F(ConsentTest, KeepsTheAnswersAndTellsOfEveryOne) {
  Start(LegalView);
  // The answer is in place before the first ask, so the tasks are already done when Result is
  // read.
  bridge->Answer = R"({"consents":[{"templateId":"vendor","status":true},{"templateId":"other","status":false}]})";
  std::vector<std::string> changes;
  const auto statuses =
      service->ConsentStatusChanged.Subscribe([&](ConsentType, const std::string& id, ConsentStatus status) {
        changes.push_back(id + " " + std::string(ConsentStatusName(status)));
      });
  int changed = 0;
  const auto types = service->ConsentChanged.Subscribe([&](ConsentType) { ++changed; });

  // Asking for nothing succeeds without showing anything, as the count of first layers confirms.
  EXPECT_TRUE(service->AskForConsentAsync(ConsentType::None).Result().Succeeded());
  EXPECT_EQ(bridge->FirstLayers, 0);
  EXPECT_TRUE(service->AskForConsentAsync(ConsentType::Legal).Result().Succeeded());
  EXPECT_TRUE(service->OpenConsentManagementAsync().Result().Succeeded());

  EXPECT_TRUE(
      logged.Contains("ConsentService AskForConsentAsync for type Legal using view "
                      "Ombrel.Privacy.Usercentrics.UsercentricsConsentView. Result is "
                      "\nLegal : vendor : Granted\nLegal : other : Denied"));
  // Each ask reports every template again, even if its status is the same as before: two asks with
  // two templates make four entries. The event for the type comes once per ask, so it counts two.
  EXPECT_THAT(changes, testing::ElementsAre("vendor Granted", "other Denied", "vendor Granted", "other Denied"));
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(service->GetConsentStatus("vendor"), ConsentStatus::Granted);
  EXPECT_EQ(service->GetConsentStatus("never heard of"), ConsentStatus::Unknown);
  EXPECT_TRUE(service->DidAskForConsent(ConsentType::Legal));
  // All is not read as the sum of the types already asked; it has no mark and no consents of its
  // own.
  EXPECT_FALSE(service->DidAskForConsent(ConsentType::All));
  EXPECT_EQ(service->GetConsents(ConsentType::Legal).size(), 2u);
  // This type has one entry although it was never asked and has no view here.
  EXPECT_EQ(service->GetConsents(ConsentType::AdvertisingIdentifier).size(), 1u);
  EXPECT_TRUE(service->GetConsents(ConsentType::All).empty());
}

TEST_F(ConsentTest, RefusesWhatNoViewCanAskAndMarksAFailedViewAsAsked) {
  Start(LegalView);
  std::vector<std::string> failures;
  const auto failing =
      service->AskForConsentFailed.Subscribe([&](const std::string& error) { failures.push_back(error); });

  // Refused before any view is opened, so the bridge sees no first layer. The same text goes to
  // the result and to the failure event.
  EXPECT_EQ(service->AskForConsentAsync(ConsentType::All).Result().Error,
            "Unable to ask for consent. Unsupported consent type.");
  EXPECT_EQ(bridge->FirstLayers, 0);

  bridge->Failure = "the banner broke";
  const ConsentViewResult result = service->AskForConsentAsync(ConsentType::Legal).Result();
  // The result's own error is general; the view's reason sits under its type in ConsentErrors.
  // Listeners of the failure event get that reason directly.
  EXPECT_EQ(result.Error, "Error while showing consents in at least one consent view.");
  EXPECT_EQ(result.ConsentErrors.at(ConsentType::Legal), "the banner broke");
  // A failed view still counts as asked, so this mark alone does not tell that an answer exists.
  EXPECT_TRUE(service->DidAskForConsent(ConsentType::Legal));
  EXPECT_TRUE(logged.Contains("Result is an error: 'the banner broke'."));
  EXPECT_THAT(failures,
              testing::ElementsAre("Unable to ask for consent. Unsupported consent type.", "the banner broke"));
}

TEST_F(ConsentTest, CancellingEndsTheAsksThatWaitAndLetsTheirViewsGo) {
  Start(LegalView);
  // The script has neither an answer nor a failure yet, so both asks stay open.
  const auto asked = service->AskForConsentAsync(ConsentType::Legal);
  const auto managed = service->OpenConsentManagementAsync();
  EXPECT_FALSE(asked.IsDone());
  EXPECT_FALSE(managed.IsDone());
  // One share is the fixture's and two belong to the bridges of the open asks.
  EXPECT_EQ(bridge.use_count(), 3) << "each ask's bridge waits for the player";

  service->CancelAsks();
  for (const Tavrin::Task<ConsentViewResult>& ask : {asked, managed}) {
    // ASSERT, because the failure is worth reading only once the task has ended.
    ASSERT_TRUE(ask.IsDone());
    EXPECT_TRUE(Tavrin::IsCancellation(ask.Failure()));
  }
  // Both task objects are still held here, so this also shows that a finished ask does not keep
  // its view alive.
  EXPECT_EQ(bridge.use_count(), 1) << "the views and their bridges are gone";

  bridge->Answer = R"({"consents":[{"templateId":"vendor","status":true}]})";
  EXPECT_TRUE(service->AskForConsentAsync(ConsentType::Legal).Result().Succeeded()) << "a later ask is asked anew";
  EXPECT_EQ(service->GetConsentStatus("vendor"), ConsentStatus::Granted);
}

TEST_F(ConsentTest, WithoutItsNodeItHasNoViews) {
  // A missing node does not stop the service from starting. It logs the lack, and opening the
  // management returns an error instead of waiting.
  Start("");
  EXPECT_TRUE(logged.Contains("'ConsentConfigNode' is not set up. This is required for ConsentService to work."));
  EXPECT_EQ(service->OpenConsentManagementAsync().Result().Error,
            "Unable to open consent management: legal consent view is not configured.");
}

class FixedConsumer final : public IConsentConsumer {
 public:
  bool HasConsent() const override { return consent; }
  void Grant() {
    // Set before the event is raised, so that a listener which asks HasConsent in turn already
    // sees true.
    consent = true;
    HasConsentChanged.Raise(true);
  }

 private:
  bool consent = false;
};

TEST_F(ConsentTest, ARemoteFetchMayWaitForConsentAndRunsOnceForAllWhoAsk) {
  Ship(R"({"core_firebaseRemoteConfig":{"delayFetchUntilConsent":true}})");
  Core::Setup({});
  Tavrin::RecordingRemoteConfigPlatform platform;
  // Keeps each fetch in Pending until the test settles it.
  platform.Waiting = true;
  FixedConsumer consumer;
  FirebaseRemoteConfig fetcher(platform, [&] { return &consumer; });
  fetcher.Initialize();

  int succeeded = 0;
  for (int count = 0; count < 3; ++count) {
    fetcher.FetchRemoteConfig([&](const RemoteConfigValues& values) { succeeded += static_cast<int>(values.size()); },
                              [] { ADD_FAILURE(); });
  }
  // Three requests are queued but none has reached the platform; the grant then sends a single
  // fetch for all of them.
  EXPECT_EQ(platform.Fetches, 0);
  consumer.Grant();
  EXPECT_EQ(platform.Fetches, 1);
  platform.Pending.front().SetResult(Tavrin::RemoteConfigFetch{.ChangedEntries = {{"a", "1"}, {"b", "2"}}});
  // Each of the three callers receives both entries of the one fetch: 3 times 2 makes 6.
  EXPECT_EQ(succeeded, 6);
  EXPECT_TRUE(fetcher.IsRemoteConfigLoaded());

  // Nothing fetched anew keeps the values; an empty fetch that did fetch fails.
  platform.Waiting = false;
  platform.Answer = Tavrin::RemoteConfigFetch{.Fetched = false};
  EXPECT_TRUE(fetcher.FetchRemoteConfigAsync().Result().has_value());
  platform.Answer = Tavrin::RemoteConfigFetch{};
  EXPECT_FALSE(fetcher.FetchRemoteConfigAsync().Result().has_value());
  // The fetch that brought nothing also takes back the loaded state the earlier one had set.
  EXPECT_FALSE(fetcher.IsRemoteConfigLoaded());

  std::vector<std::string> changedKeys;
  const auto updates = fetcher.RemoteConfigUpdated.Subscribe(
      [&](const RemoteConfigValues&, const std::vector<std::string>& keys) { changedKeys = keys; });
  platform.Updated(Tavrin::RemoteConfigFetch{.ChangedEntries = {{"c", "3"}}, .RemovedKeys = {"a", "c"}});
  // "c" is both changed and removed but is named once. Changed keys come first, then the removed
  // ones not yet listed, which gives "c", "a".
  EXPECT_THAT(changedKeys, testing::ElementsAre("c", "a"));
}

TEST_F(ConsentTest, AFailedRemoteFetchLogsTheBackEndsReasonAndReachesEveryWayOfAsking) {
  Ship("{}");
  Core::Setup({});
  Tavrin::RecordingRemoteConfigPlatform platform;
  platform.Waiting = true;
  // No consumer is supplied, and the configuration asks for no delay, so the fetch goes out at
  // once.
  FirebaseRemoteConfig fetcher(platform, nullptr);
  fetcher.Initialize();
  int failed = 0;
  fetcher.FetchRemoteConfig([](const RemoteConfigValues&) { ADD_FAILURE(); }, [&] { ++failed; });
  auto waiting = fetcher.FetchRemoteConfigAsync();
  // The callback request and the task request share one fetch. ASSERT guards the front call below,
  // which needs an element.
  ASSERT_EQ(platform.Pending.size(), 1);
  platform.Pending.front().SetException(std::make_exception_ptr(std::runtime_error("quota exceeded")));
  EXPECT_EQ(failed, 1);
  ASSERT_TRUE(waiting.IsDone());
  // The platform's exception does not travel on through the task: the caller gets an empty result
  // and the reason goes to the log.
  EXPECT_FALSE(waiting.Result().has_value());
  EXPECT_TRUE(logged.Contains("Firebase Remote Config failed to fetch. Error: quota exceeded"));

  // A back end that could not fetch and gives no reason fails the same way, and a later fetch may succeed.
  platform.Waiting = false;
  platform.Answer = std::nullopt;
  EXPECT_FALSE(fetcher.FetchRemoteConfigAsync().Result().has_value());
  EXPECT_TRUE(logged.Contains("FirebaseRemoteConfig OnFetchFailed."));
  platform.Answer = Tavrin::RemoteConfigFetch{.ChangedEntries = {{"a", "1"}}};
  EXPECT_TRUE(fetcher.FetchRemoteConfigAsync().Result().has_value());
}

}  // namespace
}  // namespace Ombrel
