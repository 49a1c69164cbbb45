// The remote transport: logs in over HTTP for an access token, kept encrypted per server type, opens one WebSocket to
// the game server with the token and the client's versions as headers, sends each request frame as one signed binary
// message and hands each answer frame to the hub. When the server stays away it asks the maintenance endpoint.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "framework/content/local_storage.h"
#include "framework/host/communication.h"
#include "framework/services/log_manager.h"
#include "platform/net/http_client.h"
#include "platform/net/web_socket.h"

namespace Tavrin {

struct ClientCommunicationOptions {
  std::string ApiUrl;
  std::string LoginUrl;
  // Empty when the profile has none.
  std::string MaintenanceUrl;
};

// What the transport tells the server about the client.
struct ClientIdentity {
  std::string ServerType;
  std::string ClientVersion;
  std::string ApplicationVersion;
  std::string FirebaseAppInstanceId;
  // Signs every request frame; a setting shared with the server.
  std::string SigningKey;
  // Where given, read at each connection in place of the texts above: the loading screen may change the version's
  // suffix, and the analytics vendor names the installation only once it has started.
  std::function<std::string()> ReadClientVersion;
  std::function<std::string()> ReadFirebaseAppInstanceId;
};

struct LoginResponse {
  std::string AccessToken;
  std::string PublicId;
};
BOOST_DESCRIBE_STRUCT(LoginResponse, (), (AccessToken, PublicId))

class ClientWebSocketCommunicationLayer final : public IClientCommunicationLayer {
 public:
  // Throws std::invalid_argument without an API or login address.
  ClientWebSocketCommunicationLayer(ClientCommunicationOptions options, ClientIdentity identity,
                                    LocalStorageHelper& storage, IHttpClient& http, IWebSocketFactory& sockets);

  void SetListener(ICommunicationListener* listener) override { this->listener = listener; }
  ConnectionState CurrentConnectionState() const override { return state; }
  bool HasValidLogin() const override;
  Task<> Login(LoginModel login, CancellationToken cancellation) override;
  Task<ServerConnectionResult> ConnectToServer(CancellationToken cancellation) override;
  Task<std::optional<MaintenanceLog>> AskForMaintenance(CancellationToken cancellation) override;
  Task<> StartListening(CancellationToken cancellation) override;
  Task<bool> TryCloseConnection(CancellationToken cancellation) override;
  void ForgetLogin() override;
  Task<bool> SendRequest(std::shared_ptr<BinaryRequest> request, CancellationToken cancellation) override;

 private:
  void SetState(ConnectionState next);
  // Closes what is left of a connection that ended without this side asking, and reports it lost.
  Task<> LoseConnection(CancellationToken cancellation);

  // The status of a refused opening that names the token as refused.
  static constexpr int Unauthorized = 401;

  ClientCommunicationOptions options;
  ClientIdentity identity;
  LocalStorageHelper& storage;
  IHttpClient& http;
  IWebSocketFactory& sockets;
  Logger logger = LogManager::GetLogger("ClientWebSocketCommunicationLayer");
  ICommunicationListener* listener = nullptr;
  std::shared_ptr<IWebSocket> socket;
  std::optional<std::string> loginToken;
  ConnectionState state = ConnectionState::NotConnected;
};

}  // namespace Tavrin
