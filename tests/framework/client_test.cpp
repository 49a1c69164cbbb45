/*
 * Checks three parts of the client without a server: a service facade that sends a request again
 * when no answer came, the queue that brings work to the main thread, and the loop that updates
 * the registered APIs. The facade test runs on a manual clock, so a pause ends only when the test
 * advances the time. The dispatcher tests use real threads, and nothing queued runs until the test
 * calls MainThreadUpdate, which stands for one frame. The loop test passes in the length of each
 * frame itself.
 */
#include <gmock/gmock.h>

#include "framework/host/dispatcher_threading.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "support/manual_delay.h"
#include "support/reported_errors.h"
#include "test_records.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A hub that never answers.
class SilentHub final : public ICommunicationHub {
 public:
  std::vector<DateTime> Asked;
  // Exchange reads the time through this pointer, so it has to be set before the first request.
  const IClock* Clock = nullptr;

  const Logger& GetLogger() const override { return logger; }
  void AddStateHandler(StateHandler) override {}
  void AddTimeSynchronization(TimeHandler) override {}
  void AddResynchronizationHandler(std::function<void(Resynchronization)>) override {}
  ConnectionState CurrentConnectionState() const override { return ConnectionState::Connected; }
  void SetSlowNetworkTriggerTime(TimeSpan) override {}
  void SetSuperSlowNetworkTriggerTime(TimeSpan) override {}
  Task<CommunicationReturnStatus> StartCommunication(LoginModel) override { co_return {}; }
  Task<CommunicationReturnStatus> StopCommunication() override { co_return {}; }
  Task<std::optional<BinaryResponse>> Exchange(ServiceId, ActionId, std::optional<Payload>,
                                               CommunicationMessageFormat) override {
    Asked.push_back(Clock->UtcNow());
    co_return std::nullopt;
  }

 private:
  const std::vector<std::shared_ptr<IMessageProcessor>>& Processors() const override { return processors; }
  void Process(const BinaryResponse&, const Result*) override {}

  Logger logger{"SilentHub"};
  std::vector<std::shared_ptr<IMessageProcessor>> processors;
};

class DepotServiceFacade final : public AServiceFacade {
 public:
  DepotServiceFacade(ClientServices services, RetrySendingSettings retry)
      : AServiceFacade(std::move(services), {}, retry) {}

  Task<Testing::LoadResult> Count() { return Send<Testing::LoadResult>(60, 3); }
};

TEST(ServiceFacade, SendsAgainAfterItsDelayWhenNoAnswerCame) {
  ManualClock clock;
  Testing::ManualDelay delay(clock);
  DispatcherThreading mainThread;
  SilentHub hub;
  hub.Clock = &clock;
  const ClientServices services{hub, clock, mainThread, delay.AsDelay()};

  Testing::ReportedErrors errors;
  std::vector<std::string> warnings;
  const auto previous = LogManager::SetOutput([&](LogLevel level, std::string_view, std::string_view line) {
    if (level == LogLevel::Warning) {
      warnings.emplace_back(line);
    }
  });
  // Two retries make three requests, at 0, 1500 and 3000 ms, so advancing by 3 seconds is just
  // enough to finish the series.
  DepotServiceFacade patient(services, {.RetryAttempts = 2, .RetryDelay = TimeSpan::FromMilliseconds(1500)});
  const auto answer = patient.Count();
  delay.Advance(TimeSpan::FromSeconds(3));
  // With default settings the facade asks once and gives up, which makes the fourth entry in
  // Asked.
  DepotServiceFacade impatient(services, {});
  const auto at = clock.UtcNow();
  const auto once = impatient.Count();
  // The output is put back before the assertions, since a failed ASSERT leaves the test early and
  // the lambda refers to the local warnings.
  LogManager::SetOutput(previous);

  ASSERT_TRUE(answer.IsDone());
  EXPECT_EQ(answer.Result().Error, NoAnswerError);
  ASSERT_EQ(hub.Asked.size(), 4);
  EXPECT_EQ(hub.Asked[1] - hub.Asked[0], TimeSpan::FromMilliseconds(1500));
  EXPECT_EQ(hub.Asked[2] - hub.Asked[1], TimeSpan::FromMilliseconds(1500));
  EXPECT_EQ(hub.Asked[3], at);
  EXPECT_EQ(once.Result().Error, NoAnswerError);
  EXPECT_THAT(warnings, ElementsAre(HasSubstr("DepotServiceFacade\nRetrying failed/cancelled message request 2"),
                                    HasSubstr("request 1")));
}

TEST(DispatcherThreading, RunsQueuedWorkOnTheMainThreadAFrameLater) {
  DispatcherThreading dispatcher;
  std::vector<std::string> ran;
  dispatcher.MainThreadExecute([&] { ran.push_back("at once"); });
  dispatcher.Post([&] {
    ran.push_back("first");
    // Queued while the queue is being run, so it has to wait for the second MainThreadUpdate;
    // otherwise work that queues itself again would never let the frame end.
    dispatcher.Post([&] { ran.push_back("next frame"); });
  });
  dispatcher.Post([] { throw std::runtime_error("queued work broke"); });
  dispatcher.Post([&] { ran.push_back("second"); });

  Testing::ReportedErrors errors;
  dispatcher.MainThreadUpdate();
  EXPECT_THAT(ran, ElementsAre("at once", "first", "second"));
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("queued work broke")));
  dispatcher.MainThreadUpdate();
  EXPECT_EQ(ran.back(), "next frame");

  std::atomic<bool> finished = false;
  // MainThreadExecute holds the worker until the main thread has run its work, so the loop below
  // has to keep updating; joining first would leave both threads waiting for each other.
  std::thread worker([&] {
    EXPECT_THROW(dispatcher.MainThreadExecute([] { throw std::runtime_error("waited work broke"); }),
                 std::runtime_error);
    EXPECT_EQ(dispatcher.MainThreadExecute<int>([&] { return dispatcher.IsMainThread() ? 7 : 0; }), 7);
    finished = true;
  });
  while (!finished) {
    dispatcher.MainThreadUpdate();
  }
  worker.join();
  // The exception of waited work shows up twice: thrown again in the waiting worker and reported
  // here.
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("waited work broke")));
}

// The server answers on its own thread; with a wake, its answers ask the main thread to run them once it is free
// instead of waiting for the next frame. Work that the main thread queues for itself still waits for the next frame.
TEST(DispatcherThreading, WorkFromAnotherThreadWakesTheMainThreadOnceUntilTheQueueRuns) {
  DispatcherThreading dispatcher;
  std::atomic<int> wakes = 0;
  dispatcher.SetWake([&] { ++wakes; });
  std::vector<std::string> ran;
  dispatcher.Post([&] { ran.push_back("own"); });
  EXPECT_EQ(wakes, 0);

  const auto fromWorker = [&](std::string name) {
    // Joining at once makes sure the work is queued before the test goes on, so the order of the
    // entries and the count of wakes are fixed.
    std::thread([&, name] { dispatcher.Post([&ran, name] { ran.push_back(name); }); }).join();
  };
  fromWorker("answer 1");
  fromWorker("answer 2");
  EXPECT_EQ(wakes, 1);
  dispatcher.MainThreadUpdate();
  EXPECT_THAT(ran, ElementsAre("own", "answer 1", "answer 2"));

  // The queue has run since the last wake, so the next work from a worker wakes again.
  fromWorker("answer 3");
  EXPECT_EQ(wakes, 2);
  dispatcher.SetWake({});
  dispatcher.MainThreadUpdate();
  // Without a wake the work is still queued and runs at the next update; only the signal is gone.
  fromWorker("answer 4");
  EXPECT_EQ(wakes, 2);
  dispatcher.MainThreadUpdate();
  EXPECT_EQ(ran.back(), "answer 4");
}

class CountingApi final : public IApi {
 public:
  CountingApi(std::vector<std::string>& log, std::string name, bool fails = false)
      : log(log), name(std::move(name)), fails(fails) {}
  void Update() override {
    log.push_back(name);
    if (fails) {
      throw std::runtime_error(name + " broke");
    }
  }
  void OnQuit() override { log.push_back(name + " quit"); }
  void OnPause(bool isPaused) override { log.push_back(name + (isPaused ? " paused" : " resumed")); }

 private:
  std::vector<std::string>& log;
  std::string name;
  bool fails;
};

TEST(ApiUpdateLoop, UpdatesOneApiAFrameAfterEachPauseAndSurvivesFailures) {
  std::vector<std::string> log;
  CountingApi mines(log, "mines");
  CountingApi depot(log, "depot", true);
  CountingApi shop(log, "shop");
  ApiUpdateLoop loop;
  loop.Add(mines);
  loop.Add(depot);
  loop.Add(shop);

  const Testing::ReportedErrors errors;
  const auto frame = TimeSpan::FromMilliseconds(16);
  // The sum spells out two rounds, each with 7 frames (112 ms) for the pause and 3 frames that
  // update one API each. The 20 frames therefore log six updates, and depot's exception in either
  // round does not keep shop from its turn.
  for (int count = 0; count < 7 + 3 + 7 + 3; ++count) {
    loop.OnFrame(frame);
  }
  loop.OnPause(true);
  loop.OnQuit();

  EXPECT_THAT(log, ElementsAre("mines", "depot", "shop", "mines", "depot", "shop", "mines paused", "depot paused",
                               "shop paused", "mines quit", "depot quit", "shop quit"));
}

}  // namespace
}  // namespace Tavrin
