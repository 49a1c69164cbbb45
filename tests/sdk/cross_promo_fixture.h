// What the cross-promotion tests share: a loopback server reached over real sockets by the Qt client, a frame loop
// whose real time the module's waits run on, and the virtual time at which each request went out.
#pragma once

#include <chrono>
#include <thread>

#include "base/async/executor.h"
#include "engine/scene/frame_loop.h"
#include "platform/qt/network.h"
#include "sdk/cross_promo/network_handler.h"
#include "sdk/cross_promo/platform.h"
#include "sdk_fixture.h"
#include "support/loopback_http_server.h"

namespace Ombrel::Testing {

// Forwards to another client and notes when, on the loop's real time, each request left and how many are out. The
// loopback server speaks no TLS, so an https address on it is fetched plainly, as code that upgrades links needs.
class TimedHttpClient final : public Tavrin::IHttpClient {
 public:
  TimedHttpClient(Tavrin::IHttpClient& inner, Tavrin::FrameLoop& loop) : inner(inner), loop(loop) {}

  static void Plain(Tavrin::HttpRequest& request) {
    constexpr std::string_view secure = "https://127.0.0.1:";
    if (request.Url.starts_with(secure)) {
      request.Url = "http://127.0.0.1:" + request.Url.substr(secure.size());
    }
  }

  Tavrin::Task<Tavrin::HttpResponse> Send(Tavrin::HttpRequest request,
                                          Tavrin::CancellationToken cancellation) override {
    Plain(request);
    SentAt.push_back(loop.Time().RealTime);
    Sent.push_back(request);
    if (LimitOnLoop && request.Timeout) {
      co_return co_await SendLimitedOnLoop(std::move(request));
    }
    ++InFlight;
    const Tavrin::HttpResponse response = co_await inner.Send(std::move(request), cancellation);
    --InFlight;
    co_return response;
  }

  Tavrin::Task<Tavrin::HttpDownloadResult> Download(Tavrin::HttpDownload download,
                                                    Tavrin::CancellationToken cancellation) override {
    Plain(download.Request);
    Sent.push_back(download.Request);
    ++InFlight;
    const Tavrin::HttpDownloadResult result = co_await inner.Download(std::move(download), cancellation);
    --InFlight;
    co_return result;
  }

  std::vector<double> SentAt;
  std::vector<Tavrin::HttpRequest> Sent;
  int InFlight = 0;
  // A request's time-out then runs on the loop's real time instead of the wall clock, for limits too long to wait out:
  // the request goes without one and is abandoned as timed out once the loop has run that long. It is not counted in
  // flight, since its answer may never come.
  bool LimitOnLoop = false;

 private:
  Tavrin::Task<Tavrin::HttpResponse> SendLimitedOnLoop(Tavrin::HttpRequest request) {
    const auto limit = *request.Timeout;
    request.Timeout.reset();
    Tavrin::CancellationSource abandon;
    const Tavrin::Task<Tavrin::HttpResponse> sending = inner.Send(std::move(request), abandon.Token());
    const Tavrin::Task<> expiry =
        loop.Delay(Tavrin::TimeSpan::FromMilliseconds(static_cast<double>(limit.count())), Tavrin::TimeKind::Real);
    if (co_await Tavrin::WhenAny({sending, expiry}) == 0) {
      co_return sending.Result();
    }
    abandon.Cancel();
    co_return Tavrin::HttpResponse{.Failure = "Operation timed out", .FailureKind = Tavrin::HttpFailureKind::TimedOut};
  }

  Tavrin::IHttpClient& inner;
  Tavrin::FrameLoop& loop;
};

class CrossPromoTest : public SdkTest {
 protected:
  CrossPromoTest() {
    CrossPromo::UseCrossPromoPlatform({.Http = &timed,
                                       .Loop = &loop,
                                       .Packages = &packages,
                                       .Reachability = nullptr,
                                       .Region = "DE",
                                       .DeviceModel = "Test Model",
                                       .OperatingSystem = "Linux 6",
                                       .Screen = [this] { return screen; },
                                       .RequestTimeout = std::chrono::milliseconds(400)});
    CrossPromo::NetworkHandler::SetOffline(false);
  }

  ~CrossPromoTest() override {
    CrossPromo::UseCrossPromoPlatform({});
    CrossPromo::NetworkHandler::SetOffline(false);
  }

  // Lets the requests that are out come back, for at most ten seconds of the wall clock.
  void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      Tavrin::Testing::LoopbackHttpServer::RunEvents(2);
      mainThread.RunPending();
      if (timed.InFlight > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    } while (timed.InFlight > 0 && std::chrono::steady_clock::now() < deadline);
    mainThread.RunPending();
  }

  // Frames of a quarter second, each after the network has answered, until the condition holds or the time is up.
  template <typename Condition>
  bool RunUntil(Condition condition, double seconds) {
    const double end = loop.Time().RealTime + seconds;
    Settle();
    while (!condition() && loop.Time().RealTime < end) {
      loop.RunFrame(Tavrin::TimeSpan::FromSeconds(0.25));
      Settle();
    }
    return condition();
  }

  void Run(double seconds) {
    RunUntil([] { return false; }, seconds);
  }

  // For what a worker thread does in real time, such as decoding pictures: frames go on, a quarter second of the
  // clock each, with a pause of a millisecond between them, for at most that many real seconds.
  template <typename Condition>
  bool RunUntilDone(Condition condition, double realSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    Settle();
    while (!condition() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      loop.RunFrame(Tavrin::TimeSpan::FromSeconds(0.25));
      Settle();
    }
    return condition();
  }

  template <typename T>
  T Await(const Tavrin::Task<T>& task, double seconds = 120) {
    RunUntil([&] { return task.IsDone(); }, seconds);
    return task.Result();
  }

  Tavrin::FrameLoop loop;
  Tavrin::QueueExecutor mainThread;
  std::unique_ptr<Tavrin::IHttpClient> qt = Tavrin::MakeQtHttpClient(mainThread);
  TimedHttpClient timed{*qt, loop};
  Tavrin::RecordingPackageManager packages;
  CrossPromo::ScreenSize screen{1920, 1080};
  Tavrin::Testing::LoopbackHttpServer server;
};

}  // namespace Ombrel::Testing
