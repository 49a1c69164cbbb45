// lumex-drive without a client: the game server over the save folder and the content, answering `request SERVICE
// ACTION [JSON]` with the answer's code and body, on a clock that `skip` and `wait` move.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/async/executor.h"
#include "base/clock.h"
#include "kernel/collections/random.h"
#include "platform/data_folder.h"
#include "platform/drive/drive_commands.h"
#include "platform/drive/drive_options.h"
#include "server/host/game_server.h"

namespace Tavrin {

class LocalServer;

// One request as `request SERVICE ACTION [JSON]` gives it, to a server that has started: the answer's code and body.
// Waits for the answer.
DriveResult SendDriveRequest(LocalServer& server, std::int64_t requestId, const DriveCommand& command);

class DriveServer {
 public:
  // Throws std::runtime_error when no save folder can be chosen, or another copy of the game holds it.
  explicit DriveServer(const DriveOptions& options);

  void RegisterCommands(DriveCommandTable& commands);

 private:
  // Nothing when the server started; else why not. A start that failed is tried again by the next request.
  std::optional<std::string> EnsureStarted();
  DriveResult Request(const DriveCommand& command);
  DriveResult Skip(const DriveCommand& command);

  ManualClock clock;
  Xoshiro256p random;
  std::unique_ptr<DataFolderLock> lock;
  Lumex::NoAnalytics analytics;
  InlineExecutor worker;
  Lumex::ServerEnvironment environment;
  Lumex::GameServer server;
  bool started = false;
  std::int64_t requestId = 0;
};

}  // namespace Tavrin
