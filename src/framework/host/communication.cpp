/*
 * Turns connection states and failure texts into what the player reads. A failed login's text is
 * searched for known phrases, so the dialog can tell a damaged save or a full disk from other
 * failures; these phrases must stay in step with the texts that the failures carry.
 */
#include "framework/host/communication.h"

#include <filesystem>

#include <fmt/format.h>

namespace Tavrin {
namespace {

// How a damaged table's error begins and where its file's name ends (table_store.cpp).
constexpr std::string_view DamagedOpening = "The saved table ";
constexpr std::string_view DamagedClosing = " is damaged";

}  // namespace

// Damage is looked for first, so a text that names both a damaged table and a full disk counts as
// `DamagedFile`. A text with none of the phrases, the empty one included, gives `None`.
SaveFailure SaveFailureOf(std::string_view failure) {
  if (failure.find(DamagedOpening) != std::string_view::npos) {
    return SaveFailure::DamagedFile;
  }
  for (const std::string_view full : {"No space left on device", "Disk quota exceeded"}) {
    if (failure.find(full) != std::string_view::npos) {
      return SaveFailure::DiskFull;
    }
  }
  return SaveFailure::None;
}

// Cuts out what stands between the opening and closing phrases and keeps the file name: "The saved
// table saves/A.json is damaged" gives "A.json". The search goes on from the closing phrase, so
// several tables in one text are listed in their order, repeats included. An opening without a
// closing ends the list.
std::string DamagedFilesOf(std::string_view failure) {
  std::string files;
  for (auto at = failure.find(DamagedOpening); at != std::string_view::npos; at = failure.find(DamagedOpening, at)) {
    at += DamagedOpening.size();
    const auto end = failure.find(DamagedClosing, at);
    if (end == std::string_view::npos) {
      break;
    }
    files += (files.empty() ? "" : ", ") + std::filesystem::path(failure.substr(at, end - at)).filename().string();
    at = end;
  }
  return files;
}

ConnectionStateMessage ConvertStateToMessage(ConnectionState state, std::string_view messageKey) {
  switch (state) {
    case ConnectionState::UnknownState:
      return {"Check your internet connection.", false};
    case ConnectionState::LogInFailed:
      // The in-process server names the saved tables that it cannot read, so that the player knows what is wrong.
      if (messageKey.empty()) {
        return {"Failed to login, try again later...", true};
      }
      switch (SaveFailureOf(messageKey)) {
        case SaveFailure::DamagedFile:
          // The whole failure, with why each file does not read, is in the log; the dialog names the files.
          return {fmt::format("Your railway was not opened, because a file of its save is damaged: {}. The file is "
                              "kept as it was, and nothing was changed.",
                              DamagedFilesOf(messageKey)),
                  true, "A saved file is damaged"};
        case SaveFailure::DiskFull:
          return {
              "There is no room left on the disk to save your railway. Nothing was lost: make some room, then "
              "try again.",
              true, "The disk is full"};
        case SaveFailure::None:
          // Leaves the inner switch only; the general login message below then shows the failure's
          // text as it came.
          break;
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
      // States without a text of their own, such as `LoggedIn` or `Connected`, give an empty
      // message, which shows nothing.
      return {};
  }
}

std::string MaintenanceLog::ToString() const {
  // Month first, with padded numbers: 9 March 2024, 7:05 gives "03/09/2024 07:05".
  const auto shortForm = [](DateTime moment) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}", moment.Month(), moment.Day(), moment.Year(), moment.Hour(),
                       moment.Minute());
  };
  return fmt::format("From {} To {} Message: {}", shortForm(FromDate), shortForm(ToDate), Message.value_or("NULL"));
}

}  // namespace Tavrin
