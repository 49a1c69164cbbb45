// The player's account on the server. The first get-user of an identifier makes the user, the player's level and the
// continent with its first map, dispatching centre and warehouse; when any of them cannot be made, nothing is kept.
#pragma once

#include "framework/services/log_manager.h"
#include "kernel/collections/random.h"
#include "model/common/game_analytics.h"
#include "model/user/user.h"
#include "server/level/player_level_service.h"
#include "server/map/continent_service.h"
#include "server/repositories/indexed_repository.h"
#include "server/statistics/statistics.h"

namespace Tavrin::Lumex {

// The accounts, found by the unique identifier that the client logs in with.
class UserRepository final : public UniqueKeyRepository<User, &User::UserUniqueIdentifier> {
 public:
  explicit UserRepository(std::shared_ptr<ITableSource> source)
      : UniqueKeyRepository(std::move(source), "user", "identifier") {}

  // Null for no identifier.
  Pointer GetByUniqueIdentifier(std::string_view identifier) const {
    return identifier.empty() ? nullptr : ByKey(std::string(identifier));
  }
};

class UserClientDataRepository final : public ADataRepository<UserClientData> {
 public:
  using ADataRepository::ADataRepository;

  Pointer GetByUserId(Id userId) const;
};

struct UserServiceParts {
  UserRepository& Users;
  UserClientDataRepository& ClientData;
  PlayerLevelRepository& Levels;
  // Written with a new player even before it holds a statistic, so that a save with the player and without it is
  // known as damaged.
  StatisticsRepository& Statistics;
  ContinentCreator& Continents;
  const DefinitionSet& Definitions;
  IRandom& Random;
  IGameAnalytics& Analytics;
  const IClock& Clock;
};

class UserService final : public AService<Session, UserActions::ServiceId> {
 public:
  explicit UserService(UserServiceParts parts);

  GetUserResult GetUser(Context& context);
  // Nothing is deleted from the player's own server, and it says so.
  Result DeleteUser(Session& session);
  Result SetUserClientData(Session& session, const UserClientDataRequest& request);

 private:
  // Null when no definition has weight.
  const UserInitialDefinition* PickInitialDefinition();
  void Configure(Session& session, User& user) const;
  void RecordClientData(const Session& session, const User& user);

  UserServiceParts parts;
  Logger logger = LogManager::GetLogger("UserService");
};

}  // namespace Tavrin::Lumex
