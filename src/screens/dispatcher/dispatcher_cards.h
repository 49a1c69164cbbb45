// The cards of the dispatcher window: one per train that holds a dispatcher, and one empty card per free dispatcher.
// A train's card follows the kind of its trip's destination: each kind declares its row in its own screen folder (its
// prefab, its buttons, how it reads the card's figures from the destination's client API, and how it collects and
// speeds up), and the window is handed the rows that the game's screen folders declare.
// A card only reads and asks; the window decides what the player sees happen after a collect or a speed-up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "client/construction/construction_api.h"
#include "client/live_ops/live_ops_api.h"
#include "client/map/continent_api.h"
#include "client/mine/mine_api.h"
#include "client/quest_station/quest_station_api.h"
#include "client/refinery/refinery_api.h"
#include "client/train/train_dispatcher_api.h"
#include "engine/animation/animator.h"
#include "framework/navigation/event_builder.h"
#include "framework/services/object_pool.h"
#include "widgets/controls/train_dispatcher_widget.h"
#include "widgets/controls/ui_button.h"
#include "widgets/destination/destination_services.h"
#include "widgets/destination/trip_claims.h"
#include "widgets/events/screen_events.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

// The direction of a card's trip: goods taken to a building site or into a refinery, or goods fetched.
enum class RouteType : std::int32_t { Sending = 0, Fetching = 1 };

namespace DispatcherTexts {
inline constexpr const char* NoTrainAssigned = "UI/Toasts/Dispatchers/NoTrainAssigned";
inline constexpr const char* TrainInDepot = "UI/Toasts/Train/TrainInDepot";
inline constexpr const char* TrainInDifferentZone = "UI/Toasts/Train/TrainInDifferentZone";
inline constexpr const char* Speedup = "UI/Buttons/Speedup";
inline constexpr const char* TrainOnRoute = "UI/Buttons/TrainOnRoute";
inline constexpr const char* Tooltip = "UI/States/TrainDispatcher/Tooltip";
inline constexpr const char* NothingToSpeedUp = "No assignment to speed up.";
inline constexpr const char* NothingToCollect = "No rewards to collect.";
}  // namespace DispatcherTexts

// The events of the window's cards.
struct CollectTrainClickEvent {
  Id TrainId = 0;
  glm::vec2 Position{0};
};
struct TrainFollowClickEvent {
  Id TrainId = 0;
};
// Sends a train back to the mine it went to last; the followed train's mine widget raises it.
struct ResendTrainClickEvent {
  Id TrainId = 0;
  glm::vec2 Position{0};
};
struct ShowBuySlotEvent {};

// What a train's card shows.
struct TrainDispatcherCardData {
  std::shared_ptr<const Lumex::Train> Train;
  const Assignment* Trip = nullptr;
  DispatcherTrainState TrainState = DispatcherTrainState::None;
  RouteType Route = RouteType::Fetching;
  // The picture of the giver on quest, building site and event cards.
  std::string SmallAsset2DKey;
  const CurrencyDefinition* Currency = nullptr;
  std::int32_t CurrencyAmount = 0;
  // A refinery's product, beside what a delivery train brings in.
  const CurrencyDefinition* Product = nullptr;
};

// What a collect or a speed-up brought: the claim's refusal, if any, and the goods that fly to the top bar.
struct DispatcherClaim {
  Result Outcome;
  Price Reward;
  // The train is home: its trip was finished, not merely shortened.
  bool Finished = false;
};

struct DispatcherCardKind;

// Writes a kind's own captions into the speed-up dialog that a card's button asks for.
using SpeedupCaptions = std::function<void(const DestinationServices&, TrainWidgetSpeedupEvent&)>;

// The services the cards and the window work with; unset members are taken from the common locator.
struct DispatcherScreenServices {
  DestinationServices Common;
  TrainDispatcherApi* Dispatchers = nullptr;
  MineApi* Mines = nullptr;
  QuestStationApi* QuestStations = nullptr;
  RefineryApi* Refineries = nullptr;
  ConstructionApi* Constructions = nullptr;
  LiveOpsEventApi* LiveOps = nullptr;
  ContinentApi* Continent = nullptr;
  // Whether the active map's depot has a further slot level to buy.
  std::function<bool()> DepotHasNextSlot;
  // The shop's item to focus when the tutorial asks for a dispatcher; empty for the dispatchers tab.
  std::function<std::string()> ShopItem;
  // Whether the train stands on the rails of the map shown.
  std::function<bool(Id trainId)> IsOnRails;
  std::function<bool(const std::string& screen)> HasScreen;
  // The record id of the map the train's trip goes to; -1 for none.
  std::function<Id(const Train&)> MapIdOf;
  // Takes a card's piece from the pool under the parent; the pool's own spawn unless set. A spawn may take frames, as a
  // prefab read from disk does, and cards and fills are made to cope with that.
  std::function<Task<Pooling::Poolable*>(std::string key, SceneObject* parent)> Spawn;
  // The kinds of destination whose trips have a card; a train bound elsewhere has none.
  std::vector<const DispatcherCardKind*> Kinds;

  void FillFromLocator();
  DateTime Now() const { return Common.Clock->UtcNow(); }
};
BOOST_DESCRIBE_STRUCT(DispatcherScreenServices, (),
                      (Common, Dispatchers, Mines, QuestStations, Refineries, Constructions, LiveOps, Continent))

// The animator layer and state that a card's hiding ends in.
inline constexpr std::size_t DispatcherCardShowHideLayer = 1;
inline constexpr std::string_view DispatcherCardHiddenState = "TrainCard_Hidden";

// Sets the card's "Hide" trigger and ends once its show-and-hide layer stands in the hidden state, once the token is
// cancelled, or once the animator is gone.
Task<> HideDispatcherCard(Pooling::Poolable* widget, Animator* animator, CancellationToken token);

// The pooled card of a train. Its prefab names the parts it has: a mine's card has no giver, a quest's no collect.
class TrainDispatcherCardWidget : public Pooling::Poolable {
 public:
  Ref<UIAddressableImage> thumbnailImage;
  Ref<Label> nameTxt;
  Ref<Label> mapText;
  Ref<UIAddressableImage> resourceIcon;
  Ref<Label> resourceAmount;
  // The trip's share done, from 0 to 1.
  Ref<Slider> progress;
  Ref<Label> timerText;
  Ref<UIButton> speedUpButton;
  Ref<UIButton> collectBtn;
  Ref<UIButton> trainFollowButton;
  Ref<SceneObject> deliveryIndicator;
  Ref<SceneObject> finishedIndicator;
  Ref<UIAddressableImage> questGiverIcon;
  Ref<SceneObject> fetchGroup;
  Ref<SceneObject> sendGroup;
  Ref<UIAddressableImage> producedResourceIcon;
  Ref<UIAddressableImage> deliveredResourceIcon;
  Ref<Animator> animator;

  void Show() { animator->SetTrigger("Show"); }
  Task<> Hide(CancellationToken token) { return HideDispatcherCard(this, &*animator, std::move(token)); }
  void OnDespawn() override;
  // The remaining time and the share done; a trip of no length shows done.
  void UpdateRemainingTime(TimeSpan remaining, TimeSpan duration, const ITextsApi* texts);
  // Which of the card's two indicators shows: the train on its way, the trip done, or neither.
  enum class Indicator { None, Delivery, Finished };
  void ActivateIndicators(Indicator shown);
  // The animation and indicators of a trip's state. A state without a face is logged as an error and the card keeps
  // what it showed; false then.
  bool UpdateState(DispatcherTrainState state);
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherCardWidget, (),
                      (thumbnailImage, nameTxt, mapText, resourceIcon, resourceAmount, progress, timerText,
                       speedUpButton, collectBtn, trainFollowButton, deliveryIndicator, finishedIndicator,
                       questGiverIcon, fetchGroup, sendGroup, producedResourceIcon, deliveredResourceIcon, animator))

class TrainDispatcherEmptyWidget : public Pooling::Poolable {
 public:
  Ref<UIButton> toastBtn;
  Ref<Animator> animator;

  void Show() { animator->SetTrigger("Show"); }
  Task<> Hide(CancellationToken token) { return HideDispatcherCard(this, &*animator, std::move(token)); }
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherEmptyWidget, (), (toastBtn, animator))

// The line that stands after each card in the row.
class TrainDispatcherWidgetSeparator : public Pooling::Poolable {
 public:
  static constexpr const char* SeparatorAssetKey = "TrainDispatcherCard_Separator";

  Ref<Animator> animator;

  void Show() { animator->SetTrigger("Show"); }
  void Hide() { animator->SetTrigger("Hide"); }
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherWidgetSeparator, (), (animator))

// A card's widget and the separator after it, taken from the pool together and given back together.
template <typename T>
class PooledDispatcherCard {
 public:
  // Spawns the widget, then the separator right after it in the container, and shows both. Null when the card was
  // cleared while a piece was being spawned: what was spawned has gone back.
  Task<T*> Spawn(DispatcherScreenServices* services, std::string key, SceneObject* container);
  void Clear(DispatcherScreenServices* services);

  // The separator's hide, then the widget's, which the token may end early.
  Task<> Hide(CancellationToken token);

  T* Widget() const { return widget.Get(); }
  TrainDispatcherWidgetSeparator* Separator() const { return separator.Get(); }

 private:
  Ref<T> widget;
  Ref<TrainDispatcherWidgetSeparator> separator;
  bool cleared = false;
};

class DispatcherCard;

// One kind of destination's card.
struct DispatcherCardKind {
  std::string_view DestinationType;
  const char* Prefix = "";
  bool Collects = false;
  bool SpeedsUp = true;
  // The speed-up button shows only "UI/Buttons/TrainOnRoute" and does nothing.
  bool LabelOnly = false;
  // Sets the speed-up dialog's own captions, where the kind has them.
  SpeedupCaptions Captions;
  // The card goes once the trip is no longer active, seen on a tick.
  bool LeavesOnTick = true;
  // A train back home from such a trip keeps its card, to be collected.
  bool StaysOnceHome = false;
  // The card's figures; none when the destination is not known.
  std::function<std::optional<TrainDispatcherCardData>(const DispatcherScreenServices&, const Train&, DateTime)> Read;
  std::function<Task<DispatcherClaim>(DispatcherScreenServices, Train)> Collect;
  std::function<Task<DispatcherClaim>(DispatcherScreenServices, Train, bool seenVideo)> Speedup;
};

// The kind of that type text among those given; null for a kind that has no card (trade, long-distance, factory).
const DispatcherCardKind* FindCardKind(const std::vector<const DispatcherCardKind*>& kinds,
                                       std::string_view destinationType);
// Which card a train gets: by its active trip, or the card of the kind that it came home from where such a card stays;
// none otherwise.
const DispatcherCardKind* CardKindOf(const std::vector<const DispatcherCardKind*>& kinds, const Train& train,
                                     DateTime now);

// What the kinds' rows share. The trigger of the window's analytics.
inline constexpr const char* DispatcherTrigger = "TrainDispatcherScreen";
// The figures every card shares: the train, its trip, and the first row of what the trip carries. None when the trip
// or its currency is not known.
std::optional<TrainDispatcherCardData> TripCard(const DispatcherScreenServices& services, const Train& train);
// What an ended trip brought, once the claim was accepted; a refusal is shown as a toast of its text.
DispatcherClaim Claimed(const DispatcherScreenServices& services, EndedTrip ended, ToastType refusal);
// A kind whose trips end by one claim, paid for a speed-up and unpaid for a collect: its collect and its speed-up.
using DispatcherTripClaim = Task<DispatcherClaim> (*)(DispatcherScreenServices, Train, std::optional<PaidBy>);
std::function<Task<DispatcherClaim>(DispatcherScreenServices, Train)> CollectedBy(DispatcherTripClaim claim);
std::function<Task<DispatcherClaim>(DispatcherScreenServices, Train, bool seenVideo)> SpedUpBy(
    DispatcherTripClaim claim);
// The collect of a kind whose trips are not collected, and the speed-up of one whose trips are not sped up.
Task<DispatcherClaim> NoDispatcherClaim(DispatcherScreenServices services, Train train);
Task<DispatcherClaim> NoDispatcherSpeedup(DispatcherScreenServices services, Train train, bool seenVideo);

// A train's card: it spawns its widget, fills it, counts down, and asks its kind to collect or speed up.
class DispatcherCard {
 public:
  DispatcherCard(const DispatcherCardKind& kind, Id trainId, DispatcherScreenServices* services, EventBuilder* events);

  Task<> Initialize(SceneObject* container);
  Task<> RefreshData();
  void OnTimerTick();
  Task<DispatcherClaim> Collect();
  Task<DispatcherClaim> Speedup(bool seenVideo);
  // Plays the card's hide animation; the token ends it early.
  Task<> Hide(CancellationToken token) { return pieces.Hide(std::move(token)); }
  void Clear();

  bool ShouldDestroy() const { return shouldDestroy; }
  Id TrainId() const { return trainId; }
  const DispatcherCardKind& Kind() const { return kind; }
  const std::optional<TrainDispatcherCardData>& Data() const { return data; }
  TrainDispatcherCardWidget* Widget() const { return pieces.Widget(); }
  TrainDispatcherWidgetSeparator* Separator() const { return pieces.Separator(); }

 private:
  const Train* TheTrain() const { return services->Common.Trains->Find(trainId); }
  bool IsActive() const;
  void ShowData();
  void ShowState();
  std::string MapLabel() const;

  const DispatcherCardKind& kind;
  Id trainId;
  DispatcherScreenServices* services;
  EventBuilder* events;
  PooledDispatcherCard<TrainDispatcherCardWidget> pieces;
  std::optional<TrainDispatcherCardData> data;
  bool shouldDestroy = false;
};

// The card of a free dispatcher: a tap says that no train holds it.
class EmptyDispatcherCard {
 public:
  explicit EmptyDispatcherCard(DispatcherScreenServices* services) : services(services) {}

  Task<> Initialize(SceneObject* container);
  Task<> Hide(CancellationToken token) { return pieces.Hide(std::move(token)); }
  void Clear();
  Task<DispatcherClaim> Speedup() const {
    co_return DispatcherClaim{.Outcome = Result(DispatcherTexts::NothingToSpeedUp)};
  }
  Task<DispatcherClaim> Collect() const {
    co_return DispatcherClaim{.Outcome = Result(DispatcherTexts::NothingToCollect)};
  }
  TrainDispatcherEmptyWidget* Widget() const { return pieces.Widget(); }
  TrainDispatcherWidgetSeparator* Separator() const { return pieces.Separator(); }

 private:
  DispatcherScreenServices* services;
  PooledDispatcherCard<TrainDispatcherEmptyWidget> pieces;
};

}  // namespace Tavrin::Lumex
