// How each type of world pin behaves at the screen's edges, authored per pin type, and the one request that loads
// every configuration.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/empty_request.h"

namespace Tavrin::Lumex {

struct WorldPinsVisibilityConfigDefinition {
  Tavrin::Id Id = 0;
  // The pin type, such as "Destination".
  std::string Name;
  // Whether a pin whose point is off screen stays at the edge, in the default mode.
  bool DisplayedOutOfScreen = true;
  // How fast a pin shrinks per viewport width or height off screen.
  float DistanceToScaleFactor = 1;
  float MinPinScale = 4;
  float MaxPinScale = 10;
  // The shares of the width and height kept free at the edges, half on each side.
  float ScreenMarginX = 0.1f;
  float ScreenMarginY = 0.2f;

  friend bool operator==(const WorldPinsVisibilityConfigDefinition&,
                         const WorldPinsVisibilityConfigDefinition&) = default;
};
BOOST_DESCRIBE_STRUCT(WorldPinsVisibilityConfigDefinition, (),
                      (Id, Name, DisplayedOutOfScreen, DistanceToScaleFactor, MinPinScale, MaxPinScale, ScreenMarginX,
                       ScreenMarginY))

inline constexpr std::string_view DefaultPinVisibilityConfigName = "Default";

using LoadWorldPinsVisibilityConfigRequest = EmptyRequest;

struct [[nodiscard]] LoadWorldPinsVisibilityConfigResponse : Result {
  std::optional<std::vector<WorldPinsVisibilityConfigDefinition>> WorldPinsVisibilityConfigDefinitions;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadWorldPinsVisibilityConfigResponse, (Result), (WorldPinsVisibilityConfigDefinitions))

struct WorldPinsVisibilityActions : ServiceActions<107> {
  static constexpr Action<LoadWorldPinsVisibilityConfigRequest, LoadWorldPinsVisibilityConfigResponse>
      LoadWorldPinsVisibilityConfig{1};
};

}  // namespace Tavrin::Lumex
