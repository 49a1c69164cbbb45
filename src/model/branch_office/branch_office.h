// A branch office stands on a spawn point of a map; buying it completes the map and moves the player on to the next
// map of the continent. These are its records, messages and event, shared by the server and the client.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/empty_request.h"
#include "model/common/lumex_event.h"
#include "model/currency/currency.h"
#include "model/map/spawn_info.h"

namespace Tavrin::Lumex {

struct BranchOfficeDefinition {
  Tavrin::Id Id = 0;
  std::string Asset3DKey;
  std::string Asset2DKey;
  std::string Name;
  // Empty: the office is free and placed unlocked.
  Price UnlockPrice;
  // Authored, and compared with nothing.
  std::int32_t OfficeLevelRequirement = 0;
};
BOOST_DESCRIBE_STRUCT(BranchOfficeDefinition, (),
                      (Id, Asset3DKey, Asset2DKey, Name, UnlockPrice, OfficeLevelRequirement))

struct BranchOffice {
  Tavrin::Id Id = 0;
  bool Unlocked = false;
  Tavrin::Id DefinitionId = 0;
  // The player's map it stands on.
  Tavrin::Id MapId = 0;
  Lumex::SpawnInfo SpawnInfo;

  friend bool operator==(const BranchOffice&, const BranchOffice&) = default;
};
BOOST_DESCRIBE_STRUCT(BranchOffice, (), (Id, Unlocked, DefinitionId, MapId, SpawnInfo))

namespace BranchOfficeTexts {
inline constexpr std::string_view DefinitionNotFound = "UI/Toasts/BranchOffice/DefinitionNotFound";
inline constexpr std::string_view NotFound = "UI/Toasts/BranchOffice/NotFound";
inline constexpr std::string_view AlreadyUnlocked = "UI/Toasts/BranchOffice/AlreadyUnlocked";
inline constexpr std::string_view OfficeNotFound = "UI/Toasts/BranchOffice/OfficeNotFound";
inline constexpr std::string_view OfficeLowLevel = "UI/Toasts/BranchOffice/OfficeLowLevel";
}  // namespace BranchOfficeTexts

using LoadBranchOfficesRequest = EmptyRequest;

struct BranchOfficeUnlockRequest {
  Id BranchOfficeId = 0;
};
BOOST_DESCRIBE_STRUCT(BranchOfficeUnlockRequest, (), (BranchOfficeId))

struct [[nodiscard]] BranchOfficeUnlockResult : Result {
  Id BranchOfficeDefinitionId = 0;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(BranchOfficeUnlockResult, (Result), (BranchOfficeDefinitionId))

struct [[nodiscard]] LoadBranchOfficesResult : Result {
  std::vector<std::shared_ptr<BranchOffice>> BranchOffices;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadBranchOfficesResult, (Result), (BranchOffices))

struct UnlockBranchOfficeAnalyticsEvent
    : LumexEvent<UnlockBranchOfficeAnalyticsEvent, "UnlockBranchOffice", "StoreGroup"> {
  static constexpr std::string_view Category = "Core";

  std::int64_t BranchOfficeId = 0;
  std::string BranchOfficeName;
  std::int64_t NewMapId = 0;
  std::int64_t OldMapId = 0;
};
BOOST_DESCRIBE_STRUCT(UnlockBranchOfficeAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (BranchOfficeId, BranchOfficeName, NewMapId, OldMapId))

struct BranchOfficeActions : ServiceActions<1> {
  static constexpr Action<LoadBranchOfficesRequest, LoadBranchOfficesResult> LoadBranchOffices{1};
  static constexpr Action<BranchOfficeUnlockRequest, BranchOfficeUnlockResult> Unlock{2};
};

}  // namespace Tavrin::Lumex
