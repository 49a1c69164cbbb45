// The events that the resource generator creator sends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "model/common/lumex_event.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view ResourceGeneratorAnalyticsSubcategory = "ResourceGeneratorGroup";

struct CreateResourceGeneratorAnalyticsEvent : LumexEvent<CreateResourceGeneratorAnalyticsEvent> {
  static constexpr std::string_view Name = "CreateResourceGenerator";
  static constexpr std::string_view Subcategory = ResourceGeneratorAnalyticsSubcategory;

  std::int64_t ResourceGeneratorId = 0;
  std::int64_t ResourceGeneratorDefinitionId = 0;
  std::string ResourceGeneratorName;
  std::int64_t MapId = 0;
};
BOOST_DESCRIBE_STRUCT(CreateResourceGeneratorAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (ResourceGeneratorId, ResourceGeneratorDefinitionId, ResourceGeneratorName, MapId))

struct DeleteResourceGeneratorAnalyticsEvent : LumexEvent<DeleteResourceGeneratorAnalyticsEvent> {
  static constexpr std::string_view Name = "DeleteResourceGenerator";
  static constexpr std::string_view Subcategory = ResourceGeneratorAnalyticsSubcategory;

  std::int64_t ResourceGeneratorId = 0;
};
BOOST_DESCRIBE_STRUCT(DeleteResourceGeneratorAnalyticsEvent, (Kestro::AAnalyticsEvent), (ResourceGeneratorId))

}  // namespace Tavrin::Lumex
