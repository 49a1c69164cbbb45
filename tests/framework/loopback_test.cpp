// The remote road over real sockets: the client's hub, WebSocket transport and Qt clients against a peer on the
// loopback interface that logs the player in over HTTP, answers the maintenance query, checks each request frame's
// signature and hands the request to an in-process server, and that fails on demand as real servers fail. After each
// fault the road must come back by itself, and the next request must be answered.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <gmock/gmock.h>

#include "framework/host/local_server.h"
#include "framework/host/server_profiles.h"
#include "framework/host/web_socket_transport.h"
#include "platform/qt/network.h"
#include "support/loopback_peer.h"
#include "support/manual_delay.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"
#include "test_records.h"

namespace Tavrin {
namespace {

using testing::Contains;
using testing::HasSubstr;
using Testing::PeerFault;

constexpr std::string_view SigningKey = "the key that client and server share";
// What the client takes of one message; the peer's over-long answer is larger.
constexpr std::int64_t ClientMessageLimit = 1024 * 1024;

struct PlayerSession : ServiceSession {};

class CountService final : public AService<PlayerSession, 60> {
 public:
  CountService() { Register(ServiceAction<60, Testing::LoadRequest, Testing::LoadResult>{1}, &CountService::Count); }

 private:
  Testing::LoadResult Count(PlayerSession&, const Testing::LoadRequest& request) {
    Testing::LoadResult result;
    result.Total = request.Count * 2;
    return result;
  }
};

// The server behind the peer, on the peer's thread.
class CountServer {
 public:
  CountServer() {
    dispatcher.Add(std::make_shared<CountService>());
    server.AddSession(std::make_shared<PlayerSession>());
  }

  BinaryResponse Answer(std::shared_ptr<BinaryRequest> request) { return server.ReceiveMessage(request).Result(); }

 private:
  Testing::TemporaryFolder folder;
  TableStore store{RealFileSystem(), folder.Path()};
  ServiceDispatcher dispatcher;
  InlineExecutor worker;
  LocalServer server{dispatcher, store, worker};
};

// Made before the peer and the clients, which need it.
struct QtApplication {
  QtApplication() {
    static int count = 1;
    static char name[] = "framework_tests";
    static char* arguments[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
      new QCoreApplication(count, arguments);
    }
  }
};

class Loopback : public testing::Test, private QtApplication {
 protected:
  Loopback() {
    hub->AddStateHandler([this](ConnectionState state, const std::string&) {
      const std::scoped_lock lock(statesMutex);
      states.push_back(state);
    });
  }

  ~Loopback() override {
    if (hub->CurrentConnectionState() == ConnectionState::Connected) {
      Run(hub->StopCommunication());
    }
  }

  // Runs the client's events until the task is done; the hub's pauses pass by `step` on each turn, so that a
  // reconnection's back-off comes round without real waiting.
  template <typename T>
  T Run(const Task<T>& task, TimeSpan step = TimeSpan()) {
    QTimer waker;
    waker.start(5);
    const QDeadlineTimer deadline(10'000);
    while (!task.IsDone() && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
      networkThread.RunPending();
      mainThread.MainThreadUpdate();
      if (step.Ticks() > 0) {
        delay.Advance(step, step);
      }
    }
    if (!task.IsDone()) {
      throw std::runtime_error("The client got nowhere within ten seconds");
    }
    return task.Result();
  }

  Task<std::optional<Testing::LoadResult>> Count(std::int32_t count) {
    return SendMessage<Testing::LoadResult>(*hub, 60, 1, Testing::LoadRequest{0, count});
  }

  void Connect() { ASSERT_TRUE(Run(hub->StartCommunication(LoginRequestModel{"user-1"})).IsOk); }

  std::vector<ConnectionState> States() {
    const std::scoped_lock lock(statesMutex);
    return states;
  }

  CountServer countServer;
  Testing::LoopbackPeer peer{[this](std::shared_ptr<BinaryRequest> request) { return countServer.Answer(request); },
                             {.SigningKey = std::string(SigningKey), .OverlongBytes = ClientMessageLimit + 1}};
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 12)};
  Testing::ManualDelay delay{clock};
  DispatcherThreading mainThread;
  QueueExecutor networkThread;
  std::unique_ptr<IHttpClient> http = MakeQtHttpClient(networkThread);
  std::unique_ptr<IWebSocketFactory> sockets = MakeQtWebSocketFactory(networkThread, ClientMessageLimit);
  Preferences preferences;
  LocalStorageHelper storage{preferences, {"device", "com.tavrin.lumex", "a-22-character-setting"}, clock};
  std::string signingKey = std::string(SigningKey);
  std::unique_ptr<CommunicationHub> hub = std::make_unique<CommunicationHub>(
      clock, mainThread, delay.AsDelay(),
      std::make_unique<ClientWebSocketCommunicationLayer>(
          ClientCommunicationOptions{peer.ApiUrl(), peer.LoginUrl(), peer.MaintenanceUrl()},
          ClientIdentity{"develop", "1.5.0", "1.5.0", "", signingKey}, storage, *http, *sockets));
  std::mutex statesMutex;
  std::vector<ConnectionState> states;
};

TEST_F(Loopback, LogsInAndCarriesSignedRequestsToTheServer) {
  Connect();
  EXPECT_THAT(peer.LastAuthorization(), testing::StartsWith("Bearer h."));
  EXPECT_EQ(peer.Logins(), 1);

  std::vector<Task<std::optional<Testing::LoadResult>>> inFlight;
  for (int count = 1; count <= 5; ++count) {
    inFlight.push_back(Count(count));
  }
  for (int count = 1; count <= 5; ++count) {
    const auto answer = Run(inFlight[count - 1]);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Total, count * 2) << "matched by number";
  }
}

TEST_F(Loopback, RefusesARequestSignedWithAnotherKey) {
  Testing::LoopbackPeer strict{[this](std::shared_ptr<BinaryRequest> request) { return countServer.Answer(request); },
                               {.SigningKey = "another key"}};
  CommunicationHub other(clock, mainThread, delay.AsDelay(),
                         std::make_unique<ClientWebSocketCommunicationLayer>(
                             ClientCommunicationOptions{strict.ApiUrl(), strict.LoginUrl(), ""},
                             ClientIdentity{"develop", "1.5.0", "1.5.0", "", signingKey}, storage, *http, *sockets));
  ASSERT_TRUE(Run(other.StartCommunication(LoginRequestModel{"user-1"})).IsOk);
  Testing::ReportedErrors errors;
  const auto answer = Run(SendMessage<Testing::LoadResult>(other, 60, 1, Testing::LoadRequest{0, 21}));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Error, "General/Communication/LoginRefused");
  EXPECT_THAT(errors.Take(), testing::Contains(testing::HasSubstr("The request is not signed")));
  EXPECT_EQ(strict.Logins(), 2) << "its 401 logged in once more before the request went again";
  Run(other.StopCommunication());
}

TEST_F(Loopback, AsksTheMaintenanceEndpoint) {
  ClientWebSocketCommunicationLayer transport({peer.ApiUrl(), peer.LoginUrl(), peer.MaintenanceUrl()}, {"develop"},
                                              storage, *http, *sockets);
  EXPECT_EQ(Run(transport.AskForMaintenance({})), std::nullopt) << "the peer plans no downtime";
}

// A server that ends the line in any way loses the request in flight, which is answered as not answered; the client
// reconnects by itself and the next request is answered.
TEST_F(Loopback, ComesBackAfterTheServerEndsTheLine) {
  for (const PeerFault fault : {PeerFault::CloseFrame, PeerFault::CloseWithoutFrame, PeerFault::Reset,
                                PeerFault::ShortFrame, PeerFault::OverlongMessage}) {
    SCOPED_TRACE(static_cast<int>(fault));
    Connect();
    const int openings = peer.Openings();
    const Testing::ReportedErrors errors;
    peer.Arm(fault);
    EXPECT_EQ(Run(Count(1)), std::nullopt) << "the request in flight is given up";
    EXPECT_THAT(States(), Contains(ConnectionState::LostConnection));

    const auto next = Run(Count(2), TimeSpan::FromMilliseconds(100));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Total, 4);
    EXPECT_EQ(hub->CurrentConnectionState(), ConnectionState::Connected);
    EXPECT_EQ(peer.Openings(), openings + 1) << "one new connection";
    EXPECT_EQ(peer.Logins(), 1) << "with the token it had";
    Run(hub->StopCommunication());
  }
}

// An answer that arrives whole but cannot be read is a refusal of that request, and the line stays.
TEST_F(Loopback, RefusesARequestWhoseAnswerCannotBeRead) {
  Connect();
  for (const PeerFault fault : {PeerFault::BadJson, PeerFault::UnknownWord, PeerFault::EmptyWord}) {
    SCOPED_TRACE(static_cast<int>(fault));
    Testing::ReportedErrors errors;
    peer.Arm(fault);
    const auto refused = Run(Count(1));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Error, UnreadableAnswerError);
    EXPECT_THAT(errors.Take(), Contains(HasSubstr("could not be read")));

    const auto next = Run(Count(3));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Total, 6);
  }
  EXPECT_EQ(peer.Openings(), 1) << "on the one connection";
}

TEST_F(Loopback, WaitsForALateAnswerAndReportsTheSlowness) {
  Connect();
  peer.Arm(PeerFault::LateAnswer);
  const int answered = peer.AnsweredRequests();
  const auto late = Count(5);
  // The coroutine takes what it reads as arguments: a capture would die with the lambda before it resumes.
  const auto held = [](auto* peer, int answered, auto* delay) -> Task<> {
    while (peer->AnsweredRequests() == answered) {
      co_await delay->AsDelay()(TimeSpan::FromMilliseconds(100), {});
    }
  }(&peer, answered, &delay);
  Run(held, TimeSpan::FromMilliseconds(100));
  delay.Advance(TimeSpan::FromSeconds(8));
  EXPECT_FALSE(late.IsDone()) << "no request times out";
  EXPECT_THAT(States(), Contains(ConnectionState::SuperSlowResponse));

  ASSERT_TRUE(peer.ReleaseLateAnswer());
  const auto answer = Run(late);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Total, 10);
  delay.Advance(TimeSpan::FromMilliseconds(500));
  EXPECT_EQ(States().back(), ConnectionState::Connected) << "recovered";
  EXPECT_EQ(Run(Count(6))->Total, 12);
}

TEST_F(Loopback, LogsInAgainAfterARefusedLogin) {
  peer.Arm(PeerFault::RefuseLogin);
  const Testing::ReportedErrors errors;
  ASSERT_TRUE(Run(hub->StartCommunication(LoginRequestModel{"user-1"}), TimeSpan::FromMilliseconds(100)).IsOk);
  EXPECT_THAT(States(), Contains(ConnectionState::LogInFailed));
  EXPECT_EQ(peer.Logins(), 1) << "the second login";
  EXPECT_EQ(Run(Count(7))->Total, 14);
}

// A server that refuses to open the socket for the token has taken that token back: the client logs in again for a
// new one instead of offering the old one for ever.
TEST_F(Loopback, DropsATokenThatTheServerRefusesAndLogsInAgain) {
  Connect();
  const std::string first = peer.LastAuthorization();
  Run(hub->StopCommunication());

  peer.Arm(PeerFault::RefuseUpgrade);
  Testing::ReportedErrors errors;
  ASSERT_TRUE(Run(hub->StartCommunication(LoginRequestModel{"user-1"}), TimeSpan::FromMilliseconds(100)).IsOk);
  EXPECT_THAT(errors.Take(), Contains(HasSubstr("it answered 401")));
  EXPECT_EQ(peer.Logins(), 2);
  EXPECT_NE(peer.LastAuthorization(), first);
  EXPECT_EQ(Run(Count(8))->Total, 16);
}

}  // namespace
}  // namespace Tavrin
