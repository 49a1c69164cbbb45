#include "server/host/game_server.h"

#include <algorithm>

#include "base/crypto.h"
#include "framework/services/load_failures.h"
#include "model/common/context_types.h"

namespace Tavrin::Lumex {

namespace {

std::shared_ptr<Session> NewSession(const ServerEnvironment& environment) {
  auto session = std::make_shared<Session>();
  session->UserUniqueId = environment.UserUniqueId;
  session->UserId = 1;
  session->SessionId = NewGuid();
  session->ClientVersion = environment.ClientVersion;
  session->DataVersion = environment.DataVersion;
  session->ApplicationVersion = environment.ApplicationVersion;
  return session;
}

// A new game has none of these tables, and the request that makes a new player writes each of them together, the
// statistics even before there is one. A save that holds some but lacks another, or holds a player's tables without the
// player, is damaged: started as it is, it would make the player again over the old save, with a second starting gift,
// or lose their balances, warehouse, statistics or level. Tables that a player gains later, such as those a later
// version adds, are not among them: a save without one is simply older.
void CheckPlayerTables(const IRepository& users, std::initializer_list<const IRepository*> others) {
  const auto damaged = [](const IRepository& table, std::string_view reason) {
    throw DamagedTableError(table.TableName() + std::string(TableStore::Extension), reason);
  };
  const bool holdsPlayer =
      users.Count() > 0 || std::ranges::any_of(others, [](const IRepository* table) { return !table->Absent(); });
  if (!holdsPlayer) {
    return;
  }
  LoadFailures failures;
  if (users.Count() == 0) {
    failures.Run([&] { damaged(users, "it is missing or empty, though the save holds a player's tables"); });
  }
  for (const IRepository* table : others) {
    if (table->Absent()) {
      failures.Run([&] { damaged(*table, "it is missing or empty, though the save holds a player"); });
    }
  }
  failures.ThrowIfAny();
}

}  // namespace

GameServer::GameServer(const ServerEnvironment& environment) : parts(environment), session(NewSession(environment)) {
  // Answers carry these records back to the client; an answer cannot be written without knowing their classes.
  RegisterContextDataTypes(TypeRegistry::Global());
  parts.Server.AddSession(session);
  parts.Server.AddLoadCheck([this] {
    CheckPlayerTables(Users.Users, {&Economy.Currencies, &Economy.Warehouses, &Economy.Statistics, &Levels.Levels});
  });
}

}  // namespace Tavrin::Lumex
