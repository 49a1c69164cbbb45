/*
 * Drives the consent views against a scripted proxy and checks what the task of each ask ends
 * with. A test sets an answer or a failure in the shared script, asks a view, and reads the result
 * from the returned task; with neither set the ask stays open until the test answers through the
 * proxy or destroys the view. Bad answers and platform failures arrive as an error in the result,
 * while a view that goes away cancels its task.
 */
#include "sdk/privacy/usercentrics.h"

#include "sdk/core/threads.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class UsercentricsTest : public Testing::SdkTest {
 protected:
  UsercentricsTest() { ThreadUtility::SetMainThreadId(); }

  UsercentricsConsentView View() {
    return UsercentricsConsentView([this] { return std::make_unique<RecordingUsercentricsProxy>(bridge); });
  }

  // Shared between the fixture and the proxies, so a test can change the answer after a proxy was
  // made and can still read the counters once the view is gone.
  std::shared_ptr<RecordingUsercentricsProxy::Script> bridge = std::make_shared<RecordingUsercentricsProxy::Script>();
};

// Flattens a result into one "type service status" line per consent, in the order of the answer,
// so that a mismatch prints readably.
std::vector<std::string> Described(const ConsentViewResult& result) {
  std::vector<std::string> consents;
  for (const Consent& consent : result.Consents) {
    consents.push_back(ConsentTypeName(consent.Type) + " " + consent.ServiceIdentifier + " " +
                       std::string(ConsentStatusName(consent.Status)));
  }
  return consents;
}

TEST_F(UsercentricsTest, ReadsEachConsentOfTheAnswerAsALegalOne) {
  const struct {
    std::string Answer;
    std::vector<std::string> Consents;
  } cases[] = {
      {R"({"consents":[{"templateId":"vendor","status":true},{"templateId":"other","status":false}],)"
       R"("shouldCollectConsent":true})",
       {"Legal vendor Granted", "Legal other Denied"}},
      {R"({"consents":[],"shouldCollectConsent":false})", {}},
      {R"({"shouldCollectConsent":false})", {}},
  };
  // An empty list and a missing "consents" key both count as success with no consents. Each round
  // asks through a new view, yet the script is the same, which is why FirstLayers ends at 3.
  for (const auto& [answer, consents] : cases) {
    bridge->Answer = answer;
    auto view = View();
    const ConsentViewResult result = view.Show().Result();
    EXPECT_TRUE(result.Succeeded()) << answer << ": " << result.Error;
    EXPECT_EQ(Described(result), consents) << answer;
  }
  EXPECT_EQ(bridge->FirstLayers, 3);
  EXPECT_TRUE(logged.Contains("shouldCollectConsent: True count: 2"));
}

TEST_F(UsercentricsTest, AnUnreadableAnswerOrASilentFailureEndsTheAskWithAnError) {
  bridge->Answer = "{\"consents\": [ {\"templateId\": 7";
  auto unreadable = View();
  const auto read = unreadable.Show();
  ASSERT_TRUE(read.IsDone());
  EXPECT_THAT(read.Result().Error, HasSubstr("could not be read"));
  EXPECT_FALSE(unreadable.IsBusy());

  // The unreadable answer is still in the script, so this also shows that a failure takes
  // precedence over an answer.
  bridge->Failure = "";
  auto silent = View();
  const auto failed = silent.ShowLegalConsentManagement();
  ASSERT_TRUE(failed.IsDone());
  EXPECT_EQ(failed.Result().Error, "The consent platform failed without saying why.");
  EXPECT_THAT(failed.Result().Consents, IsEmpty());
  EXPECT_EQ(bridge->SecondLayers, 1);

  bridge->Failure = "no network";
  EXPECT_EQ(View().Show().Result().Error, "no network");
  EXPECT_TRUE(logged.Contains("RecordingUsercentricsProxy::OnResponseFailed Error message: no network"));
}

TEST_F(UsercentricsTest, ABusyViewRefusesASecondAskWithAnErrorAndTakesOnlyTheFirstAnswer) {
  RecordingUsercentricsProxy* proxy = nullptr;
  // The raw pointer lets the test answer by hand later. The view owns the proxy, so the pointer is
  // good only while the view keeps it, including after the first ask has ended.
  UsercentricsConsentView view([&] {
    auto made = std::make_unique<RecordingUsercentricsProxy>(bridge);
    proxy = made.get();
    return made;
  });
  const auto first = view.Show();
  EXPECT_FALSE(first.IsDone());

  const auto second = view.ShowLegalConsentManagement();
  ASSERT_TRUE(second.IsDone());
  EXPECT_THAT(second.Result().Error, HasSubstr("already busy showing another view"));
  EXPECT_EQ(bridge->SecondLayers, 0);

  bridge->Answer = R"({"consents":[{"templateId":"vendor","status":true}]})";
  proxy->Answer();
  // The second answer differs from the first on purpose: had it been taken, the result would read
  // Denied instead of Granted.
  bridge->Answer = R"({"consents":[{"templateId":"vendor","status":false}]})";
  proxy->Answer();
  ASSERT_TRUE(first.IsDone());
  EXPECT_THAT(Described(first.Result()), ElementsAre("Legal vendor Granted"));
  EXPECT_FALSE(view.IsBusy());
}

TEST_F(UsercentricsTest, AViewThatGoesUnansweredEndsItsAskAsCancelled) {
  // Held in an optional so that the view can be destroyed in mid-ask while its task lives on.
  std::optional<UsercentricsConsentView> view = View();
  const auto shown = view->Show();
  EXPECT_FALSE(shown.IsDone());
  view.reset();
  ASSERT_TRUE(shown.IsDone()) << "nothing is left to answer it, so nothing may wait for it";
  EXPECT_TRUE(Tavrin::IsCancellation(shown.Failure()));
}

TEST_F(UsercentricsTest, AnAnswerThatNobodyAskedForIsLoggedAndDropped) {
  bridge->Answer = R"({"consents":[]})";
  // No view is attached to this proxy, so nothing has asked for the answer it gives.
  RecordingUsercentricsProxy proxy(bridge);
  proxy.Answer();
  EXPECT_TRUE(logged.Contains("RecordingUsercentricsProxy::OnResponseReceived"));
}

class FixedAdvertisingId final : public IAdvertisingIdService {
 public:
  Tavrin::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override { return Tavrin::CompletedTask(info); }
  ConsentStatus GetCachedConsentStatus() const override { return info.ConsentStatus; }
  AdvertisingIdInfo info;
};

TEST_F(UsercentricsTest, TheAdvertisingIdentifierViewAnswersOneConsentWhateverItsStatus) {
  const auto desktop = std::make_shared<DesktopAdvertisingIdService>();
  // The two spaces are no slip: this consent carries no service identifier, so Described puts its
  // separators side by side.
  EXPECT_THAT(Described(AdvertisingIdentifierConsentView([desktop] { return desktop; }).Show().Result()),
              ElementsAre("AdvertisingIdentifier  Denied"));
  const auto unknown = std::make_shared<FixedAdvertisingId>();
  EXPECT_THAT(Described(AdvertisingIdentifierConsentView([unknown] { return unknown; }).Show().Result()),
              ElementsAre("AdvertisingIdentifier  Unknown"));
  // The exception comes out of the call itself, unlike the platform failures above, which end up
  // in the result's error.
  EXPECT_THROW(
      static_cast<void>(AdvertisingIdentifierConsentView([desktop] { return desktop; }).ShowLegalConsentManagement()),
      std::logic_error);
}

}  // namespace
}  // namespace Ombrel
