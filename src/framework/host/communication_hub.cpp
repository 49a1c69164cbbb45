/*
 * Carries requests to the server and brings the answers back to their callers, over a transport
 * that may be lost and reconnected meanwhile. `Exchange` numbers a request, `SendAndAwait` files
 * it in `awaitingResponses` and sends it, and `ConsumeResponse`, reached from the transport, finds
 * it by that number and completes it. A start series logs in, connects, and starts the receive
 * loop and a watchdog; a lost connection cancels what waits and begins a new series.
 * `connectionSource` spans one start series and its connection, while `requestSource` lasts from a
 * start to the next stop, across reconnects.
 */
#include "framework/host/communication_hub.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/report.h"

namespace Tavrin {
namespace {

// Runs a copy of the handlers, so that one may add another.
template <typename... Arguments>
void RunEach(std::mutex& mutex, const std::vector<std::function<void(Arguments...)>>& handlers,
             Arguments... arguments) {
  std::vector<std::function<void(Arguments...)>> running;
  {
    const std::scoped_lock lock(mutex);
    running = handlers;
  }
  for (const auto& handler : running) {
    handler(arguments...);
  }
}

// A cancelled source is how the hub marks "not started": `Start`, `Exchange` and `Stop` read it
// that way, so the hub begins with two of these.
CancellationSource CancelledSource() {
  CancellationSource source;
  source.Cancel();
  return source;
}

// For log lines: 512B, 1.5KB, 2.0MB. A request's line names its size, so the bytes below a kilobyte are written
// without parsing a format.
std::string FormatBytes(std::size_t bytes) {
  if (bytes < 1024) {
    const fmt::format_int digits(bytes);
    std::string text(digits.data(), digits.size());
    return text += 'B';
  }
  auto value = static_cast<double>(bytes);
  for (const char unit : {'K', 'M', 'G', 'T'}) {
    value /= 1024;
    if (value < 1024) {
      return fmt::format("{:.1f}{}B", value, unit);
    }
  }
  return fmt::format("{:.0f}>TB", value / 1024);
}

// Waits for a task to end and swallows its failure, so that `Stop` gets through its remaining
// steps whatever one task threw. A cancellation counts as an ordinary end. Without a task it
// returns at once and logs nothing.
Task<> EndTask(std::optional<Task<>> task, Logger logger, std::string name) {
  if (!task) {
    co_return;
  }
  std::exception_ptr failure;
  try {
    co_await *task;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && !IsCancellation(failure)) {
    logger.Error(name + " task exploded in the end", failure);
  } else {
    logger.Information(name + " task was ended");
  }
}

// The delay and the token come by value, since the coroutine's frame must own them after the
// caller has returned. The dispatcher is only pointed at and has to outlive the wait.
Task<> WaitOnMainThread(Delay delay, DispatcherThreading* mainThread, TimeSpan span, CancellationToken until) {
  co_await EnterMainThread(*mainThread);
  co_await delay(span, std::move(until));
}

// The waits are the frame loop's, which only the main thread may ask for, while the hub goes on wherever the transport
// leaves it: on the game's own server's thread once that server has started. A wait asked there goes to the main
// thread first.
Delay AskedOnMainThread(Delay delay, DispatcherThreading& mainThread) {
  return [delay = std::move(delay), main = &mainThread](TimeSpan span, CancellationToken until) {
    return WaitOnMainThread(delay, main, span, std::move(until));
  };
}

Task<> CancelAfter(Delay delay, TimeSpan span, CancellationSource source) {
  co_await delay(span, source.Token());
  source.Cancel();
}

}  // namespace

// The particular codes are tested before the ranges, because 401, 403 and 429 also lie below 500.
// So 403 gives LoginRefused, 404 gives RequestRefused and 503 gives ServerError.
std::string ErrorAnswerText(int responseCode) {
  if (responseCode == 401 || responseCode == 403) {
    return "General/Communication/LoginRefused";
  }
  if (responseCode == 429) {
    return "General/Communication/TooManyRequests";
  }
  if (responseCode < 500) {
    return "General/Communication/RequestRefused";
  }
  return "General/Communication/ServerError";
}

CommunicationHub::CommunicationHub(const IClock& clock, DispatcherThreading& mainThread, Delay delay,
                                   std::unique_ptr<IClientCommunicationLayer> transport,
                                   std::shared_ptr<IServerMessageHandler> messageHandler,
                                   std::vector<std::shared_ptr<IMessageProcessor>> messageProcessors)
    : clock(clock),
      mainThread(mainThread),
      delay(AskedOnMainThread(std::move(delay), mainThread)),
      transport(std::move(transport)),
      messageHandler(messageHandler ? std::move(messageHandler) : std::make_shared<SimpleMessageHandler>()),
      messageProcessors(std::move(messageProcessors)),
      connectionSource(CancelledSource()),
      requestSource(CancelledSource()) {
  // Comes after the members are built, because the transport may call back on its own thread from
  // here on.
  this->transport->SetListener(this);
}

CommunicationHub::~CommunicationHub() {
  // The tokens are cancelled before the waiting requests are released, so that a request that
  // resumes finds its token cancelled and returns nothing, without running the time handlers.
  connectionSource.Cancel();
  requestSource.Cancel();
  CleanUpWaitingRequests();
  transport->SetListener(nullptr);
}

void CommunicationHub::AddStateHandler(StateHandler handler) {
  const std::scoped_lock lock(handlersMutex);
  stateHandlers.push_back(std::move(handler));
}

void CommunicationHub::AddTimeSynchronization(TimeHandler handler) {
  const std::scoped_lock lock(handlersMutex);
  timeHandlers.push_back(std::move(handler));
}

void CommunicationHub::AddResynchronizationHandler(std::function<void(Resynchronization cause)> handler) {
  const std::scoped_lock lock(handlersMutex);
  resynchronizationHandlers.push_back(std::move(handler));
}

// Handlers run on a copy, outside the lock, so one may register another. One that throws a
// `std::exception` is logged and the rest still run.
void CommunicationHub::RaiseState(ConnectionState state, const std::string& message) {
  std::vector<StateHandler> handlers;
  {
    const std::scoped_lock lock(handlersMutex);
    handlers = stateHandlers;
  }
  for (const auto& handler : handlers) {
    try {
      handler(state, message);
    } catch (const std::exception&) {
      logger.Error("A connection state handler failed", std::current_exception());
    }
  }
}

// Stores the login before starting, since the series reads it at each attempt that has to log in.
// If the connection is already up, `Start` leaves it as it is and the new login waits for the next
// time one is needed.
Task<CommunicationReturnStatus> CommunicationHub::StartCommunication(LoginModel model) {
  {
    const std::scoped_lock lock(startMutex);
    login = std::move(model);
  }
  return Start();
}

Task<CommunicationReturnStatus> CommunicationHub::Start() {
  const std::scoped_lock lock(startMutex);
  // A transport that still says Connected after a stop is no live connection: only a started hub is still active.
  if (transport->CurrentConnectionState() == ConnectionState::Connected && !connectionSource.IsCancelled()) {
    return CompletedTask(CommunicationReturnStatus::Ok("Communication still active"));
  }
  // A series under way is joined, not doubled: callers that come while it runs get the same task
  // and so the same outcome. Only a finished one is replaced.
  if (!startTask || startTask->IsDone()) {
    startTask = StartSeries();
  }
  return *startTask;
}

// Repeats connection attempts until one succeeds, the connection is cancelled, the program quits,
// maintenance is found active or an exception comes through. An attempt that merely fails is not
// an end: the loop has no upper limit of attempts.
Task<CommunicationReturnStatus> CommunicationHub::StartSeries() {
  CancellationToken connection;
  {
    const std::scoped_lock lock(startMutex);
    // Cancelling the old source ends the receive loop and watchdog of the connection before; the
    // new one gives this series a token of its own.
    connectionSource.Cancel();
    connectionSource = CancellationSource();
    connection = connectionSource.Token();
    // Renewed only after a stop. On a reconnect the source stays, so that requests still waiting
    // to be sent keep a valid token and go out on the new connection.
    if (requestSource.IsCancelled()) {
      requestSource = CancellationSource();
    }
  }
  int attempt = 0;
  std::exception_ptr failure;
  try {
    while (true) {
      if (connection.IsCancelled()) {
        co_return CommunicationReturnStatus::Failed(
            fmt::format("Connection to server cancelled after {} attempts", attempt - 1));
      }
      ++attempt;
      logger.Debug("Starting communication #{Attempt}", attempt);
      co_await EnterMainThread(mainThread);
      if (quitting) {
        co_return CommunicationReturnStatus::Failed("Application quit");
      }
      if (co_await TryEstablishServerConnection(connection)) {
        co_return CommunicationReturnStatus::Ok("Communication started");
      }
      // Equality, not "at least": maintenance is asked about once in a series. Without a status
      // from it, the attempts go on.
      if (attempt == LimitConnectionAttempts) {
        if (auto status = co_await HandleConnectionFailed(connection)) {
          co_return *status;
        }
      }
      // The pause grows by one `BackoffTimeMs` with each failed attempt, one after the first and
      // two after the second, until it stays at `LimitConnectionAttempts` times that value.
      co_await delay(TimeSpan::FromMilliseconds(std::min(attempt, LimitConnectionAttempts) * BackoffTimeMs),
                     connection);
    }
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  logger.Error("Internal startup error", failure);
  co_return CommunicationReturnStatus::Failed("Internal startup error", failure);
}

// Makes one attempt: a login if the transport has no valid one, then the connection. Failures of
// either are logged and come back as false, which the series takes as a reason to wait and try
// again.
Task<bool> CommunicationHub::TryEstablishServerConnection(CancellationToken connection) {
  logger.Trace("Trying to establish server connection...");
  co_await EnterMainThread(mainThread);
  std::exception_ptr failure;
  if (!transport->HasValidLogin()) {
    logger.Trace("Has to login again");
    std::optional<LoginModel> step;
    {
      // Copied under the lock, because `StartCommunication` may replace the login from another
      // thread while this attempt waits.
      const std::scoped_lock lock(startMutex);
      step = login;
    }
    try {
      if (step) {
        co_await transport->Login(*step, connection);
      }
    } catch (...) {
      failure = std::current_exception();
    }
    // `Login` returns no result, so its success is read from the transport's state. With no login
    // stored nothing was asked, and the same test turns the attempt into a failure.
    if (failure || transport->CurrentConnectionState() != ConnectionState::LoggedIn) {
      failure ? logger.Error("Login failed", failure) : logger.Error("Login failed");
      co_return false;
    }
  }
  std::optional<ServerConnectionResult> result;
  try {
    result = co_await transport->ConnectToServer(connection);
  } catch (...) {
    failure = std::current_exception();
  }
  if (result && result->IsConnected) {
    // Each connection gets its own receive loop and watchdog. Those of a lost one may still be finishing, since a
    // loss is reported from inside the loop and reconnects at once, and a watchdog wakes only at its next check; both
    // end by themselves, their connection's token being cancelled.
    logger.Trace("Starting server response listener");
    listenerTask = transport->StartListening(connection);
    logger.Trace("Starting request checker");
    checkerTask = CheckRunningRequests(connection);
    // `CleanUpWaitingRequests` sets the flag when it cancels something. The exchange clears it in
    // the same step, so one loss is announced once, and only when a new connection stands over
    // which the data can be read again.
    if (answersLost.exchange(false)) {
      logger.Warning("Requests went unanswered with the last connection: what they touched is to be read again");
      RunEach(handlersMutex, resynchronizationHandlers, Resynchronization::AnswersLost);
    }
    co_return true;
  }
  if (failure) {
    logger.Error("Server connection failed", failure);
  }
  if (result && result->ErrorMessage && !result->ErrorMessage->empty()) {
    logger.Error("Error message: {Message}", *result->ErrorMessage);
  }
  co_return false;
}

// Asks why the server cannot be reached. A status ends the start series, which happens only for
// maintenance in progress; `nullopt` lets it go on trying, after `MissingServer` has been raised.
Task<std::optional<CommunicationReturnStatus>> CommunicationHub::HandleConnectionFailed(CancellationToken connection) {
  std::optional<MaintenanceLog> maintenance;
  std::exception_ptr failure;
  try {
    maintenance = co_await transport->AskForMaintenance(connection);
  } catch (...) {
    failure = std::current_exception();
  }
  // One reading of the clock serves all the comparisons. For a window from 10:00 to 12:00, 09:30
  // logs a start in 30 minutes, 11:00 raises `Maintenance`, and 12:00 already counts as ended, 0
  // minutes ago.
  const auto now = clock.UtcNow();
  if (failure) {
    logger.Critical("Game server is unavailable and could not get maintenance info!\n{Failure}",
                    DescribeException(failure));
  } else if (!maintenance) {
    logger.Critical("Game server is unavailable, but no maintenance was set up. Ouch!");
  } else if (now < maintenance->FromDate) {
    logger.Critical(
        "Game server is already unavailable, but there is maintenance scheduled to start in {0} minutes: {1}",
        std::llround((maintenance->FromDate - now).TotalMinutes()), maintenance->ToString());
  } else if (now < maintenance->ToDate) {
    logger.Warning("Game server is unavailable and maintenance is active: {0}", maintenance->ToString());
    RaiseState(ConnectionState::Maintenance, maintenance->Message.value_or(""));
    co_return CommunicationReturnStatus::Failed("Maintenance is currently in progress");
  } else {
    logger.Critical("Game server is unavailable, but there was a maintenance that ended {0} minutes ago: {1}",
                    std::llround((now - maintenance->ToDate).TotalMinutes()), maintenance->ToString());
  }
  RaiseState(ConnectionState::MissingServer, "");
  co_return std::nullopt;
}

// Sends one request and gives its answer, error answers included. `nullopt` means that there is no
// answer: the hub was not started, it was stopped, or the connection went while the request
// waited.
Task<std::optional<BinaryResponse>> CommunicationHub::Exchange(ServiceId service, ActionId action,
                                                               std::optional<Payload> payload,
                                                               CommunicationMessageFormat format) {
  CancellationToken token;
  bool started = false;
  {
    // The token and the started flag are read under one lock, so that both speak of the same
    // source. The token then serves the second sending too, and a stop in between ends it.
    const std::scoped_lock lock(startMutex);
    token = requestSource.Token();
    started = !requestSource.IsCancelled();
  }
  if (!started) {
    logger.Error("Did you forget to call `StartCommunication` before attempting to send messages?");
    co_return std::nullopt;
  }
  // Must be noted before the first `co_await`, since the coroutine may resume on the transport's
  // thread. It decides whether the caller is brought back to the main thread.
  const bool fromMainThread = mainThread.IsMainThread();
  const std::int64_t number = ++currentRequestId;
  auto request =
      std::make_shared<BinaryRequest>(payload ? BinaryRequest::WithPayload(number, service, action, std::move(*payload))
                                              : BinaryRequest::WithoutPayload(number, service, action, format));
  auto response = co_await SendAndAwait(request, token, fromMainThread);
  if (!response || response->ResponseCode != UnauthorizedCode) {
    co_return response;
  }
  // The server no longer takes the token this connection was opened with: a new login, a new connection, and the
  // request once more under a new number. Only once, so that a server that refuses every login is not asked forever.
  logger.Warning("The server refused the login of {Request}, logging in again to send it once more",
                 request->ToShortString());
  co_await RenewLogin();
  if (fromMainThread) {
    co_await EnterMainThread(mainThread);
  }
  // A copy, because the refused answer still points to the first request. The new number keeps a
  // late answer to the first from being taken for the answer to this one.
  auto resent = std::make_shared<BinaryRequest>(*request);
  resent->RequestId = ++currentRequestId;
  resent->SentTimestamp = 0;
  co_return co_await SendAndAwait(resent, token, fromMainThread);
}

// Requests refused while a renewal runs share it: three refused together cause one new login, not
// three that close each other's connections. The task is copied under the lock and awaited outside
// it.
Task<> CommunicationHub::RenewLogin() {
  std::optional<Task<>> running;
  {
    const std::scoped_lock lock(startMutex);
    if (!renewing || renewing->IsDone()) {
      renewing = RenewLoginOnce();
    }
    running = renewing;
  }
  co_await *running;
}

Task<> CommunicationHub::RenewLoginOnce() {
  co_await EnterMainThread(mainThread);
  CancellationToken connection;
  {
    const std::scoped_lock lock(startMutex);
    connection = connectionSource.Token();
  }
  // Forgotten before the new start, as `TryEstablishServerConnection` logs in only when the
  // transport has no valid login.
  transport->ForgetLogin();
  // The close has to come before `Start`, which would otherwise find the transport connected and
  // answer that communication is still active.
  static_cast<void>(co_await transport->TryCloseConnection(connection));
  // The answers to what waited on the closed connection will not come on the next one.
  CleanUpWaitingRequests();
  // The status may be dropped: the request that is sent again goes through `RawSendRequest`, which
  // waits for a connection itself.
  static_cast<void>(co_await Start());
}

// Files the request, sends it and waits until `ConsumeResponse` completes the answer or
// `CleanUpWaitingRequests` cancels it. A failure to send other than a cancellation is thrown on; a
// failure while waiting is logged and gives `nullopt`.
Task<std::optional<BinaryResponse>> CommunicationHub::SendAndAwait(std::shared_ptr<BinaryRequest> request,
                                                                   CancellationToken token, bool fromMainThread) {
  const std::int64_t number = request->RequestId;
  if (Logger::Writes(LogLevel::Trace)) {
    logger.Trace("{Label} {Request} {Size} {Flags}{Model}", "Request", request->ToShortString(),
                 FormatBytes(request->Message.size()), ToShortString(request->Format), "");
  }

  const TaskSource<BinaryResponse> answer;
  {
    // Filed before it is sent, because the answer may arrive on the transport's thread before the
    // send has returned, and would then find no one waiting.
    const std::scoped_lock lock(waitingMutex);
    if (!awaitingResponses.try_emplace(number, Waiting{request, answer, clock.UtcNow()}).second) {
      throw std::logic_error("Failed adding new request to dictionary");
    }
  }
  bool sent = false;
  // The failure is carried out of the handler because C++ allows no `co_await` inside a catch
  // block, and the way back to the main thread needs one.
  std::exception_ptr unsent;
  try {
    sent = co_await RawSendRequest(request, token);
  } catch (...) {
    unsent = std::current_exception();
  }
  if (!sent) {
    {
      // An entry left behind would have no answer to remove it, and the watchdog would see it grow
      // older and report a slow server.
      const std::scoped_lock lock(waitingMutex);
      awaitingResponses.erase(number);
    }
    if (unsent && !IsCancellation(unsent)) {
      std::rethrow_exception(unsent);
    }
    // A stop while the request waited for the connection: it was never answered.
    if (fromMainThread) {
      co_await EnterMainThread(mainThread);
    }
    co_return std::nullopt;
  }

  std::optional<BinaryResponse> response;
  std::exception_ptr failure;
  try {
    response = co_await answer.GetTask();
  } catch (...) {
    failure = std::current_exception();
  }
  if (fromMainThread) {
    co_await EnterMainThread(mainThread);
  }
  // The stop is tested first, so it wins even over an answer that has just arrived.
  if (token.IsCancelled()) {
    logger.Warning("Cancelling request {Request}", request->ToShortString());
    co_return std::nullopt;
  }
  if (failure) {
    logger.Warning("{Label} {Request} - {Message}", "Failed", request->ToShortString(), DescribeException(failure));
    co_return std::nullopt;
  }
  std::vector<TimeHandler> handlers;
  {
    const std::scoped_lock lock(handlersMutex);
    handlers = timeHandlers;
  }
  // Four moments in the order of the round trip: request sent, request received, answer sent,
  // answer received. The handlers get them before the caller gets the answer, and for error
  // answers too.
  const TimeSynchronizationPacket packet{
      UnixTimestamp(request->SentTimestamp), UnixTimestamp(response->ReceivedTimestamp),
      UnixTimestamp(response->SentTimestamp), UnixTimestamp(response->ClientReceivedTimestamp)};
  for (const auto& handler : handlers) {
    handler(packet);
  }
  co_return response;
}

// Tries until the transport takes the request or the token is cancelled. False means cancelled; a
// cancellation during the wait for a connection comes as the `TaskCancelled` that
// `EnsureConnected` throws.
Task<bool> CommunicationHub::RawSendRequest(std::shared_ptr<BinaryRequest> request, CancellationToken token) {
  while (true) {
    // Connected, as nearly every request finds it, there is nothing to wait for.
    if (transport->CurrentConnectionState() != ConnectionState::Connected || token.IsCancelled()) {
      co_await EnsureConnected(token);
    }
    bool sent = false;
    std::exception_ptr failure;
    try {
      sent = co_await transport->SendRequest(request, token);
    } catch (...) {
      failure = std::current_exception();
    }
    if (token.IsCancelled()) {
      logger.Warning("Cancelling request {Request}", request->ToShortString());
      co_return false;
    }
    if (sent) {
      co_return true;
    }
    failure ? logger.Error("Send message failed, trying again", failure)
            : logger.Error("Sending request failed, will try again");
    // A transport that keeps refusing while it reports Connected must not spin this loop.
    co_await delay(TimeSpan::FromMilliseconds(CheckTimeMs), token);
  }
}

Task<> CommunicationHub::EnsureConnected(CancellationToken token) {
  // A send made while a start is under way goes out as soon as that start has connected, rather than at the next
  // check: the first requests of a game are made while its server is still starting.
  std::optional<Task<CommunicationReturnStatus>> running;
  {
    const std::scoped_lock lock(startMutex);
    // The task is only copied under the lock and awaited after it, so that no lock is held while
    // the coroutine is suspended.
    if (transport->CurrentConnectionState() != ConnectionState::Connected && startTask && !startTask->IsDone()) {
      running = startTask;
    }
  }
  if (running) {
    co_await *running;
  }
  while (transport->CurrentConnectionState() != ConnectionState::Connected && !token.IsCancelled()) {
    co_await delay(TimeSpan::FromMilliseconds(CheckTimeMs), token);
    // No start is asked for while a close is under way, so that the two do not cross; the next
    // round looks again. Otherwise `Start` joins a running series or begins one.
    if (!token.IsCancelled() && transport->CurrentConnectionState() != ConnectionState::Disconnecting) {
      co_await Start();
    }
  }
  // Thrown rather than returned, so that the caller does not go on to send over a connection that
  // is not there.
  if (token.IsCancelled()) {
    logger.Warning("Cancelling request");
    throw TaskCancelled();
  }
}

std::int64_t CommunicationHub::AgeMs(const Waiting& waiting) const {
  // Whole milliseconds: the integer division drops the rest, so 1.9 ms counts as 1.
  return (clock.UtcNow() - waiting.Registered).Ticks() / TimeSpan::TicksPerMillisecond;
}

// Takes `waitingMutex` itself, so the watchdog calls it after the block in which it measured the
// ages has released the lock.
std::string CommunicationHub::WaitingList() {
  std::vector<std::string> names;
  const std::scoped_lock lock(waitingMutex);
  for (const auto& [number, waiting] : awaitingResponses) {
    names.push_back(waiting.Request->ToShortString());
  }
  return fmt::format("{}", fmt::join(names, ", "));
}

// Looks every `CheckTimeMs` at the request that has waited longest and raises a state only when
// its class changes, so a long wait is not announced at each check. The reset at the top gives a
// new connection a fresh start.
Task<> CommunicationHub::CheckRunningRequests(CancellationToken connection) {
  checkState = RequestCheckState::Ok;
  while (!connection.IsCancelled()) {
    co_await delay(TimeSpan::FromMilliseconds(CheckTimeMs), connection);
    if (connection.IsCancelled()) {
      break;
    }
    // -1 stands for nothing waiting and lies below both limits. With requests 200 and 4000 ms old
    // the result is 4000, so one slow answer is enough, however quick the others are.
    std::int64_t oldest = -1;
    {
      const std::scoped_lock lock(waitingMutex);
      for (const auto& [number, waiting] : awaitingResponses) {
        oldest = std::max(oldest, AgeMs(waiting));
      }
    }
    if (oldest > superSlowMs) {
      if (checkState != RequestCheckState::SuperSlow) {
        logger.Warning("Connection/server is VERY slow. Waiting requests: " + WaitingList());
        checkState = RequestCheckState::SuperSlow;
        RaiseState(ConnectionState::SuperSlowResponse, "");
      }
    } else if (oldest > slowMs) {
      if (checkState != RequestCheckState::Slow) {
        logger.Warning("Connection/server seems slow. Waiting requests: " + WaitingList());
        checkState = RequestCheckState::Slow;
        RaiseState(ConnectionState::SlowResponse, "");
      }
    } else if (checkState != RequestCheckState::Ok &&
               transport->CurrentConnectionState() == ConnectionState::Connected) {
      // Reached when the oldest wait is back within `slowMs`. The test for `Connected` matters
      // because a lost connection also empties the waiting requests, and that is no recovery.
      logger.Information("Connection/server recovered. No more waiting requests.");
      checkState = RequestCheckState::Ok;
      RaiseState(ConnectionState::Connected, "");
    }
  }
}

void CommunicationHub::OnMessage(BinaryResponse response) {
  ConsumeResponse(std::move(response));
}

void CommunicationHub::OnErrorMessage(BinaryResponse response) {
  if (response.Message.empty()) {
    logger.Error("Error response {Id}: code {Code}", response.RequestId, response.ResponseCode);
  } else {
    logger.Error("Error response {Id}: code {Code}, message: {Message}", response.RequestId, response.ResponseCode,
                 response.Message);
  }
  // An error answer completes its request like any other, so that the caller sees the code and
  // `Exchange` can react to a refused login.
  ConsumeResponse(std::move(response));
}

// Whoever takes an entry out of the map completes it, this method or `CleanUpWaitingRequests`, so
// an answer is set or cancelled once. That happens outside the lock, since the resumed caller may
// send its next request and need `waitingMutex`.
void CommunicationHub::ConsumeResponse(BinaryResponse response) {
  std::optional<Waiting> waiting;
  {
    const std::scoped_lock lock(waitingMutex);
    if (const auto found = awaitingResponses.find(response.RequestId); found != awaitingResponses.end()) {
      waiting = std::move(found->second);
      awaitingResponses.erase(found);
    }
  }
  if (waiting) {
    if (Logger::Writes(LogLevel::Debug)) {
      logger.Debug("Response: request Id {Id}, code {Code}, time {Time}ms", response.RequestId, response.ResponseCode,
                   AgeMs(*waiting));
    }
    // `Process` skips an answer without its request, so the link is made here if the transport has
    // not made it.
    if (!response.OriginalRequest) {
      response.OriginalRequest = waiting->Request;
    }
    waiting->Answer.SetResult(std::move(response));
    return;
  }
  // Number 0 marks a message that the server sent unasked. Another unknown number belongs to a
  // request no longer waited for, such as one cancelled with its connection, and its answer is
  // dropped.
  if (response.RequestId != 0) {
    logger.Warning("Request/response ID ({Id}) wasn't found in dictionary", response.RequestId);
    return;
  }
  logger.Information("Server contacted client with unexpected message, forwarding to external message handler");
  Detach(messageHandler->HandleMessage(std::move(response)));
}

void CommunicationHub::OnConnectionStateChanged(ConnectionState state, std::string message) {
  RaiseState(state, message);
  // Reads the transport's state at this moment, after the handlers have run, and not the `state`
  // that was reported.
  if (transport->CurrentConnectionState() == ConnectionState::LostConnection) {
    logger.Warning("Connection lost. Reconnecting...");
    // Comes before the new start, so that `answersLost` is already set when the next connection
    // checks it.
    CleanUpWaitingRequests();
    Detach(Start());
  }
}

void CommunicationHub::CleanUpWaitingRequests() {
  std::map<std::int64_t, Waiting> cancelled;
  {
    const std::scoped_lock lock(waitingMutex);
    logger.Trace("Cancelling {0} waiting requests", awaitingResponses.size());
    // The swap empties the map under the lock and the cancelling follows outside it, because a
    // cancelled waiter may resume at once and lock `waitingMutex` again.
    cancelled.swap(awaitingResponses);
  }
  if (!cancelled.empty()) {
    answersLost = true;
  }
  for (auto& [number, waiting] : cancelled) {
    waiting.Answer.Cancel();
  }
}

void CommunicationHub::Process(const BinaryResponse& response, const Result* answer) {
  // A success that could not be read, or lacked a field, was refused on the client; but the server may have done what
  // it was asked all the same, so what the client holds of it is read again, as after answers lost with a connection.
  if (response.IsOkResponse() && answer != nullptr && answer->Error == UnreadableAnswerError) {
    logger.Warning("An answer could not be read, and the server may have done what it was asked: all is read again");
    RunEach(handlersMutex, resynchronizationHandlers, Resynchronization::AnswerUnreadable);
  }
  if (!response.OriginalRequest) {
    return;
  }
  // The processors run in the order they were given, and one that throws a `std::exception` does
  // not keep the answer from the next.
  for (const auto& processor : messageProcessors) {
    try {
      processor->Process(*response.OriginalRequest, response, answer);
    } catch (const std::exception&) {
      const IMessageProcessor& failed = *processor;
      logger.Error("Error in processor " + ShortTypeName(typeid(failed)), std::current_exception());
    }
  }
}

// Works as `Start` does: a stop under way is joined, and only a finished one is replaced.
Task<CommunicationReturnStatus> CommunicationHub::StopCommunication() {
  const std::scoped_lock lock(startMutex);
  if (!stopTask || stopTask->IsDone()) {
    stopTask = Stop();
  }
  return *stopTask;
}

Task<CommunicationReturnStatus> CommunicationHub::Quit() {
  // Set before the stop, so that a start series that reaches its next attempt gives up. Nothing
  // here resets it.
  quitting = true;
  // `StopCommunication` locks `startMutex` again on the same thread, so this has to be a recursive
  // mutex.
  const std::scoped_lock lock(startMutex);
  auto stop = StopCommunication();
  // The close message has gone out; its answer, and the ends of the receive loop, the watchdog and a start series, are
  // no longer waited for, so that the stop is over before the game's objects go.
  connectionSource.Cancel();
  return stop;
}

// Closes the connection, cancels both sources, waits for the tasks of the connection to end, and
// then releases the requests that still wait. On a hub that was not started it only does the last
// and returns a failed status.
Task<CommunicationReturnStatus> CommunicationHub::Stop() {
  logger.Debug("Stopping communication");
  auto status = CommunicationReturnStatus::Ok("Communication stopped");
  CancellationToken connection;
  bool started = false;
  std::optional<Task<>> series;
  std::optional<Task<>> listener;
  std::optional<Task<>> checker;
  {
    const std::scoped_lock lock(startMutex);
    started = !connectionSource.IsCancelled();
    connection = connectionSource.Token();
  }
  if (!started) {
    logger.Error("{TokenSource} is null, looks like communication wasn't started - nothing to stop",
                 "connectionCancellationSource");
    status = CommunicationReturnStatus::Failed("Nothing to stop");
  } else {
    // A close that hangs is given up when the connection would count as very slow.
    CancellationSource closing;
    {
      const std::scoped_lock lock(startMutex);
      closing = connectionSource;
    }
    Detach(CancelAfter(delay, TimeSpan::FromMilliseconds(static_cast<double>(superSlowMs.load())), closing));
    // The close comes before the cancelling below, because it works under the connection's own
    // token and would be cut short by it.
    co_await EndTask(Task<>(transport->TryCloseConnection(connection)), logger, "Communication layer");
    {
      const std::scoped_lock lock(startMutex);
      connectionSource.Cancel();
      requestSource.Cancel();
      // The tasks are taken out of the members under the lock, so that a later start finds none of
      // them, and are awaited after it. The conversion to `Task<>` drops the series' status, which
      // nobody needs here.
      if (startTask) {
        series = Task<>(*std::exchange(startTask, std::nullopt));
      }
      listener = std::exchange(listenerTask, std::nullopt);
      checker = std::exchange(checkerTask, std::nullopt);
    }
    co_await WhenAll(EndTask(series, logger, "Communication start"), EndTask(listener, logger, "Listener"),
                     EndTask(checker, logger, "Request checker"));
  }
  logger.Trace("Cleaning communication hub");
  // By now `requestSource` is cancelled if the hub was running, so callers released here return
  // `nullopt`. If any were waiting, the next successful start announces `AnswersLost`.
  CleanUpWaitingRequests();
  co_return status;
}

}  // namespace Tavrin
