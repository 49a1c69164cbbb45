// The small dispatcher panel of the map and the continent: how many of the continent's dispatchers are busy out of
// how many, and one of three looks: idle with the counts, en route with a countdown to the earliest arrival, or a call
// to collect when a finished trip waits. Hosts bind its open button to the dispatcher screen and ask it to refresh when
// their widgets do; between refreshes it counts down, and refreshes itself when a trip arrives or a dispatcher expires.
#pragma once

#include <cstdint>
#include <functional>

#include <boost/describe.hpp>

#include "base/clock.h"
#include "base/types/ref.h"
#include "client/train/train_cache.h"
#include "client/train/train_dispatcher_api.h"
#include "engine/animation/animator.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"
#include "model/common/definition_set.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/destination/destination_services.h"

namespace Tavrin::Lumex {

// The panel's looks.
enum class DispatcherTrainState : std::int32_t { None = 0, Idle = 1, EnRoute = 2, Collect = 3 };
BOOST_DESCRIBE_ENUM(DispatcherTrainState, None, Idle, EnRoute, Collect)

namespace DispatcherConstants {
inline constexpr const char* StateCollect = "UI/Buttons/DispatcherCollect";
}  // namespace DispatcherConstants

// What the panel reads: the dispatching centre's answers, the trains, the clock, the texts, and a trip's side at its
// destination.
struct DispatcherWidgetServices {
  TrainDispatcherApi* Dispatchers = nullptr;
  TrainCache* Trains = nullptr;
  const IClock* Clock = nullptr;
  const ITextsApi* Texts = nullptr;
  AssignmentLookup Assignments;

  // The dispatchers' API beside what the widget reads of a screen's common services.
  static DispatcherWidgetServices Of(TrainDispatcherApi* dispatchers, const DestinationServices& common) {
    return {.Dispatchers = dispatchers,
            .Trains = common.Trains,
            .Clock = common.Clock,
            .Texts = common.Texts,
            .Assignments = common.Assignments};
  }
};

class TrainDispatcherExpandableWidget : public Behaviour {
 public:
  static constexpr const char* IdleTrigger = "Idle";
  static constexpr const char* EnRouteTrigger = "EnRoute";
  static constexpr const char* CollectTrigger = "Collect";
  static constexpr const char* CountChangeTrigger = "CountChange";

  Ref<Animator> animator;
  Ref<UIButton> openButton;
  Ref<Label> stateText;
  Ref<Label> dispatchersCountText;
  Ref<Label> enRoutDispatcherCountText;
  Ref<Label> enRouteTimerText;

  void Use(DispatcherWidgetServices services);
  UIButton& OpenButton() const { return *openButton; }

  // Reads the state, the counts and the two watched moments again, and shows the state.
  void Refresh();

  DispatcherTrainState State() const { return state; }
  std::int32_t Occupied() const { return occupiedDispatchersCount; }
  std::int32_t Total() const { return totalDispatchersCount; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void UpdateCounts();
  void ApplyState();
  void ReadCounts();
  std::string CountsText() const;
  std::string Text(const char* key) const { return services.Texts ? services.Texts->GetText(key) : key; }

  DispatcherWidgetServices services;
  DispatcherTrainState state = DispatcherTrainState::Idle;
  DateTime routeFinishTime = DateTime::MaxValue();
  DateTime dispatcherExpirationTime = DateTime::MaxValue();
  std::int32_t occupiedDispatchersCount = 0;
  std::int32_t totalDispatchersCount = 0;
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherExpandableWidget, (),
                      (animator, openButton, stateText, dispatchersCountText, enRoutDispatcherCountText,
                       enRouteTimerText))

}  // namespace Tavrin::Lumex
