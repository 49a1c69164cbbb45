// The follow-a-train screen, opened by a tap on a train running on the map or from the dispatcher window. While it is
// open the map camera tracks the train's locomotive, a toggle switches between the tracking map view ("Far") and a
// close-up camera riding with the train ("Near"), and a panel tells of the train and its job: from it the player
// speeds the trip up, collects an arrived mine or refinery train and sends a mine train out again. Tunnels force the
// map view and lock the toggle while the followed train is inside.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "framework/navigation/displayable.h"
#include "model/common/lumex_event.h"
#include "screens/train_follow/train_follow_behaviours.h"
#include "widgets/destination/destination_steps.h"
#include "world/camera/camera_manager.h"
#include "world/camera/tunnel_triggers.h"
#include "world/pins/pin_covers.h"
#include "world/pins/world_pins_manager.h"
#include "world/trains/train_follow_events.h"
#include "world/trains/train_manager.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view TrainFollowInfoCategory = "TrainFollowInfo";

struct TrainFollowInfoShownEvent : LumexEvent<TrainFollowInfoShownEvent, "TrainFollowInfoShow", "Show"> {
  static constexpr std::string_view Category = TrainFollowInfoCategory;
};
BOOST_DESCRIBE_STRUCT(TrainFollowInfoShownEvent, (Kestro::AAnalyticsEvent), ())

struct TrainFollowInfoZoomEvent : LumexEvent<TrainFollowInfoZoomEvent, "TrainFollowInfoZoom", "Zoom"> {
  static constexpr std::string_view Category = TrainFollowInfoCategory;
  // "Near" or "Far".
  std::string Type;
  // The core log keeps only the session.
  static constexpr LogSlots Slots{};
};
BOOST_DESCRIBE_STRUCT(TrainFollowInfoZoomEvent, (Kestro::AAnalyticsEvent), (Type))

struct TrainFollowInfoHideEvent : LumexEvent<TrainFollowInfoHideEvent, "TrainFollowInfoHide", "Hide"> {
  static constexpr std::string_view Category = TrainFollowInfoCategory;
  // Whole seconds.
  std::int64_t TimeFollowed = 0;
  std::int64_t TrainId = -1;
  std::string TrainName;
  std::string CameraChange;
};
BOOST_DESCRIBE_STRUCT(TrainFollowInfoHideEvent, (Kestro::AAnalyticsEvent),
                      (TimeFollowed, TrainId, TrainName, CameraChange))

// The map that the screen follows a train on; any of it may be absent.
struct TrainFollowWorld {
  TrainManager* Trains = nullptr;
  CameraManager* Camera = nullptr;
  VirtualCameraTriggersManager* Tunnels = nullptr;
  WorldPinsManager* Pins = nullptr;
  // Hides the destinations' models and pins for the close-up, and shows them again.
  std::function<void(bool shown)> ShowEnvironment;
};

struct TrainFollowScreenServices {
  TrainFollowServices Follow;
  // The map as it stands when asked; taken from the map world unless set.
  std::function<TrainFollowWorld()> World;
  // What the pins keep clear of: the switch, the close button and the panel stand over the map.
  std::shared_ptr<PinCovers> PinCovers;

  void FillFromLocator();
};

class TrainFollowInfoView : public GameView {
 public:
  Ref<UIButton> CloseButton;
  Ref<UIButton> CloseOverlay;
  Ref<SceneObject> TrainFollowInfoContainer;
  Ref<Toggle> ViewToggle;
  // Over the toggle while switching is locked.
  Ref<SceneObject> ToggleDisabled;
};
BOOST_DESCRIBE_STRUCT(TrainFollowInfoView, (),
                      (CloseButton, CloseOverlay, TrainFollowInfoContainer, ViewToggle, ToggleDisabled))

class TrainFollowInfoViewController : public ViewController<TrainFollowInfoView> {
 public:
  explicit TrainFollowInfoViewController(TrainFollowScreenServices& services) : services(services) {}
  ~TrainFollowInfoViewController() override { EndLifetime(); }

  Task<> LoadTrainFollowInfo(Id trainId);
  void OnZoomModeChanged(bool fppCameraEnabled);
  void SetToggleInteractable(bool interactable);
  Task<std::optional<TrainFollowClaim>> OnConfirmSpeedupHandler(bool seenVideo);
  Task<TrainFollowClaim> OnCollectTrainHandler();
  // Raised by the toggle: a change of camera of the player's own.
  void FireTrainFollowInfoZoomEvent(bool fppCameraEnabled);
  // While held, the tick keeps a behaviour that asks to be replaced: a resend collects the trip and sends the train
  // out again, and the panel between the two is the same.
  void HoldReplacement(bool hold) { holdReplacement = hold; }

  TrainFollowBehaviour* Behaviour() const { return followBehaviour.get(); }
  TrainFollowInfoView& TheView() const { return *View(); }

 protected:
  std::string OnGetViewKey() const override { return "TrainFollowInfoView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  void OnTimerTick() override;
  void OnBackButton() override;

 private:
  void ListenToToggle();

  TrainFollowScreenServices& services;
  std::unique_ptr<TrainFollowBehaviour> followBehaviour;
  // A reload that the tick started; left leaving waits for it.
  std::optional<Task<>> updateFollowBehaviour;
  Subscription toggleChanged;
  bool holdReplacement = false;
};

class TrainFollowInfoState final : public DisplayableOf<TrainFollowInfoViewController> {
 public:
  TrainFollowInfoState(ViewVortexManager& manager, TrainFollowScreenServices services);
  ~TrainFollowInfoState() override;

  const TrainFollowScreenServices& Services() const { return *services; }

 protected:
  std::any ParseDeeplinkData(std::string text) override;
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnPostTransitionIn() override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  TrainFollowInfoState(ViewVortexManager& manager, std::unique_ptr<TrainFollowScreenServices> boxed);

  void OnScreenClose(const ScreenCloseEvent& event);
  void OnResendTrainClick(const ResendTrainClickEvent& event);
  Task<> ResendTrain(ResendTrainClickEvent event);
  Task<> OnCollectTrainClick(CollectTrainClickEvent event);
  void OnTrainWidgetSpeedup(const TrainWidgetSpeedupEvent& event);
  Task<> ConfirmSpeedup(TrainWidgetSpeedupEvent event, bool seenVideo);
  void OnZoomModeChanged(const TrainFollowInfoZoomModeChangedEvent& event);
  void OnSwitchLockChanged(const TrainFollowInfoSwitchLockChangedEvent& event);
  Task<> AnimateCollect(glm::vec2 from, Price reward);

  std::unique_ptr<TrainFollowScreenServices> services;
  DestinationSpeedup speedup;
  PinScaleMode cachedOnTransitionInPinScaleMode = PinScaleMode::Default;
  std::int64_t cachedTicksOnTransitionIn = 0;
  // The train of the entry's data; none when it brought none.
  std::shared_ptr<const Train> followed;
};

void RegisterTrainFollowInfoScreen(ViewVortexManager& navigation, TrainFollowScreenServices services = {});
void AddTrainFollowInfoBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
