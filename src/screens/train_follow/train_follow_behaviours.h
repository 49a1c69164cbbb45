// The panel of the follow-a-train screen: one widget about the followed train and its job, owned by a behaviour chosen
// by where the train is going. The behaviour picks the widget's template by the train's rarity, reads its figures once,
// follows the trip's countdown, progress and state on every tick, carries out the speed-up and the collect against
// the destination's client API, and asks the screen to replace it once the train's situation has changed.
//
// The kinds differ only in a row that each kind declares in its own screen folder: the figures, the tick's state, and
// the two claims; the screen is handed the rows that the game's screen folders declare.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "client/train/train_api.h"
#include "engine/animation/animator.h"
#include "screens/dispatcher/dispatcher_cards.h"
#include "widgets/controls/train_dispatcher_widget.h"
#include "widgets/controls/train_parts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

namespace TrainFollowInfoConstants {
inline constexpr const char* SPEEDUP = "UI/Buttons/Speedup";
inline constexpr const char* TrainOnRoute = "UI/Buttons/TrainOnRoute";
inline constexpr const char* Trigger = "TrainFollowScreen";
}  // namespace TrainFollowInfoConstants

struct TrainFollowKind;

// What a follow screen works with: the destinations' client APIs and the common services of a destination screen, the
// train API for the star badge and the deep link, and the kinds of destination whose trips have a panel.
struct TrainFollowServices {
  DispatcherScreenServices Destinations;
  TrainApi* Trains = nullptr;
  std::vector<const TrainFollowKind*> Kinds;

  const DestinationServices& Common() const { return Destinations.Common; }
  DateTime Now() const { return Destinations.Common.Clock->UtcNow(); }
};
BOOST_DESCRIBE_STRUCT(TrainFollowServices, (), (Destinations, Trains))

// The figures a widget shows, read once when it is set up.
struct TrainFollowInfoWidgetData {
  std::shared_ptr<const Train> OwnedTrainModel;
  const CurrencyDefinition* CurrencyDefinition = nullptr;
  std::int32_t CurrencyAmount = 0;
  std::string QuestGiverAssetKey;
  std::string SpeedUpLabel;
  const Lumex::CurrencyDefinition* SpeedUpCurrencyDefinition = nullptr;
  std::int32_t SpeedUpCurrencyAmount = 0;
};

// One pooled panel of every kind; the template names the parts it has: the idle panel only the train's name and star
// level, a quest's its giver, a mine's its collect and resend.
class TrainFollowInfoWidget : public Pooling::Poolable {
 public:
  static constexpr const char* EnRouteTrigger = "EnRoute";
  static constexpr const char* CollectTrigger = "Collect";

  Ref<Label> trainText;
  Ref<StarLevelDetailComponent> trainStarLevelDetail;
  Ref<Animator> animator;
  Ref<UIAddressableImage> rewardImage;
  Ref<Label> rewardText;
  Ref<Label> timerGroup;
  // The trip's share done; past the arrival it reads above 1.
  Ref<Slider> progressWidget;
  Ref<UIButton> collectBtn;
  Ref<UIButton> resendBtn;
  Ref<UIButton> speedUpBtn;
  Ref<UIAddressableImage> questGiverIcon;

  Task<> SetupWidget(TrainFollowInfoWidgetData data, TrainFollowServices services);
  // The countdown and the progress of the train's trip as the clock stands; a train without a trip keeps them.
  void OnTimerTick(const Train& train, DateTime now, const ITextsApi* texts);
  // The animator hears a change of state once.
  void SetState(DispatcherTrainState state);
  void ForceUpdateState() { UpdateState(); }
  void Clear();
  DispatcherTrainState State() const { return trainState; }
  float Progress() const { return progress; }

 private:
  void UpdateState();

  DispatcherTrainState trainState = DispatcherTrainState::Idle;
  float progress = 0;
};
BOOST_DESCRIBE_STRUCT(TrainFollowInfoWidget, (),
                      (trainText, trainStarLevelDetail, animator, rewardImage, rewardText, timerGroup, progressWidget,
                       collectBtn, resendBtn, speedUpBtn, questGiverIcon))

// What a speed-up or a collect came to: the answer, and what flies to the top bar. A reward of none plays nothing.
struct TrainFollowClaim {
  Result Outcome;
  std::optional<Price> Reward;
};

// One kind of destination's panel.
struct TrainFollowKind {
  // The trip's type text; empty for the idle panel.
  std::string_view DestinationType;
  // The middle word of the template key.
  std::string_view DestinationName;
  DispatcherTrainState FirstState = DispatcherTrainState::EnRoute;
  const char* SpeedUpLabel = TrainFollowInfoConstants::SPEEDUP;
  bool Collects = false;
  bool Resends = false;
  bool SpeedsUp = true;
  // Sets the speed-up dialog's own captions, where the kind has them.
  SpeedupCaptions Captions;
  // The figures; none when the destination is not known.
  std::function<std::optional<TrainFollowInfoWidgetData>(const TrainFollowServices&, const Train&)> Figures;
  // The state the train's trip is in, from the one shown last.
  std::function<DispatcherTrainState(const TrainFollowServices&, const Train&, DateTime, DispatcherTrainState)> Tick;
  // None when the screen is to do nothing more, such as after a video that only shortened a quest's trip.
  std::function<Task<std::optional<TrainFollowClaim>>(TrainFollowServices, Train, bool seenVideo)> Speedup;
  std::function<Task<TrainFollowClaim>(TrainFollowServices, Train)> Collect;
};

// What a delivery's panel reads about the followed train and the task in hand.
struct FollowedDelivery {
  // The train's cargo at its star level, and what its trip was loaded with.
  std::int32_t Cargo = 0;
  std::int32_t Load = 0;
  std::int32_t TaskAmount = 0;
  std::int32_t Delivered = 0;
  // What trains sent for the task carry, this one's load among it.
  std::int32_t Incoming = 0;
};

// What the panel shows the train bringing: the least of its cargo, what the task still lacks beyond what was
// delivered, and what is already on its way, and no more than its own load, since with a second train bound for the
// task the first three overstate what this one brings; never below nothing.
std::int32_t FollowedDeliveryAmount(const FollowedDelivery& delivery);

// The kind of a train's panel: the idle one without an active trip, the trip's kind among those given else; null, with
// the error logged, for a destination that has no panel (a trade destination, the long-distance line, a factory).
const TrainFollowKind* FollowKindOf(const std::vector<const TrainFollowKind*>& kinds, const Train& train, DateTime now);

// What the kinds' rows share. The destination's side of the followed train's trip; null when it is not known.
const Assignment* FollowedTripOf(const TrainFollowServices& services, const Train& train);
// The figures of a trip that brings its load home: its first reward row, in the currency the destination gives.
std::optional<TrainFollowInfoWidgetData> TripFigures(const TrainFollowServices& services, const Train& train,
                                                     const CurrencyDefinition* currency);
// The figures of a delivery: what the train brings to the task in hand, in the task's currency.
std::optional<TrainFollowInfoWidgetData> DeliveryFigures(const TrainFollowServices& services, const Train& train,
                                                         std::string giverKey, std::int32_t taskAmount,
                                                         std::int32_t delivered, std::int32_t incoming);
// A delivery is under way while its trip is active; its panel goes after.
DispatcherTrainState DeliveryTick(const TrainFollowServices& services, const Train& train, DateTime now,
                                  DispatcherTrainState last);
// Shows a refused claim's text as a toast of that type.
void ToastRefusal(const TrainFollowServices& services, const Result& outcome, ToastType type);
// A kind whose trips end by one claim, paid for a speed-up and unpaid for a collect: its collect and its speed-up.
using FollowTripClaim = Task<TrainFollowClaim> (*)(TrainFollowServices, Train, std::optional<PaidBy>);
std::function<Task<TrainFollowClaim>(TrainFollowServices, Train)> FollowCollectedBy(FollowTripClaim claim);
std::function<Task<std::optional<TrainFollowClaim>>(TrainFollowServices, Train, bool seenVideo)> FollowSpedUpBy(
    FollowTripClaim claim);
// The collect of a kind whose trips are not collected, and the speed-up of one whose trips are not sped up.
Task<TrainFollowClaim> NoFollowCollect(TrainFollowServices services, Train train);
Task<std::optional<TrainFollowClaim>> NoFollowSpeedup(TrainFollowServices services, Train train, bool seenVideo);

// The behaviour of one followed train's panel.
class TrainFollowBehaviour {
 public:
  TrainFollowBehaviour(const TrainFollowKind& kind, Id trainId, TrainFollowServices* services, EventBuilder* events,
                       SceneObject* container)
      : kind(kind), trainId(trainId), services(services), events(events), container(container) {}

  Task<> Initialize();
  void OnTimerTick();
  void Clear();
  bool ShouldDestroy() const { return shouldDestroy; }
  // The train as the client holds it now; null once it has left the roster.
  const Train* GetTrain() const { return services->Common().Trains->Find(trainId); }
  Id TrainId() const { return trainId; }
  Task<std::optional<TrainFollowClaim>> Speedup(bool seenVideo);
  Task<TrainFollowClaim> Collect();
  void ForceUpdate();

  const TrainFollowKind& Kind() const { return kind; }
  TrainFollowInfoWidget* Widget() const { return widget.Get(); }
  // "Panel_MainScreen_Train_" + the kind's name + "_" + the train's rarity.
  std::string TemplateKey(const Train& train) const;

 private:
  void AttachButtons();

  const TrainFollowKind& kind;
  Id trainId;
  TrainFollowServices* services;
  EventBuilder* events;
  SceneObject* container;
  Ref<TrainFollowInfoWidget> widget;
  DispatcherTrainState currentState = DispatcherTrainState::None;
  bool shouldDestroy = false;
};

}  // namespace Tavrin::Lumex
