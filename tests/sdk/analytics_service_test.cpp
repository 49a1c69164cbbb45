/*
 * Drives the analytics service with a clock set by hand, a consent answer the test can change and
 * a sink that records what arrives. Events sent before consent is known are held, and a later send
 * or an explicit push lets them out; the tests then read the recorder for what came and in which
 * order. The service reaches the fixture's clock, consent and map id through pointers and
 * callbacks, so it must not outlive the fixture.
 */
#include "sdk/analytics/analytics_service.h"

#include "base/clock.h"
#include "sdk/analytics/analytics_events.h"
#include "sdk_fixture.h"

namespace Kestro {
namespace {

class FixedConsent final : public Ombrel::IConsentService {
 public:
  Ombrel::ConsentStatus Status = Ombrel::ConsentStatus::Unknown;

  std::vector<Ombrel::Consent> GetConsents(Ombrel::ConsentType) const override { return {}; }
  Ombrel::ConsentStatus GetConsentStatus(std::string_view) const override { return Status; }
  bool DidAskForConsent(Ombrel::ConsentType) const override { return false; }
  Tavrin::Task<Ombrel::ConsentViewResult> AskForConsentAsync(Ombrel::ConsentType) override { co_return {}; }
  Tavrin::Task<Ombrel::ConsentViewResult> OpenConsentManagementAsync() override { co_return {}; }
};

class Recorder final : public IAnalyticsSink {
 public:
  void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override {
    Events.emplace_back(name);
    // std::get demands a DateTime under UtcTime, so an event that carried its time in another form
    // would throw here instead of being recorded.
    Times.push_back(std::get<DateTime>(parameters.at("UtcTime")));
  }
  void Tutorial(std::int32_t step) override { Steps.push_back(step); }

  std::vector<std::string> Events;
  std::vector<DateTime> Times;
  std::vector<std::int32_t> Steps;
};

struct NamedEvent : AnalyticsEventOf<NamedEvent> {
  static constexpr std::string_view Name = "named";
};
BOOST_DESCRIBE_STRUCT(NamedEvent, (AAnalyticsEvent), ())

struct Reason : AAnalyticsData {
  // Text may not stay empty: the service refuses such an event and names both this type and the
  // member in its error.
  static constexpr std::array<std::string_view, 1> RequiredProperties = {"Text"};

  std::string Text;
};
BOOST_DESCRIBE_STRUCT(Reason, (AAnalyticsData), (Text))

struct ReasonedEvent : AnalyticsEventOf<ReasonedEvent> {
  static constexpr std::string_view Name = "reasoned";

  Reason Why;
};
BOOST_DESCRIBE_STRUCT(ReasonedEvent, (AAnalyticsEvent), (Why))

class KsAnalyticsServiceTest : public Ombrel::Testing::SdkTest {
 protected:
  // No main thread is given here, so the tests that use this see a delivery as soon as Send
  // returns.
  KsAnalyticsService MakeService() {
    return KsAnalyticsService(
        {.Clock = &clock,
         .CoreLog = [this](const InternalAnalyticsEvent& event) { internal.push_back(event.Action); },
         .Consent = [this] { return &consent; },
         .Sinks = {recorder},
         .ActiveMapId = [this] { return mapId; }},
        {.ConsentServiceIdentifier = "vendor"});
  }

  Tavrin::ManualClock clock;
  FixedConsent consent;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  std::vector<std::string> internal;
  // Read through a callback, so a test changes the map of a running service by assigning here.
  std::optional<std::int64_t> mapId = 1;
};

TEST_F(KsAnalyticsServiceTest, HoldsEventsUntilConsentAndReleasesThemInOrder) {
  KsAnalyticsService service = MakeService();
  service.SetStandardData({.ClientVersion = "1.0", .UserId = "u", .SessionId = "s"});
  service.Send(TestEvent());
  service.Send(NamedEvent());
  service.Send(TestEvent());
  EXPECT_TRUE(recorder->Events.empty());
  // The internal log gets the two TestEvents at once, without waiting for consent, and does not
  // get the NamedEvent.
  EXPECT_THAT(internal, testing::ElementsAre("TestEvent", "TestEvent"));

  // The clock moves between holding and release, so the check on Times shows that a held event is
  // stamped when it is released, not when it was sent.
  clock.Advance(Tavrin::TimeSpan::FromMinutes(1));
  // The stub raises no signal when its status changes. The next Send finds it granted and lets the
  // three held events out before its own.
  consent.Status = Ombrel::ConsentStatus::Granted;
  service.Send(NamedEvent());

  EXPECT_THAT(recorder->Events, testing::ElementsAre("TestEvent", "named", "TestEvent", "named"));
  EXPECT_EQ(recorder->Times.front(), clock.UtcNow());
  EXPECT_EQ(internal.size(), 2u);
}

TEST_F(KsAnalyticsServiceTest, AnEventWhosePayloadLacksARequiredMemberIsDroppedAloneWithAnError) {
  Ombrel::Testing::LoggedLines logged;
  KsAnalyticsService service = MakeService();
  service.SetStandardData({.ClientVersion = "1.0", .UserId = "u", .SessionId = "s"});
  // Text is still empty, so this event is lost, but the NamedEvent behind it must still come out.
  service.Send(ReasonedEvent());
  service.Send(NamedEvent());
  consent.Status = Ombrel::ConsentStatus::Granted;
  ReasonedEvent whole;
  whole.Why.Text = "SendTrain";
  service.Send(whole);

  EXPECT_THAT(recorder->Events, testing::ElementsAre("named", "reasoned"));
  EXPECT_TRUE(
      logged.Contains("Analytics event reasoned was not sent: Analytic Data type Reason's string property "
                      "Text can't be empty."));
}

TEST_F(KsAnalyticsServiceTest, ADeliveryPostedToTheMainThreadIsDroppedWhenTheServiceIsGone) {
  Tavrin::QueueExecutor mainThread;
  consent.Status = Ombrel::ConsentStatus::Granted;
  const auto make = [&] {
    return std::make_unique<KsAnalyticsService>(
        KsAnalyticsService::Dependencies{.Clock = &clock,
                                         .MainThread = &mainThread,
                                         .IsMainThread = [] { return false; },
                                         .CoreLog = [](const InternalAnalyticsEvent&) {},
                                         .Consent = [this] { return &consent; },
                                         .Sinks = {recorder}},
        KsAnalyticsServiceSettings{.ConsentServiceIdentifier = "vendor"});
  };
  auto kept = make();
  kept->Send(NamedEvent());
  // This service dies at the end of the statement with its delivery still queued. Both queued
  // entries run below, yet only the one of the kept service reaches the recorder; the other must
  // notice that its service is gone.
  make()->Send(NamedEvent());

  EXPECT_EQ(mainThread.RunPending(), 2u);
  EXPECT_THAT(recorder->Events, testing::ElementsAre("named"));
}

TEST_F(KsAnalyticsServiceTest, PushingTheHeldEventsEndsTheWaitForGood) {
  KsAnalyticsService service = MakeService();
  for (int count = 0; count < 5; ++count) {
    service.Send(NamedEvent());
  }
  // Returns the number of events let out. Consent is not looked at afterwards: the sixth event
  // passes although the status is Denied.
  EXPECT_EQ(service.PushDelayedEvents(), 5);
  consent.Status = Ombrel::ConsentStatus::Denied;
  service.Send(NamedEvent());
  EXPECT_EQ(recorder->Events.size(), 6u);
}

TEST_F(KsAnalyticsServiceTest, ReportsEachExceptionOnceWhateverItsFileAndLine) {
  KsAnalyticsService service = MakeService();
  service.PushDelayedEvents();
  service.HandleLog("broken", "A.B.C.D.E.F:M (x) (at Assets/One.cs:10)", LogEntryType::Exception);
  // Differs from the call above only in file and line, which do not count when exceptions are
  // compared.
  service.HandleLog("broken", "A.B.C.D.E.F:M (x) (at Assets/Two.cs:99)", LogEntryType::Exception);
  service.HandleLog("warned", "elsewhere", LogEntryType::Warning);
  service.HandleLog("errored", "elsewhere", LogEntryType::Error);

  EXPECT_THAT(recorder->Events, testing::ElementsAre("exception"));
  // Of the six dotted parts the last three stay, and the "(at ...)" part goes while the space
  // before it remains.
  EXPECT_EQ(KsAnalyticsService::CleanStackTrace("A.B.C.D.E.F:M (x) (at Assets/One.cs:10)"), "D.E.F:M (x) ");
}

TEST_F(KsAnalyticsServiceTest, ReportsTheTutorialOnTheFirstMapOnly) {
  KsAnalyticsService service = MakeService();
  // Consent is neither granted nor bypassed in this test, so tutorial steps do not wait as events
  // do. Three calls give four steps: -1 and -2 were passed by no call, and the 7 does not appear.
  service.OnSpawnOnboardingStep(1, true);
  service.OnCompleteOnboardingStep(58, false);
  service.OnCompleteOnboardingStep(7, true);
  EXPECT_THAT(recorder->Steps, testing::ElementsAre(-1, 1, 58, -2));

  mapId = 2;
  service.OnSpawnOnboardingStep(1, true);
  EXPECT_EQ(recorder->Steps.size(), 4u);
}

}  // namespace
}  // namespace Kestro
