/*
 * Carries analytics events from the game to the collector through a queue. AnalyticsService stamps
 * an event and passes it to ClientSendingLayer, which converts it, queues it and, if idle, starts
 * one detached ProcessQueue coroutine that runs until the queue is empty. Each attempt to post
 * runs beside a time-out watch, and the two end each other through cancellation sources. The
 * layer's mutex guards the queue, the state and the current event. SetStandardData has to come
 * before SendEvent, or the event is dropped.
 */
#include "framework/services/analytics_collector.h"

#include "base/json/json.h"

namespace Tavrin {

namespace {

// The retention thresholds, in the order they are waited for.
const std::vector<TimeSpan> RetentionThresholds{TimeSpan::FromMinutes(5), TimeSpan::FromMinutes(15),
                                                TimeSpan::FromMinutes(30), TimeSpan::FromMinutes(60)};

// Cancels the post when the time-out passes first. The post's own end stops the watch through `finished`.
Task<> CancelAfter(Delay wait, TimeSpan timeout, CancellationSource post, CancellationToken finished) {
  co_await wait(timeout, finished);
  // A post that ended first has cancelled this token, and its source is then left alone.
  if (!finished.IsCancelled()) {
    post.Cancel();
  }
}

// A free coroutine, so that a cancelled post reaches the layer as an outcome rather than as its own unwinding.
Task<PostOutcome> Post(IHttpClient* client, HttpRequest request, CancellationToken cancellation) {
  try {
    co_await client->Send(std::move(request), std::move(cancellation));
  } catch (const TaskCancelled&) {
    // ProcessQueue repeats a post only on this outcome. A request that failed in another way
    // counts as completed, so its event is not posted again.
    co_return PostOutcome::Cancelled;
  } catch (const std::exception&) {
    // A failed request is done all the same.
  }
  co_return PostOutcome::Completed;
}

}  // namespace

std::string AnalyticsServerClient::EventAddress() const {
  std::string root = settings.ServerRootUrl;
  // The test for empty comes first because back() on an empty string is undefined. A root of
  // "base//" ends as "base/fire-event/".
  while (!root.empty() && root.back() == '/') {
    root.pop_back();
  }
  return root + "/fire-event/";
}

Task<PostOutcome> AnalyticsServerClient::SendEventToServerAsync(Kestro::UntypedAnalyticsEvent event,
                                                                CancellationToken cancellation) {
  // This is a plain function, so the address and the JSON are built before the coroutine starts.
  // Post then owns its request and keeps only a pointer to the client, which must outlive it.
  return Post(&httpClient,
              HttpRequest{.Method = "POST",
                          .Url = EventAddress(),
                          .Headers = {},
                          .ContentType = "application/json",
                          .Body = ToJson(event)},
              std::move(cancellation));
}

ClientSendingLayer::ClientSendingLayer(AnalyticsConfiguration given, AnalyticsCollectorEnvironment environmentGiven)
    : configuration(std::move(given)), environment(std::move(environmentGiven)) {
  if (environment.Http != nullptr && !configuration.ServerRootUrl.empty()) {
    // The configuration is copied, not moved, because Send still reads its data set.
    serverClient.emplace(configuration, *environment.Http);
  }
  // The callback holds a bare pointer to this layer and calls Send directly, past
  // AnalyticsService. Tracking starts last, when the client that Send looks for is already in
  // place.
  retentionSystem.emplace(Kestro::RetentionSystem::Dependencies{
      .Delay = environment.Wait,
      .RunTime = environment.RunTime,
      .Send = [this](std::shared_ptr<Kestro::AAnalyticsEvent> event) { Send(std::move(event)); }});
  retentionSystem->StartTrackingRetention(RetentionThresholds, retentionCancellation.Token());
}

ClientSendingLayer::~ClientSendingLayer() {
  retentionCancellation.Cancel();
  EndLifetime();
  // The post in flight is dropped with the layer; its coroutine has unwound already and looks at nothing.
  inFlight.Cancel();
}

void ClientSendingLayer::Send(std::shared_ptr<Kestro::AAnalyticsEvent> event) {
  Kestro::UntypedAnalyticsEvent untyped = Kestro::ToUntypedEvent(*event, configuration.Dataset);
  // Conversion and encoding happen before the lock, which is then held only for the queue.
  const std::string data = ToJson(untyped);
  bool start = false;
  {
    const std::scoped_lock lock(mutex);
    // Without a collector address nothing is posted, and nothing waits to be.
    if (serverClient) {
      workQueue.push_back(untyped);
      // The push and the change of state share one lock, so only one coroutine drains the queue.
      // Of three events sent in a row to an idle layer, the first starts it and the others just
      // join the queue while it is still working.
      if (state == State::Idle) {
        state = State::Working;
        start = true;
      }
    }
  }
  // ProcessQueue takes the same mutex, which is not recursive, so starting it under the lock could
  // deadlock.
  if (start) {
    ProcessQueue().Detach();
  }
  logger.Trace("Enqueue Event: {EventName}, to server: {DataSet}, with scheme: {SchemaVersion}, data: {Data}",
               untyped.EventName, untyped.DataSet, untyped.SchemaVersion, data);
}

// Ends the retention timer only; events already queued are still posted.
void ClientSendingLayer::StopTrackingRetention() {
  if (!retentionCancellation.IsCancelled()) {
    retentionCancellation.Cancel();
  }
}

ClientSendingLayer::State ClientSendingLayer::CurrentState() const {
  const std::scoped_lock lock(mutex);
  return state;
}

Task<> ClientSendingLayer::ProcessQueue() {
  while (true) {
    Kestro::UntypedAnalyticsEvent event;
    {
      const std::scoped_lock lock(mutex);
      // Finding the queue empty and turning idle are one step under the lock. An event pushed
      // before it is seen here, and one pushed after it finds the layer idle and starts a new
      // coroutine. Split in two, an event could land between them and wait for the next send.
      if (workQueue.empty()) {
        state = State::Idle;
        currentEvent.reset();
        co_return;
      }
      currentEvent = std::move(workQueue.front());
      workQueue.pop_front();
      // The attempts below read this local copy, so no lock is held across a co_await.
      event = *currentEvent;
    }
    // A post that timed out is made again, without limit, before the queue moves on; any other end is final.
    PostOutcome outcome = PostOutcome::Cancelled;
    while (outcome == PostOutcome::Cancelled) {
      // Both sources are new for each attempt, so the cancellation that ended the last one does
      // not end the next at once.
      CancellationSource post;
      CancellationSource finished;
      {
        const std::scoped_lock lock(mutex);
        inFlight = post;
      }
      // Detached, so the watch runs while the post is awaited. The time-out counts from the start
      // of each attempt, not from when the event was queued.
      CancelAfter(environment.Wait, environment.Timeout, post, finished.Token()).Detach();
      outcome = co_await serverClient->SendEventToServerAsync(event, post.Token());
      // Without this the watch of a finished post would wait out its full time-out.
      finished.Cancel();
    }
  }
}

AnalyticsService::AnalyticsService(Logger logger, std::shared_ptr<IAnalyticsSendingLayer> layer, const IClock& clock)
    : analyticsSendingLayer(std::move(layer)), clock(clock), logger(std::move(logger)) {}

bool AnalyticsService::StandardDataExists() const {
  const std::scoped_lock lock(mutex);
  return standardHeaderData.has_value();
}

void AnalyticsService::SetStandardData(Kestro::StandardHeaderData header) {
  const std::scoped_lock lock(mutex);
  standardHeaderData = std::move(header);
}

void AnalyticsService::SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent> event) {
  {
    const std::scoped_lock lock(mutex);
    // An event that comes before the header is dropped, not kept for later.
    if (!standardHeaderData) {
      logger.Warning("Standard header not yet initialized, skipping send");
      return;
    }
    // The caller's event is changed in place. Under one lock its three header fields come from the
    // same SetStandardData call, and the time is that of this call, not of the post.
    event->ClientVersion = standardHeaderData->ClientVersion;
    event->SessionId = standardHeaderData->SessionId;
    event->UserId = standardHeaderData->UserId;
    event->UtcTime = clock.UtcNow();
  }
  // Called after the lock is released, so the layer's work does not hold up SetStandardData.
  analyticsSendingLayer->Send(std::move(event));
}

namespace AnalyticsServiceFactory {

std::shared_ptr<Kestro::IAnalyticsService> Create(AnalyticsConfiguration configuration,
                                                  AnalyticsCollectorEnvironment environment, const IClock& clock) {
  // Building the layer already starts the retention timer, before any header is set.
  auto layer = std::make_shared<ClientSendingLayer>(std::move(configuration), std::move(environment));
  return std::make_shared<AnalyticsService>(LogManager::GetLogger("AnalyticsService"), std::move(layer), clock);
}

std::shared_ptr<Kestro::IAnalyticsService> Create(std::string dataSet, std::string serverRoot,
                                                  AnalyticsCollectorEnvironment environment, const IClock& clock) {
  return Create(AnalyticsConfiguration{.Dataset = std::move(dataSet), .ServerRootUrl = std::move(serverRoot)},
                std::move(environment), clock);
}

}  // namespace AnalyticsServiceFactory

}  // namespace Tavrin
