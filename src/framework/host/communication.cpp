#include "framework/host/communication.h"

#include <fmt/format.h>

namespace Tavrin {

ConnectionStateMessage ConvertStateToMessage(ConnectionState state, std::string_view messageKey) {
  switch (state) {
    case ConnectionState::UnknownState:
      return {"Check your internet connection.", false};
    case ConnectionState::LogInFailed:
      // The in-process server names the saved tables that it cannot read, so that the player knows what is wrong.
      if (messageKey.empty()) {
        return {"Failed to login, try again later...", true};
      }
      return {fmt::format("Failed to login, try again later...\n{}", messageKey), true};
    case ConnectionState::Connecting:
      return {"Trying to connect to server.", false};
    case ConnectionState::LostConnection:
      return {"Lost connection to server, reconnecting...", true};
    case ConnectionState::SlowResponse:
      return {"Network connection is slow...", false};
    case ConnectionState::SuperSlowResponse:
      return {"Network connection is slow...", true};
    case ConnectionState::MissingServer:
      return {"Server/network is not available, try again later.", true};
    case ConnectionState::Maintenance:
      if (messageKey.empty()) {
        return {"Server is currently undergoing maintenance. Please check back later.", true};
      }
      return {fmt::format("Server is currently undergoing maintenance:\n{}", messageKey), true};
    default:
      return {};
  }
}

std::string MaintenanceLog::ToString() const {
  const auto shortForm = [](DateTime moment) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}", moment.Month(), moment.Day(), moment.Year(), moment.Hour(),
                       moment.Minute());
  };
  return fmt::format("From {} To {} Message: {}", shortForm(FromDate), shortForm(ToDate), Message.value_or("NULL"));
}

}  // namespace Tavrin
