#include <cctype>
#include <deque>
#include <optional>
#include <stdexcept>

#include <QNetworkRequest>
#include <QUrl>
#include <QWebSocket>
#include <fmt/format.h>

#include "platform/qt/network.h"

namespace Tavrin {
namespace {

class QtWebSocket final : public IWebSocket {
 public:
  QtWebSocket(IExecutor& mainThread, std::int64_t messageLimit) : mainThread(mainThread), messageLimit(messageLimit) {
    // Qt counts both limits in bytes, and closes the connection with status 1009 when one is passed.
    socket.setMaxAllowedIncomingMessageSize(static_cast<quint64>(messageLimit));
    socket.setMaxAllowedIncomingFrameSize(static_cast<quint64>(messageLimit));
    QObject::connect(&socket, &QWebSocket::connected, &socket, [this] { OnConnected(); });
    QObject::connect(&socket, &QWebSocket::disconnected, &socket, [this] { OnDisconnected(); });
    QObject::connect(&socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &socket,
                     [this](auto) { OnError(); });
    QObject::connect(&socket, &QWebSocket::binaryMessageReceived, &socket, [this](const QByteArray& bytes) {
      Arrive({.Type = WebSocketMessageType::Binary, .Bytes = bytes.toStdString()});
    });
    QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [this](const QString& text) {
      Arrive({.Type = WebSocketMessageType::Text, .Bytes = text.toStdString()});
    });
  }

  ~QtWebSocket() override {
    // Nobody is left to hear of the end.
    socket.disconnect();
    socket.abort();
  }

  void SetHeader(std::string name, std::string value) override {
    headers.emplace_back(std::move(name), std::move(value));
  }

  Task<std::string> Connect(std::string url, CancellationToken cancellation) override {
    if (state != WebSocketState::None) {
      throw std::logic_error("A WebSocket connects only once");
    }
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || (address.scheme() != "ws" && address.scheme() != "wss")) {
      return CompletedTask(fmt::format("\"{}\" is not a ws or wss address", url));
    }
    QNetworkRequest request(address);
    for (const auto& [name, value] : headers) {
      request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    state = WebSocketState::Connecting;
    connecting.emplace();
    connectCancelled = cancellation.OnCancel([this, source = *connecting] { CancelWaiting(source); });
    auto task = connecting->GetTask();
    socket.open(request);
    return task;
  }

  Task<std::string> Send(std::string bytes, WebSocketMessageType type) override {
    if (state != WebSocketState::Open) {
      return CompletedTask(std::string("The connection is not open"));
    }
    const QByteArray payload = QByteArray::fromStdString(bytes);
    qint64 sent = 0;
    switch (type) {
      case WebSocketMessageType::Binary:
        sent = socket.sendBinaryMessage(payload);
        break;
      case WebSocketMessageType::Text:
        sent = socket.sendTextMessage(QString::fromUtf8(payload));
        break;
      case WebSocketMessageType::Close:
        throw std::logic_error("A close message is sent by Close");
    }
    return CompletedTask(sent == payload.size()
                             ? std::string()
                             : fmt::format("The message was not sent: {}", socket.errorString().toStdString()));
  }

  Task<WebSocketMessage> Receive(CancellationToken cancellation) override {
    if (receiving && !receiving->IsDone()) {
      throw std::logic_error("Only one receive may wait at a time");
    }
    if (!inbox->empty()) {
      auto message = std::move(inbox->front());
      inbox->pop_front();
      return CompletedTask(std::move(message));
    }
    if (IsOver()) {
      return CompletedTask(WebSocketMessage{.Error = "The connection is closed"});
    }
    receiving.emplace();
    receiveCancelled = cancellation.OnCancel([source = *receiving] { source.Cancel(); });
    return receiving->GetTask();
  }

  Task<std::string> Close(int status, std::string description, CancellationToken cancellation) override {
    if (state != WebSocketState::Open && state != WebSocketState::CloseSent) {
      if (state == WebSocketState::Connecting) {
        Abort();
      }
      return CompletedTask(std::string());
    }
    if (!closing) {
      closing.emplace();
      state = WebSocketState::CloseSent;
      socket.close(static_cast<QWebSocketProtocol::CloseCode>(status), QString::fromStdString(description));
    }
    closeCancelled = cancellation.OnCancel([this, source = *closing] { CancelWaiting(source); });
    return closing->GetTask();
  }

  void Abort() override {
    if (IsOver()) {
      return;
    }
    state = WebSocketState::Aborted;
    socket.abort();
  }

  WebSocketState State() const override { return state; }

  int RefusalStatus() const override { return refusalStatus; }

 private:
  bool IsOver() const { return state == WebSocketState::Closed || state == WebSocketState::Aborted; }

  // A cancelled opening or close aborts the connection on Qt's next turn. The abort is queued before the waiting
  // code hears of the cancel, since that code may free this connection at once, and this callback with it: nothing
  // of either is touched after. Qt drops the queued abort of a socket that is gone by then.
  void CancelWaiting(const TaskSource<std::string>& waiting) {
    QMetaObject::invokeMethod(&socket, [this] { Abort(); }, Qt::QueuedConnection);
    const TaskSource<std::string> cancelled = waiting;
    cancelled.Cancel();
  }

  void OnConnected() {
    state = WebSocketState::Open;
    Answer(connecting, std::string());
  }

  void OnError() {
    const std::string reason = socket.errorString().toStdString();
    if (state == WebSocketState::Connecting) {
      // A refused opening is reported first with the server's status, then again as the closed line.
      if (failure.empty()) {
        failure = reason;
      }
      if (refusalStatus == 0) {
        refusalStatus = StatusIn(reason);
      }
    } else if (state == WebSocketState::Open && dropped.empty()) {
      dropped = reason;
    }
  }

  // Qt names the status of a refused opening only in its error text, such as "Unhandled http status code: 401".
  static int StatusIn(std::string_view reason) {
    constexpr std::string_view marker = "status code: ";
    const auto at = reason.find(marker);
    if (at == std::string_view::npos) {
      return 0;
    }
    int status = 0;
    for (std::size_t index = at + marker.size(); index < reason.size() && std::isdigit(reason[index]) != 0; ++index) {
      status = status * 10 + (reason[index] - '0');
    }
    return status >= 100 && status <= 599 ? status : 0;
  }

  void OnDisconnected() {
    const bool wasConnecting = state == WebSocketState::Connecting;
    const bool wasClosing = state == WebSocketState::CloseSent;
    if (state != WebSocketState::Aborted) {
      state = WebSocketState::Closed;
    }
    if (wasConnecting) {
      Answer(connecting, failure.empty() ? socket.errorString().toStdString() : failure);
      return;
    }

    const auto code = socket.closeCode();
    // Qt gives a line that ended without a close message the normal status; the error it reported before tells.
    const bool abnormal = code == QWebSocketProtocol::CloseCodeAbnormalDisconnection ||
                          (!wasClosing && !dropped.empty() && code == QWebSocketProtocol::CloseCodeNormal);
    if (wasClosing) {
      Answer(closing,
             abnormal ? fmt::format("The connection ended without a handshake: {}", socket.errorString().toStdString())
                      : std::string());
    }
    if (abnormal) {
      Arrive({.Error = fmt::format("The connection was lost: {}",
                                   dropped.empty() ? socket.errorString().toStdString() : dropped)});
    } else if (code == MessageTooBigClosure && !wasClosing) {
      // Either side may have found the message too large; this side takes up to its limit.
      Arrive({.Error = fmt::format("The connection ended over a message that was too large (this side takes {} bytes "
                                   "at most): {}",
                                   messageLimit, socket.closeReason().toStdString())});
    } else {
      Arrive({.Type = WebSocketMessageType::Close,
              .CloseStatus = static_cast<int>(code),
              .CloseDescription = socket.closeReason().toStdString()});
    }
  }

  void Arrive(WebSocketMessage message) {
    if (!receiving || receiving->IsDone()) {
      inbox->push_back(std::move(message));
      return;
    }
    const auto source = *std::exchange(receiving, std::nullopt);
    receiveCancelled.reset();
    // A receive cancelled meanwhile hands the message back, ahead of any that came later.
    mainThread.Post([source, kept = std::weak_ptr(inbox), message = std::move(message)]() mutable {
      if (const auto held = kept.lock(); !source.SetResult(message) && held) {
        held->push_front(std::move(message));
      }
    });
  }

  void Answer(std::optional<TaskSource<std::string>>& waiting, std::string outcome) {
    if (waiting) {
      mainThread.Post([source = *waiting, outcome = std::move(outcome)] { source.SetResult(outcome); });
    }
  }

  IExecutor& mainThread;
  std::int64_t messageLimit;
  QWebSocket socket;
  HttpHeaders headers;
  WebSocketState state = WebSocketState::None;
  std::string failure;
  int refusalStatus = 0;
  // Why an open connection failed, when it did.
  std::string dropped;
  // Messages that came while nobody was receiving. Shared with the work posted to the main thread, which may outlive
  // the connection.
  std::shared_ptr<std::deque<WebSocketMessage>> inbox = std::make_shared<std::deque<WebSocketMessage>>();
  std::optional<TaskSource<std::string>> connecting;
  std::optional<TaskSource<std::string>> closing;
  std::optional<TaskSource<WebSocketMessage>> receiving;
  CancellationRegistration connectCancelled;
  CancellationRegistration receiveCancelled;
  CancellationRegistration closeCancelled;
};

class QtWebSocketFactory final : public IWebSocketFactory {
 public:
  QtWebSocketFactory(IExecutor& mainThread, std::int64_t messageLimit)
      : mainThread(mainThread), messageLimit(messageLimit) {}

  std::unique_ptr<IWebSocket> Create() override { return std::make_unique<QtWebSocket>(mainThread, messageLimit); }

 private:
  IExecutor& mainThread;
  std::int64_t messageLimit;
};

}  // namespace

std::unique_ptr<IWebSocketFactory> MakeQtWebSocketFactory(IExecutor& mainThread, std::int64_t messageLimit) {
  return std::make_unique<QtWebSocketFactory>(mainThread, messageLimit);
}

}  // namespace Tavrin
