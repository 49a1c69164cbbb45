// The screen of one quest station. Its giver asks for units of one currency, task after task: the player sends trains
// with them, speeds their trips up, and claims each finished task, whose reward the quest reward screen shows. All of
// it goes through the quest station client API.
#pragma once

#include "screens/delivery/delivery_state.h"
#include "world/environment/destinations/quest_station_environment.h"

namespace Tavrin::Lumex {

struct QuestStationClaimEvent {};

namespace QuestStationScreenTexts {
inline constexpr const char* NotEnoughMaterials = "QuestStation/Error/NotEnoughMaterials";
inline constexpr const char* AllNeededMaterialsWasSent = "QuestStation/Error/AllNeededMaterialsWasSent";
}  // namespace QuestStationScreenTexts

class QuestStationView : public DeliveryView {
 public:
  // Shown while the station runs its last task again and again.
  Ref<SceneObject> infinityImage;
  Ref<SceneObject> infinityFrame;
};
BOOST_DESCRIBE_STRUCT(QuestStationView, (DeliveryView), (infinityImage, infinityFrame))

class QuestStationState final : public ADeliveryState<QuestStationView> {
 public:
  static constexpr const char* Trigger = "QuestStationScreen";

  QuestStationState(ViewVortexManager& manager, DeliveryScreenServices services);
  ~QuestStationState() override;

  std::any ParseDeeplinkData(std::string text) override;

 protected:
  void OnEventRegister(EventBuilder& events) override;

  std::optional<DeliverySnapshot> Read() const override;
  Task<DeliverySent> Send(Id trainId, Id destinationId) override;
  Task<DeliverySpedUp> Speedup(Id trainId, bool seenVideo) override;
  Task<> RefreshInfo() override;
  Task<> Open(TransitionInfoPtr info) override;

 private:
  Task<> OnClaimQuest(QuestStationClaimEvent event);
  Task<> ClaimQuest();
  QuestStation* TheStation() const;
};

}  // namespace Tavrin::Lumex
