// The map's chest fed by the chest API: when the chest is due again, whether its slot asks for a video, and the
// collect and refusal it sends. A video slot is due when the chest video's window next opens, a normal one after the
// chest's respawn time.
#pragma once

#include <functional>
#include <memory>

#include "client/ads/ads_manager.h"
#include "client/chest/chest_api.h"
#include "world/environment/map_chest.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view ChestVideoPlacement = "RV_ChestVideo";

class ChestApiSource final : public IMapChestSource {
 public:
  // The ads manager is found when it is needed, since it is made after the map; without one no video is offered.
  ChestApiSource(ChestApi& chests, const IClock& clock, std::function<std::shared_ptr<AdsManager>()> ads)
      : chests(chests), clock(clock), ads(std::move(ads)) {}

  std::optional<TimeSpan> SpawnWait() override;
  bool WantsVideo() override;
  Task<bool> OfferVideo() override;
  Task<Result> Collect() override;
  Task<Result> Cancel() override;

 private:
  ChestApi& chests;
  const IClock& clock;
  std::function<std::shared_ptr<AdsManager>()> ads;
};

}  // namespace Tavrin::Lumex
