// The screen of one quest of the running live event: a pin on the map whose giver asks for units of one resource.
// The player sends trains loaded with it until the units delivered reach the target, then claims the quest, whose
// reward the quest reward screen shows before the map takes over. Its trips cannot be sped up. Quests, sends and the
// claim go through the client's live events.
#pragma once

#include <any>
#include <optional>
#include <string>

#include "client/live_ops/live_ops_api.h"
#include "screens/delivery/delivery_state.h"
#include "world/environment/destinations/live_ops_quest_environment.h"

namespace Tavrin::Lumex {

struct LiveOpsEventQuestClaimEvent {};

namespace LiveOpsQuestScreen {
inline constexpr const char* Name = ScreenNames::LiveOpsEventQuest;
inline constexpr const char* ViewKey = "LiveOpsEventQuestView";
inline constexpr const char* Trigger = "LiveOpsQuestEventScreen";
}  // namespace LiveOpsQuestScreen

class LiveOpsEventQuestView : public DeliveryView {};
BOOST_DESCRIBE_STRUCT(LiveOpsEventQuestView, (DeliveryView), ())

class LiveOpsEventQuestState final : public ADeliveryState<LiveOpsEventQuestView> {
 public:
  LiveOpsEventQuestState(ViewVortexManager& manager, DeliveryScreenServices services, LiveOpsEventApi* liveOps);
  ~LiveOpsEventQuestState() override;

  // "<quest id>": the quest's open event, or none for a quest the client does not hold.
  std::any ParseDeeplinkData(std::string text) override;

 protected:
  void OnEventRegister(EventBuilder& events) override;

  std::optional<DeliverySnapshot> Read() const override;
  Task<DeliverySent> Send(Id trainId, Id destinationId) override;
  Task<DeliverySpedUp> Speedup(Id /*trainId*/, bool /*seenVideo*/) override { co_return DeliverySpedUp{}; }
  Task<> RefreshInfo() override;
  Task<> Open(TransitionInfoPtr info) override;

  // The event's trips are not sped up.
  void OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& /*event*/) override {}

 private:
  Task<> OnClaimQuest(LiveOpsEventQuestClaimEvent event);
  Task<> ClaimQuest();
  const LiveOpsEventQuest* TheQuest() const;
  // Where the quest's pin stands, for the camera; none when its option or spawn point is unknown.
  std::optional<SpawnInfo> PinSpawn(const LiveOpsEventQuest& quest) const;

  LiveOpsEventApi* liveOps;
};

}  // namespace Tavrin::Lumex
