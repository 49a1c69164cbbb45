// Collects the messages that loggers write while it lives, each with its level and without the line's heading.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/services/log_manager.h"

namespace Tavrin::Testing {

class LoggedMessages {
 public:
  LoggedMessages()
      : previous(LogManager::SetOutput([this](LogLevel level, std::string_view, std::string_view line) {
          const auto heading = line.find('\n');
          Messages.emplace_back(level,
                                std::string(heading == std::string_view::npos ? line : line.substr(heading + 1)));
        })) {}
  ~LoggedMessages() { LogManager::SetOutput(previous); }
  LoggedMessages(const LoggedMessages&) = delete;
  LoggedMessages& operator=(const LoggedMessages&) = delete;

  std::vector<std::pair<LogLevel, std::string>> Take() { return std::exchange(Messages, {}); }

  std::vector<std::pair<LogLevel, std::string>> Messages;

 private:
  LogOutput previous;
};

}  // namespace Tavrin::Testing
