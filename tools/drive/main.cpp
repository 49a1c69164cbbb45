// lumex-drive [--data DIR] [--content DIR] [--seed N] [--clock ISO-TIME] [--window] [--size WxH] [--server-only]
// Runs the game for play tests and for looking at screens: one command a line on standard input, one line of JSON
// on standard output for each, and logs on standard error. With --server-only it runs the game server alone and
// answers requests; else it runs the whole game and plays it through its window.
#include <cstdio>
#include <iostream>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <boost/json/array.hpp>
#include <ext/stdio_filebuf.h>
#include <fmt/format.h>
#include <unistd.h>

#include "base/process_memory.h"
#include "drive_game.h"
#include "kernel/log/log.h"
#include "platform/drive/drive_commands.h"
#include "platform/drive/drive_error_log.h"
#include "platform/drive/drive_options.h"
#include "server_only.h"

namespace Tavrin {
namespace {

// Answers go to what standard output was when the tool started; whatever else writes there, such as a library's
// own log, goes to standard error instead, so that every line on standard output is an answer.
int TakeStandardOutput() {
  std::fflush(stdout);
  const int answers = dup(STDOUT_FILENO);
  if (answers < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    return STDOUT_FILENO;
  }
  return answers;
}

int Drive(std::span<const std::string_view> arguments) {
  const ParsedDriveOptions parsed = ParseDriveOptions(arguments);
  if (parsed.HelpAsked) {
    fmt::print("{}", DriveUsage);
    return 0;
  }
  if (!parsed.Error.empty()) {
    fmt::print(stderr, "lumex-drive: {}\n{}", parsed.Error, DriveUsage);
    return 2;
  }

  __gnu_cxx::stdio_filebuf<char> answerBuffer(TakeStandardOutput(), std::ios::out);
  std::ostream answers(&answerBuffer);
  DriveErrorLog errorLog;
  // While the game's application runs, reports reach its log rather than the report sink.
  const LogSubscription gameErrors = Log::Subscribe([&errorLog](const LogMessage& message) {
    if (message.Type == LogMessageType::Error) {
      errorLog.Add(message.Header.empty() ? message.Message : message.Header + " " + message.Message);
    }
  });
  DriveCommandTable commands;
  commands.Register("errors", [&errorLog](const DriveCommand&) {
    JsonArray errors;
    for (const std::string& error : errorLog.Take()) {
      errors.emplace_back(error);
    }
    return DriveResult::Success({{"errors", std::move(errors)}});
  });

  std::unique_ptr<DriveServer> server;
  std::unique_ptr<DriveGame> game;
  try {
    if (parsed.Options.ServerOnly) {
      server = std::make_unique<DriveServer>(parsed.Options);
      server->RegisterCommands(commands);
      commands.SetUnavailableReason("with --server-only, which runs no client");
    } else {
      game = std::make_unique<DriveGame>(parsed.Options);
      game->RegisterCommands(commands);
    }
  } catch (const NoDisplayError& error) {
    fmt::print(stderr, "lumex-drive: {}\n", error.what());
    return 3;
  } catch (const std::exception& error) {
    fmt::print(stderr, "lumex-drive: {}\n", error.what());
    return 2;
  }

  std::ios::sync_with_stdio(false);
  commands.Serve(std::cin, answers);
  return 0;
}

}  // namespace
}  // namespace Tavrin

int main(int argumentCount, char** arguments) {
  Tavrin::LimitRetainedFreeMemory();
  const std::vector<std::string_view> given(arguments + 1, arguments + argumentCount);
  return Tavrin::Drive(given);
}
