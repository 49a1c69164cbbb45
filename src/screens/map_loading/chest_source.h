// The map's chest fed by the chest API: when the chest is due again, whether its slot asks for a video, the question
// that offers the video, and the collect and refusal it sends. A video slot is due when the chest video's window next
// opens, a normal one after the chest's respawn time.
#pragma once

#include <functional>
#include <memory>

#include "client/ads/ads_manager.h"
#include "client/chest/chest_api.h"
#include "widgets/dialogs/dialog_manager.h"
#include "world/environment/map_chest.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view ChestVideoPlacement = "RV_ChestVideo";
inline constexpr std::string_view ChestVideoHeader = "Watch Ad Bonus";
inline constexpr std::string_view ChestVideoConfirm = "WATCH AD";

// Asks the player whether to watch the chest's video, over what the slot's table may give: "WATCH AD" plays it, and
// the question goes once it was watched to its end; closing the question declines the video. While no video can be
// shown, "WATCH AD" looks refused and says why, and closing the question declines nothing. Where the question may not
// show, the video plays at once.
Task<ChestVideoAnswer> OfferChestVideo(DialogManager* dialogs, std::weak_ptr<AdsManager> ads,
                                       RewardTableDefinition table);

class ChestApiSource final : public IMapChestSource {
 public:
  // The ads manager and the dialogs are found when they are needed, since they are made after the map; without an ads
  // manager no video is offered.
  ChestApiSource(ChestApi& chests, const IClock& clock, std::function<std::shared_ptr<AdsManager>()> ads,
                 std::function<std::shared_ptr<DialogManager>()> dialogs = {})
      : chests(chests), clock(clock), ads(std::move(ads)), dialogs(std::move(dialogs)) {}

  std::optional<TimeSpan> SpawnWait() override;
  bool WantsVideo() override;
  Task<ChestVideoAnswer> OfferVideo() override;
  Task<ChestCollectResult> Collect() override;
  Task<Result> Cancel() override;

 private:
  ChestApi& chests;
  const IClock& clock;
  std::function<std::shared_ptr<AdsManager>()> ads;
  std::function<std::shared_ptr<DialogManager>()> dialogs;
};

}  // namespace Tavrin::Lumex
