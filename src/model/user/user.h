// The player's account on the game server: found by its unique identifier, made at the first login from an initial
// definition picked by weight.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/host/communication.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/lumex_event.h"
#include "model/common/selection.h"
#include "model/level/player_level.h"
#include "model/map/continent.h"

namespace Tavrin::Lumex {

struct User {
  // Qualified because the member bears the type's own name, which inside the struct then means the
  // member.
  Tavrin::Id Id = 0;
  std::string UserUniqueIdentifier;
  DateTime JoinTime;
  DateTime LastLoginTime;
  // A record that has not been given a client version holds this text, not an empty one.
  std::string LastUsedClientVersion = "0.0.0";
  std::int32_t LastUsedBuildNumber = 0;
};
// The list is kept by hand: a field added to the struct but not here still compiles, yet code that
// walks the description does not see it.
BOOST_DESCRIBE_STRUCT(User, (),
                      (Id, UserUniqueIdentifier, JoinTime, LastLoginTime, LastUsedClientVersion, LastUsedBuildNumber))

struct UserInitialDefinition {
  Tavrin::Id Id = 0;
  std::int32_t Weight = 0;
  std::string Name;
  Selection<Lumex::PlayerLevelDefinition> PlayerLevelDefinition;
  Selection<ContinentDefinition> ContinentDefinitionSelection;
};
BOOST_DESCRIBE_STRUCT(UserInitialDefinition, (),
                      (Id, Weight, Name, PlayerLevelDefinition, ContinentDefinitionSelection))

struct UserClientData {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  std::string VendorId;
  std::string Platform;
  std::string Country;
};
BOOST_DESCRIBE_STRUCT(UserClientData, (), (Id, UserId, VendorId, Platform, Country))

struct [[nodiscard]] GetUserResult : Result {
  // Stays null when the result is made through the inherited constructors alone, so test it before
  // use.
  std::shared_ptr<Lumex::User> User;
  std::string SessionId;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(GetUserResult, (Result), (User, SessionId))

struct UserClientDataRequest {
  std::string VendorId;
  std::string Platform;
  std::string Country;
};
BOOST_DESCRIBE_STRUCT(UserClientDataRequest, (), (VendorId, Platform, Country))

// What a remote server knows of a platform account's progress.
struct [[nodiscard]] AccountProfileResult : Result {
  std::string UserUniqueId;
  // Also 0 in a result that was never given a profile, so the number alone does not show that one
  // was found.
  std::int32_t Experience = 0;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(AccountProfileResult, (Result), (UserUniqueId, Experience))

// Links the moving account to the source account's progress.
struct MoveAccountRequest {
  AccountLoginRequestModel SourceAccount;
  AccountLoginRequestModel MovingAccount;
};
BOOST_DESCRIBE_STRUCT(MoveAccountRequest, (), (SourceAccount, MovingAccount))

struct UserCreatedAnalyticsEvent : LumexEvent<UserCreatedAnalyticsEvent, "UserCreated", "User"> {
  static constexpr std::string_view Category = "Core";

  std::string UniqueUserId;
};
BOOST_DESCRIBE_STRUCT(UserCreatedAnalyticsEvent, (Kestro::AAnalyticsEvent), (UniqueUserId))

struct UserActions : ServiceActions<7> {
  // The first type is what the action sends, `void` where it sends nothing, and the second is its
  // answer. The numbers are written out and may leave gaps, as from 2 to 10, so a new action need
  // not shift the others.
  static constexpr Action<void, GetUserResult> GetUser{1};
  static constexpr Action<void, Result> DeleteUser{2};
  static constexpr Action<UserClientDataRequest, Result> SetUserClientData{10};
  static constexpr Action<AccountLoginRequestModel, AccountProfileResult> GetAccountProfile{11};
  static constexpr Action<MoveAccountRequest, Result> MoveAccount{12};
};

}  // namespace Tavrin::Lumex
