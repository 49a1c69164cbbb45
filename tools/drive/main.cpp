// lumex-drive [--data DIR] [--content DIR] [--seed N] [--clock ISO-TIME] [--window] [--server-only]
// Runs the game for play tests and for looking at screens: one command a line on standard input, one line of JSON
// on standard output for each, and logs on standard error. Commands that the game does not provide yet answer so.
#include <iostream>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <boost/json/array.hpp>
#include <fmt/format.h>

#include "platform/drive/drive_commands.h"
#include "platform/drive/drive_error_log.h"
#include "platform/drive/drive_options.h"
#include "server_only.h"

namespace Tavrin {
namespace {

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

  DriveErrorLog errorLog;
  DriveCommandTable commands;
  commands.Register("errors", [&errorLog](const DriveCommand&) {
    JsonArray errors;
    for (const std::string& error : errorLog.Take()) {
      errors.emplace_back(error);
    }
    return DriveResult::Success({{"errors", std::move(errors)}});
  });

  std::unique_ptr<DriveServer> server;
  if (parsed.Options.ServerOnly) {
    try {
      server = std::make_unique<DriveServer>(parsed.Options);
    } catch (const std::exception& error) {
      fmt::print(stderr, "lumex-drive: {}\n", error.what());
      return 2;
    }
    server->RegisterCommands(commands);
  }

  std::ios::sync_with_stdio(false);
  commands.Serve(std::cin, std::cout);
  return 0;
}

}  // namespace
}  // namespace Tavrin

int main(int argumentCount, char** arguments) {
  const std::vector<std::string_view> given(arguments + 1, arguments + argumentCount);
  return Tavrin::Drive(given);
}
