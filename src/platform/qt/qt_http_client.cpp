/*
 * Sends HTTP requests and downloads files through Qt's network manager, giving each caller a task
 * that is settled later. A refused address or an already cancelled token settles the task before
 * anything is sent. Otherwise the reply's signals do the work on Qt's thread, and the finished
 * handler reads the reply and posts the result to the main-thread queue. Cancelling settles the
 * task first and then queues an abort of the reply. Send keeps the body in memory, while Download
 * writes it to its destination as it arrives.
 */
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <fmt/format.h>

#include "platform/qt/network.h"

namespace Tavrin {
namespace {

std::string ToStd(const QByteArray& bytes) {
  return bytes.toStdString();
}

HttpFailureKind KindOf(QNetworkReply::NetworkError error, bool timeLimited) {
  switch (error) {
    case QNetworkReply::TimeoutError:
      return HttpFailureKind::TimedOut;
    // A transfer time-out aborts the reply; a cancelled request never reads its reply.
    case QNetworkReply::OperationCanceledError:
      // Qt reports one error for both kinds of abort, so only the request's having had a time
      // limit tells them apart.
      return timeLimited ? HttpFailureKind::TimedOut : HttpFailureKind::Other;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
      return HttpFailureKind::NoConnection;
    default:
      return HttpFailureKind::Other;
  }
}

HttpResponse ReadReply(QNetworkReply& reply, bool withBody = true, bool timeLimited = false) {
  HttpResponse response;
  const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Having a status decides what counts as an answer: a 404 comes back with its StatusCode and no
  // Failure, while a refused connection has no status and fills Failure and FailureKind instead.
  if (!status.isValid()) {
    response.Failure = reply.errorString().toStdString();
    response.FailureKind = KindOf(reply.error(), timeLimited);
    return response;
  }
  response.StatusCode = status.toInt();
  response.Reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
  for (const auto& [name, value] : reply.rawHeaderPairs()) {
    response.Headers.emplace_back(ToStd(name), ToStd(value));
  }
  if (withBody) {
    response.Body = ToStd(reply.readAll());
  }
  return response;
}

std::string RefusalOf(const QUrl& url, const std::string& text) {
  // An empty result means the address is accepted. Text without a host stops here; an ftp address
  // with a host passes this test and is refused by the next.
  if (!url.isValid() || url.host().isEmpty()) {
    return fmt::format("\"{}\" is not a valid address", text);
  }
  if (url.scheme() != "http" && url.scheme() != "https") {
    return fmt::format("\"{}\" is not an http or https address", text);
  }
  return {};
}

class QtHttpClient final : public IHttpClient {
 public:
  explicit QtHttpClient(IExecutor& mainThread) : mainThread(mainThread) {}

  Task<HttpResponse> Send(HttpRequest request, CancellationToken cancellation) override {
    const TaskSource<HttpResponse> source;
    // Strict parsing makes a malformed address invalid, where Qt's default mode would try to
    // repair it.
    const QUrl url(QString::fromStdString(request.Url), QUrl::StrictMode);
    if (SettledBeforeSending(url, request, cancellation, source)) {
      return source.GetTask();
    }

    QNetworkRequest message = MessageFor(url, request);
    if (!request.ContentType.empty()) {
      // Set after the request's own headers, so it replaces a Content-Type given among them.
      message.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromStdString(request.ContentType));
    }
    QNetworkReply* reply = network.sendCustomRequest(message, QByteArray::fromStdString(request.Method),
                                                     QByteArray::fromStdString(request.Body));

    auto registration = AbortOnCancel(cancellation, source, reply);
    // With the manager as context, the handler is disconnected when the client is destroyed and
    // cannot reach a dead `this`.
    QObject::connect(reply, &QNetworkReply::finished, &network,
                     [this, reply, source, registration, timeLimited = request.Timeout.has_value()]() mutable {
                       registration.reset();
                       // The reply is read here, on its own thread and before its deletion; only
                       // the finished response travels to the queue.
                       mainThread.Post([source, response = ReadReply(*reply, true, timeLimited)]() mutable {
                         source.SetResult(std::move(response));
                       });
                       // The reply is still emitting this signal, so it may not be deleted
                       // directly.
                       reply->deleteLater();
                     });
    return source.GetTask();
  }

  Task<HttpDownloadResult> Download(HttpDownload download, CancellationToken cancellation) override {
    const TaskSource<HttpDownloadResult> source;
    const QUrl url(QString::fromStdString(download.Request.Url), QUrl::StrictMode);
    if (SettledBeforeSending(url, download.Request, cancellation, source)) {
      return source.GetTask();
    }
    QNetworkReply* reply = network.get(MessageFor(url, download.Request));
    // Shared by the handlers below, so the file and its first write error live until the last of
    // them is gone.
    struct Transfer {
      QFile File;
      std::error_code WriteError;
    };
    auto transfer = std::make_shared<Transfer>();
    transfer->File.setFileName(QString::fromStdString(download.Destination.string()));

    auto registration = AbortOnCancel(cancellation, source, reply);
    // Only a successful answer's body is written; a failed write ends the transfer.
    QObject::connect(reply, &QNetworkReply::readyRead, &network, [reply, transfer] {
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      if (status < 200 || status > 299 || transfer->WriteError) {
        return;
      }
      const QByteArray bytes = reply->readAll();
      // Opened by the first successful bytes and emptied then; later chunks find it open and are
      // appended. An error page therefore never gets into the file.
      const bool opened = transfer->File.isOpen() || transfer->File.open(QIODevice::WriteOnly | QIODevice::Truncate);
      if (!opened || transfer->File.write(bytes) != bytes.size()) {
        // Must be set before the abort, which can emit finished straight away, and that handler
        // reads it.
        transfer->WriteError = transfer->File.error() == QFileDevice::ResourceError
                                   ? std::make_error_code(std::errc::no_space_on_device)
                                   : std::make_error_code(std::errc::io_error);
        reply->abort();
      }
    });
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, &network,
        [this, progress = download.Progress](qint64 received, qint64 total) {
          if (progress) {
            // Qt gives -1 for an unknown total, which is passed on as 0: 4096 received of -1
            // becomes progress(4096, 0). The callback is copied, so it may still run after the
            // reply is gone.
            mainThread.Post([progress, received, total] { progress(received, std::max<qint64>(total, 0)); });
          }
        });
    QObject::connect(
        reply, &QNetworkReply::finished, &network,
        [this, reply, source, registration, transfer, timeLimited = download.Request.Timeout.has_value()]() mutable {
          registration.reset();
          HttpDownloadResult result;
          // Without the body, since the readyRead handler has already taken it for the file.
          result.Response = ReadReply(*reply, false, timeLimited);
          result.WriteError = transfer->WriteError;
          // QFile buffers its writes, so a full disk may show only at this flush. It has to come
          // before the choice between keeping and removing the file.
          if (transfer->File.isOpen() && !transfer->File.flush()) {
            result.WriteError = std::make_error_code(std::errc::io_error);
          }
          transfer->File.close();
          // A transfer aborted over a failed write may still carry its status 200, so the write
          // error is tested as well. Either way the partial file is removed.
          if (!result.Response.IsSuccess() || result.WriteError) {
            transfer->File.remove();
          } else if (!transfer->File.exists() && !transfer->File.open(QIODevice::WriteOnly)) {
            // An empty body writes no bytes, yet the file is there.
            result.WriteError = std::make_error_code(std::errc::io_error);
          }
          transfer->File.close();
          // Posted last, so that the file is complete and closed, or removed, before awaiting code
          // resumes.
          mainThread.Post([source, result = std::move(result)]() mutable { source.SetResult(std::move(result)); });
          reply->deleteLater();
        });
    return source.GetTask();
  }

 private:
  // These two overloads let SettledBeforeSending fill in a failure for both kinds of result.
  static HttpResponse& ResponseOf(HttpResponse& result) { return result; }
  static HttpResponse& ResponseOf(HttpDownloadResult& result) { return result.Response; }

  // Answers at once a request to an address that is not a web address, or one already cancelled; true when it did.
  template <typename Result>
  static bool SettledBeforeSending(const QUrl& url, const HttpRequest& request, const CancellationToken& cancellation,
                                   const TaskSource<Result>& source) {
    // The address is tested first, so a bad address gives its refusal even when the token is
    // already cancelled.
    if (auto refusal = RefusalOf(url, request.Url); !refusal.empty()) {
      Result refused;
      ResponseOf(refused).Failure = std::move(refusal);
      ResponseOf(refused).FailureKind = HttpFailureKind::Other;
      source.SetResult(std::move(refused));
      return true;
    }
    if (cancellation.IsCancelled()) {
      source.Cancel();
      return true;
    }
    return false;
  }

  // The request's headers and its limits on time and redirects.
  static QNetworkRequest MessageFor(const QUrl& url, const HttpRequest& request) {
    QNetworkRequest message(url);
    for (const auto& [name, value] : request.Headers) {
      message.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    if (request.Timeout) {
      // Qt takes 0 as no limit at all, so a time-out of zero or less becomes 1 millisecond
      // instead.
      message.setTransferTimeout(static_cast<int>(std::max<std::int64_t>(request.Timeout->count(), 1)));
    }
    if (!request.FollowRedirects) {
      // The redirect itself then becomes the answer, so a 302 reaches the caller with its headers.
      message.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    }
    return message;
  }

  // Ends the task at once; the abort is queued to Qt's thread, since cancelling may happen anywhere.
  template <typename Result>
  std::shared_ptr<CancellationRegistration> AbortOnCancel(const CancellationToken& cancellation,
                                                          const TaskSource<Result>& source, QNetworkReply* reply) {
    // Held through a shared pointer so that the finished handler can own the registration and let
    // go of it once the reply has ended.
    return std::make_shared<CancellationRegistration>(
        cancellation.OnCancel([this, source, watched = QPointer<QNetworkReply>(reply)] {
          source.Cancel();
          QMetaObject::invokeMethod(
              &network,
              [watched] {
                // The reply may have finished and been deleted while this call waited in the
                // queue; the QPointer is null by then. Testing it on Qt's thread, where replies
                // are deleted, leaves no gap before the abort.
                if (watched) {
                  watched->abort();
                }
              },
              Qt::QueuedConnection);
        }));
  }

  // Held by reference and used by the reply handlers, so the queue must outlive the client.
  IExecutor& mainThread;
  QNetworkAccessManager network;
};

}  // namespace

std::unique_ptr<IHttpClient> MakeQtHttpClient(IExecutor& mainThread) {
  return std::make_unique<QtHttpClient>(mainThread);
}

}  // namespace Tavrin
