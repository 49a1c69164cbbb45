// What the factory client and the factory service say to each other: ids, requests, results, the texts of refusals,
// and the service's analytics events.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/empty_request.h"
#include "model/common/lumex_event.h"
#include "model/common/text_with.h"
#include "model/factory/factory.h"

namespace Tavrin::Lumex {

namespace FactoryTexts {
// The refusals without values are plain constant views, usable as they are; those with braces
// further down need their values first.
inline constexpr std::string_view NotEnoughCurrencies = "You don't have enough currencies";
inline constexpr std::string_view AllProductionSlotsOccupied = "All production slots are occupied";
inline constexpr std::string_view AllStorageSlotsOccupied = "All storage slots are occupied";
inline constexpr std::string_view NothingProducing = "Factory is not producing anything";
inline constexpr std::string_view NoFactory = "There is no factory on this continent";
// The client's own refusals.
inline constexpr std::string_view NotEnoughResourcesToStart = "Not enough resources to start production";
inline constexpr std::string_view NotEnoughCurrency = "Not enough currency";

// The type arguments stand for the values that fill the braces, in order, so a change to a
// pattern's braces needs the same change in its types.
inline constexpr TextWith<Id> FactoryNotFound{"Factory with id {} was not found"};
inline constexpr TextWith<Id> RecipeNotFound{"Recipe definition with id {} was not found"};
// The player's level comes first and the required level second; as both are of one type, the
// compiler cannot catch a swap.
inline constexpr TextWith<std::int64_t, std::int64_t> LevelTooLow{
    "Player does not have required lv. Player Level: {} Required Level: {}"};
inline constexpr TextWith<std::int64_t> SlotNotFound{"Factory slot with index {} was not found"};
inline constexpr TextWith<std::int64_t> SlotHasNoReward{"Factory storage slot with index {} have no reward"};
inline constexpr TextWith<Id> DefinitionNotFound{"Factory definition with id {} was not found"};
inline constexpr TextWith<std::int64_t> SlotAlreadyUnlocked{"Factory storage slot with index {} is already unlocked"};
inline constexpr TextWith<std::int64_t> NoSlotPrice{"Factory definition has no price for the place {}"};
}  // namespace FactoryTexts

using LoadFactoriesRequest = EmptyRequest;

// Names a recipe but no slot, as the place follows from the factory's state: the producing slot
// when idle, else the end of the queue.
struct FactoryStartProductionRequest {
  Id FactoryId = 0;
  Selection<FactoryRecipeDefinition> RecipeDefinitionId;
};
// Boost.Describe knows just the members listed here. A field added to the struct but not to this
// list stays invisible to code that walks the description.
BOOST_DESCRIBE_STRUCT(FactoryStartProductionRequest, (), (FactoryId, RecipeDefinitionId))

struct FactoryClaimStorageSlotRequest {
  Id FactoryId = 0;
  // Matches the 64-bit parameter of Factory::StorageSlot, which widens the stored 32-bit index
  // before comparing.
  std::int64_t SlotIndex = 0;
};
BOOST_DESCRIBE_STRUCT(FactoryClaimStorageSlotRequest, (), (FactoryId, SlotIndex))

// An action on one factory.
struct FactoryRequest {
  // The factory alone is enough here: a speed-up concerns its one running production, and the
  // price row of a queue place follows from the number already owned.
  Id FactoryId = 0;
};
BOOST_DESCRIBE_STRUCT(FactoryRequest, (), (FactoryId))
using FactorySpeedUpProductionRequest = FactoryRequest;
using FactoryBuyQueueSlotRequest = FactoryRequest;

struct FactoryBuyStorageSlotRequest {
  Id FactoryId = 0;
  // Needed because storage slots are priced one by one: index 2 goes with row 2 of the storage
  // price list.
  std::int32_t SlotIndex = 0;
};
BOOST_DESCRIBE_STRUCT(FactoryBuyStorageSlotRequest, (), (FactoryId, SlotIndex))

struct [[nodiscard]] LoadFactoriesResult : Result {
  // None when the continent has no factory.
  std::shared_ptr<Factory> CurrentFactory;

  using Result::Result;
};
// Base types go in the second list and the struct's own members in the third, so inherited fields
// are not repeated.
BOOST_DESCRIBE_STRUCT(LoadFactoriesResult, (Result), (CurrentFactory))

// The answer of every action but the load: the factory as the action left it.
struct [[nodiscard]] FactoryResult : Result {
  // The type is qualified because the member's own name hides it inside the struct. The pointer
  // starts out null, so check it before use on a result that may be a refusal.
  std::shared_ptr<Lumex::Factory> Factory;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(FactoryResult, (Result), (Factory))

using FactoryStartProductionResult = FactoryResult;
using FactorySpeedUpProductionResult = FactoryResult;
using FactoryBuyStorageSlotResult = FactoryResult;
using FactoryBuyQueueSlotResult = FactoryResult;

// Extends FactoryResult so that the changed factory travels with the claim. The inherited
// constructors leave Reward empty.
struct [[nodiscard]] FactoryClaimStorageSlotResult : FactoryResult {
  // Left empty by the server; the client fills in what it claimed.
  std::optional<CurrencyTransactionDefinition> Reward;

  using FactoryResult::FactoryResult;
};
BOOST_DESCRIBE_STRUCT(FactoryClaimStorageSlotResult, (FactoryResult), (Reward))

// What every event of the factory service carries: the factory and its definition.
struct FactoryEventData {
  std::int64_t FactoryId = 0;
  std::int64_t FactoryDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(FactoryEventData, (), (FactoryId, FactoryDefinitionId))

struct StartProductionAnalyticsEvent
    : LumexEvent<StartProductionAnalyticsEvent, "StartProductionFactory", "FactoryGroup">,
      FactoryEventData {
  std::int64_t RecipeDefinitionId = 0;
};
// Listing FactoryEventData as a base brings in the two ids it holds. The macro splits its lists at
// commas, so a template base with several arguments could not be written here directly.
BOOST_DESCRIBE_STRUCT(StartProductionAnalyticsEvent, (Kestro::AAnalyticsEvent, FactoryEventData), (RecipeDefinitionId))

using ClaimFactorySlotAnalyticsEvent = LumexDataEvent<"ClaimFactorySlot", "FactoryGroup", FactoryEventData>;

using SpeedupFactoryProductionAnalyticsEvent =
    LumexDataEvent<"SpeedUpFactoryProductionSlot", "FactoryGroup", FactoryEventData>;

struct UnlockFactoryStorageSlotAnalyticsEvent
    : LumexEvent<UnlockFactoryStorageSlotAnalyticsEvent, "UnlockFactoryStorageSlot", "FactoryGroup">,
      FactoryEventData {
  // The index of a slot, while the queue event below carries a count.
  std::int32_t FactoryStorageSlotIndex = 0;
};
BOOST_DESCRIBE_STRUCT(UnlockFactoryStorageSlotAnalyticsEvent, (Kestro::AAnalyticsEvent, FactoryEventData),
                      (FactoryStorageSlotIndex))

struct UnlockFactoryQueueSlotAnalyticsEvent
    : LumexEvent<UnlockFactoryQueueSlotAnalyticsEvent, "UnlockFactoryQueueSlot", "FactoryGroup">,
      FactoryEventData {
  // Queue places have no index of their own in the model, so a number of places is what can be
  // reported.
  std::int32_t FactoryQueueSlotCount = 0;
};
BOOST_DESCRIBE_STRUCT(UnlockFactoryQueueSlotAnalyticsEvent, (Kestro::AAnalyticsEvent, FactoryEventData),
                      (FactoryQueueSlotCount))

struct FactoryActions : ServiceActions<41> {
  // The number in braces tells this service's actions apart, so each must stay unique, and client
  // and service must agree on it. The types tie a request to its result.
  static constexpr Action<LoadFactoriesRequest, LoadFactoriesResult> LoadFactory{1};
  static constexpr Action<FactoryStartProductionRequest, FactoryStartProductionResult> StartProduction{2};
  static constexpr Action<FactoryClaimStorageSlotRequest, FactoryClaimStorageSlotResult> ClaimStorageSlot{3};
  // Shares its request and result types with SpeedUpProductionAds; the action number is the one
  // thing that separates the two.
  static constexpr Action<FactorySpeedUpProductionRequest, FactorySpeedUpProductionResult> SpeedUpProduction{4};
  // Declared; the service has no action for it.
  static constexpr std::uint8_t Unlock = 5;
  static constexpr Action<FactoryBuyStorageSlotRequest, FactoryBuyStorageSlotResult> BuyStorageSlot{6};
  static constexpr Action<FactoryBuyQueueSlotRequest, FactoryBuyQueueSlotResult> BuyQueueSlot{7};
  static constexpr Action<FactorySpeedUpProductionRequest, FactorySpeedUpProductionResult> SpeedUpProductionAds{8};
};

}  // namespace Tavrin::Lumex
