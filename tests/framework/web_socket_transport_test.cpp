#include "framework/host/web_socket_transport.h"

#include <gmock/gmock.h>

#include "base/codecs.h"
#include "framework/host/communication_hub.h"
#include "framework/host/local_server.h"
#include "support/manual_delay.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"
#include "test_records.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// The transport signs with this key and Peer verifies with it, so both have to use the same one.
constexpr std::string_view SigningKey = "shared signing key";

// Builds a token of three parts joined by dots, of which only the middle one has content: the
// claims as JSON in Base64. The expiry is in Unix seconds.
std::string Token(std::int64_t expires) {
  return "h." + ToBase64(fmt::format(R"({{"nbf":0,"exp":{},"unique_name":"p"}})", expires)) + ".s";
}

// Keeps what the transport reports in the order of arrival, so that a test can compare the whole
// sequence of states and not just the last one.
struct CountingListener final : ICommunicationListener {
  void OnMessage(BinaryResponse response) override { ok.push_back(response.ResponseCode); }
  void OnErrorMessage(BinaryResponse response) override { errors.push_back(response.ResponseCode); }
  void OnConnectionStateChanged(ConnectionState state, std::string) override { states.push_back(state); }
  std::vector<int> ok;
  std::vector<int> errors;
  std::vector<ConnectionState> states;
};

class WebSocketTransport : public testing::Test {
 protected:
  // The body runs after all members are built, so the listener, although declared last, already
  // exists when its address is handed over.
  WebSocketTransport() { transport.SetListener(&listener); }

  // The token expires at 1,900,000,000 and the clock stands at 1,800,000,000, so it stays valid
  // for about three years of the test's time.
  static HttpResponse LoggedIn(const HttpRequest&) {
    return {.StatusCode = 200, .Body = R"({"AccessToken":")" + Token(1'900'000'000) + R"(","PublicId":"p-7"})"};
  }

  ManualClock clock{DateTime::FromUnixSeconds(1'800'000'000)};
  Preferences preferences;
  LocalStorageHelper storage{preferences, {"device", "com.tavrin.lumex", "a-22-character-setting"}, clock};
  RecordingHttpClient http;
  RecordingWebSocketFactory sockets;
  // Storage, http and sockets are declared above because members are built in that order and the
  // transport is given all three.
  ClientWebSocketCommunicationLayer transport{
      {"wss://game.example.com:8443/api", "https://login.example.com/login", "https://status.example.com/maintenance"},
      {"production", "1.5.0", "1.5.0 (42)", "instance-9", std::string(SigningKey)},
      storage,
      http,
      sockets};
  CountingListener listener;
};

TEST_F(WebSocketTransport, LogsInOnlyWithoutAValidCachedToken) {
  http.Answer = LoggedIn;
  transport.Login(LoginRequestModel{"user-1"}, {}).Result();
  ASSERT_EQ(http.Requests.size(), 1);
  EXPECT_EQ(http.Requests[0].Method, "POST");
  EXPECT_EQ(http.Requests[0].Body, R"({"Id":"user-1"})");
  EXPECT_EQ(http.Requests[0].ContentType, "application/json");
  EXPECT_THAT(listener.states, ElementsAre(ConnectionState::LoggingIn, ConnectionState::LoggedIn));
  EXPECT_TRUE(transport.HasValidLogin());

  // A second transport over the same storage stands for the next run of the program: it finds the
  // token that the first one stored.
  ClientWebSocketCommunicationLayer again({"wss://game.example.com/api", "https://login.example.com/login", ""},
                                          {"production"}, storage, http, sockets);
  // A token in the storage is not enough; Login has to run on this transport first, even if it
  // then sends no request.
  EXPECT_FALSE(again.HasValidLogin()) << "no login in this run yet";
  again.Login(AccountLoginRequestModel{"g-1", "Google"}, {}).Result();
  EXPECT_EQ(http.Requests.size(), 1) << "the cached token served";
  EXPECT_EQ(again.CurrentConnectionState(), ConnectionState::LoggedIn);
}

TEST_F(WebSocketTransport, FailsTheLoginOnARefusalOrAGarbledAnswer) {
  Testing::ReportedErrors errors;
  http.Answer = [](const HttpRequest&) {
    return HttpResponse{.StatusCode = 401, .Reason = "Unauthorized", .Body = "no"};
  };
  // A refusal by status code does not throw: the login ends with the state LogInFailed and a
  // reported error. The garbled answers below come with status 200 and do throw.
  transport.Login(LoginRequestModel{"user-1"}, {}).Result();
  EXPECT_EQ(transport.CurrentConnectionState(), ConnectionState::LogInFailed);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("Can't login: 401 - Unauthorized - no")));

  // The first body is not JSON at all; the second is, but has no AccessToken.
  for (const std::string body : {"<html>", R"({"PublicId":"p-7"})"}) {
    http.Answer = [body](const HttpRequest&) { return HttpResponse{.StatusCode = 200, .Body = body}; };
    // Cleared so that each round compares only its own two states.
    listener.states.clear();
    EXPECT_THROW(transport.Login(LoginRequestModel{"user-1"}, {}).Result(), std::runtime_error) << body;
    EXPECT_THAT(listener.states, ElementsAre(ConnectionState::LoggingIn, ConnectionState::LogInFailed))
        << "not logged in on a garbled answer: " << body;
  }
  EXPECT_FALSE(transport.HasValidLogin());
}

TEST_F(WebSocketTransport, SpeaksInTheClearOnlyToThisMachine) {
  // The constructor itself checks the addresses, so building the transport is the whole test and
  // no request is sent.
  const auto build = [this](std::string api, std::string login, std::string maintenance) {
    ClientWebSocketCommunicationLayer built({std::move(api), std::move(login), std::move(maintenance)}, {"production"},
                                            storage, http, sockets);
  };
  // Unencrypted schemes pass for localhost, for [::1] and for addresses that begin with 127, not
  // just 127.0.0.1. The scheme may be in capitals, and the maintenance address may be empty.
  const std::string secure[][3] = {
      {"wss://game.example.com/api", "https://login.example.com/login", "https://status.example.com/m"},
      {"ws://127.0.0.1:5080/api", "http://127.0.0.1:5080/login", "http://127.0.0.1:5080/status"},
      {"ws://127.3.0.9/api", "http://localhost:80/login", ""},
      {"ws://[::1]:5080/api", "HTTPS://login.example.com/login", "http://[::1]/status"}};
  for (const auto& [api, login, maintenance] : secure) {
    EXPECT_NO_THROW(build(api, login, maintenance)) << api << " " << login << " " << maintenance;
  }
  const std::string plain[][3] = {
      {"ws://game.example.com/api", "https://login.example.com/login", ""},
      {"wss://game.example.com/api", "http://login.example.com/login", ""},
      {"wss://game.example.com/api", "https://login.example.com/login", "http://status.example.com/m"},
      {"ws://127.0.0.1.example.com/api", "https://login.example.com/login", ""},
      {"ws://10.0.0.1/api", "https://login.example.com/login", ""},
      {"wss://game.example.com/api", "ftp://login.example.com/login", ""}};
  for (const auto& [api, login, maintenance] : plain) {
    EXPECT_THROW(build(api, login, maintenance), std::invalid_argument) << api << " " << login << " " << maintenance;
  }
}

TEST_F(WebSocketTransport, ConnectsWithTheTokenAndTheClientsVersions) {
  const Testing::ReportedErrors errors;
  // Connecting too early is answered in the result, without an exception, and the state stays as
  // it was.
  EXPECT_EQ(transport.ConnectToServer({}).Result().ErrorMessage,
            "Missing token, login before opening websocket connection");
  EXPECT_EQ(transport.CurrentConnectionState(), ConnectionState::UnknownState);

  http.Answer = LoggedIn;
  // Stored before the connection is made, since the DataVersion header below carries it as text.
  storage.SetDataVersion(12);
  transport.Login(LoginRequestModel{"user-1"}, {}).Result();
  EXPECT_TRUE(transport.ConnectToServer({}).Result().IsConnected);
  ASSERT_EQ(sockets.Created.size(), 1);
  EXPECT_EQ(sockets.Created[0]->Url, "wss://game.example.com:8443/api");
  EXPECT_THAT(sockets.Created[0]->Headers,
              ElementsAre(Pair("Authorization", "Bearer " + Token(1'900'000'000)), Pair("ClientVersion", "1.5.0"),
                          Pair("ApplicationVersion", "1.5.0 (42)"), Pair("DataVersion", "12"),
                          Pair("FirebaseAppInstanceId", "instance-9")));
  EXPECT_TRUE(transport.TryCloseConnection({}).Result());
  // The first call closed the connection, so the second finds nothing to close and says so with
  // false.
  EXPECT_FALSE(transport.TryCloseConnection({}).Result());
}

// The version's suffix and the vendor's name of the installation may come after the transport was made: each
// connection reads them anew.
TEST_F(WebSocketTransport, ReadsTheClientVersionAndTheInstanceAtEachConnection) {
  // The readers below capture these two by reference, so an assignment shows at the next
  // connection. They are declared before the transport so that they outlive it.
  std::string version = "1.5.0";
  std::string instance;
  ClientWebSocketCommunicationLayer reading{{"wss://game.example.com:8443/api", "https://login.example.com/login", ""},
                                            {.ServerType = "production",
                                             .ClientVersion = "ignored",
                                             .ApplicationVersion = "1.5.0",
                                             .FirebaseAppInstanceId = "ignored",
                                             .SigningKey = std::string(SigningKey),
                                             .ReadClientVersion = [&version] { return version; },
                                             .ReadFirebaseAppInstanceId = [&instance] { return instance; }},
                                            storage,
                                            http,
                                            sockets};
  http.Answer = LoggedIn;
  reading.Login(LoginRequestModel{"user-1"}, {}).Result();
  // Answers "none" for a header that was not sent, which tells it apart from one sent with an
  // empty value.
  const auto header = [](const RecordingWebSocket& socket, const std::string& name) {
    for (const auto& [key, value] : socket.Headers) {
      if (key == name) {
        return value;
      }
    }
    return std::string("none");
  };
  // Changed after the login and before the connection: the header shows the new value, so the
  // version is not fixed at either construction or login.
  version = "1.5.0-remote";
  ASSERT_TRUE(reading.ConnectToServer({}).Result().IsConnected);
  EXPECT_EQ(header(*sockets.Created.back(), "ClientVersion"), "1.5.0-remote");
  EXPECT_EQ(header(*sockets.Created.back(), "FirebaseAppInstanceId"), "");
  // A new connection lets the old one go.
  instance = "instance-3";
  ASSERT_TRUE(reading.ConnectToServer({}).Result().IsConnected);
  EXPECT_EQ(header(*sockets.Created.back(), "FirebaseAppInstanceId"), "instance-3");
}

TEST_F(WebSocketTransport, AsksTheMaintenanceEndpointAboutTheGameServersHost) {
  http.Answer = [](const HttpRequest&) {
    return HttpResponse{.StatusCode = 200,
                        .Body = R"({"Log":{"FromDate":"2027-01-04T10:00:00Z","ToDate":"2027-01-04T12:00:00Z"}})"};
  };
  const auto maintenance = transport.AskForMaintenance({}).Result();
  ASSERT_TRUE(maintenance);
  // Only the host of the game server's address is appended; the scheme, the port 8443 and the path
  // /api are left out.
  EXPECT_EQ(http.Requests[0].Url, "https://status.example.com/maintenance/game.example.com");
  EXPECT_EQ(maintenance->ToString(), "From 01/04/2027 10:00 To 01/04/2027 12:00 Message: NULL");
}

struct PlayerSession : ServiceSession {};

// Service 60 with the single action 1, the same two numbers that the hub test passes to
// SendMessage. It answers with the Count it was sent, so a reply can be matched to its request.
class EchoService final : public AService<PlayerSession, 60> {
 public:
  EchoService() { Register(ServiceAction<60, Testing::LoadRequest, Testing::LoadResult>{1}, &EchoService::Echo); }

 private:
  Testing::LoadResult Echo(PlayerSession&, const Testing::LoadRequest& request) {
    Testing::LoadResult result;
    result.Total = request.Count;
    return result;
  }
};

// The server's side of the line: it checks each frame's signature and hands the request to an in-process server.
class Peer {
 public:
  // Keeps a reference to the socket, which has to outlive the peer.
  explicit Peer(RecordingWebSocket& socket) : socket(socket) {
    dispatcher.Add(std::make_shared<EchoService>());
    server.AddSession(std::make_shared<PlayerSession>());
  }

  // Goes on from the first frame not yet handled, so a second call answers nothing twice. The size
  // is read anew in each round, which also takes in frames sent while an answer is being
  // delivered.
  void AnswerAll() {
    for (; answered < socket.Sent.size(); ++answered) {
      const auto& bytes = socket.Sent[answered];
      // A frame with a wrong signature is counted and gets no answer; the loop still moves past
      // it, so it is not looked at again.
      if (!BinaryRequest::Verify(bytes, SigningKey)) {
        ++refused;
        continue;
      }
      auto response = server.ReceiveMessage(std::make_shared<BinaryRequest>(BinaryRequest::FromBytes(bytes))).Result();
      socket.Deliver({.Type = WebSocketMessageType::Binary, .Bytes = response.GetBytes()});
    }
  }

  int refused = 0;

 private:
  RecordingWebSocket& socket;
  Testing::TemporaryFolder folder;
  // The members stand in the order of need: the store lies in the folder, and the server is built
  // from the dispatcher, the store and the worker.
  TableStore store{RealFileSystem(), folder.Path()};
  ServiceDispatcher dispatcher;
  InlineExecutor worker;
  LocalServer server{dispatcher, store, worker};
  std::size_t answered = 0;
};

TEST_F(WebSocketTransport, CarriesSignedRequestsToThePeerAndReportsALineThatStopsMakingSense) {
  http.Answer = LoggedIn;
  DispatcherThreading mainThread;
  Testing::ManualDelay delay(clock);
  // The hub takes ownership of its layer, so this test makes a transport of its own instead of
  // using the fixture's.
  auto owned = std::make_unique<ClientWebSocketCommunicationLayer>(
      ClientCommunicationOptions{"wss://game.example.com/api", "https://login.example.com/login", ""},
      ClientIdentity{"production", "1.5.0", "", "", std::string(SigningKey)}, storage, http, sockets);
  CommunicationHub hub(clock, mainThread, delay.AsDelay(), std::move(owned));
  ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"user-1"}).Result().IsOk);
  // The socket exists only once the hub has started; at() would throw if no connection had been
  // made.
  Peer peer(*sockets.Created.at(0));

  const auto answer = SendMessage<Testing::LoadResult>(hub, 60, 1, Testing::LoadRequest{0, 5});
  // The request waits in the socket's list of sent frames until the peer is told to answer, and
  // the answer arrives within this call.
  peer.AnswerAll();
  ASSERT_TRUE(answer.IsDone());
  EXPECT_EQ(answer.Result()->Total, 5);
  EXPECT_EQ(peer.refused, 0);

  const Testing::ReportedErrors errors;
  // A text message does not cost the connection: the next request still goes out on this line, and
  // only one new socket is counted at the end.
  sockets.Created[0]->Deliver({.Type = WebSocketMessageType::Text, .Bytes = "hello"});
  const auto waiting = SendMessage<Testing::LoadResult>(hub, 60, 1, Testing::LoadRequest{0, 6});
  // These bytes cannot be read as a response, so the transport can no longer trust the line. The
  // request sent just before is still open, which shows what happens to one caught by the loss.
  sockets.Created[0]->Deliver({.Type = WebSocketMessageType::Binary, .Bytes = "not a frame"});
  ASSERT_TRUE(waiting.IsDone());
  // The caller gets an empty result rather than waiting for an answer that cannot come.
  EXPECT_EQ(waiting.Result(), std::nullopt) << "the lost line gave up the waiting request";
  EXPECT_EQ(sockets.Created.size(), 2) << "and connected again";
  hub.StopCommunication().Result();
}

}  // namespace
}  // namespace Tavrin
