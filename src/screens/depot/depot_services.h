// What the depot and the train detail screen work with: the shared services of the screens, the train and continent
// APIs, and the depots loaded so far. Unset members come from the common locator.
#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "client/map/continent_api.h"
#include "client/train/train_api.h"
#include "screens/depot/depot_scene.h"
#include "widgets/destination/destination_services.h"

namespace Tavrin::Lumex {

struct DepotScreenServices {
  DestinationServices Common;
  TrainApi* TrainModels = nullptr;
  ContinentApi* Continent = nullptr;
  DynamicQualitySettings* Quality = nullptr;
  // Shared by every opening; made on the first when none is given.
  std::shared_ptr<DepotScenes> Depots;

  bool HasEssentials() const { return Common.HasEssentials() && TrainModels && Continent; }
  // The depots of this frame loop, kept in the locator across openings.
  DepotScenes& DepotsOf(FrameLoop& loop);
  // The environment of the active map, whose depot the screens stand in; null, with an error logged, without one.
  const EnvironmentDefinition* ActiveEnvironment() const;
};
BOOST_DESCRIBE_STRUCT(DepotScreenServices, (), (Common, TrainModels, Continent, Quality))

}  // namespace Tavrin::Lumex
