// What the communication hub and its transports share: the connection states, the login and maintenance records, and
// the transport contract, which the WebSocket transport and the in-process one implement.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <boost/describe.hpp>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/date_time.h"
#include "framework/host/frames.h"

namespace Tavrin {

enum class ConnectionState : std::uint8_t {
  UnknownState = 0,
  NotConnected = 1,
  LoggingIn = 2,
  LoggedIn = 3,
  LogInFailed = 4,
  Connecting = 5,
  Connected = 6,
  Disconnecting = 7,
  Closed = 8,
  LostConnection = 9,
  SlowResponse = 10,
  SuperSlowResponse = 11,
  MissingServer = 12,
  Maintenance = 13,
};

// What the connection error screen shows for a state; an empty message shows nothing.
struct ConnectionStateMessage {
  std::string Message;
  bool IsButtonVisible = false;
  // What the dialog is headed with: the link to the server, or the save on the disk that the server inside the
  // program could not use.
  std::string Title = "No connection";
};

ConnectionStateMessage ConvertStateToMessage(ConnectionState state, std::string_view messageKey = {});

// What the player can do about a failure of the server inside the program, told apart by the failure's text: a disk
// without room, where nothing was lost, or saved files that do not read, which are kept as they were.
enum class SaveFailure { None, DiskFull, DamagedFile };
SaveFailure SaveFailureOf(std::string_view failure);
// The saved files that a failure names as damaged, such as "CurrenciesTable.json", joined by ", ".
std::string DamagedFilesOf(std::string_view failure);

// The guest login, by the user id kept for the server type.
struct LoginRequestModel {
  std::string Id;
  std::string ToString() const { return "LoginModel(Id: " + Id + ")"; }
};
BOOST_DESCRIBE_STRUCT(LoginRequestModel, (), (Id))

// The login by a linked platform account.
struct AccountLoginRequestModel {
  std::string AccountLinkId;
  std::string AccountLinkType;
  std::string ToString() const {
    return "AccountLoginRequestModel(Type: " + AccountLinkType + " Id: " + AccountLinkId + ")";
  }
};
BOOST_DESCRIBE_STRUCT(AccountLoginRequestModel, (), (AccountLinkId, AccountLinkType))

using LoginModel = std::variant<LoginRequestModel, AccountLoginRequestModel>;

// A window of planned downtime.
struct MaintenanceLog {
  DateTime FromDate;
  DateTime ToDate;
  std::optional<std::string> Message;

  // "From <date> To <date> Message: <text>", with "NULL" for a missing message.
  std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(MaintenanceLog, (), (FromDate, ToDate, Message))

struct GetMaintenanceInfoResponseModel {
  std::optional<MaintenanceLog> Log;
};
BOOST_DESCRIBE_STRUCT(GetMaintenanceInfoResponseModel, (), (Log))

// Where a transport delivers, on its own thread.
class ICommunicationListener {
 public:
  virtual ~ICommunicationListener() = default;

  virtual void OnMessage(BinaryResponse response) = 0;
  // Answers of code 400 and above.
  virtual void OnErrorMessage(BinaryResponse response) = 0;
  virtual void OnConnectionStateChanged(ConnectionState state, std::string message) = 0;
};

class IClientCommunicationLayer {
 public:
  virtual ~IClientCommunicationLayer() = default;

  // Set once, before any other call.
  virtual void SetListener(ICommunicationListener* listener) = 0;

  virtual ConnectionState CurrentConnectionState() const = 0;
  virtual bool HasValidLogin() const = 0;
  virtual Task<> Login(LoginModel login, CancellationToken cancellation) = 0;
  virtual Task<ServerConnectionResult> ConnectToServer(CancellationToken cancellation) = 0;
  virtual Task<std::optional<MaintenanceLog>> AskForMaintenance(CancellationToken cancellation) = 0;
  virtual Task<> StartListening(CancellationToken cancellation) = 0;
  virtual Task<bool> TryCloseConnection(CancellationToken cancellation) = 0;
  // Drops the login, kept or cached, that the server no longer takes: the next connection logs in anew.
  virtual void ForgetLogin() {}

  // True once the frame is handed over.
  virtual Task<bool> SendRequest(std::shared_ptr<BinaryRequest> request, CancellationToken cancellation) = 0;
};

}  // namespace Tavrin
