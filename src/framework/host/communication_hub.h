// The client's one request channel to the game server. Each request gets the next number, goes out as a frame through
// the transport and waits for the answer of the same number; the answer is decoded on the thread that sent, passed
// through the message processors and returned. Around that the hub logs in and connects, retries with a growing pause,
// asks for maintenance when the server stays away, reconnects after a lost connection and reports slow answers.
//
// Facades call it through their base (service_facade.h). An absent answer means that the request was not answered; an
// answer that cannot be read, or a success without a record that it must carry (answer_fields.h), is a refusal with
// UnreadableAnswerError.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/clock.h"
#include "framework/host/communication.h"
#include "framework/host/dispatcher_threading.h"
#include "framework/protocol/answer_fields.h"
#include "framework/protocol/message_processing.h"
#include "kernel/time/synchronized_time.h"

namespace Tavrin {

// The refusal of a request whose answer could not be read.
inline constexpr std::string_view UnreadableAnswerError = "General/Communication/UnreadableAnswer";

// The game's text for an error answer of that code (400 and above), in place of the server's own.
std::string ErrorAnswerText(int responseCode);

// Why what the client holds of the server is to be read again.
enum class Resynchronization {
  // Requests went unanswered with a connection that was lost, and the server may have done them.
  AnswersLost,
  // A success came that could not be read, or without a record that it must carry: the server did what it was asked,
  // and the client read none of it.
  AnswerUnreadable,
};

// Waits that long, or until the token is cancelled; either way it completes without failing. It must really wait,
// on the frame loop's clock: the watchdog and the connection retries loop on it.
using Delay = std::function<Task<>(TimeSpan span, CancellationToken cancellation)>;

class ICommunicationHub {
 public:
  using StateHandler = std::function<void(ConnectionState state, const std::string& message)>;
  using TimeHandler = std::function<void(const TimeSynchronizationPacket& packet)>;

  virtual ~ICommunicationHub() = default;

  virtual const Logger& GetLogger() const = 0;

  // Sees every state: the transport's and the hub's own. Any thread may subscribe; handlers run where states change.
  virtual void AddStateHandler(StateHandler handler) = 0;
  virtual void AddTimeSynchronization(TimeHandler handler) = 0;
  // Runs when a connection is made after requests went unanswered with the one before, and when a success could not
  // be read: the server may have done what they asked, so what the client holds of it is to be read again before the
  // player acts on it. Runs where the state changed or the answer was decoded.
  virtual void AddResynchronizationHandler(std::function<void(Resynchronization cause)> handler) = 0;

  virtual ConnectionState CurrentConnectionState() const = 0;
  virtual void SetSlowNetworkTriggerTime(TimeSpan span) = 0;
  virtual void SetSuperSlowNetworkTriggerTime(TimeSpan span) = 0;

  virtual Task<CommunicationReturnStatus> StartCommunication(LoginModel login) = 0;
  virtual Task<CommunicationReturnStatus> StopCommunication() = 0;

  // One request and its answer frame; absent when it was not answered. Resumes on the main thread when sent from it.
  virtual Task<std::optional<BinaryResponse>> Exchange(ServiceId service, ActionId action,
                                                       std::optional<Payload> payload,
                                                       CommunicationMessageFormat format) = 0;

  // Decodes an answer as T and runs the processors. An error answer (code 400 and above) sets the Error of a Result.
  template <typename T>
  std::optional<T> Decode(const BinaryResponse& response);

  // Files the action with each context-data processor of the hub.
  template <typename T>
  void RegisterContextDataAction(std::function<void(const T&)> action) {
    for (const auto& processor : Processors()) {
      if (auto* contextData = dynamic_cast<ContextDataMessageProcessor*>(processor.get())) {
        contextData->RegisterContextDataAction<T>(action);
      }
    }
  }

 protected:
  virtual const std::vector<std::shared_ptr<IMessageProcessor>>& Processors() const = 0;
  virtual void Process(const BinaryResponse& response, const Result* answer) = 0;
};

namespace Detail {

template <typename TResponse>
Task<std::optional<TResponse>> Exchange(ICommunicationHub* hub, ServiceId service, ActionId action,
                                        std::optional<Payload> payload, CommunicationMessageFormat format) {
  const auto response = co_await hub->Exchange(service, action, std::move(payload), format);
  co_return response ? hub->Decode<TResponse>(*response) : std::nullopt;
}

template <typename TResponse>
Task<> ExchangeThen(ICommunicationHub* hub, ServiceId service, ActionId action, std::optional<Payload> payload,
                    CommunicationMessageFormat format, std::function<void(std::optional<TResponse>)> callback) {
  std::optional<TResponse> answer;
  try {
    answer = co_await Exchange<TResponse>(hub, service, action, std::move(payload), format);
  } catch (const std::exception&) {
    hub->GetLogger().Error("Sending websocket message with callback failed", std::current_exception());
  }
  callback(std::move(answer));
}

}  // namespace Detail

// The typed sends of facades.
template <typename TResponse, typename TRequest>
Task<std::optional<TResponse>> SendMessage(ICommunicationHub& hub, ServiceId service, ActionId action,
                                           const TRequest& request,
                                           CommunicationMessageFormat format = CommunicationMessageFormat::Json) {
  return Detail::Exchange<TResponse>(&hub, service, action, EncodeModel(request, format), format);
}

template <typename TResponse>
Task<std::optional<TResponse>> SendMessage(ICommunicationHub& hub, ServiceId service, ActionId action,
                                           CommunicationMessageFormat format = CommunicationMessageFormat::Json) {
  return Detail::Exchange<TResponse>(&hub, service, action, std::nullopt, format);
}

// The sends that hand the answer to a callback; a failed send is logged and answered with nothing.
template <typename TResponse, typename TRequest>
Task<> SendMessageThen(ICommunicationHub& hub, ServiceId service, ActionId action, const TRequest& request,
                       std::function<void(std::optional<TResponse>)> callback,
                       CommunicationMessageFormat format = CommunicationMessageFormat::Json) {
  std::optional<Payload> payload;
  try {
    payload = EncodeModel(request, format);
  } catch (const std::exception&) {
    hub.GetLogger().Error("Sending websocket message with callback failed", std::current_exception());
    callback(std::nullopt);
    return CompletedTask();
  }
  return Detail::ExchangeThen<TResponse>(&hub, service, action, std::move(payload), format, std::move(callback));
}

template <typename TResponse>
void SendMessageThen(ICommunicationHub& hub, ServiceId service, ActionId action,
                     std::function<void(std::optional<TResponse>)> callback,
                     CommunicationMessageFormat format = CommunicationMessageFormat::Json) {
  Detach(Detail::ExchangeThen<TResponse>(&hub, service, action, std::nullopt, format, std::move(callback)));
}

template <typename T>
std::optional<T> ICommunicationHub::Decode(const BinaryResponse& response) {
  std::optional<T> model;
  if (response.IsOkResponse()) {
    std::optional<std::string_view> thin;
    try {
      // Read once, straight from the frame's bytes.
      std::string inflated;
      std::vector<std::string_view> named;
      named.reserve(TypeOf<T>().Fields.size());
      model = ModelSerializer::ReadDocument<T>(DecodeJsonPayload(response.Body(), inflated), &named);
      if (!model) {
        throw PayloadError("JSON deserialization returned null");
      }
      if constexpr (std::is_base_of_v<Result, T>) {
        thin = MissingAnswerMember<T>(named);
      }
    } catch (const std::exception&) {
      // A garbled answer refuses the request, as a server's refusal does; the connection stays.
      GetLogger().Error(fmt::format("The answer to {} could not be read",
                                    response.OriginalRequest ? response.OriginalRequest->ToShortString()
                                                             : std::to_string(response.RequestId)),
                        std::current_exception());
      if constexpr (!std::is_base_of_v<Result, T>) {
        return std::nullopt;
      } else {
        model.emplace();
        model->Error = UnreadableAnswerError;
      }
    }
    if constexpr (std::is_base_of_v<Result, T>) {
      if (thin && model && model->HasError()) {
        // A refusal is read for its reason alone.
        thin.reset();
      }
      if (const auto missing = thin ? thin : model ? MissingAnswerField(*model) : std::nullopt) {
        GetLogger().Error(fmt::format(
            "The answer to {} came without its {}",
            response.OriginalRequest ? response.OriginalRequest->ToShortString() : std::to_string(response.RequestId),
            *missing));
        model->Error = UnreadableAnswerError;
      }
    }
  } else if constexpr (std::is_base_of_v<Result, T>) {
    // The server's own words went to the log as the answer came; the player reads the game's.
    model.emplace();
    model->Error = ErrorAnswerText(response.ResponseCode);
  } else {
    return std::nullopt;
  }
  if (Logger::Writes(LogLevel::Trace)) {
    GetLogger().Trace("{Label} {Request} {Size} {Flags}", "Response",
                      response.OriginalRequest ? response.OriginalRequest->ToShortString() : std::string(),
                      response.Message.size(), ToShortString(response.Format));
  }
  if constexpr (std::is_base_of_v<Result, T>) {
    Process(response, &*model);
  } else {
    Process(response, nullptr);
  }
  return model;
}

class CommunicationHub final : public ICommunicationHub, private ICommunicationListener {
 public:
  static constexpr int CheckTimeMs = 400;
  static constexpr int LimitConnectionAttempts = 3;
  static constexpr int BackoffTimeMs = 2000;
  static constexpr int DefaultSlowMs = 1500;
  static constexpr int DefaultSuperSlowMs = 7000;
  // The answer code of a request whose login the server no longer takes.
  static constexpr int UnauthorizedCode = 401;

  CommunicationHub(const IClock& clock, DispatcherThreading& mainThread, Delay delay,
                   std::unique_ptr<IClientCommunicationLayer> transport,
                   std::shared_ptr<IServerMessageHandler> messageHandler = nullptr,
                   std::vector<std::shared_ptr<IMessageProcessor>> messageProcessors = {
                       std::make_shared<ContextDataMessageProcessor>()});
  ~CommunicationHub() override;

  const Logger& GetLogger() const override { return logger; }
  void AddStateHandler(StateHandler handler) override;
  void AddTimeSynchronization(TimeHandler handler) override;
  void AddResynchronizationHandler(std::function<void(Resynchronization cause)> handler) override;
  ConnectionState CurrentConnectionState() const override { return transport->CurrentConnectionState(); }
  void SetSlowNetworkTriggerTime(TimeSpan span) override { slowMs = span.Ticks() / TimeSpan::TicksPerMillisecond; }
  void SetSuperSlowNetworkTriggerTime(TimeSpan span) override {
    superSlowMs = span.Ticks() / TimeSpan::TicksPerMillisecond;
  }

  Task<CommunicationReturnStatus> StartCommunication(LoginModel login) override;
  Task<CommunicationReturnStatus> StopCommunication() override;
  Task<std::optional<BinaryResponse>> Exchange(ServiceId service, ActionId action, std::optional<Payload> payload,
                                               CommunicationMessageFormat format) override;

  // The game is going: from now on a start series gives up with "Application quit", and the connection stops without
  // waiting for the close's answer or for its tasks. A stop under way, such as a reload's, is the one returned.
  Task<CommunicationReturnStatus> Quit();

 private:
  struct Waiting {
    std::shared_ptr<BinaryRequest> Request;
    TaskSource<BinaryResponse> Answer;
    DateTime Registered;
  };

  enum class RequestCheckState { Ok, Slow, SuperSlow };

  const std::vector<std::shared_ptr<IMessageProcessor>>& Processors() const override { return messageProcessors; }
  void Process(const BinaryResponse& response, const Result* answer) override;

  void OnMessage(BinaryResponse response) override;
  void OnErrorMessage(BinaryResponse response) override;
  void OnConnectionStateChanged(ConnectionState state, std::string message) override;

  Task<CommunicationReturnStatus> Start();
  Task<CommunicationReturnStatus> Stop();
  Task<CommunicationReturnStatus> StartSeries();
  Task<bool> TryEstablishServerConnection(CancellationToken connection);
  Task<std::optional<CommunicationReturnStatus>> HandleConnectionFailed(CancellationToken connection);
  Task<std::optional<BinaryResponse>> SendAndAwait(std::shared_ptr<BinaryRequest> request, CancellationToken token,
                                                   bool fromMainThread);
  // Logs in again and reconnects; requests refused at once join one renewal.
  Task<> RenewLogin();
  Task<> RenewLoginOnce();
  Task<bool> RawSendRequest(std::shared_ptr<BinaryRequest> request, CancellationToken token);
  Task<> EnsureConnected(CancellationToken token);
  Task<> CheckRunningRequests(CancellationToken connection);
  void ConsumeResponse(BinaryResponse response);
  void CleanUpWaitingRequests();
  void RaiseState(ConnectionState state, const std::string& message);
  std::int64_t AgeMs(const Waiting& waiting) const;
  std::string WaitingList();

  const IClock& clock;
  DispatcherThreading& mainThread;
  Delay delay;
  std::unique_ptr<IClientCommunicationLayer> transport;
  std::shared_ptr<IServerMessageHandler> messageHandler;
  std::vector<std::shared_ptr<IMessageProcessor>> messageProcessors;
  Logger logger = LogManager::GetLogger("CommunicationHub");

  std::recursive_mutex startMutex;
  CancellationSource connectionSource;
  CancellationSource requestSource;
  std::optional<Task<CommunicationReturnStatus>> startTask;
  // One stop at a time: a stop asked for while one is under way is that one.
  std::optional<Task<CommunicationReturnStatus>> stopTask;
  std::optional<Task<>> listenerTask;
  std::optional<Task<>> checkerTask;
  std::optional<Task<>> renewing;
  std::optional<LoginModel> login;
  std::atomic<bool> quitting = false;

  std::mutex waitingMutex;
  std::map<std::int64_t, Waiting> awaitingResponses;
  std::atomic<std::int64_t> currentRequestId = 0;
  std::atomic<std::int64_t> slowMs = DefaultSlowMs;
  std::atomic<std::int64_t> superSlowMs = DefaultSuperSlowMs;
  RequestCheckState checkState = RequestCheckState::Ok;

  std::mutex handlersMutex;
  std::vector<StateHandler> stateHandlers;
  std::vector<TimeHandler> timeHandlers;
  std::vector<std::function<void(Resynchronization cause)>> resynchronizationHandlers;
  // Set when a clean-up gave up requests that may have reached the server; the next connection tells.
  std::atomic<bool> answersLost = false;
};

}  // namespace Tavrin
