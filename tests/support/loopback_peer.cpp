#include "support/loopback_peer.h"

#include <atomic>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <fmt/format.h>
#include <sys/socket.h>

#include "base/codecs.h"

namespace Tavrin::Testing {
namespace {

// What a request may carry before the peer takes it for garbage and drops the line.
constexpr qsizetype BufferLimit = 8 * 1024 * 1024;
constexpr std::string_view AcceptSuffix = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

enum Opcode : std::uint8_t { Continuation = 0x0, Text = 0x1, Binary = 0x2, Close = 0x8, Ping = 0x9, Pong = 0xA };

// A frame from the server side: final, unmasked.
QByteArray Frame(Opcode opcode, const QByteArray& payload) {
  QByteArray frame;
  frame.append(static_cast<char>(0x80 | opcode));
  const auto size = static_cast<std::uint64_t>(payload.size());
  if (size < 126) {
    frame.append(static_cast<char>(size));
  } else if (size <= 0xFFFF) {
    frame.append(static_cast<char>(126));
    frame.append(static_cast<char>(size >> 8));
    frame.append(static_cast<char>(size & 0xFF));
  } else {
    frame.append(static_cast<char>(127));
    for (int shift = 56; shift >= 0; shift -= 8) {
      frame.append(static_cast<char>((size >> shift) & 0xFF));
    }
  }
  return frame + payload;
}

QByteArray CloseFrame(std::uint16_t status, const QByteArray& reason) {
  QByteArray payload;
  payload.append(static_cast<char>(status >> 8));
  payload.append(static_cast<char>(status & 0xFF));
  return Frame(Close, payload + reason);
}

QByteArray HttpAnswer(int status, std::string_view reason, const QByteArray& body) {
  return QByteArray::fromStdString(fmt::format("HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: "
                                               "{}\r\nConnection: close\r\n\r\n",
                                               status, reason, body.size())) +
         body;
}

QByteArray ToBytes(const std::string& text) {
  return {text.data(), static_cast<qsizetype>(text.size())};
}

struct Connection {
  QTcpSocket* Socket = nullptr;
  QByteArray Buffer;
  QByteArray Message;
  bool IsWebSocket = false;
  bool Closing = false;
  bool Gone = false;
};

}  // namespace

class LoopbackPeer::Core {
 public:
  Core(Answerer answerer, Settings settings) : answerer(std::move(answerer)), settings(std::move(settings)) {
    // Qt runs no event loop, on any thread, without an application object.
    if (!QCoreApplication::instance()) {
      static int count = 1;
      static char name[] = "loopback-peer";
      static char* arguments[] = {name, nullptr};
      new QCoreApplication(count, arguments);
    }
    thread.start();
    context->moveToThread(&thread);
    OnThread([this] {
      server = new QTcpServer(context);
      server->setMaxPendingConnections(64);
      QObject::connect(server, &QTcpServer::newConnection, context, [this] { Accept(); });
      QTimer::singleShot(std::chrono::milliseconds(this->settings.Life), context, [this] {
        expired = true;
        StopListening();
        thread.quit();
      });
    });
  }

  ~Core() {
    OnThread([this] { StopListening(); });
    thread.quit();
    thread.wait();
    // The thread has ended, so nothing else touches its objects.
    delete context;
  }

  // Runs the work on the peer's thread and waits for it, and throws what the work threw. False when the peer's life
  // is over and nothing ran.
  bool OnThread(std::function<void()> work) {
    if (expired || !thread.isRunning()) {
      return false;
    }
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    QMetaObject::invokeMethod(
        context,
        [work = std::move(work), done] {
          try {
            work();
            done->set_value();
          } catch (...) {
            done->set_exception(std::current_exception());
          }
        },
        Qt::QueuedConnection);
    if (finished.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      return false;
    }
    finished.get();
    return true;
  }

  void Listen() {
    const bool ran = OnThread([this] {
      if (server->isListening()) {
        return;
      }
      if (!server->listen(QHostAddress::LocalHost, port)) {
        throw std::runtime_error("The loopback peer cannot listen: " + server->errorString().toStdString());
      }
      const std::scoped_lock lock(mutex);
      port = server->serverPort();
    });
    if (!ran) {
      throw std::runtime_error("The loopback peer's thread does not run");
    }
  }

  void Drop() {
    OnThread([this] { StopListening(); });
  }

  void Arm(PeerFault fault) {
    const std::scoped_lock lock(mutex);
    armed.push_back(fault);
  }

  bool Release() {
    bool released = false;
    OnThread([this, &released] {
      if (!late) {
        return;
      }
      const auto [connection, bytes] = *std::exchange(late, std::nullopt);
      if (!connection->Gone) {
        connection->Socket->write(Frame(Binary, bytes));
        released = true;
      }
    });
    return released;
  }

  std::uint16_t Port() const {
    const std::scoped_lock lock(mutex);
    return port;
  }

  template <typename T>
  T Locked(const T& field) const {
    const std::scoped_lock lock(mutex);
    return field;
  }

  int logins = 0;
  int openings = 0;
  int answered = 0;
  std::string lastAuthorization;
  std::string maintenance;

 private:
  // Takes the first armed fault of those given, if any.
  std::optional<PeerFault> Take(std::initializer_list<PeerFault> kinds) {
    const std::scoped_lock lock(mutex);
    for (auto fault = armed.begin(); fault != armed.end(); ++fault) {
      if (std::find(kinds.begin(), kinds.end(), *fault) != kinds.end()) {
        const PeerFault taken = *fault;
        armed.erase(fault);
        return taken;
      }
    }
    return std::nullopt;
  }

  void StopListening() {
    if (server) {
      server->close();
    }
    for (const auto& [socket, connection] : std::map(connections)) {
      socket->abort();
    }
    late.reset();
  }

  void Accept() {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
      auto connection = std::make_shared<Connection>();
      connection->Socket = socket;
      connections[socket] = connection;
      QObject::connect(socket, &QTcpSocket::readyRead, context, [this, connection] { Read(connection); });
      QObject::connect(socket, &QTcpSocket::disconnected, context, [this, connection] {
        connection->Gone = true;
        connections.erase(connection->Socket);
        connection->Socket->deleteLater();
      });
    }
  }

  void Read(const std::shared_ptr<Connection>& connection) {
    if (connection->Gone) {
      return;
    }
    connection->Buffer += connection->Socket->readAll();
    if (connection->Buffer.size() > BufferLimit) {
      connection->Socket->abort();
      return;
    }
    if (!connection->IsWebSocket) {
      ReadHttp(connection);
    }
    if (connection->IsWebSocket && !connection->Gone) {
      ReadFrames(connection);
    }
  }

  void ReadHttp(const std::shared_ptr<Connection>& connection) {
    QByteArray& buffer = connection->Buffer;
    const auto end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
      return;
    }
    QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.takeFirst().trimmed().split(' ');
    std::map<QByteArray, QByteArray> headers;
    for (const QByteArray& line : lines) {
      const auto colon = line.indexOf(':');
      if (colon > 0) {
        headers[line.left(colon).trimmed().toLower()] = line.mid(colon + 1).trimmed();
      }
    }
    const qsizetype length = headers.contains("content-length") ? headers["content-length"].toLongLong() : 0;
    if (length < 0 || buffer.size() < end + 4 + length) {
      return;
    }
    buffer.remove(0, end + 4 + length);
    const QByteArray method = requestLine.value(0);
    const QByteArray path = requestLine.value(1);
    QTcpSocket* socket = connection->Socket;
    if (method == "POST" && path == "/login") {
      socket->write(Login());
      socket->disconnectFromHost();
    } else if (method == "GET" && path.startsWith("/status/")) {
      const std::string log = Locked(maintenance);
      socket->write(HttpAnswer(200, "OK", ToBytes(fmt::format(R"({{"Log":{}}})", log.empty() ? "null" : log))));
      socket->disconnectFromHost();
    } else if (method == "GET" && path == "/api" && headers["upgrade"].toLower() == "websocket") {
      Open(connection, headers);
    } else {
      socket->write(HttpAnswer(404, "Not Found", "{}"));
      socket->disconnectFromHost();
    }
  }

  QByteArray Login() {
    if (Take({PeerFault::RefuseLogin})) {
      return HttpAnswer(401, "Unauthorized", "{}");
    }
    const std::scoped_lock lock(mutex);
    ++logins;
    const std::string claims = R"({"nbf":0,"exp":4000000000,"unique_name":"player-1"})";
    const std::string token = "h." + ToBase64(claims) + ".s" + std::to_string(logins);
    issued.insert(token);
    return HttpAnswer(200, "OK", ToBytes(fmt::format(R"({{"AccessToken":"{}","PublicId":"p-1"}})", token)));
  }

  void Open(const std::shared_ptr<Connection>& connection, std::map<QByteArray, QByteArray>& headers) {
    const std::string authorization = headers["authorization"].toStdString();
    const std::string token = authorization.starts_with("Bearer ") ? authorization.substr(7) : std::string();
    bool known = false;
    {
      const std::scoped_lock lock(mutex);
      ++openings;
      lastAuthorization = authorization;
      known = issued.contains(token);
    }
    if (known && Take({PeerFault::RefuseUpgrade})) {
      const std::scoped_lock lock(mutex);
      issued.erase(token);
      known = false;
    }
    QTcpSocket* socket = connection->Socket;
    if (!Locked(maintenance).empty()) {
      socket->write(HttpAnswer(503, "Service Unavailable", "{}"));
      socket->disconnectFromHost();
      return;
    }
    if (!known) {
      socket->write(HttpAnswer(401, "Unauthorized", "{}"));
      socket->disconnectFromHost();
      return;
    }
    const QByteArray accept =
        QCryptographicHash::hash(headers["sec-websocket-key"] + QByteArray(AcceptSuffix.data(), AcceptSuffix.size()),
                                 QCryptographicHash::Sha1)
            .toBase64();
    socket->write(
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        accept + "\r\n\r\n");
    connection->IsWebSocket = true;
  }

  // Takes every whole frame of the buffer; a frame that is still coming waits for more bytes.
  void ReadFrames(const std::shared_ptr<Connection>& connection) {
    QByteArray& buffer = connection->Buffer;
    while (!connection->Gone && buffer.size() >= 2) {
      const auto first = static_cast<std::uint8_t>(buffer[0]);
      const auto second = static_cast<std::uint8_t>(buffer[1]);
      std::uint64_t length = second & 0x7F;
      qsizetype offset = 2;
      if (length == 126 || length == 127) {
        const int width = length == 126 ? 2 : 8;
        if (buffer.size() < offset + width) {
          return;
        }
        length = 0;
        for (int index = 0; index < width; ++index) {
          length = (length << 8) | static_cast<std::uint8_t>(buffer[offset + index]);
        }
        offset += width;
      }
      const bool masked = (second & 0x80) != 0;
      if (length > static_cast<std::uint64_t>(BufferLimit) || !masked) {
        // A client masks every frame; this one is no client.
        connection->Socket->abort();
        return;
      }
      if (buffer.size() < offset + 4 + static_cast<qsizetype>(length)) {
        return;
      }
      const QByteArray mask = buffer.mid(offset, 4);
      QByteArray payload = buffer.mid(offset + 4, static_cast<qsizetype>(length));
      for (qsizetype index = 0; index < payload.size(); ++index) {
        payload[index] = static_cast<char>(payload[index] ^ mask[index % 4]);
      }
      buffer.remove(0, offset + 4 + static_cast<qsizetype>(length));
      switch (first & 0x0F) {
        case Continuation:
        case Binary:
          connection->Message += payload;
          if ((first & 0x80) != 0) {
            Answer(connection, std::exchange(connection->Message, {}));
          }
          break;
        case Close:
          if (!connection->Closing) {
            connection->Closing = true;
            connection->Socket->write(Frame(Close, payload.left(2)));
          }
          connection->Socket->disconnectFromHost();
          return;
        case Ping:
          connection->Socket->write(Frame(Pong, payload));
          break;
        default:
          break;
      }
    }
  }

  void Answer(const std::shared_ptr<Connection>& connection, const QByteArray& message) {
    QTcpSocket* socket = connection->Socket;
    const auto fault =
        Take({PeerFault::CloseFrame, PeerFault::CloseWithoutFrame, PeerFault::Reset, PeerFault::ShortFrame,
              PeerFault::OverlongMessage, PeerFault::BadJson, PeerFault::UnknownWord, PeerFault::EmptyWord,
              PeerFault::LateAnswer, PeerFault::LoseAnswer});
    if (fault == PeerFault::CloseFrame) {
      connection->Closing = true;
      socket->write(CloseFrame(1001, "server stops"));
      // The client answers the close; one that does not is dropped.
      QTimer::singleShot(std::chrono::seconds(2), socket, [socket] { socket->abort(); });
      return;
    }
    if (fault == PeerFault::CloseWithoutFrame) {
      socket->disconnectFromHost();
      return;
    }
    if (fault == PeerFault::Reset) {
      const linger resetOnClose{.l_onoff = 1, .l_linger = 0};
      setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &resetOnClose,
                 sizeof resetOnClose);
      socket->abort();
      return;
    }

    const std::string bytes = message.toStdString();
    auto request = std::make_shared<BinaryRequest>(BinaryRequest::FromBytes(bytes));
    BinaryResponse response = BinaryRequest::Verify(bytes, settings.SigningKey)
                                  ? answerer(request)
                                  : BinaryResponse::Error(request, ErrorModel("The request is not signed", 401));
    if (fault == PeerFault::LoseAnswer) {
      socket->disconnectFromHost();
      return;
    }
    if (fault == PeerFault::BadJson) {
      response = BinaryResponse::Ok(request, Payload{CommunicationMessageFormat::Json, "{\"Total\": 4"});
    } else if (fault == PeerFault::UnknownWord) {
      response = BinaryResponse::Ok(request, Payload{CommunicationMessageFormat(0x0800), "{}"});
    } else if (fault == PeerFault::EmptyWord) {
      response = BinaryResponse::Ok(request, Payload{CommunicationMessageFormat::None, ""});
    }
    QByteArray answer = ToBytes(response.GetBytes());
    if (fault == PeerFault::ShortFrame) {
      answer.truncate(20);
    } else if (fault == PeerFault::OverlongMessage) {
      answer.append(QByteArray(static_cast<qsizetype>(settings.OverlongBytes) - answer.size(), '\0'));
    }
    {
      const std::scoped_lock lock(mutex);
      ++answered;
    }
    if (fault == PeerFault::LateAnswer) {
      late.emplace(connection, answer);
      return;
    }
    socket->write(Frame(Binary, answer));
  }

  Answerer answerer;
  Settings settings;
  QThread thread;
  QObject* context = new QObject;
  QTcpServer* server = nullptr;
  std::map<QTcpSocket*, std::shared_ptr<Connection>> connections;
  std::optional<std::pair<std::shared_ptr<Connection>, QByteArray>> late;

  mutable std::mutex mutex;
  std::uint16_t port = 0;
  std::deque<PeerFault> armed;
  std::set<std::string> issued;
  std::atomic<bool> expired = false;

  friend class LoopbackPeer;
};

LoopbackPeer::LoopbackPeer(Answerer answerer, Settings settings)
    : core(std::make_unique<Core>(std::move(answerer), std::move(settings))) {
  Start();
}

LoopbackPeer::~LoopbackPeer() = default;

void LoopbackPeer::Start() {
  core->Listen();
}
void LoopbackPeer::Stop() {
  core->Drop();
}
std::uint16_t LoopbackPeer::Port() const {
  return core->Port();
}

std::string LoopbackPeer::ApiUrl() const {
  return fmt::format("ws://127.0.0.1:{}/api", Port());
}
std::string LoopbackPeer::LoginUrl() const {
  return fmt::format("http://127.0.0.1:{}/login", Port());
}
std::string LoopbackPeer::MaintenanceUrl() const {
  return fmt::format("http://127.0.0.1:{}/status", Port());
}

void LoopbackPeer::Arm(PeerFault fault) {
  core->Arm(fault);
}
void LoopbackPeer::SetMaintenance(std::string log) {
  const std::scoped_lock lock(core->mutex);
  core->maintenance = std::move(log);
}
bool LoopbackPeer::ReleaseLateAnswer() {
  return core->Release();
}

int LoopbackPeer::Logins() const {
  return core->Locked(core->logins);
}
int LoopbackPeer::Openings() const {
  return core->Locked(core->openings);
}
int LoopbackPeer::AnsweredRequests() const {
  return core->Locked(core->answered);
}
std::string LoopbackPeer::LastAuthorization() const {
  return core->Locked(core->lastAuthorization);
}

}  // namespace Tavrin::Testing
