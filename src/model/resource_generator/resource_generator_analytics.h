// The events that the resource generator creator sends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "model/common/lumex_event.h"

namespace Tavrin::Lumex {

// Passes itself to `LumexEvent` as the first template argument, followed by the event's name and
// its group.
struct CreateResourceGeneratorAnalyticsEvent
    : LumexEvent<CreateResourceGeneratorAnalyticsEvent, "CreateResourceGenerator", "ResourceGeneratorGroup"> {
  std::int64_t ResourceGeneratorId = 0;
  // The kind of generator, whereas `ResourceGeneratorId` is the single one on the map.
  std::int64_t ResourceGeneratorDefinitionId = 0;
  std::string ResourceGeneratorName;
  std::int64_t MapId = 0;
};
BOOST_DESCRIBE_STRUCT(CreateResourceGeneratorAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (ResourceGeneratorId, ResourceGeneratorDefinitionId, ResourceGeneratorName, MapId))

struct DeleteResourceGeneratorAnalyticsEvent
    : LumexEvent<DeleteResourceGeneratorAnalyticsEvent, "DeleteResourceGenerator", "ResourceGeneratorGroup"> {
  // The id is the only field, so the definition, name and map have to come from the creation event
  // with the same id.
  std::int64_t ResourceGeneratorId = 0;
};
BOOST_DESCRIBE_STRUCT(DeleteResourceGeneratorAnalyticsEvent, (Kestro::AAnalyticsEvent), (ResourceGeneratorId))

}  // namespace Tavrin::Lumex
