/*
 * Serves HTTP on a loopback port from a thread of its own, so that a test can block while its
 * requests are answered. Bytes gather per connection until a request is whole; it is then
 * recorded, matched by path to a handler, a route's list or the list for other paths, and answered
 * once before the connection closes. The test's thread sets routes and reads records while the
 * server's thread answers, so both take the listener's mutex for that shared state.
 */
#include "support/loopback_http_server.h"

#include <future>
#include <map>
#include <mutex>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace Tavrin::Testing {

namespace {

void EnsureApplication() {
  // Qt runs no event loop, on any thread, without an application object.
  if (!QCoreApplication::instance()) {
    // QCoreApplication keeps referring to the count and the arguments, so they must live as long
    // as it does; hence static.
    static int count = 1;
    static char name[] = "loopback-http-server";
    static char* arguments[] = {name, nullptr};
    new QCoreApplication(count, arguments);
  }
}

// The request once its head and the body that the head announces are in; none before.
std::optional<std::pair<LoopbackRequest, qsizetype>> ReadRequest(const QByteArray& received) {
  const qsizetype headEnd = received.indexOf("\r\n\r\n");
  if (headEnd < 0) {
    return std::nullopt;
  }
  LoopbackRequest request;
  qsizetype bodyLength = 0;
  const QList<QByteArray> lines = received.left(headEnd).split('\n');
  const QList<QByteArray> start = lines.front().trimmed().split(' ');
  request.Method = start.value(0).toStdString();
  request.Target = start.value(1).toStdString();
  for (qsizetype index = 1; index < lines.size(); ++index) {
    const QByteArray line = lines[index].trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon < 0) {
      continue;
    }
    const QByteArray name = line.left(colon).trimmed();
    const QByteArray value = line.mid(colon + 1).trimmed();
    request.Headers.emplace_back(name.toStdString(), value.toStdString());
    if (name.toLower() == "content-length") {
      bodyLength = value.toLongLong();
    }
  }
  // Counts the head, the four bytes of the blank line and the body: a head of 40 bytes with a body
  // of 5 makes 49. The caller removes that many bytes from its buffer. Without a Content-Length
  // the body counts as empty.
  const qsizetype whole = headEnd + 4 + bodyLength;
  if (received.size() < whole) {
    return std::nullopt;
  }
  request.Body = received.mid(headEnd + 4, bodyLength).toStdString();
  request.Raw = received.left(whole).toStdString();
  return std::make_pair(std::move(request), whole);
}

// A raw answer goes out byte for byte, which allows malformed ones; otherwise the length is
// computed from the body.
QByteArray Written(const LoopbackAnswer& answer) {
  if (answer.Raw) {
    return QByteArray::fromStdString(*answer.Raw);
  }
  QByteArray text = "HTTP/1.1 " + QByteArray::number(answer.Status) + " Status\r\n";
  for (const auto& [name, value] : answer.Headers) {
    text += QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
  }
  text += "Content-Length: " + QByteArray::number(static_cast<qsizetype>(answer.Body.size())) + "\r\n";
  text += "Connection: close\r\n\r\n";
  text += QByteArray::fromStdString(answer.Body);
  return text;
}

}  // namespace

struct LoopbackHttpServer::Listener {
  Listener() {
    EnsureApplication();
    thread.start();
    // The server must be created in the thread whose event loop will serve it, so `context` moves
    // there first and the queued call runs there.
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
    // The lambda refers to the local promise, and `port` is set only there, so the constructor may
    // not return before it has run.
    listening.get_future().wait();
  }

  // The thread must have stopped before `context` is deleted from this one; the server goes with
  // it as its child.
  ~Listener() {
    thread.quit();
    thread.wait();
    delete context;
  }

  void Accept() {
    // One signal can stand for several waiting connections.
    while (QTcpSocket* peer = server->nextPendingConnection()) {
      auto pending = std::make_shared<QByteArray>();
      QObject::connect(peer, &QTcpSocket::readyRead, context, [this, peer, pending] {
        const QByteArray chunk = peer->readAll();
        {
          // Released before Answer is called, which locks the same non-recursive mutex.
          const std::scoped_lock lock(mutex);
          received += chunk;
        }
        *pending += chunk;
        const auto read = ReadRequest(*pending);
        if (!read) {
          return;
        }
        pending->remove(0, read->second);
        const LoopbackAnswer answer = Answer(read->first);
        // A stalled request gets no bytes and its connection stays open, so the client meets its
        // own timeout.
        if (!answer.Stall) {
          peer->write(Written(answer));
          peer->disconnectFromHost();
        }
      });
      QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
    }
  }

  // A handler runs with the mutex held, so it must not call this server's locking methods, such as
  // Requests. The query is cut off for matching: "/a?x=1" is looked up as "/a".
  LoopbackAnswer Answer(const LoopbackRequest& request) {
    const std::scoped_lock lock(mutex);
    requests.push_back(request);
    const std::string path = request.Target.substr(0, request.Target.find('?'));
    if (const auto handler = handlers.find(path); handler != handlers.end()) {
      return handler->second(request);
    }
    const auto route = routes.find(path);
    const std::vector<LoopbackAnswer>& answers = route != routes.end() ? route->second : others;
    if (answers.empty()) {
      return {.Status = 404, .Headers = {}, .Body = "no route", .Stall = false, .Raw = std::nullopt};
    }
    std::size_t& next = route != routes.end() ? served[path] : othersServed;
    // The last answer repeats once the list is used up: with two answers, three requests get the
    // first, the second and the second again. The list for other paths keeps one count for all of
    // them together.
    const LoopbackAnswer answer = answers[std::min(next, answers.size() - 1)];
    ++next;
    return answer;
  }

  QThread thread;
  QObject* context = new QObject;
  QTcpServer* server = nullptr;
  std::uint16_t port = 0;
  mutable std::mutex mutex;
  std::map<std::string, std::vector<LoopbackAnswer>> routes;
  std::map<std::string, std::size_t> served;
  std::map<std::string, std::function<LoopbackAnswer(const LoopbackRequest&)>> handlers;
  std::vector<LoopbackAnswer> others;
  std::size_t othersServed = 0;
  std::vector<LoopbackRequest> requests;
  QByteArray received;
};

LoopbackHttpServer::LoopbackHttpServer() : listener(std::make_unique<Listener>()) {}

LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::Route(const std::string& path, std::vector<LoopbackAnswer> answers) {
  const std::scoped_lock lock(listener->mutex);
  // Handlers are looked up before lists, so an older handler would hide this one. Setting the
  // route again also restarts its count.
  listener->handlers.erase(path);
  listener->routes[path] = std::move(answers);
  listener->served[path] = 0;
}

void LoopbackHttpServer::Route(const std::string& path,
                               std::function<LoopbackAnswer(const LoopbackRequest& request)> answer) {
  const std::scoped_lock lock(listener->mutex);
  listener->handlers[path] = std::move(answer);
}

void LoopbackHttpServer::RouteOthers(std::vector<LoopbackAnswer> answers) {
  const std::scoped_lock lock(listener->mutex);
  listener->others = std::move(answers);
  listener->othersServed = 0;
}

std::string LoopbackHttpServer::Received() const {
  const std::scoped_lock lock(listener->mutex);
  return listener->received.toStdString();
}

std::string LoopbackHttpServer::Address(std::string_view path) const {
  // Read without the lock, since the port is set before the constructor returns and does not
  // change afterwards.
  return "http://127.0.0.1:" + std::to_string(listener->port) + std::string(path);
}

std::vector<LoopbackRequest> LoopbackHttpServer::Requests() const {
  const std::scoped_lock lock(listener->mutex);
  return listener->requests;
}

// Compares the start of the whole target, query included: "/a" finds "/a?x=1" and also "/ab". It
// works on the copy that Requests made under the lock, so moving out of it leaves the record
// intact.
std::vector<LoopbackRequest> LoopbackHttpServer::RequestsTo(std::string_view path) const {
  std::vector<LoopbackRequest> found;
  for (auto& request : Requests()) {
    if (request.Target.starts_with(path)) {
      found.push_back(std::move(request));
    }
  }
  return found;
}

// Runs the events of the calling thread, which a Qt client living there needs; the server's own
// thread does not depend on it.
void LoopbackHttpServer::RunEvents(int milliseconds) {
  EnsureApplication();
  QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
}

std::string UnusedLoopbackAddress(std::string_view path) {
  EnsureApplication();
  // Listening briefly makes the system pick a free port; once closed, this listener no longer
  // accepts connections there.
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost);
  const std::string address = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + std::string(path);
  closed.close();
  return address;
}

}  // namespace Tavrin::Testing
