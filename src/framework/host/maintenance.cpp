/*
 * Writes maintenance announcements to the log as warnings, whether they come as plain text or as a
 * broadcast frame, and formats a log entry as text.
 */
#include "framework/host/maintenance.h"

#include <fmt/format.h>

namespace Tavrin {

std::string MaintenanceLogEntry::ToString() const {
  return fmt::format("ID: {} Author: {} Starting at: {} Ending at: {}\nMessage: {}", Id, Author, FromDate.ToString(),
                     ToDate.ToString(), Message);
}

Task<> MaintenanceMessageHandler::HandleMessage(std::string message) {
  logger.Warning("{Message}", message);
  co_return;
}

Task<> MaintenanceMessageHandler::HandleMessage(BinaryResponse frame) {
  logger.Warning("{Message}", ReadBroadcast(frame).Message);
  co_return;
}

}  // namespace Tavrin
