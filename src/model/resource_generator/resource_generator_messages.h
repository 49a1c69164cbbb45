// What the resource generator client and service say to each other: ids, requests, results and refusals.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/empty_request.h"
#include "model/common/text_with.h"
#include "model/resource_generator/resource_generator.h"

namespace Tavrin::Lumex {

namespace ResourceGeneratorTexts {
inline constexpr std::string_view ClaimCause = "ResourceGenerators";

inline constexpr TextWith<Id> NotFound{"Resource generator with id {} was not found"};
inline constexpr TextWith<Id> DefinitionNotFound{"Resource generator definition with id {} was not found"};
inline constexpr TextWith<Id> CurrencyNotFound{"Currency definition with id {} was not found"};
// Unlike its neighbours about generators, this one is filled with the id of a map.
inline constexpr TextWith<Id> NoneOnMap{"Resource generators under map Id {} were not found"};
inline constexpr TextWith<Id> NotOnApiLevel{"resource generator with id {} was not found on api level"};
inline constexpr TextWith<Id> DefinitionNotOnApiLevel{
    "resource generator definition with id {} was not found on api level"};
}  // namespace ResourceGeneratorTexts

using LoadResourceGeneratorsRequest = EmptyRequest;

struct [[nodiscard]] LoadResourceGeneratorsResult : Result {
  // Carries the generators under this name.
  std::vector<std::shared_ptr<ResourceGenerator>> Mines;

  using Result::Result;
};
// The described name is `Mines`, so renaming the member also changes the name that code walking
// the description sees.
BOOST_DESCRIBE_STRUCT(LoadResourceGeneratorsResult, (Result), (Mines))

struct ResourceGeneratorClaimRequest {
  // The request holds no amount; the answer tells how much was claimed.
  Id ResourceGeneratorId = 0;
};
BOOST_DESCRIBE_STRUCT(ResourceGeneratorClaimRequest, (), (ResourceGeneratorId))

struct [[nodiscard]] ResourceGeneratorClaimResult : Result {
  // The moment from which `ProducedUnits` has to count after the claim. With 5 units per 60
  // seconds and room for them, 120 seconds yield 10 units; counting on from the old moment would
  // show those 10 again.
  DateTime LastClaimed;
  std::int32_t ClaimedAmount = 0;

  using Result::Result;
  // Sets the two fields and leaves the `Result` part to its default constructor.
  ResourceGeneratorClaimResult(DateTime lastClaimed, std::int32_t claimedAmount)
      : LastClaimed(lastClaimed), ClaimedAmount(claimedAmount) {}
};
BOOST_DESCRIBE_STRUCT(ResourceGeneratorClaimResult, (Result), (LastClaimed, ClaimedAmount))

struct ResourceGeneratorActions : ServiceActions<50> {
  // The numbers 1 and 2 also occur among the refinery's actions; the service number, 50 here and
  // 40 there, keeps them apart.
  static constexpr Action<LoadResourceGeneratorsRequest, LoadResourceGeneratorsResult> LoadResourceGenerators{1};
  static constexpr Action<ResourceGeneratorClaimRequest, ResourceGeneratorClaimResult> ClaimResource{2};
};

}  // namespace Tavrin::Lumex
