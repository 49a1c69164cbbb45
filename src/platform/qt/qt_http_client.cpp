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

HttpResponse ReadReply(QNetworkReply& reply) {
  HttpResponse response;
  const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) {
    response.Failure = reply.errorString().toStdString();
    return response;
  }
  response.StatusCode = status.toInt();
  response.Reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
  for (const auto& [name, value] : reply.rawHeaderPairs()) {
    response.Headers.emplace_back(ToStd(name), ToStd(value));
  }
  response.Body = ToStd(reply.readAll());
  return response;
}

std::string RefusalOf(const QUrl& url, const std::string& text) {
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
    const QUrl url(QString::fromStdString(request.Url), QUrl::StrictMode);
    if (auto refusal = RefusalOf(url, request.Url); !refusal.empty()) {
      HttpResponse refused;
      refused.Failure = std::move(refusal);
      source.SetResult(std::move(refused));
      return source.GetTask();
    }
    if (cancellation.IsCancelled()) {
      source.Cancel();
      return source.GetTask();
    }

    QNetworkRequest message(url);
    for (const auto& [name, value] : request.Headers) {
      message.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    if (!request.ContentType.empty()) {
      message.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromStdString(request.ContentType));
    }
    QNetworkReply* reply = network.sendCustomRequest(message, QByteArray::fromStdString(request.Method),
                                                     QByteArray::fromStdString(request.Body));

    // The abort is queued to Qt's thread, since cancelling may happen anywhere.
    auto registration = std::make_shared<CancellationRegistration>(
        cancellation.OnCancel([this, source, watched = QPointer<QNetworkReply>(reply)] {
          source.Cancel();
          QMetaObject::invokeMethod(
              &network,
              [watched] {
                if (watched) {
                  watched->abort();
                }
              },
              Qt::QueuedConnection);
        }));
    QObject::connect(reply, &QNetworkReply::finished, &network, [this, reply, source, registration]() mutable {
      registration.reset();
      mainThread.Post([source, response = ReadReply(*reply)]() mutable { source.SetResult(std::move(response)); });
      reply->deleteLater();
    });
    return source.GetTask();
  }

 private:
  IExecutor& mainThread;
  QNetworkAccessManager network;
};

}  // namespace

std::unique_ptr<IHttpClient> MakeQtHttpClient(IExecutor& mainThread) {
  return std::make_unique<QtHttpClient>(mainThread);
}

}  // namespace Tavrin
