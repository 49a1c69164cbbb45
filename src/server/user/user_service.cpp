/*
 * Logs a player in, creating the account when the identifier is unknown, and keeps the session and
 * the stored user in step. `GetUser` drives the rest: it finds or makes the user, lets `Configure`
 * stamp both sides, saves, and stores the client data held by the session. For a new user it picks
 * a starting definition by weight and has the continent and player level made from it.
 */
#include "server/user/user_service.h"

#include "framework/services/log_manager.h"

namespace Tavrin::Lumex {

// Scans the table for the first record of the user, as there is no index by user id here.
UserClientDataRepository::Pointer UserClientDataRepository::GetByUserId(Id userId) const {
  return Table().FirstOrDefault([&](Id, const UserClientData& data) { return data.UserId == userId; });
}

UserService::UserService(UserServiceParts parts) : parts(parts) {
  Register(UserActions::GetUser, &UserService::GetUser);
  Register(UserActions::DeleteUser, &UserService::DeleteUser);
  Register(UserActions::SetUserClientData, &UserService::SetUserClientData);
}

// Puts the user's id into the session, which the later steps of a login rely on.
void UserService::Configure(Session& session, User& user) const {
  session.UserId = user.Id;
  user.LastLoginTime = parts.Clock.UtcNow();
  user.LastUsedClientVersion = session.ClientVersion;
  user.LastUsedBuildNumber = 0;
}

// Draws by weight. With weights 3, 0 and 5 the total is 8; a roll of 4 fails against 3 and drops
// to 1, fails against 0, then is below 5 and picks the third. Negative weights count as zero.
const UserInitialDefinition* UserService::PickInitialDefinition() {
  const auto all = parts.Definitions.All<UserInitialDefinition>();
  std::int64_t total = 0;
  for (const auto& definition : all) {
    total += std::max(0, definition->Weight);
  }
  if (total <= 0) {
    return nullptr;
  }
  // The sum is kept in 64 bits so that it cannot overflow, then capped to fit the 32-bit argument.
  std::int64_t roll = parts.Random.Next(static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX)));
  for (const auto& definition : all) {
    if (roll < definition->Weight) {
      return definition.get();
    }
    roll -= std::max(0, definition->Weight);
  }
  return nullptr;
}

void UserService::RecordClientData(const Session& session, const User& user) {
  auto data = parts.ClientData.GetByUserId(user.Id);
  // The record is made on a user's first login and overwritten on later ones.
  if (!data) {
    data = parts.ClientData.Add(std::make_shared<UserClientData>(UserClientData{.UserId = user.Id}));
  }
  data->VendorId = session.VendorId;
  data->Country = session.Country;
  data->Platform = session.Platform;
  parts.ClientData.Save();
}

GetUserResult UserService::GetUser(Context& context) {
  Session& session = context.Session;
  auto user = parts.Users.GetByUniqueIdentifier(session.UserUniqueId);
  if (user) {
    Configure(session, *user);
  } else {
    const UserInitialDefinition* initial = PickInitialDefinition();
    // Tested before anything is created, so this refusal has nothing to undo.
    if (initial == nullptr || parts.Definitions.Find(initial->PlayerLevelDefinition) == nullptr) {
      return GetUserResult("No initial user definition can be used");
    }
    LogManager::GetLogger("UserService")
        .Warning("User with identifier: {UniqueId} does not exist, creating new", session.UserUniqueId);
    const DateTime now = parts.Clock.UtcNow();
    user = parts.Users.Add(std::make_shared<User>(User{.UserUniqueIdentifier = session.UserUniqueId,
                                                       .JoinTime = now,
                                                       .LastLoginTime = now,
                                                       .LastUsedClientVersion = session.ClientVersion}));
    // Remembered so that a failed creation can put the session back as it was.
    const Id previousUser = session.UserId;
    // Continent and level creation both receive the session, so it must carry the new user's id
    // before they run.
    Configure(session, *user);
    if (Result created = parts.Continents.CreateContinent(session, initial->ContinentDefinitionSelection.DefinitionId);
        created.HasError()) {
      // Nothing of the new player is kept.
      parts.Users.Remove(user->Id);
      session.UserId = previousUser;
      return GetUserResult(created.Error);
    }
    // Made only after the continent succeeded, so the undo above has no level to remove.
    CreatePlayerLevel(parts.Levels, session, initial->PlayerLevelDefinition.DefinitionId);
    parts.Statistics.Save();
    UserCreatedAnalyticsEvent event;
    event.UniqueUserId = session.UserUniqueId;
    parts.Analytics.Send(std::move(event));
  }
  // Reached by both paths: it stores the new user or the changed login time and client version.
  parts.Users.Save();
  RecordClientData(session, *user);
  // Standard data already set is left alone, even when this login has another session id.
  if (!parts.Analytics.StandardDataExists()) {
    parts.Analytics.SetStandardData(Kestro::StandardHeaderData{
        .ClientVersion = session.ClientVersion, .UserId = session.UserUniqueId, .SessionId = session.SessionId});
  }
  GetUserResult result;
  result.User = user;
  result.SessionId = session.SessionId;
  return result;
}

Result UserService::DeleteUser(Session& /*session*/) {
  logger.Error("AUserService::DeleteUser is not implemented in offline mode");
  return Result("Deleting a user is not possible on this server");
}

// Changes the session only. The values reach the client data table when `GetUser` next runs on
// this session.
Result UserService::SetUserClientData(Session& session, const UserClientDataRequest& request) {
  session.VendorId = request.VendorId;
  session.Country = request.Country;
  session.Platform = request.Platform;
  return {};
}

}  // namespace Tavrin::Lumex
