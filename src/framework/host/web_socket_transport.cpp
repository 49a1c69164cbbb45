/*
 * Carries one client's session with the server through login, connection, listening and closing.
 * Login must leave a token in memory before ConnectToServer can open a socket, and SendRequest and
 * StartListening then share that socket. Each coroutine holds its own reference to the socket
 * across a wait, because closing or reconnecting swaps the shared one meanwhile. The listener
 * learns of each step through SetState, and an end that this side did not ask for is reported as a
 * lost connection after the closing steps.
 */
#include "framework/host/web_socket_transport.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <fmt/format.h>

#include "base/report.h"
#include "base/strings.h"
#include "framework/protocol/model_serializer.h"

namespace Tavrin {
namespace {

// The host of an address such as "wss://game.example.com:443/api".
std::string HostOf(std::string_view url) {
  if (const auto scheme = url.find("://"); scheme != std::string_view::npos) {
    url.remove_prefix(scheme + 3);
  }
  // The path goes before the search for '@', so an '@' inside a path or query is not taken for the
  // end of user info.
  url = url.substr(0, url.find_first_of("/?#"));
  if (const auto at = url.rfind('@'); at != std::string_view::npos) {
    url.remove_prefix(at + 1);
  }
  // A bracketed IPv6 host has colons of its own, so it keeps its port: "[::1]:8080" stays whole
  // and IsLoopbackHost allows for that.
  if (!url.starts_with('[')) {
    url = url.substr(0, url.find(':'));
  }
  return std::string(url);
}

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]" || host.starts_with("[::1]:")) {
    return true;
  }
  // 127.0.0.0/8, written as four decimal parts.
  if (!host.starts_with("127.")) {
    return false;
  }
  int parts = 0;
  // The last part ends at the end of the text, which moves start one past it and ends the loop. A
  // trailing dot leaves start exactly at the end, so an empty part is seen and refused.
  for (std::size_t start = 0; start <= host.size(); ++parts) {
    const std::size_t end = std::min(host.find('.', start), host.size());
    const std::string_view part = host.substr(start, end - start);
    // The length and digit checks come before std::stoi, which would throw on a text that is no
    // number or is too large.
    if (part.empty() || part.size() > 3 || !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(std::string(part)) > 255) {
      return false;
    }
    start = end + 1;
  }
  return parts == 4;
}

// Tokens and requests travel in the clear only to this machine: a remote host must be reached over TLS.
void RequireSecureUnlessLoopback(std::string_view url, std::string_view secureScheme) {
  // An address without "://" has an empty scheme, so it passes only when its host is loopback.
  const auto scheme = url.find("://");
  const std::string_view name = scheme == std::string_view::npos ? std::string_view() : url.substr(0, scheme);
  std::string lowered(name);
  std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lowered == secureScheme || IsLoopbackHost(HostOf(url))) {
    return;
  }
  throw std::invalid_argument(
      fmt::format("\"{}\" must use {}://: plain connections go to loopback addresses only "
                  "(options)",
                  url, secureScheme));
}

}  // namespace

ClientWebSocketCommunicationLayer::ClientWebSocketCommunicationLayer(ClientCommunicationOptions options,
                                                                     ClientIdentity identity,
                                                                     LocalStorageHelper& storage, IHttpClient& http,
                                                                     IWebSocketFactory& sockets)
    : options(std::move(options)), identity(std::move(identity)), storage(storage), http(http), sockets(sockets) {
  // The parameter has been moved from by now, so the checks must read the member through this.
  if (this->options.ApiUrl.empty()) {
    throw std::invalid_argument("API url is missing in client options (options)");
  }
  if (this->options.LoginUrl.empty()) {
    throw std::invalid_argument("Login url is missing in client options (options)");
  }
  RequireSecureUnlessLoopback(this->options.ApiUrl, "wss");
  RequireSecureUnlessLoopback(this->options.LoginUrl, "https");
  // A missing maintenance address is no error: the transport works without it, and
  // AskForMaintenance then answers with nothing.
  if (IsBlank(this->options.MaintenanceUrl)) {
    logger.Warning("Missing Maintenance url in client options - downtime handling will not work!");
  } else {
    RequireSecureUnlessLoopback(this->options.MaintenanceUrl, "https");
  }
}

// The listener hears of changes only, so setting the same state twice reports once. The field is
// updated first, so a listener that asks for the current state during the call sees the new one.
void ClientWebSocketCommunicationLayer::SetState(ConnectionState next) {
  if (next == state) {
    return;
  }
  state = next;
  if (listener) {
    listener->OnConnectionStateChanged(next, "");
  }
}

// Both copies must go: with the stored one left, the next Login would find it still valid and skip
// the request for a new token.
void ClientWebSocketCommunicationLayer::ForgetLogin() {
  loginToken.reset();
  storage.RemoveCachedLoginToken(identity.ServerType);
}

// Needs both copies of the token: ConnectToServer sends the one in memory, and the storage knows
// whether it has expired. A token that is only stored answers false until Login loads it.
bool ClientWebSocketCommunicationLayer::HasValidLogin() const {
  logger.Trace("Checking token validity");
  if (!loginToken || loginToken->empty()) {
    return false;
  }
  return storage.TryGetValidCachedLoginToken(identity.ServerType).has_value();
}

// Ends in LoggedIn or LogInFailed once the request has been answered. A failed request or a
// refusal is logged and returned from normally, so the caller must look at the state; an answer
// that cannot be understood throws as well.
Task<> ClientWebSocketCommunicationLayer::Login(LoginModel login, CancellationToken cancellation) {
  logger.Trace("Login process");
  DateTime expiry;
  if (const auto valid = storage.TryGetValidCachedLoginToken(identity.ServerType, &expiry)) {
    loginToken = valid;
    logger.Trace("Found valid login token (expiration {Timestamp}), skipping login request", expiry.ToString());
    SetState(ConnectionState::LoggedIn);
    co_return;
  }
  // No valid token is stored, so this takes over whatever is cached, expired or not, or clears the
  // one in memory. HasValidLogin still checks the expiry through the storage.
  loginToken = storage.TryGetCachedLoginToken(identity.ServerType);
  logger.Trace("Missing token or expired, continue to login request");
  HttpRequest request{.Method = "POST", .Url = options.LoginUrl, .ContentType = "application/json"};
  // The login model is a variant, and the visitor serializes whichever kind of login it holds.
  request.Body = std::visit([](const auto& model) { return ModelSerializer::Serialize(model); }, login);

  SetState(ConnectionState::LoggingIn);
  const auto response = co_await http.Send(std::move(request), cancellation);
  if (!response.Failure.empty()) {
    SetState(ConnectionState::LogInFailed);
    logger.Error("Can't login - POST request failed\n{Failure}", response.Failure);
    co_return;
  }
  if (!response.IsSuccess()) {
    SetState(ConnectionState::LogInFailed);
    logger.Error("Can't login: {Code} - {Reason} - {Content}", response.StatusCode, response.Reason, response.Body);
    co_return;
  }
  // Logged in only once the answer is understood, so that a garbled answer is not taken for a login.
  std::optional<LoginResponse> answer;
  // Malformed JSON, a JSON null and an empty token all end in the same failure below.
  try {
    const auto json = ModelSerializer::Parse(response.Body);
    if (!json.is_null()) {
      answer = ModelSerializer::Read<LoginResponse>(json);
    }
  } catch (const JsonError&) {
  }
  if (!answer || answer->AccessToken.empty()) {
    SetState(ConnectionState::LogInFailed);
    throw std::runtime_error("Unable to deserialize server login response");
  }
  // The token is in place in memory and in storage before LoggedIn is reported, so a listener that
  // reacts at once finds the login valid.
  loginToken = answer->AccessToken;
  storage.CacheLoginToken(identity.ServerType, answer->AccessToken);
  SetState(ConnectionState::LoggedIn);
  logger.Information("Your public ID: {PublicId}", answer->PublicId);
}

// Failures come back as a result rather than being thrown here. The result carries the HTTP status
// when the server refused the opening, and a plain error when there was no status.
Task<ServerConnectionResult> ClientWebSocketCommunicationLayer::ConnectToServer(CancellationToken cancellation) {
  logger.Trace("Connecting to server");
  if (!loginToken || loginToken->empty()) {
    logger.Error("Login before opening websocket connection");
    SetState(ConnectionState::UnknownState);
    co_return ServerConnectionResult::Error("Missing token, login before opening websocket connection");
  }
  // Each attempt gets a new socket, and replacing the shared one tells a listening loop on the old
  // one to stop. The headers are set before Connect because they travel with the opening request.
  const std::shared_ptr<IWebSocket> connection = sockets.Create();
  socket = connection;
  connection->SetHeader("Authorization", "Bearer " + *loginToken);
  connection->SetHeader("ClientVersion",
                        identity.ReadClientVersion ? identity.ReadClientVersion() : identity.ClientVersion);
  connection->SetHeader("ApplicationVersion", identity.ApplicationVersion);
  connection->SetHeader("DataVersion", std::to_string(storage.GetDataVersion()));
  connection->SetHeader("FirebaseAppInstanceId", identity.ReadFirebaseAppInstanceId
                                                     ? identity.ReadFirebaseAppInstanceId()
                                                     : identity.FirebaseAppInstanceId);
  SetState(ConnectionState::Connecting);
  const auto failure = co_await connection->Connect(options.ApiUrl, cancellation);
  if (!failure.empty()) {
    // Zero means the server gave no status, as when it could not be reached.
    const int status = connection->RefusalStatus();
    if (status == 0) {
      logger.Error("Unable to connect to server\n{Failure}", failure);
    } else {
      logger.Error("Unable to connect to server: it answered {Status}\n{Failure}", status, failure);
    }
    if (status == Unauthorized) {
      // The server no longer takes the token: the next attempt logs in for a new one.
      logger.Warning("The server refused the login token, logging in again");
      // Done before Closed is reported, so a listener that checks the login on that change already
      // finds none.
      ForgetLogin();
    }
    SetState(ConnectionState::Closed);
    co_return status == 0 ? ServerConnectionResult::Error("Websocket connection task failed")
                          : ServerConnectionResult::Status(status, "Websocket connection task failed");
  }
  SetState(ConnectionState::Connected);
  co_return ServerConnectionResult::Ok();
}

// False means the frame was not sent, and the reason is logged. True says only that the socket
// took it; the answer arrives through StartListening.
Task<bool> ClientWebSocketCommunicationLayer::SendRequest(std::shared_ptr<BinaryRequest> request,
                                                          CancellationToken cancellation) {
  auto bytes = request->GetBytes(identity.SigningKey);
  const auto connection = socket;
  // Cancellation is looked at only before the sending starts; the token is not passed on to Send.
  if (!connection || cancellation.IsCancelled()) {
    logger.Error("Connection is closed, connect to server before sending requests");
    co_return false;
  }
  const auto failure = co_await connection->Send(std::move(bytes), WebSocketMessageType::Binary);
  if (!failure.empty()) {
    logger.Error("Request send error\n{Failure}", failure);
    co_return false;
  }
  co_return true;
}

// Runs for as long as one connection lasts and must be started again after a reconnection.
// Cancellation leads to an ordinary close, while a failed receive, a garbled frame or the server's
// close message goes through LoseConnection.
Task<> ClientWebSocketCommunicationLayer::StartListening(CancellationToken cancellation) {
  logger.Trace("Starting listening");
  while (socket && !cancellation.IsCancelled()) {
    const auto connection = socket;
    WebSocketMessage message;
    // Kept for later because C++ does not allow co_await inside a catch block, and losing the
    // connection has to be awaited.
    std::exception_ptr failure;
    try {
      message = co_await connection->Receive(cancellation);
    } catch (...) {
      failure = std::current_exception();
    }
    // Checked before the failure, since a receive that was cancelled may end as one and must not
    // be reported as a lost connection.
    if (cancellation.IsCancelled()) {
      break;
    }
    if (socket != connection) {
      // Closed from this side meanwhile, or replaced by a new connection: its end is no loss.
      co_return;
    }
    if (failure || message.HasError()) {
      logger.Error("Receiving message failed\n{Failure}", failure ? DescribeException(failure) : message.Error);
      co_await LoseConnection(cancellation);
      co_return;
    }
    switch (message.Type) {
      case WebSocketMessageType::Binary: {
        std::optional<BinaryResponse> response;
        // Carries the reason out of the catch block, for the same reason as the failure above.
        std::string garbled;
        try {
          response = BinaryResponse::FromBytes(message.Bytes);
        } catch (const FrameError& error) {
          garbled = error.what();
        }
        if (!response) {
          // The line no longer speaks the protocol: the hub reconnects and gives up what waited.
          logger.Error("Received a message that is no answer frame: {Reason}", garbled);
          co_await LoseConnection(cancellation);
          co_return;
        }
        // With no listener the answer is dropped; the break leaves the switch, and the loop goes
        // on receiving.
        if (!listener) {
          break;
        }
        // A standard exception from the listener costs only this one message: it is logged and
        // listening continues.
        try {
          if (response->IsOkResponse()) {
            listener->OnMessage(std::move(*response));
          } else {
            listener->OnErrorMessage(std::move(*response));
          }
        } catch (const std::exception&) {
          logger.Error("Handling of message response failed", std::current_exception());
        }
        break;
      }
      case WebSocketMessageType::Close:
        logger.Trace("Message close type received: {CloseStatus}, {CloseDescription}", message.CloseStatus,
                     message.CloseDescription);
        // The server ended the connection, whatever status it gave: the hub reconnects.
        co_await LoseConnection(cancellation);
        co_return;
      default:
        logger.Warning("Unsupported message type received: {Type}", static_cast<int>(message.Type));
    }
  }
  // Reached when the loop was cancelled or found no socket; in the second case the call does
  // nothing.
  co_await TryCloseConnection(cancellation);
}

// The loss is reported last, so it is the state that remains. From an open socket the listener
// sees Disconnecting, Closed and then LostConnection.
Task<> ClientWebSocketCommunicationLayer::LoseConnection(CancellationToken cancellation) {
  co_await TryCloseConnection(cancellation);
  SetState(ConnectionState::LostConnection);
}

// True when this call closed or aborted the connection; false when there was none, it was already
// over or the closing failed.
Task<bool> ClientWebSocketCommunicationLayer::TryCloseConnection(CancellationToken cancellation) {
  // The socket is taken out before the first wait, so a second call meanwhile finds nothing to
  // close and the listening loop sees that its connection is gone.
  const auto connection = std::exchange(socket, nullptr);
  if (!connection) {
    co_return false;
  }
  switch (connection->State()) {
    case WebSocketState::Open:
    case WebSocketState::CloseSent: {
      SetState(ConnectionState::Disconnecting);
      const auto failure = co_await connection->Close(NormalClosure, {}, cancellation);
      // Set before the result is looked at: even after a failed close the connection is not used
      // again.
      SetState(ConnectionState::Closed);
      if (!failure.empty()) {
        logger.Error("Closing socket unsuccessful (lost connection?), assume closed\n{Failure}", failure);
        co_return false;
      }
      co_return true;
    }
    case WebSocketState::Closed:
    case WebSocketState::Aborted:
      // Already over, so nothing is closed; but it is no longer connected either.
      SetState(ConnectionState::Closed);
      co_return false;
    // In the remaining states there is no open connection to close in an orderly way, so the
    // socket is aborted.
    default:
      connection->Abort();
      SetState(ConnectionState::Closed);
      co_return true;
  }
}

// Empty when no address is configured. A failed request, an unsuccessful status or an unreadable
// answer is thrown, unlike in Login, so the caller must be ready to catch.
Task<std::optional<MaintenanceLog>> ClientWebSocketCommunicationLayer::AskForMaintenance(
    CancellationToken cancellation) {
  if (IsBlank(options.MaintenanceUrl)) {
    logger.Warning(
        "Maintenance downtime handling process is disabled because no maintenance url was set in `ServerProfile`");
    co_return std::nullopt;
  }
  logger.Trace("Maintenance downtime handling process");
  const auto response = co_await http.Send(
      HttpRequest{.Method = "GET", .Url = fmt::format("{}/{}", options.MaintenanceUrl, HostOf(options.ApiUrl))},
      cancellation);
  if (!response.Failure.empty()) {
    throw std::runtime_error("Error contacting maintenance server: " + response.Failure);
  }
  if (!response.IsSuccess()) {
    throw std::runtime_error(
        fmt::format("Can't get maintenance info: {} - {} - {}", response.StatusCode, response.Reason, response.Body));
  }
  const auto json = ModelSerializer::Parse(response.Body);
  if (json.is_null()) {
    throw std::runtime_error("Unable to deserialize server maintenance info response");
  }
  co_return ModelSerializer::Read<GetMaintenanceInfoResponseModel>(json).Log;
}

}  // namespace Tavrin
