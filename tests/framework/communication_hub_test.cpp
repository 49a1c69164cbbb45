/*
 * Drives the communication hub against a transport that the tests script, then checks the
 * processors and handlers that take answers and server messages further. A test starts the hub and
 * sends a request; the hub passes it to the transport, which keeps it in Sent, and the test
 * answers it by its index there. The answer goes back through the listener and completes the
 * waiting task. Pauses, slow answers and time limits pass only when the test advances the manual
 * delay, so a task that is done without an advance needed no waiting.
 */
#include "framework/host/communication_hub.h"

#include <gmock/gmock.h>

#include "base/codecs.h"
#include "framework/host/maintenance.h"
#include "framework/host/server_profiles.h"
#include "support/manual_delay.h"
#include "support/reported_errors.h"
#include "test_records.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A transport whose server can be made to stay away, answer later, or drop the line.
class ScriptedTransport final : public IClientCommunicationLayer {
 public:
  // Read at each attempt to connect, so a change takes effect with the next one and leaves an open
  // connection alone.
  bool Reachable = true;
  // Empty means that the server announces no maintenance, and the hub then keeps trying to
  // connect.
  std::optional<MaintenanceLog> Maintenance;
  int MaintenanceQueries = 0;
  int Connects = 0;
  std::vector<std::shared_ptr<BinaryRequest>> Sent;
  // Answer, Refuse and Drop call through this pointer, so they may be used only after SetListener
  // has filled it.
  ICommunicationListener* Listener = nullptr;
  std::atomic<ConnectionState> State = ConnectionState::NotConnected;

  void SetListener(ICommunicationListener* listener) override { Listener = listener; }
  ConnectionState CurrentConnectionState() const override { return State; }
  bool HasValidLogin() const override { return loginKept; }
  int Logins = 0;
  int ForgottenLogins = 0;
  // Clearing loginKept makes HasValidLogin false until the next Login has finished, which is how a
  // test sees that the hub logs in anew.
  void ForgetLogin() override {
    ++ForgottenLogins;
    loginKept = false;
  }
  // While set, a login waits until the test ends it, as a server that is still starting does.
  std::optional<TaskSource<>> HeldLogin;
  Task<> Login(LoginModel, CancellationToken) override {
    if (HeldLogin) {
      State = ConnectionState::LoggingIn;
      co_await HeldLogin->GetTask();
    }
    State = ConnectionState::LoggedIn;
    ++Logins;
    loginKept = true;
  }
  Task<ServerConnectionResult> ConnectToServer(CancellationToken) override {
    ++Connects;
    if (!Reachable) {
      co_return ServerConnectionResult::Error("unreachable");
    }
    State = ConnectionState::Connected;
    co_return ServerConnectionResult::Ok();
  }
  Task<std::optional<MaintenanceLog>> AskForMaintenance(CancellationToken) override {
    ++MaintenanceQueries;
    co_return Maintenance;
  }
  // While set, the receive loop ends only when the test ends it, whatever is cancelled.
  std::optional<TaskSource<>> HeldListening;
  // Without HeldListening the loop ends at once and reports nothing; a lost line is played by Drop
  // instead.
  Task<> StartListening(CancellationToken) override {
    if (HeldListening) {
      co_await HeldListening->GetTask();
    }
  }
  Task<bool> TryCloseConnection(CancellationToken cancellation) override {
    if (HangOnClose) {
      // Nothing ever completes this task, so only the cancellation can end the wait.
      co_await WithCancellation(TaskSource<>().GetTask(), cancellation);
    }
    if (StaysConnected) {
      // As a transport whose line was already gone: nothing to close, and its state is stale.
      co_return false;
    }
    State = ConnectionState::Closed;
    co_return true;
  }

  // Makes a close return false and leave State as it was, so the transport still says Connected
  // after a stop.
  bool StaysConnected = false;

  bool HangOnClose = false;
  bool loginKept = false;
  Task<bool> SendRequest(std::shared_ptr<BinaryRequest> request, CancellationToken) override {
    Sent.push_back(std::move(request));
    co_return true;
  }

  // The index is the position in Sent and starts at 0, while the hub numbers its requests from 1:
  // index 0 answers the request with the number 1. An index past the end throws from at().
  void Answer(std::size_t index, Payload payload) {
    Listener->OnMessage(BinaryResponse::Ok(Sent.at(index), std::move(payload)));
  }
  void Refuse(std::size_t index, std::uint16_t code, std::string message) {
    Listener->OnErrorMessage(BinaryResponse::Error(Sent.at(index), ErrorModel(std::move(message), code)));
  }
  // The state changes before the listener is told, so whoever asks for the current state during
  // the call already sees the lost line.
  void Drop() {
    State = ConnectionState::LostConnection;
    Listener->OnConnectionStateChanged(State, "");
  }
};

class Hub : public testing::Test {
 protected:
  Hub() {
    hub.AddStateHandler([this](ConnectionState state, const std::string&) { states.push_back(state); });
  }

  Task<std::optional<Testing::LoadResult>> Send() { return SendMessage<Testing::LoadResult>(hub, 60, 3); }

  // The hub is built from the clock, the delay, the main thread and the transport, so these have
  // to be declared before it. Members are destroyed in reverse order, which also keeps the first
  // three alive until the hub is gone.
  ManualClock clock;
  Testing::ManualDelay delay{clock};
  DispatcherThreading mainThread;
  // The hub owns the transport through the unique_ptr below; this reference only lets the tests
  // reach it and is valid as long as the hub lives.
  ScriptedTransport& transport = *new ScriptedTransport;
  CommunicationHub hub{clock, mainThread, delay.AsDelay(), std::unique_ptr<ScriptedTransport>(&transport)};
  std::vector<ConnectionState> states;
  Testing::ReportedErrors errors;
};

TEST_F(Hub, RetriesWithAGrowingPauseAndAsksOnceForMaintenance) {
  transport.Reachable = false;
  const auto started = hub.StartCommunication(LoginRequestModel{"player"});
  // The pauses are 2, 4, 6 and 6 seconds, so attempts fall at 0, 2, 6, 12 and 18 seconds: five
  // connects. The fifth attempt has already asked for its own pause of 6 seconds, which is why
  // Asked holds five entries.
  delay.Advance(TimeSpan::FromSeconds(2 + 4 + 6 + 6));
  EXPECT_EQ(transport.Connects, 5);
  EXPECT_EQ(transport.MaintenanceQueries, 1);
  EXPECT_THAT(states, ElementsAre(ConnectionState::MissingServer));
  EXPECT_THAT(delay.Asked, ElementsAre(2000, 4000, 6000, 6000, 6000));

  EXPECT_EQ(hub.StartCommunication(LoginRequestModel{"player"}).IsDone(), false) << "it joins the running series";
  transport.Reachable = true;
  // This ends the pause that was still running, and the sixth attempt finds the server.
  delay.Advance(TimeSpan::FromSeconds(6));
  ASSERT_TRUE(started.IsDone());
  EXPECT_EQ(started.Result().Message, "Communication started");
  EXPECT_EQ(hub.StartCommunication(LoginRequestModel{"player"}).Result().Message, "Communication still active");
  EXPECT_EQ(hub.StopCommunication().Result().Message, "Communication stopped");
}

TEST_F(Hub, EndsTheSeriesDuringMaintenance) {
  transport.Reachable = false;
  transport.Maintenance = MaintenanceLog{clock.UtcNow(), clock.UtcNow().AddHours(1), "Back at noon"};
  const auto started = hub.StartCommunication(LoginRequestModel{"player"});
  // Six seconds cover the first two pauses of 2 and 4 seconds, so the series has to end by its
  // third attempt. The player is told of the maintenance only, not of a missing server as well.
  delay.Advance(TimeSpan::FromSeconds(6));
  ASSERT_TRUE(started.IsDone());
  EXPECT_EQ(started.Result().Message, "Maintenance is currently in progress");
  EXPECT_THAT(states, ElementsAre(ConnectionState::Maintenance));
}

TEST_F(Hub, MatchesAnswersByNumberAndReportsSlowOnes) {
  ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  const auto first = Send();
  const auto second = Send();
  ASSERT_EQ(transport.Sent.size(), 2);
  EXPECT_EQ(transport.Sent[0]->RequestId, 1);

  Testing::LoadResult result;
  result.Total = 2;
  // The second request is answered first: only the number may decide which task gets the answer,
  // not the order of sending.
  transport.Answer(1, EncodeModel(result));
  EXPECT_FALSE(first.IsDone());
  EXPECT_EQ(second.Result()->Total, 2);

  // The first request is still open. It counts as slow by 1.6 seconds and as very slow by 7.2
  // seconds (1600 + 5600 ms), and each state is reported once.
  delay.Advance(TimeSpan::FromMilliseconds(1600));
  EXPECT_THAT(states, ElementsAre(ConnectionState::SlowResponse));
  delay.Advance(TimeSpan::FromMilliseconds(5600));
  EXPECT_THAT(states, ElementsAre(ConnectionState::SlowResponse, ConnectionState::SuperSlowResponse));

  transport.Answer(0, EncodeModel(result));
  EXPECT_TRUE(first.Result().has_value());
  // The return to Connected is expected within 400 ms of the last open answer.
  delay.Advance(TimeSpan::FromMilliseconds(400));
  EXPECT_THAT(states, ElementsAre(ConnectionState::SlowResponse, ConnectionState::SuperSlowResponse,
                                  ConnectionState::Connected));

  // Take also empties the list, so the check below sees only what the repeated answer causes. Its
  // request was completed above, so its number is no longer waiting.
  errors.Take();
  transport.Listener->OnMessage(BinaryResponse::Ok(transport.Sent[0], EncodeModel(result)));
  EXPECT_THAT(errors.Take(), testing::IsEmpty()) << "an unknown number is dropped with a warning";
}

TEST_F(Hub, RefusesARequestWhoseAnswerCannotBeRead) {
  int resynchronizations = 0;
  hub.AddResynchronizationHandler([&](Resynchronization cause) {
    EXPECT_EQ(cause, Resynchronization::AnswerUnreadable);
    ++resynchronizations;
  });
  ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  std::vector<std::string> answered;
  // Tells an empty answer, which means that none came, from an answer that carries an error.
  SendMessageThen<Testing::LoadResult>(hub, 60, 3, [&](std::optional<Testing::LoadResult> answer) {
    answered.push_back(answer ? answer->Error : "nothing");
  });
  const auto awaited = Send();
  // Index 0 belongs to the request with the callback and index 1 to the awaited one, in the order
  // they were sent.
  transport.Answer(0, Payload::Make(CommunicationMessageFormat::Json, "not json"));
  // One byte more than the limit allows once unpacked, though the compressed body itself is small.
  transport.Answer(1, Payload{CommunicationMessageFormat::Brotli | CommunicationMessageFormat::Json,
                              BrotliCompress(std::string(PayloadDecompressionLimit + 1, ' '))});
  EXPECT_THAT(answered, ElementsAre(UnreadableAnswerError));
  ASSERT_TRUE(awaited.Result()) << "a body past the bound of its compression";
  EXPECT_EQ(awaited.Result()->Error, UnreadableAnswerError);
  EXPECT_THAT(errors.Take(), testing::Contains(HasSubstr("could not be read")));
  EXPECT_EQ(resynchronizations, 2) << "the server may have done both";
}

TEST_F(Hub, RefusesASuccessThatLacksAMemberOfItsRecord) {
  // The server may have done what it was asked all the same: the client reads it all again after each.
  int resynchronizations = 0;
  hub.AddResynchronizationHandler([&](Resynchronization cause) {
    EXPECT_EQ(cause, Resynchronization::AnswerUnreadable);
    ++resynchronizations;
  });
  ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  // Each body has no error but lacks the member named beside it, and that name has to appear in
  // the report.
  const std::pair<std::string_view, std::string_view> cases[] = {{R"({"Error":"","ContextData":[]})", "Total"},
                                                                 {R"({"ContextData":[],"Total":3})", "Error"},
                                                                 {R"({"Error":"","Total":3})", "ContextData"}};
  for (const auto& [json, missing] : cases) {
    const auto answer = Send();
    // The request sent last is the one this round waits for, since each round adds one entry to
    // Sent.
    transport.Answer(transport.Sent.size() - 1, Payload::Make(CommunicationMessageFormat::Json, std::string(json)));
    ASSERT_TRUE(answer.Result()) << json;
    EXPECT_EQ(answer.Result()->Error, UnreadableAnswerError) << json;
    EXPECT_THAT(errors.Take(), testing::Contains(HasSubstr(fmt::format("came without its {}", missing)))) << json;
  }
  EXPECT_EQ(resynchronizations, 3);
  const auto whole = Send();
  transport.Answer(transport.Sent.size() - 1,
                   Payload::Make(CommunicationMessageFormat::Json, R"({"Error":"","ContextData":[],"Total":3})"));
  EXPECT_EQ(whole.Result()->Total, 3);
  EXPECT_FALSE(whole.Result()->HasError());
  // This body lacks ContextData and Total too, but its Error is not empty, so the missing members
  // do not make it unreadable.
  const auto refusal = Send();
  transport.Answer(transport.Sent.size() - 1,
                   Payload::Make(CommunicationMessageFormat::Json, R"({"Error":"Yard/Full"})"));
  EXPECT_EQ(refusal.Result()->Error, "Yard/Full") << "a refusal is read for its reason";
  EXPECT_EQ(resynchronizations, 3) << "a whole answer and a refusal are taken as they come";
}

TEST_F(Hub, AnswersARequestThatWaitedForTheConnectionAsNotAnsweredWhenTheHubStops) {
  transport.Reachable = false;
  const auto started = hub.StartCommunication(LoginRequestModel{"player"});
  // There is no connection, so this request waits in the hub and never reaches Sent. The stop has
  // to end that wait, or the caller would hang; the test gives it one second.
  const auto waiting = Send();
  hub.StopCommunication().Result();
  delay.Advance(TimeSpan::FromSeconds(1));
  ASSERT_TRUE(waiting.IsDone());
  EXPECT_EQ(waiting.Result(), std::nullopt);
}

TEST_F(Hub, StartsAgainAfterAStopThoughTheTransportStillSaysConnected) {
  Preferences preferences;
  LocalStorageHelper storage{preferences, {"device-1", "com.tavrin.lumex", "a-22-character-setting"}, clock};
  ServerManager manager(hub, storage, "develop");
  ASSERT_TRUE(manager.ConnectServer().Result());
  // Set only after the first connection. The stop inside the restart then leaves State at
  // Connected, and a start that went by this state alone would take the old connection for a live
  // one and not connect again.
  transport.StaysConnected = true;

  manager.RestartServer(false, nullptr).Result();
  EXPECT_EQ(transport.Connects, 2) << "the restart connected again";
  const auto answer = Send();
  ASSERT_EQ(transport.Sent.size(), 1) << "the hub is started";
  transport.Answer(0, EncodeModel(Testing::LoadResult()));
  EXPECT_TRUE(answer.Result().has_value());
}

TEST_F(Hub, GivesUpAHangingCloseWhenTheConnectionWouldCountAsVerySlow) {
  ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  transport.HangOnClose = true;
  const auto stopped = hub.StopCommunication();
  // The limit lies between 6.9 and 7.1 seconds. When it passes, the close is cancelled and the
  // stop still ends as a normal one.
  delay.Advance(TimeSpan::FromMilliseconds(6900));
  EXPECT_FALSE(stopped.IsDone());
  delay.Advance(TimeSpan::FromMilliseconds(200));
  ASSERT_TRUE(stopped.IsDone());
  EXPECT_EQ(stopped.Result().Message, "Communication stopped");
}

// The game quits while a reload's stop waits for the receive loop to end. The quit's stop is that one, not a second
// that finds nothing to stop and is over while the first still runs: whoever keeps the hub alive for the quit's stop
// would free it under the first.
TEST_F(Hub, AQuitDuringAStopIsThatStop) {
  // Has to be set before the start, because StartListening looks at it only once, when it begins.
  transport.HeldListening.emplace();
  ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  const auto reloading = hub.StopCommunication();
  const auto quit = hub.Quit();
  EXPECT_FALSE(quit.IsDone()) << "the quit's stop is the one under way";
  EXPECT_THAT(errors.Take(), testing::IsEmpty());
  // Ending the receive loop completes both tasks at once, as they wait for the same stop.
  transport.HeldListening->SetResult();
  ASSERT_TRUE(reloading.IsDone() && quit.IsDone());
  EXPECT_EQ(quit.Result().Message, "Communication stopped");
}

// At quit the stop waits for nothing that cancelling can end, such as a close that hangs, and no start follows.
TEST_F(Hub, AQuitEndsAStopWhoseCloseHangsAtOnce) {
  ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  transport.HangOnClose = true;
  const auto reloading = hub.StopCommunication();
  EXPECT_FALSE(reloading.IsDone());
  const auto quit = hub.Quit();
  // No time was advanced, so it is the quit that cancelled the close and not the limit on a
  // hanging one.
  EXPECT_TRUE(reloading.IsDone() && quit.IsDone());
  EXPECT_EQ(hub.StartCommunication(LoginRequestModel{"player"}).Result().Message, "Application quit");
}

TEST_F(Hub, GivesUpWaitingRequestsWhenTheLineDropsAndTellsOnceItIsBack) {
  int resynchronizations = 0;
  hub.AddResynchronizationHandler([&](Resynchronization cause) {
    EXPECT_EQ(cause, Resynchronization::AnswersLost);
    ++resynchronizations;
  });
  ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  // The server is reachable, so the hub connects again at once; this is the second connect.
  transport.Drop();
  EXPECT_EQ(resynchronizations, 0) << "nothing was waiting";

  transport.Reachable = false;
  const auto waiting = Send();
  // The third connect fails here because the server is away, and the fourth succeeds after the
  // pause of 2 seconds. The request had been sent already, so its answer is lost and its caller
  // gets nothing.
  transport.Drop();
  ASSERT_TRUE(waiting.IsDone());
  EXPECT_EQ(waiting.Result(), std::nullopt);
  EXPECT_EQ(resynchronizations, 0) << "not before the server is back";
  transport.Reachable = true;
  delay.Advance(TimeSpan::FromSeconds(2));
  EXPECT_EQ(transport.Connects, 4) << "it connected again";
  EXPECT_EQ(hub.CurrentConnectionState(), ConnectionState::Connected);
  EXPECT_EQ(resynchronizations, 1);

  // A stop while a request waits (the player's Try again) loses its answer too.
  const auto given = Send();
  // The loss is remembered over the stop and told with the next start, which raises the count from
  // 1 to 2. A further start finds the hub active and has nothing more to tell.
  hub.StopCommunication().Result();
  ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  EXPECT_EQ(resynchronizations, 2);
  ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  EXPECT_EQ(resynchronizations, 2);
}

TEST_F(Hub, WaitsForTheConnectionBeforeItSends) {
  transport.Reachable = false;
  const auto started = hub.StartCommunication(LoginRequestModel{"player"});
  const auto waiting = Send();
  EXPECT_TRUE(transport.Sent.empty());
  transport.Reachable = true;
  // The first pause of the series ends here, the second attempt connects, and the request that
  // waited goes out without being sent anew by its caller.
  delay.Advance(TimeSpan::FromSeconds(2));
  ASSERT_EQ(transport.Sent.size(), 1);
  transport.Answer(0, EncodeModel(Testing::LoadResult()));
  EXPECT_TRUE(waiting.Result().has_value());
}

TEST_F(Hub, SendsARequestMadeDuringTheLoginOnceItIsConnected) {
  transport.HeldLogin.emplace();
  const auto started = hub.StartCommunication(LoginRequestModel{"player"});
  const auto waiting = Send();
  EXPECT_TRUE(transport.Sent.empty());
  // The test advances no time after this, so the request has to go out as part of the login's
  // completion.
  transport.HeldLogin->SetResult();
  ASSERT_TRUE(started.IsDone());
  EXPECT_EQ(transport.Sent.size(), 1) << "no pause of the connection check comes first";
  transport.Answer(0, EncodeModel(Testing::LoadResult()));
  EXPECT_TRUE(waiting.Result().has_value());
}

TEST_F(Hub, LogsInAgainAndSendsOnceMoreARequestWhoseLoginTheServerRefused) {
  ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  const auto waiting = Send();
  // A 401 makes the hub forget the login, log in, connect and send the same message again, all
  // before Refuse returns. The caller's task stays open meanwhile and is completed by the answer
  // to the second request.
  transport.Refuse(0, 401, "token expired");
  EXPECT_EQ(transport.ForgottenLogins, 1);
  EXPECT_EQ(transport.Logins, 2);
  EXPECT_EQ(transport.Connects, 2) << "the new token opens a new connection";
  ASSERT_EQ(transport.Sent.size(), 2);
  EXPECT_EQ(transport.Sent[1]->RequestId, 2) << "under a new number";
  EXPECT_EQ(transport.Sent[1]->Message, transport.Sent[0]->Message);
  Testing::LoadResult result;
  result.Total = 4;
  transport.Answer(1, EncodeModel(result));
  ASSERT_TRUE(waiting.Result());
  EXPECT_EQ(waiting.Result()->Total, 4);

  const auto refused = Send();
  // Two requests were sent above, so this one has index 2 and its repetition index 3. The second
  // refusal ends it with an error; repeating without a bound would loop for as long as the server
  // refuses.
  transport.Refuse(2, 401, "token expired");
  ASSERT_EQ(transport.Sent.size(), 4);
  transport.Refuse(3, 401, "token expired");
  ASSERT_TRUE(refused.Result());
  EXPECT_EQ(refused.Result()->Error, "General/Communication/LoginRefused");
  EXPECT_EQ(transport.Sent.size(), 4) << "sent once more, and only once";
}

TEST_F(Hub, GivesThePlayerTheGamesTextForAnErrorAnswerAndLogsTheServers) {
  ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  // A 403 gets the same text as a 401 that was refused twice, but it completes the request at
  // once, without a second login.
  const std::pair<std::uint16_t, std::string_view> cases[] = {
      {400, "General/Communication/RequestRefused"}, {404, "General/Communication/RequestRefused"},
      {403, "General/Communication/LoginRefused"},   {429, "General/Communication/TooManyRequests"},
      {500, "General/Communication/ServerError"},    {503, "General/Communication/ServerError"}};
  for (const auto& [code, text] : cases) {
    const auto refused = Send();
    // The server's own words may go to the log only, never into the Error that the player sees.
    transport.Refuse(transport.Sent.size() - 1, code, "NullReferenceException in MineService.Upgrade");
    ASSERT_TRUE(refused.Result()) << code;
    EXPECT_EQ(refused.Result()->Error, text) << code;
    EXPECT_THAT(errors.Take(), testing::Contains(HasSubstr("NullReferenceException in MineService.Upgrade"))) << code;
  }
}

class FailingProcessor final : public IMessageProcessor {
 public:
  void Process(const BinaryRequest&, const BinaryResponse&, const Result*) override {
    throw std::runtime_error("processor broke");
  }
};

TEST(ContextData, GoesToTheActionsOfItsExactClassInOrder) {
  Testing::RegisterTestRecords();
  const Testing::ReportedErrors errors;
  ContextDataMessageProcessor processor;
  std::vector<std::string> calls;
  processor.RegisterContextDataAction<Testing::CountChanged>([&](const Testing::CountChanged& changed) {
    calls.push_back("first " + changed.Name);
    throw std::runtime_error("first action broke");
  });
  processor.RegisterContextDataAction<Testing::CountChanged>(
      [&](const Testing::CountChanged& changed) { calls.push_back("second " + changed.Name); });
  // This action must not run: CountChanged and WagonSold are looked up by their exact class and
  // not by their base.
  processor.RegisterContextDataAction<ContextData>([&](const ContextData&) { calls.push_back("base"); });

  Result answer;
  auto coal = std::make_shared<Testing::CountChanged>();
  coal->Name = "coal";
  auto ore = std::make_shared<Testing::CountChanged>();
  ore->Name = "ore";
  // WagonSold has no action of its own and is passed over. Coal goes through both actions before
  // ore does, and the exception of the first action keeps neither the second action nor the next
  // item from its turn.
  answer.ContextData = {coal, std::make_shared<Testing::WagonSold>(), ore};
  processor.Process({}, {}, &answer);
  // An answer without a result has no context data, so no action is called.
  processor.Process({}, {}, nullptr);

  EXPECT_THAT(calls, ElementsAre("first coal", "second coal", "first ore", "second ore"));
}

TEST(CallStats, CountsCallsAndTheirTimePerAction) {
  StatsMessageProcessor stats;
  BinaryRequest request{.Service = 41, .Action = 2, .SentTimestamp = 1000};
  // 1250 - 1000 gives the 250 ms expected below.
  BinaryResponse response{.ClientReceivedTimestamp = 1250};
  stats.Process(request, response, nullptr);
  const auto report = stats.GetReportAndReset();
  ASSERT_EQ(report.size(), 1);
  EXPECT_EQ(report[0], (CallStats{41, 2, 1, TimeSpan::FromMilliseconds(250)}));
  EXPECT_THAT(report[0].ToString(), HasSubstr("CallStats { Service = 41, Action = 2, Count = 1, Duration = "));
  // The first report emptied the counts, so calls are never reported twice.
  EXPECT_TRUE(stats.GetReportAndReset().empty());
}

TEST(ServerMessages, GoToTheHandlerOfTheirService) {
  struct Handler final : ISubMessageHandler {
    explicit Handler(int id) : id(id) {}
    int ServiceId() const override { return id; }
    Task<> HandleMessage(std::string message) override {
      received.push_back(std::move(message));
      co_return;
    }
    int id;
    std::vector<std::string> received;
  };
  MasterMessageHandler master;
  const auto zero = std::make_shared<Handler>(0);
  const auto seven = std::make_shared<Handler>(7);
  EXPECT_TRUE(master.TryRegisterSubHandler(zero));
  EXPECT_TRUE(master.TryRegisterSubHandler(seven));
  // A service has one handler: the second with the id 7 is refused and the first stays in place.
  EXPECT_FALSE(master.TryRegisterSubHandler(std::make_shared<Handler>(7)));

  master
      .HandleMessage(BinaryResponse::OkWithoutRequest(
          Payload::Make(CommunicationMessageFormat::Json, R"({"ServiceId":7,"Message":"hi"})")))
      .Result();
  // A response without a body is read as service 0 with an empty message, so the handler for 0
  // receives "".
  master.HandleMessage(BinaryResponse{}).Result();
  // Created only now, so the list holds nothing but the error for the service that has no handler.
  Testing::ReportedErrors errors;
  master
      .HandleMessage(BinaryResponse::OkWithoutRequest(
          Payload::Make(CommunicationMessageFormat::Json, R"({"ServiceId":3,"Message":"x"})")))
      .Result();

  EXPECT_THAT(seven->received, ElementsAre("hi"));
  EXPECT_THAT(zero->received, ElementsAre(""));
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("Current service with Id 3 is not registered")));
}

}  // namespace
}  // namespace Tavrin

namespace Tavrin {
namespace {

TEST(Maintenance, LogsTheAnnouncementsOfItsService) {
  std::vector<std::string> warnings;
  const auto previous = LogManager::SetOutput([&](LogLevel level, std::string_view, std::string_view line) {
    if (level == LogLevel::Warning) {
      warnings.emplace_back(line);
    }
  });
  MasterMessageHandler master;
  const auto handler = std::make_shared<MaintenanceMessageHandler>();
  // The first message goes through the master, which finds the handler by its service id 33; the
  // second is given to the handler directly. Both have to be logged in the same way.
  master.TryRegisterSubHandler(handler);
  master
      .HandleMessage(BinaryResponse::OkWithoutRequest(
          Payload::Make(CommunicationMessageFormat::Json, R"({"ServiceId":33,"Message":"Down at noon"})")))
      .Result();
  handler
      ->HandleMessage(BinaryResponse::OkWithoutRequest(
          Payload::Make(CommunicationMessageFormat::Json, R"({"ServiceId":33,"Message":"Back at one"})")))
      .Result();
  LogManager::SetOutput(previous);
  EXPECT_THAT(warnings, ElementsAre(HasSubstr("\nDown at noon"), HasSubstr("\nBack at one")));

  const MaintenanceLogEntry entry{7, DateTime::FromDate(2027, 1, 4, 12), DateTime::FromDate(2027, 1, 4, 13), "M", "A"};
  EXPECT_EQ(entry.ToString(),
            "ID: 7 Author: A Starting at: 2027-01-04T12:00:00Z Ending at: 2027-01-04T13:00:00Z\n"
            "Message: M");
}

}  // namespace
}  // namespace Tavrin
