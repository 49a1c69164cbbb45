#include "screens/depot/depot_services.h"

#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"

namespace Tavrin::Lumex {

void DepotScreenServices::FillFromLocator() {
  Common.FillFromLocator();
  FillDescribedFromLocator(*this);
}

DepotScenes& DepotScreenServices::DepotsOf(FrameLoop& loop) {
  if (!Depots || &Depots->Loop() != &loop) {
    auto& locator = CommonLocator::Global();
    auto kept = locator.TryGet<DepotScenes>();
    if (!kept || &kept->Loop() != &loop) {
      kept = std::make_shared<DepotScenes>(loop, Quality);
      locator.Register<DepotScenes>(kept);
    }
    Depots = std::move(kept);
  }
  return *Depots;
}

}  // namespace Tavrin::Lumex
