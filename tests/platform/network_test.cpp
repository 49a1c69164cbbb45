/*
 * Exercises Qt's HTTP client and web sockets against small servers on the loopback address, and a
 * recording web socket with no network at all. A call returns a task, and RunUntilDone turns Qt's
 * event loop and drains the main-thread queue until that task is done; the echo server answers
 * from the same loop. A failure to send, connect or receive comes back inside the result, while a
 * cancellation is thrown by Result as TaskCancelled.
 */
#include "platform/qt/network.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <gmock/gmock.h>

#include "qt_loop.h"
#include "support/loopback_http_server.h"

namespace Tavrin {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using Testing::LoopbackAnswer;
using Testing::LoopbackHttpServer;
using testing::Not;

// Qt's event loop and timers need an application object, so the constructor makes sure of one
// before a test body runs. The queue is handed to each client and factory, and what is posted to
// it waits until RunPending is called, by a helper or by the test.
class Network : public testing::Test {
 protected:
  Network() { Testing::EnsureQtApplication(); }

  QueueExecutor mainThread;
};

TEST_F(Network, SendsARequestAndReadsAnAnswerThatIsNoSuccess) {
  LoopbackHttpServer server;
  // The raw answer must agree with itself: "who are you" is 11 bytes long, and a larger
  // Content-Length would promise bytes that never come.
  server.RouteOthers(
      {{.Raw =
            "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Bearer\r\nContent-Length: 11\r\nConnection: close\r\n\r\n"
            "who are you"}});
  const auto client = MakeQtHttpClient(mainThread);

  const auto task = client->Send({.Method = "POST",
                                  .Url = server.Address("/login"),
                                  .Headers = {{"ClientVersion", "1.0.0"}},
                                  .ContentType = "application/json",
                                  .Body = "{\"Id\":\"guest\"}"});
  const HttpResponse response = Testing::RunUntilDone(task, mainThread);

  // A 401 is an answer and no failure: Failure stays empty and the headers and body can be read,
  // though IsSuccess is false.
  EXPECT_EQ(response.Failure, "");
  EXPECT_EQ(response.StatusCode, 401);
  EXPECT_EQ(response.Reason, "Unauthorized");
  EXPECT_FALSE(response.IsSuccess());
  // The server wrote the name as WWW-Authenticate, so the lookup must not depend on case.
  EXPECT_THAT(response.HeaderValues("www-authenticate"), testing::ElementsAre("Bearer"));
  EXPECT_EQ(response.Body, "who are you");
  EXPECT_TRUE(server.Received().starts_with("POST /login HTTP/1.1\r\n"));
  EXPECT_THAT(server.Received(), HasSubstr("ClientVersion: 1.0.0\r\n"));
  EXPECT_THAT(server.Received(), HasSubstr("Content-Type: application/json\r\n"));
}

TEST_F(Network, TellsWhyNoAnswerCame) {
  const auto client = MakeQtHttpClient(mainThread);
  QTcpServer closed;
  // Listening without naming a port lets the system pick a free one. The port is read before
  // closing, as a closed server reports 0, and afterwards nothing listens at that address.
  closed.listen(QHostAddress::LocalHost);
  const std::string unused = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/";
  closed.close();

  // Qt's network access can read file addresses, so the client must turn them down. The kind tells
  // an address that is no use from a server that cannot be reached.
  const std::pair<std::string, HttpFailureKind> cases[] = {{"file:///etc/passwd", HttpFailureKind::Other},
                                                           {"not an address", HttpFailureKind::Other},
                                                           {unused, HttpFailureKind::NoConnection}};
  for (const auto& [address, kind] : cases) {
    const HttpResponse response = Testing::RunUntilDone(client->Send({.Url = address}), mainThread);
    EXPECT_THAT(response.Failure, Not(IsEmpty())) << address;
    EXPECT_EQ(response.FailureKind, kind) << address;
    EXPECT_EQ(response.StatusCode, 0);
  }
}

TEST_F(Network, ARequestWithATimeLimitFailsAsTimedOutWhenTheServerIsSilent) {
  LoopbackHttpServer silent;
  silent.RouteOthers({{.Stall = true}});
  const auto client = MakeQtHttpClient(mainThread);
  // The limit of 150 milliseconds is far below the ten seconds RunUntilDone allows, so it is the
  // request's own limit that ends the task.
  const HttpResponse response = Testing::RunUntilDone(
      client->Send({.Url = silent.Address("/slow"), .Timeout = std::chrono::milliseconds(150)}), mainThread);
  EXPECT_EQ(response.FailureKind, HttpFailureKind::TimedOut);
  EXPECT_EQ(response.StatusCode, 0);
}

TEST_F(Network, ARedirectIsFollowedUnlessTheRequestSaysNot) {
  LoopbackHttpServer server;
  server.RouteOthers(
      {{.Raw = "HTTP/1.1 302 Found\r\nLocation: /there\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"}});
  const auto client = MakeQtHttpClient(mainThread);
  const HttpResponse kept =
      Testing::RunUntilDone(client->Send({.Url = server.Address("/here"), .FollowRedirects = false}), mainThread);
  // An unfollowed redirect is an ordinary answer: no failure, with the status and Location left
  // for the caller to act on.
  EXPECT_EQ(kept.FailureKind, HttpFailureKind::None);
  EXPECT_EQ(kept.StatusCode, 302);
  EXPECT_THAT(kept.HeaderValues("location"), testing::ElementsAre("/there"));
  EXPECT_EQ(server.Requests().size(), 1U);
  // Followed, the same answer comes again for the new address, until the client gives up on the chain.
  static_cast<void>(Testing::RunUntilDone(client->Send({.Url = server.Address("/here")}), mainThread));
  // The first send made one request. A second send that did not follow would bring the count to 2,
  // so more than 2 proves that the redirect was followed.
  EXPECT_GT(server.Requests().size(), 2U);
}

TEST_F(Network, ACancelledRequestEndsAtOnce) {
  LoopbackHttpServer silent;
  silent.RouteOthers({{.Stall = true}});
  const auto client = MakeQtHttpClient(mainThread);
  CancellationSource cancellation;

  const auto task = client->Send({.Url = silent.Address("/slow")}, cancellation.Token());
  cancellation.Cancel();

  // The loop does not turn between the cancel and this check, so Cancel must finish the task
  // before it returns.
  EXPECT_TRUE(task.IsDone());
  EXPECT_THROW(task.Result(), TaskCancelled);
}

TEST_F(Network, WhatIsInFlightWhenAClientGoesEndsCancelled) {
  LoopbackHttpServer silent;
  silent.RouteOthers({{.Stall = true}});
  auto client = MakeQtHttpClient(mainThread);
  const auto request = client->Send({.Url = silent.Address("/slow")});
  // Whoever awaits a request would wait forever if the client went without ending it. The queue is
  // drained once before the check, so the end may be posted there, but it may not need Qt's
  // events.
  client.reset();
  mainThread.RunPending();

  ASSERT_TRUE(request.IsDone());
  EXPECT_THROW(request.Result(), TaskCancelled);
}

// Echoes binary messages, says hello in text after the first, and closes when told "bye".
class EchoServer {
 public:
  EchoServer() : server("echo", QWebSocketServer::NonSecureMode) {
    // With no port named the system picks one, which Address reads back; servers of different
    // tests thus do not compete for a fixed port.
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
      QWebSocket* peer = server.nextPendingConnection();
      peer->setParent(&server);
      // Taken from the opening request, so the header is known before the peer has sent a message.
      authorization = peer->request().rawHeader("Authorization").toStdString();
      QObject::connect(peer, &QWebSocket::binaryMessageReceived, [peer](const QByteArray& bytes) {
        // Just binary messages are handled, so the commands "bye" and "drop" must arrive as
        // binary; a text message would get no answer.
        if (bytes == "bye") {
          peer->close(QWebSocketProtocol::CloseCodeGoingAway, "server stops");
          return;
        }
        if (bytes == "drop") {
          // Ends the line without a close message.
          peer->abort();
          return;
        }
        // One message in gives two out, the echo and then the text. A test that wants a later
        // message must receive both first.
        peer->sendBinaryMessage(bytes);
        peer->sendTextMessage("hello");
      });
    });
  }

  std::string Address() const { return "ws://127.0.0.1:" + std::to_string(server.serverPort()); }

  std::string authorization;

 private:
  // Declared after authorization and so destroyed before it, which keeps the string alive for as
  // long as the handler that writes it.
  QWebSocketServer server;
};

TEST_F(Network, ExchangesMessagesOverAWebSocketUntilThePeerCloses) {
  EchoServer server;
  const auto socket = MakeQtWebSocketFactory(mainThread)->Create();
  // Headers travel with the opening request, so they are set before Connect.
  socket->SetHeader("Authorization", "Bearer token");

  ASSERT_EQ(Testing::RunUntilDone(socket->Connect(server.Address()), mainThread), "");
  EXPECT_EQ(socket->State(), WebSocketState::Open);
  EXPECT_EQ(server.authorization, "Bearer token");

  // The length is given because the second byte is zero: built from the literal alone, the string
  // would end after "\x01".
  EXPECT_EQ(Testing::RunUntilDone(socket->Send(std::string("\x01\x00\x02", 3)), mainThread), "");
  const WebSocketMessage echo = Testing::RunUntilDone(socket->Receive(), mainThread);
  EXPECT_EQ(echo.Type, WebSocketMessageType::Binary);
  EXPECT_EQ(echo.Bytes, std::string("\x01\x00\x02", 3));
  const WebSocketMessage hello = Testing::RunUntilDone(socket->Receive(), mainThread);
  EXPECT_EQ(hello.Type, WebSocketMessageType::Text);
  EXPECT_EQ(hello.Bytes, "hello");

  // The server returns before its echo on "bye", so the next thing received is the close and not
  // another "hello".
  EXPECT_EQ(Testing::RunUntilDone(socket->Send("bye"), mainThread), "");
  const WebSocketMessage closing = Testing::RunUntilDone(socket->Receive(), mainThread);
  EXPECT_EQ(closing.Type, WebSocketMessageType::Close);
  // 1001 is the number behind the CloseCodeGoingAway that the server closes with.
  EXPECT_EQ(closing.CloseStatus, 1001);
  EXPECT_EQ(closing.CloseDescription, "server stops");
  EXPECT_EQ(socket->State(), WebSocketState::Closed);

  // After the close both calls still finish, with an error text; a receive that kept waiting would
  // never end.
  EXPECT_THAT(Testing::RunUntilDone(socket->Receive(), mainThread).Error, HasSubstr("closed"));
  EXPECT_THAT(Testing::RunUntilDone(socket->Send("late"), mainThread), HasSubstr("not open"));
}

TEST_F(Network, AWebSocketWhosePeerDropsTheLineWithoutACloseMessageIsLost) {
  EchoServer server;
  const auto socket = MakeQtWebSocketFactory(mainThread)->Create();
  ASSERT_EQ(Testing::RunUntilDone(socket->Connect(server.Address()), mainThread), "");

  // An empty text says that the message was sent, not that the peer is still there; the loss shows
  // at the next Receive.
  EXPECT_EQ(Testing::RunUntilDone(socket->Send("drop"), mainThread), "");
  const WebSocketMessage dropped = Testing::RunUntilDone(socket->Receive(), mainThread);
  EXPECT_THAT(dropped.Error, HasSubstr("The connection was lost"));
  EXPECT_NE(socket->State(), WebSocketState::Open);
}

TEST_F(Network, AWebSocketOpeningThatTheServerRefusesNamesItsStatus) {
  LoopbackHttpServer server;
  server.RouteOthers({{.Raw = "HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"}});
  const auto socket = MakeQtWebSocketFactory(mainThread)->Create();
  std::string address = server.Address("/api");
  address.replace(0, 4, "ws");

  EXPECT_THAT(Testing::RunUntilDone(socket->Connect(address), mainThread), HasSubstr("401"));
  // The status is also kept as a number, so a caller can act on it without searching the text.
  EXPECT_EQ(socket->RefusalStatus(), 401);
}

TEST_F(Network, ClosesAWebSocketWithAHandshake) {
  EchoServer server;
  const auto socket = MakeQtWebSocketFactory(mainThread)->Create();
  ASSERT_EQ(Testing::RunUntilDone(socket->Connect(server.Address()), mainThread), "");

  // The handshake needs the server's half as well, which runs in this same loop, so the task is
  // waited for by turning it.
  EXPECT_EQ(Testing::RunUntilDone(socket->Close(), mainThread), "");
  EXPECT_EQ(socket->State(), WebSocketState::Closed);
}

TEST_F(Network, AWaitingReceiveThatIsCancelledLosesNoMessage) {
  EchoServer server;
  const auto socket = MakeQtWebSocketFactory(mainThread)->Create();
  ASSERT_EQ(Testing::RunUntilDone(socket->Connect(server.Address()), mainThread), "");
  CancellationSource cancellation;
  const auto cancelled = socket->Receive(cancellation.Token());
  cancellation.Cancel();
  EXPECT_THROW(cancelled.Result(), TaskCancelled);

  static_cast<void>(Testing::RunUntilDone(socket->Send("ping"), mainThread));

  // Were the cancelled receive still first in line, it would swallow the echo and this one would
  // get "hello" instead.
  EXPECT_EQ(Testing::RunUntilDone(socket->Receive(), mainThread).Bytes, "ping");
}

TEST_F(Network, AWebSocketMessageBeyondTheLimitEndsTheConnectionWithAClearError) {
  EchoServer server;
  const auto socket = MakeQtWebSocketFactory(mainThread, 1000)->Create();
  ASSERT_EQ(Testing::RunUntilDone(socket->Connect(server.Address()), mainThread), "");

  // Exactly 1000 bytes pass and 1001 do not, so the limit itself is still allowed.
  static_cast<void>(Testing::RunUntilDone(socket->Send(std::string(1000, 'a')), mainThread));
  EXPECT_EQ(Testing::RunUntilDone(socket->Receive(), mainThread).Bytes, std::string(1000, 'a'));
  // The greeting behind the first echo must be taken here, or the receive below would get it in
  // place of the refusal.
  EXPECT_EQ(Testing::RunUntilDone(socket->Receive(), mainThread).Bytes, "hello");

  static_cast<void>(Testing::RunUntilDone(socket->Send(std::string(1001, 'b')), mainThread));
  const WebSocketMessage refused = Testing::RunUntilDone(socket->Receive(), mainThread);
  EXPECT_THAT(refused.Error, HasSubstr("too large (this side takes 1000 bytes at most)"));
  EXPECT_TRUE(refused.Bytes.empty());
  EXPECT_NE(socket->State(), WebSocketState::Open);
}

TEST_F(Network, AReceiveWaitingWhenTheWebSocketGoesEndsCancelled) {
  EchoServer server;
  auto socket = MakeQtWebSocketFactory(mainThread)->Create();
  ASSERT_EQ(Testing::RunUntilDone(socket->Connect(server.Address()), mainThread), "");
  const auto receive = socket->Receive();

  socket.reset();

  // No loop or queue has run since the reset, so the socket's end must itself finish the waiting
  // receive.
  ASSERT_TRUE(receive.IsDone());
  EXPECT_THROW(receive.Result(), TaskCancelled);
}

TEST_F(Network, AWebSocketThatCannotConnectSaysWhy) {
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost);
  const std::string unused = "ws://127.0.0.1:" + std::to_string(closed.serverPort());
  closed.close();

  // The first address has a scheme that is not a web socket's, and the second a port where nobody
  // listens. Neither gets an HTTP status, so RefusalStatus stays 0.
  for (const std::string& address : {std::string("http://example.invalid/"), unused}) {
    const auto socket = MakeQtWebSocketFactory(mainThread)->Create();
    EXPECT_THAT(Testing::RunUntilDone(socket->Connect(address), mainThread), Not(IsEmpty())) << address;
    EXPECT_NE(socket->State(), WebSocketState::Open);
    EXPECT_EQ(socket->RefusalStatus(), 0) << "no server answered";
  }
}

// As the transport does: whoever waits on the opening owns the connection, and lets go of it as soon as the opening
// ends, here inside the cancel.
Task<> OpenAndLetGo(std::unique_ptr<IWebSocket>* owner, std::string address, CancellationToken cancellation) {
  try {
    static_cast<void>(co_await (*owner)->Connect(std::move(address), cancellation));
  } catch (const TaskCancelled&) {
  }
  // Reached after a finished opening and after a cancelled one, as the catch swallows
  // TaskCancelled. The task itself therefore ends normally in both cases.
  owner->reset();
}

TEST_F(Network, AnOpeningCancelledWhileTheServerHoldsTheHandshakeMayFreeTheWebSocketAtOnce) {
  LoopbackHttpServer silent;
  silent.RouteOthers({{.Stall = true}});
  std::string address = silent.Address("/api");
  address.replace(0, 4, "ws");
  auto socket = MakeQtWebSocketFactory(mainThread)->Create();
  CancellationSource cancellation;

  const Task<> opening = OpenAndLetGo(&socket, address, cancellation.Token());
  // Waits until the request has reached the server, so that the cancel strikes in the middle of
  // the handshake and not before there is a connection.
  ASSERT_TRUE(Testing::RunUntil([&] { return !silent.Received().empty(); }, mainThread));
  ASSERT_FALSE(opening.IsDone()) << "the server never finishes the handshake";
  // This one call ends Connect, resumes the coroutine and destroys the socket before it returns.
  // Code of the socket that is still running at that point must not touch its members afterwards.
  cancellation.Cancel();

  EXPECT_TRUE(opening.IsDone());
  EXPECT_EQ(socket, nullptr);
  // What the cancel left queued runs, and finds nothing freed.
  Testing::RunUntil([] { return false; }, mainThread, 200);
}

TEST(RecordingWebSocket, PlaysThePeerForTestsOfTheTransport) {
  RecordingWebSocketFactory factory;
  const auto socket = factory.Create();
  socket->SetHeader("Authorization", "Bearer token");
  // Nothing here needs a loop: the recording socket's tasks are done on return, except a Receive
  // with no message to take.
  EXPECT_THAT(socket->Send("early").Result(), HasSubstr("not open"));
  ASSERT_EQ(socket->Connect("ws://game").Result(), "");
  const auto waiting = socket->Receive();
  EXPECT_FALSE(waiting.IsDone());

  // The first message goes to the receive already waiting, and the second is kept until the next
  // Receive asks for it.
  factory.Created[0]->Deliver({.Bytes = "answer"});
  factory.Created[0]->Deliver({.Bytes = "later"});
  EXPECT_EQ(socket->Send("request").Result(), "");

  EXPECT_EQ(waiting.Result().Bytes, "answer");
  EXPECT_EQ(socket->Receive().Result().Bytes, "later");
  EXPECT_THAT(factory.Created[0]->Sent, testing::ElementsAre("request"));
  EXPECT_EQ(socket->Close().Result(), "");
  EXPECT_TRUE(socket->Receive().Result().HasError());
}

}  // namespace
}  // namespace Tavrin
