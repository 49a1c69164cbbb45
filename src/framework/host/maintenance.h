// The client's side of the maintenance service of a remote game server: its records, and the handler of the
// announcements it broadcasts. Whether a window is on now is the hub's question (communication_hub.h).
#pragma once

#include <string>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "framework/protocol/message_processing.h"

namespace Tavrin {

inline constexpr int MaintenanceServiceId = 33;

struct AddLogRequest {
  DateTime FromDate;
  DateTime ToDate;
  std::string Message;
  std::string Author;
};
BOOST_DESCRIBE_STRUCT(AddLogRequest, (), (FromDate, ToDate, Message, Author))

struct [[nodiscard]] AddLogResponse : Result {};
BOOST_DESCRIBE_STRUCT(AddLogResponse, (Result), ())

struct RemoveLogRequest {
  Tavrin::Id Id = 0;
};
BOOST_DESCRIBE_STRUCT(RemoveLogRequest, (), (Id))

struct [[nodiscard]] RemoveLogResponse : Result {
  std::string Answer;
};
BOOST_DESCRIBE_STRUCT(RemoveLogResponse, (Result), (Answer))

// One entry of the maintenance service's log.
struct MaintenanceLogEntry {
  Tavrin::Id Id = 0;
  DateTime FromDate;
  DateTime ToDate;
  std::string Message;
  std::string Author;

  std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(MaintenanceLogEntry, (), (Id, FromDate, ToDate, Message, Author))

struct [[nodiscard]] MaintenanceResponse : Result {
  std::vector<MaintenanceLogEntry> Logs;
};
BOOST_DESCRIBE_STRUCT(MaintenanceResponse, (Result), (Logs))

struct IsActiveMaintenanceResponse {
  bool IsActive = false;
};
BOOST_DESCRIBE_STRUCT(IsActiveMaintenanceResponse, (), (IsActive))

struct IsWarnedMaintenanceResponse {
  bool IsWarned = false;
};
BOOST_DESCRIBE_STRUCT(IsWarnedMaintenanceResponse, (), (IsWarned))

struct GetMaintenanceInfoRequestModel {
  std::string ServerName;
  std::string ToString() const { return "GetMaintenanceModel(ServerName: " + ServerName + ")"; }
};
BOOST_DESCRIBE_STRUCT(GetMaintenanceInfoRequestModel, (), (ServerName))

// Writes each announcement to the log as a warning.
class MaintenanceMessageHandler final : public ISubMessageHandler {
 public:
  int ServiceId() const override { return MaintenanceServiceId; }
  Task<> HandleMessage(std::string message) override;
  Task<> HandleMessage(BinaryResponse frame);

 private:
  Logger logger = LogManager::GetLogger("MaintenanceMessageHandler");
};

}  // namespace Tavrin
