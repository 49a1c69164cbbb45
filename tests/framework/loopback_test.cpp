// The remote transport over real sockets: a peer on the loopback interface logs the player in over HTTP, answers the
// maintenance query, checks each request frame's signature and hands the request to an in-process server.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <gmock/gmock.h>

#include "base/codecs.h"
#include "framework/local_server.h"
#include "framework/web_socket_transport.h"
#include "manual_delay.h"
#include "platform/qt/network.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"
#include "test_records.h"

namespace Tavrin {
namespace {

constexpr std::string_view SigningKey = "the key that client and server share";

struct PlayerSession : ServiceSession {};

class CountService final : public AService<PlayerSession> {
 public:
  CountService() : AService(60) { Register(1, &CountService::Count); }

 private:
  Testing::LoadResult Count(PlayerSession&, const Testing::LoadRequest& request) {
    Testing::LoadResult result;
    result.Total = request.Count * 2;
    return result;
  }
};

class LoopbackPeer {
 public:
  LoopbackPeer() : sockets("game", QWebSocketServer::NonSecureMode) {
    dispatcher.Add(std::make_shared<CountService>());
    server.AddSession(std::make_shared<PlayerSession>());

    http.listen(QHostAddress::LocalHost);
    QObject::connect(&http, &QTcpServer::newConnection, [this] {
      QTcpSocket* peer = http.nextPendingConnection();
      peer->setParent(&http);
      QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] {
        const QByteArray request = peer->readAll();
        const QByteArray body = request.startsWith("POST /login")
                                    ? QByteArray(R"({"AccessToken":")") + token.c_str() + R"(","PublicId":"p-1"})"
                                    : QByteArray(R"({"Log":{"FromDate":"2027-01-04T10:00:00Z",)"
                                                 R"("ToDate":"2027-01-04T14:00:00Z","Message":"Back soon"}})");
        paths.push_back(request.left(request.indexOf(' ', 5)).toStdString());
        peer->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        peer->disconnectFromHost();
      });
    });

    sockets.listen(QHostAddress::LocalHost);
    QObject::connect(&sockets, &QWebSocketServer::newConnection, [this] {
      QWebSocket* peer = sockets.nextPendingConnection();
      peer->setParent(&sockets);
      authorization = peer->request().rawHeader("Authorization").toStdString();
      QObject::connect(peer, &QWebSocket::binaryMessageReceived, [this, peer](const QByteArray& message) {
        const std::string bytes = message.toStdString();
        auto request = std::make_shared<BinaryRequest>(BinaryRequest::FromBytes(bytes));
        auto response = BinaryRequest::Verify(bytes, SigningKey)
                            ? server.ReceiveMessage(request).Result()
                            : BinaryResponse::Error(request, ErrorModel("The request is not signed", 401));
        const auto answer = response.GetBytes();
        peer->sendBinaryMessage(QByteArray(answer.data(), static_cast<qsizetype>(answer.size())));
      });
    });
  }

  std::string HttpAddress(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(http.serverPort()) + std::string(path);
  }
  std::string SocketAddress() const { return "ws://127.0.0.1:" + std::to_string(sockets.serverPort()) + "/api"; }

  std::string token = "h." + ToBase64(R"({"nbf":0,"exp":4000000000})") + ".s";
  std::string authorization;
  std::vector<std::string> paths;

 private:
  Testing::TemporaryFolder folder;
  TableStore store{RealFileSystem(), folder.Path()};
  ServiceDispatcher dispatcher;
  InlineExecutor worker;
  LocalServer server{dispatcher, store, worker};
  QTcpServer http;
  QWebSocketServer sockets;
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
  template <typename T>
  T Run(const Task<T>& task) {
    QTimer waker;
    waker.start(5);
    const QDeadlineTimer deadline(10'000);
    while (!task.IsDone() && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      networkThread.RunPending();
      mainThread.MainThreadUpdate();
    }
    return task.Result();
  }

  std::unique_ptr<CommunicationHub> Hub(std::string_view key) {
    return std::make_unique<CommunicationHub>(
        clock, mainThread, delay.AsDelay(),
        std::make_unique<ClientWebSocketCommunicationLayer>(
            ClientCommunicationOptions{peer.SocketAddress(), peer.HttpAddress("/login"), peer.HttpAddress("/status")},
            ClientIdentity{"develop", "1.5.0", "1.5.0", "", std::string(key)}, storage, *http, *sockets));
  }

  LoopbackPeer peer;
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 12)};
  Testing::ManualDelay delay{clock};
  DispatcherThreading mainThread;
  QueueExecutor networkThread;
  std::unique_ptr<IHttpClient> http = MakeQtHttpClient(networkThread);
  std::unique_ptr<IWebSocketFactory> sockets = MakeQtWebSocketFactory(networkThread);
  Preferences preferences;
  LocalStorageHelper storage{preferences, {"device", "com.tavrin.lumex", "a-22-character-setting"}, clock};
};

TEST_F(Loopback, LogsInAndCarriesSignedRequestsToTheServer) {
  const auto hub = Hub(SigningKey);
  ASSERT_TRUE(Run(hub->StartCommunication(LoginRequestModel{"user-1"})).IsOk);
  EXPECT_EQ(peer.authorization, "Bearer " + peer.token);

  const auto answer = Run(SendMessage<Testing::LoadResult>(*hub, 60, 1, Testing::LoadRequest{0, 21}));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Total, 42);
  Run(hub->StopCommunication());
  EXPECT_THAT(peer.paths, testing::ElementsAre("POST /login"));
}

TEST_F(Loopback, RefusesARequestSignedWithAnotherKey) {
  const auto hub = Hub("another key");
  ASSERT_TRUE(Run(hub->StartCommunication(LoginRequestModel{"user-1"})).IsOk);
  const Testing::ReportedErrors errors;
  const auto answer = Run(SendMessage<Testing::LoadResult>(*hub, 60, 1, Testing::LoadRequest{0, 21}));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Error, "The request is not signed");
  Run(hub->StopCommunication());
}

TEST_F(Loopback, AsksTheMaintenanceEndpoint) {
  ClientWebSocketCommunicationLayer transport(
      {peer.SocketAddress(), peer.HttpAddress("/login"), peer.HttpAddress("/status")}, {"develop"}, storage, *http,
      *sockets);
  const auto maintenance = Run(transport.AskForMaintenance({}));
  ASSERT_TRUE(maintenance);
  EXPECT_EQ(maintenance->Message, "Back soon");
  EXPECT_THAT(peer.paths, testing::ElementsAre("GET /status/127.0.0.1"));
}

}  // namespace
}  // namespace Tavrin
