// The screen of one building site. Its foreman asks for units of one currency a stage: the player sends trains with
// them, speeds their trips up, and claims each finished stage, which plays the stage's cut scene on the map and then
// shows its reward, with a video bonus on offer; afterwards the player is back on the map. A completed site shows
// itself built. All of it goes through the construction client API.
#pragma once

#include "screens/delivery/delivery_state.h"
#include "screens/rewards/reward_screen_data.h"
#include "world/environment/destinations/construction_environment.h"

namespace Tavrin::Lumex {

struct ConstructionClaimEvent {
  bool SeenVideoAd = false;
};

namespace ConstructionScreenTexts {
inline constexpr const char* NotEnoughMaterials = "Construction/Error/NotEnoughMaterials";
inline constexpr const char* AllNeededMaterialsWasSent = "Construction/Error/AllNeededMaterialsWasSent";
inline constexpr const char* CompletedGuide = "Construction/Npc/Completed";
inline constexpr const char* Completed = "Construction/Completed";
inline constexpr const char* UnlockZone2Name = "Construction/DestinationName/UnlockZone2Name";
}  // namespace ConstructionScreenTexts

class ConstructionView : public DeliveryView {
 public:
  // Shown for a completed site, in place of its reward and its trains.
  Ref<SceneObject> completedConstructionLabel;
  Ref<Label> completedConstructionTrainScrollLabel;
  // Marks a site of the main quest.
  Ref<SceneObject> mainQuestFrame;
};
BOOST_DESCRIBE_STRUCT(ConstructionView, (DeliveryView),
                      (completedConstructionLabel, completedConstructionTrainScrollLabel, mainQuestFrame))

// What the cut-scene screen opens with: the site, and the stage just completed.
struct CutSceneArguments {
  Id ConstructionId = 0;
  std::int32_t Stage = 0;
};

class ConstructionState final : public ADeliveryState<ConstructionView> {
 public:
  static constexpr const char* Trigger = "ConstructionScreen";
  // The main tutorial names the first site by what it opens until this step.
  static constexpr Id ZoneNameOnboardingStep = 45;

  ConstructionState(ViewVortexManager& manager, DeliveryScreenServices services);
  ~ConstructionState() override;

  std::any ParseDeeplinkData(std::string text) override;

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnForwardTransition(TransitionInfoPtr info) override;

  std::optional<DeliverySnapshot> Read() const override;
  Task<DeliverySent> Send(Id trainId, Id destinationId) override;
  Task<DeliverySpedUp> Speedup(Id trainId, bool seenVideo) override;
  Task<> RefreshInfo() override;
  Task<> Open(TransitionInfoPtr info) override;
  Task<> OnTrainTaskCompleted() override;

 private:
  Task<> OnConstructionCompleted(ConstructionClaimEvent event);
  Task<> CompleteStage();
  Task<> OnRewardResult(std::shared_ptr<QuestRewardScreenResult> result);
  Construction* TheSite() const;
  std::string ShownName(const ConstructionDefinition& definition) const;

  // The reward of the stage just claimed, shown once its cut scene has played.
  std::shared_ptr<QuestRewardScreenData> rewardToShow;
  // What the claim granted, before a bonus the reward screen may add to what it shows.
  std::optional<Reward> granted;
};

}  // namespace Tavrin::Lumex
