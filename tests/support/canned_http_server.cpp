#include "support/canned_http_server.h"

#include <future>
#include <mutex>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace Tavrin::Testing {

namespace {

// The length of the request once its head and the body that the head announces are in; 0 before.
qsizetype WholeRequestLength(const QByteArray& received) {
  const qsizetype headEnd = received.indexOf("\r\n\r\n");
  if (headEnd < 0) {
    return 0;
  }
  qsizetype bodyLength = 0;
  for (const QByteArray& line : received.left(headEnd).split('\n')) {
    const QByteArray trimmed = line.trimmed();
    if (trimmed.toLower().startsWith("content-length:")) {
      bodyLength = trimmed.mid(static_cast<qsizetype>(sizeof("content-length:") - 1)).trimmed().toLongLong();
    }
  }
  const qsizetype whole = headEnd + 4 + bodyLength;
  return received.size() >= whole ? whole : 0;
}

}  // namespace

// Listens on a thread of its own, so that a test may wait on something else, such as a game in another process.
struct CannedHttpServer::Listener {
  explicit Listener(QByteArray cannedAnswer) : answer(std::move(cannedAnswer)) {
    // Qt runs no event loop, on any thread, without an application object.
    if (!QCoreApplication::instance()) {
      static int count = 1;
      static char name[] = "canned-http-server";
      static char* arguments[] = {name, nullptr};
      new QCoreApplication(count, arguments);
    }
    thread.start();
    context->moveToThread(&thread);
    std::promise<void> listening;
    QMetaObject::invokeMethod(
        context,
        [this, &listening] {
          server = new QTcpServer(context);
          server->listen(QHostAddress::LocalHost);
          port = server->serverPort();
          QObject::connect(server, &QTcpServer::newConnection, context, [this] { Accept(); });
          listening.set_value();
        },
        Qt::QueuedConnection);
    listening.get_future().wait();
  }

  ~Listener() {
    thread.quit();
    thread.wait();
    // The thread has ended, so nothing else touches its objects.
    delete context;
  }

  void Accept() {
    QTcpSocket* peer = server->nextPendingConnection();
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(peer, &QTcpSocket::readyRead, context, [this, peer, pending] {
      const QByteArray chunk = peer->readAll();
      *pending += chunk;
      const qsizetype whole = WholeRequestLength(*pending);
      {
        const std::scoped_lock lock(mutex);
        received += chunk;
        if (whole > 0) {
          requests.push_back(pending->left(whole).toStdString());
        }
      }
      if (whole == 0) {
        return;
      }
      pending->remove(0, whole);
      if (!answer.isEmpty()) {
        peer->write(answer);
        peer->disconnectFromHost();
      }
    });
  }

  QByteArray answer;
  QThread thread;
  QObject* context = new QObject;
  QTcpServer* server = nullptr;
  std::uint16_t port = 0;
  mutable std::mutex mutex;
  QByteArray received;
  std::vector<std::string> requests;
};

CannedHttpServer::CannedHttpServer(std::string answer)
    : listener(std::make_unique<Listener>(QByteArray::fromStdString(answer))) {}

CannedHttpServer::~CannedHttpServer() = default;

std::string CannedHttpServer::Address(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(listener->port) + std::string(path);
}

std::vector<std::string> CannedHttpServer::Requests() const {
  const std::scoped_lock lock(listener->mutex);
  return listener->requests;
}

std::string CannedHttpServer::Received() const {
  const std::scoped_lock lock(listener->mutex);
  return listener->received.toStdString();
}

}  // namespace Tavrin::Testing
