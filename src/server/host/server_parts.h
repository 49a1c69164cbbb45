// What the game server is built from, and the one place where each feature's wiring puts its repositories and services:
// the player's tables in the save folder, the definitions of the content, the dispatcher and the request loop. The
// wiring of each feature lives in a file of its own and takes what it needs from here and from the features before it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/async/executor.h"
#include "base/clock.h"
#include "base/file_system.h"
#include "framework/content/table_store.h"
#include "framework/host/local_server.h"
#include "kernel/collections/random.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "platform/services/billing_platform.h"
#include "server/repositories/definition_repository.h"

namespace Tavrin::Lumex {

// Everything the server takes from the program around it.
struct ServerEnvironment {
  IFileSystem& Files;
  // The player's tables, one "<Table>.json" each.
  std::filesystem::path SaveFolder;
  // The folders of "<DataKey>.json" definitions files; a file of an earlier folder takes the place of a later one's.
  std::vector<std::filesystem::path> DefinitionFolders;
  // New games start without the tutorial's steps, as older saves have none.
  bool Untaught = false;
  const IClock& Clock;
  IRandom& Random;
  IGameAnalytics& Analytics;
  // Where the requests run; a ThreadExecutor keeps them off the main thread.
  IExecutor& Worker;
  // The store platform's check of the receipt of a purchase for real money; with none, no receipt is valid.
  const IReceiptValidator* Receipts = nullptr;

  // The player as the device knows them: the user id stored for the offline server type.
  std::string UserUniqueId;
  std::string ClientVersion;
  // The content data version the client keeps; -1 for none.
  std::int64_t DataVersion = -1;
  std::string ApplicationVersion;
  // Who made a client version's record.
  std::string MachineName;
};

class ServerParts {
 public:
  explicit ServerParts(const ServerEnvironment& environment);

  ServerParts(const ServerParts&) = delete;
  ServerParts& operator=(const ServerParts&) = delete;

  const ServerEnvironment& Environment;
  TableStore Store;
  Lumex::DefinitionFolders Folders;
  // Filled as the server starts, before the player's tables load.
  DefinitionSet Definitions;
  ServiceDispatcher Dispatcher;
  LocalServer Server;

  // The player's table of that name, for a repository.
  std::shared_ptr<ITableSource> Table(std::string name) { return Store.Table(std::move(name)); }

  // The repository loads when the server starts, and again when a request fails.
  void Keep(IRepository& repository) { Server.AddRepository(repository); }
  // The service is kept by its wiring, which outlives the dispatcher's use of it.
  void Serve(IService& service);
};

}  // namespace Tavrin::Lumex
