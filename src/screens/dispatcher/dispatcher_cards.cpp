/*
 * Builds the cards of the dispatcher row and the services they run on. CardKindOf picks the kind
 * for a train, and DispatcherCard then spawns a pooled widget with its separator, reads the trip's
 * figures through that kind and counts down on each timer tick. Button presses do not act here:
 * they go out as events, and a later Collect or Speedup call runs the kind's claim and then
 * refreshes the card. Spawns and picture loads can take several frames, so a card may be cleared
 * in the middle of them; the cleared flag and the Ref members exist for that. A card whose trip is
 * over marks itself through ShouldDestroy and leaves the removal to its owner.
 */
#include "screens/dispatcher/dispatcher_cards.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/depot/train_station_api.h"
#include "client/destination/assignment_helper.h"
#include "client/episode/onboarding_api.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "kernel/log/log.h"
#include "screens/train_follow/train_follow_screen_names.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/events/screen_events.h"
#include "widgets/formatting.h"
#include "world/map/map_world.h"
#include "world/trains/train_manager.h"

namespace Tavrin::Lumex {
namespace {

// Looks at the first reward row alone; null when the table is empty or the definition is unknown.
// A non-null answer therefore proves that the table has a front row, which TripCard relies on when
// it takes the amount.
const CurrencyDefinition* FirstCurrency(const DispatcherScreenServices& services, const Assignment& trip) {
  if (trip.RewardTable.Rewards.empty()) {
    return nullptr;
  }
  return services.Common.Definitions->Find<CurrencyDefinition>(trip.RewardTable.Rewards.front().Reference.DefinitionId);
}

}  // namespace

// Fills in the shared figures and leaves Route at Fetching and the giver's picture and Product
// empty, for a kind's Read to set where it needs them. The train is copied, so the card keeps its
// own snapshot, while Trip stays a pointer to a record held elsewhere; DispatcherCard::OnTimerTick
// looks it up again for that reason.
std::optional<TrainDispatcherCardData> TripCard(const DispatcherScreenServices& services, const Train& train) {
  if (!train.AssigneeData || !services.Common.Assignments) {
    return std::nullopt;
  }
  const Assignment* trip = services.Common.Assignments(*train.AssigneeData, train.Id);
  if (!trip) {
    return std::nullopt;
  }
  const CurrencyDefinition* currency = FirstCurrency(services, *trip);
  if (!currency) {
    return std::nullopt;
  }
  return TrainDispatcherCardData{.Train = std::make_shared<Lumex::Train>(train),
                                 .Trip = trip,
                                 .TrainState = DispatcherTrainState::EnRoute,
                                 .Currency = currency,
                                 .CurrencyAmount = trip->RewardTable.Rewards.front().Amount};
}

// The toast reads the error before the outcome is moved out, so the order matters. Finished is
// passed on in both cases, while Reward is filled only on success; an accepted claim that carries
// no reward yields an empty Price.
DispatcherClaim Claimed(const DispatcherScreenServices& services, EndedTrip ended, ToastType refusal) {
  if (ended.Outcome.HasError()) {
    services.Common.Toast(ended.Outcome.Error, refusal);
    return DispatcherClaim{.Outcome = std::move(ended.Outcome), .Finished = ended.Finished};
  }
  return DispatcherClaim{.Outcome = std::move(ended.Outcome),
                         .Reward = std::move(ended.Reward).value_or(Price()),
                         .Finished = ended.Finished};
}

// Binds the claim with no payment, which is what makes it a collect. The claim is a plain function
// pointer, and the lambda is no coroutine itself: it hands back the claim's own task, so the
// running claim does not depend on the lambda's captures.
std::function<Task<DispatcherClaim>(DispatcherScreenServices, Train)> CollectedBy(DispatcherTripClaim claim) {
  return [claim](DispatcherScreenServices services, Train train) {
    return claim(std::move(services), std::move(train), std::nullopt);
  };
}

// The same claim with a payment chosen by seenVideo, so one function serves both the collect and
// the speed-up of a kind.
std::function<Task<DispatcherClaim>(DispatcherScreenServices, Train, bool seenVideo)> SpedUpBy(
    DispatcherTripClaim claim) {
  return [claim](DispatcherScreenServices services, Train train, bool seenVideo) {
    return claim(std::move(services), std::move(train), SpeedupPayment(seenVideo));
  };
}

// A kind's row needs a real function even when it has nothing to collect: DispatcherCard::Collect
// calls the member without testing it, and an empty std::function would throw. The default claim
// has no reward and Finished false.
Task<DispatcherClaim> NoDispatcherClaim(DispatcherScreenServices /*services*/, Train /*train*/) {
  co_return DispatcherClaim{};
}

Task<DispatcherClaim> NoDispatcherSpeedup(DispatcherScreenServices /*services*/, Train /*train*/, bool /*seenVideo*/) {
  co_return DispatcherClaim{};
}

// Compares through the pointers, so the list must hold no null entry. If two kinds name the same
// destination type, the first in the list wins.
const DispatcherCardKind* FindCardKind(const std::vector<const DispatcherCardKind*>& kinds,
                                       std::string_view destinationType) {
  const auto found = std::ranges::find(kinds, destinationType, &DispatcherCardKind::DestinationType);
  return found == kinds.end() ? nullptr : *found;
}

// An active trip settles the matter: if its destination has no card, the answer is null and the
// previous trip is not considered. The previous trip counts only for a train without an active
// one, and only if that kind has StaysOnceHome set.
const DispatcherCardKind* CardKindOf(const std::vector<const DispatcherCardKind*>& kinds, const Train& train,
                                     DateTime now) {
  if (train.HasActiveAssignment(now)) {
    return FindCardKind(kinds, train.AssigneeData->DestinationType);
  }
  if (train.PreviousAssigneeData) {
    const DispatcherCardKind* kind = FindCardKind(kinds, train.PreviousAssigneeData->DestinationType);
    return kind && kind->StaysOnceHome ? kind : nullptr;
  }
  return nullptr;
}

// Sets only the functions that are still empty, so a caller can put its own in beforehand. The
// described members are filled first because the default Spawn below copies Common.Pool at that
// moment. DepotHasNextSlot, ShopItem and IsOnRails stay empty when the locator lacks their source,
// so test them before a call.
void DispatcherScreenServices::FillFromLocator() {
  FillDescribedFromLocator(*this);
  auto& locator = CommonLocator::Global();
  if (!DepotHasNextSlot) {
    if (const auto depots = locator.TryGet<TrainStationApi>()) {
      DepotHasNextSlot = [depots] { return depots->GetNextLevelDefinition().has_value(); };
    }
  }
  if (!ShopItem) {
    if (const auto onboarding = locator.TryGet<OnboardingApi>()) {
      // On the tutorial's step that buys the first dispatcher, the shop opens on that offer.
      ShopItem = [onboarding] {
        return onboarding->IsOnboardingInProgress(58) && onboarding->GetNextStepId() == 50 ? std::string("Dispatcher")
                                                                                           : std::string();
      };
    }
  }
  if (!IsOnRails) {
    // The trains are the standing map's, made anew with each map; the locator holds the map itself.
    if (const auto map = locator.TryGet<MapWorld>()) {
      IsOnRails = [map](Id trainId) {
        // Asked for at every call rather than captured, since the manager changes with the map and
        // may be null; no manager counts as not on the rails.
        TrainManager* rails = map->Trains();
        return rails != nullptr && rails->GetBinding(trainId) != nullptr;
      };
    }
  }
  if (!MapIdOf) {
    MapIdOf = [helper = AssignmentHelper::FromLocator()](const Train& train) {
      return helper.GetAssignmentMapId(&train);
    };
  }
  if (!Spawn) {
    // Keeps the pool pointer as it is now; replacing Common.Pool afterwards does not change this
    // function. Cards call Spawn without a test, so it must be set before any of them is
    // initialized.
    Spawn = [pool = Common.Pool](std::string key, SceneObject* parent) {
      return pool->SpawnUnderParentAsync<Pooling::Poolable>(std::move(key), parent);
    };
  }
}

// A card's pieces.

namespace {

// One piece of a card from the pool; null, the piece given back, when the card was cleared while it was spawned.
template <typename Piece>
Task<Piece*> SpawnPiece(DispatcherScreenServices* services, std::string key, SceneObject* container,
                        const bool* cleared) {
  Pooling::Poolable* spawned = co_await services->Spawn(key, container);
  if (!spawned) {
    throw std::runtime_error("The pool gave nothing for " + key);
  }
  // The wait above may have lasted several frames. The flag is read only after it, and the piece
  // goes back here because the card's Clear ran before the piece was known to it.
  if (*cleared) {
    services->Common.Pool->Despawn(*spawned);
    co_return nullptr;
  }
  // A prefab without the expected component is an error in the assets. The piece is returned to
  // the pool before the throw, or it would stay in the row with no owner.
  Piece* typed = spawned->Object().template Get<Piece>();
  if (!typed) {
    services->Common.Pool->Despawn(*spawned);
    throw std::runtime_error("The prefab " + key + " has no " + ShortTypeName(typeid(Piece)));
  }
  co_return typed;
}

}  // namespace

// The flag is handed on by address, so this object must outlive a spawn in progress. If Clear
// comes during the first wait, SpawnPiece returns the widget; if it comes during the second, Clear
// has already returned the widget and SpawnPiece returns the separator. The separator is placed by
// the widget's present index: a widget at 4 puts it at 5, wherever the pool had added it.
template <typename T>
Task<T*> PooledDispatcherCard<T>::Spawn(DispatcherScreenServices* services, std::string key, SceneObject* container) {
  widget = co_await SpawnPiece<T>(services, std::move(key), container, &cleared);
  if (!widget) {
    co_return nullptr;
  }
  separator = co_await SpawnPiece<TrainDispatcherWidgetSeparator>(
      services, TrainDispatcherWidgetSeparator::SeparatorAssetKey, container, &cleared);
  if (!separator) {
    co_return nullptr;
  }
  // Other cards may have come into the row while the separator was being made.
  separator->Object().SetSiblingIndex(widget->Object().SiblingIndex() + 1);
  widget->Show();
  separator->Show();
  co_return widget.Get();
}

// The separator's animation is only started, while the widget's is awaited, so the task ends with
// the widget. Either piece may be missing, as when the spawn has not finished; a card without a
// widget ends at once.
template <typename T>
Task<> PooledDispatcherCard<T>::Hide(CancellationToken token) {
  if (TrainDispatcherWidgetSeparator* line = separator.Get()) {
    line->Hide();
  }
  if (T* card = widget.Get()) {
    co_await card->Hide(std::move(token));
  }
}

// Sets the flag first so that a spawn still under way gives its piece back. The IsSpawned tests
// keep a piece that has already returned to the pool from being despawned twice, and emptying the
// references makes a second Clear harmless. The flag is never reset, so a cleared object cannot
// spawn again: a new card needs a new object.
template <typename T>
void PooledDispatcherCard<T>::Clear(DispatcherScreenServices* services) {
  cleared = true;
  if (T* card = widget.Get(); card && card->IsSpawned()) {
    services->Common.Pool->Despawn(*card);
  }
  if (TrainDispatcherWidgetSeparator* line = separator.Get(); line && line->IsSpawned()) {
    services->Common.Pool->Despawn(*line);
  }
  widget = {};
  separator = {};
}

// Checks the state once per frame. The animator is watched through a Ref because it may be
// destroyed between frames, and the loop is fetched up front so that the widget is not touched
// after the first wait.
Task<> HideDispatcherCard(Pooling::Poolable* widget, Animator* animator, CancellationToken token) {
  animator->SetTrigger("Hide");
  const Ref<Animator> watched(*animator);
  FrameLoop& loop = widget->Object().Loop();
  while (!token.IsCancelled() && watched &&
         !watched->CurrentState(DispatcherCardShowHideLayer).IsName(DispatcherCardHiddenState)) {
    co_await loop.NextFrame();
  }
}

// The template's members are defined in this source file, so other files can link only against the
// types instantiated here. A new widget type needs its own line.
template class PooledDispatcherCard<TrainDispatcherCardWidget>;
template class PooledDispatcherCard<TrainDispatcherEmptyWidget>;

// The card widget.

void TrainDispatcherCardWidget::OnDespawn() {
  // A prefab may lack some of these parts, so each reference is tested before it is cleared.
  for (UIAddressableImage* image : {thumbnailImage.Get(), questGiverIcon.Get(), resourceIcon.Get()}) {
    if (image) {
      image->Clear();
    }
  }
  Poolable::OnDespawn();
}

// With 50 seconds left of 200, the bar stands at 1 - 50/200 = 0.75. A negative remainder counts as
// zero and gives 1, and a remainder longer than the whole trip is clamped to 0. A duration of zero
// or less skips the division and shows 1. Without a texts service the time is formatted by
// FormatTimer.
void TrainDispatcherCardWidget::UpdateRemainingTime(TimeSpan remaining, TimeSpan duration, const ITextsApi* texts) {
  remaining = std::max(remaining, TimeSpan());
  const double total = duration.TotalSeconds();
  const double done = total <= 0 ? 1.0 : 1.0 - remaining.TotalSeconds() / total;
  if (progress) {
    progress->SetValue(static_cast<float>(std::clamp(done, 0.0, 1.0)), Notify::No);
  }
  if (timerText) {
    timerText->SetText(texts ? FormattingHelper(*texts).FormatTime(remaining) : FormatTimer(remaining));
  }
}

// Each indicator is switched on or off by comparison, so showing one hides the other and None
// hides both.
void TrainDispatcherCardWidget::ActivateIndicators(Indicator shown) {
  if (deliveryIndicator) {
    deliveryIndicator->SetActive(shown == Indicator::Delivery);
  }
  if (finishedIndicator) {
    finishedIndicator->SetActive(shown == Indicator::Finished);
  }
}

bool TrainDispatcherCardWidget::UpdateState(DispatcherTrainState state) {
  switch (state) {
    case DispatcherTrainState::Idle:
      animator->SetTrigger("Idle");
      ActivateIndicators(Indicator::None);
      return true;
    case DispatcherTrainState::EnRoute:
      animator->SetTrigger("EnRoute");
      ActivateIndicators(Indicator::Delivery);
      return true;
    case DispatcherTrainState::Collect:
      animator->SetTrigger("Collect");
      ActivateIndicators(Indicator::Finished);
      return true;
    case DispatcherTrainState::None:
      break;
  }
  // None and values outside the enum both end here. A value without a described name gives a null
  // name, and its number is logged instead.
  const char* name = boost::describe::enum_to_string(state, nullptr);
  Log::Error(fmt::format("Unknown state [{0}]", name ? name : std::to_string(static_cast<std::int32_t>(state))));
  return false;
}

// A train's card.

DispatcherCard::DispatcherCard(const DispatcherCardKind& kind, Id trainId, DispatcherScreenServices* services,
                               EventBuilder* events)
    : kind(kind), trainId(trainId), services(services), events(events) {}

// A train that is no longer in the list counts as inactive, so a true answer also means that
// TheTrain() is not null.
bool DispatcherCard::IsActive() const {
  const Train* train = TheTrain();
  return train && train->HasActiveAssignment(services->Now());
}

// Must run before the card can show anything, as the other methods do nothing visible without a
// widget. The prefab's key is the kind's prefix followed by the rarity's name, with "Common"
// standing in when the train, its definition or its rarity is not found. The button handlers
// capture the ids and pointers they need instead of the card itself; the event builder and the
// services must outlive the widget's use.
Task<> DispatcherCard::Initialize(SceneObject* container) {
  const Train* train = TheTrain();
  const auto* definition = train ? services->Common.Definitions->Find(train->Definition) : nullptr;
  const auto* rarity = definition ? services->Common.Definitions->Find(definition->RarityDefinitionId) : nullptr;
  const std::string key = std::string(kind.Prefix) + (rarity ? rarity->Name : std::string("Common"));
  TrainDispatcherCardWidget* spawned = co_await pieces.Spawn(services, key, container);
  if (!spawned) {
    co_return;
  }
  EventBuilder* bus = events;
  const Id id = trainId;
  if (spawned->collectBtn) {
    UIButton* collect = spawned->collectBtn.Get();
    collect->Object().SetActive(kind.Collects);
    collect->AddEventTrigger([bus, id, collect] {
      // The position is read at the press, since the card may have moved within the row since it
      // was made.
      bus->FireEvent(CollectTrainClickEvent{.TrainId = id, .Position = glm::vec2(collect->Object().WorldPosition())});
    });
  }
  if (spawned->speedUpButton) {
    UIButton* speedup = spawned->speedUpButton.Get();
    // LabelOnly chooses the caption and SpeedsUp decides whether a press does anything; the two
    // flags are read independently, so a kind must set both to suit.
    speedup->SetLabel(services->Common.Text(kind.LabelOnly ? DispatcherTexts::TrainOnRoute : DispatcherTexts::Speedup));
    if (kind.SpeedsUp) {
      const SpeedupCaptions captions = kind.Captions;
      const DispatcherScreenServices* shared = services;
      speedup->AddEventTrigger([bus, id, speedup, captions, shared] {
        // The train is looked up by id at the press, so the event carries its present state. If
        // the train is gone, no event is fired.
        const Train* now = shared->Common.Trains->Find(id);
        if (!now) {
          return;
        }
        TrainWidgetSpeedupEvent event{.Train = std::make_shared<Lumex::Train>(*now),
                                      .Position = glm::vec2(speedup->Object().WorldPosition())};
        if (captions) {
          captions(shared->Common, event);
        }
        bus->FireEvent(std::move(event));
      });
    } else {
      speedup->SetState(UIButtonState::Disabled);
    }
  }
  if (spawned->trainFollowButton) {
    // Hidden in a game without the follow screen.
    const bool follows = services->HasScreen && services->HasScreen(ScreenNames::TrainFollowInfo);
    spawned->trainFollowButton->Object().SetActive(follows);
    spawned->trainFollowButton->AddEventTrigger([bus, id] { bus->FireEvent(TrainFollowClickEvent{.TrainId = id}); });
  }
}

// Reads the figures anew, shows the texts at once and then loads the pictures one after another.
// Without an active trip it only marks the card for removal and leaves the widget as it is.
Task<> DispatcherCard::RefreshData() {
  const Train* train = TheTrain();
  if (!IsActive()) {
    shouldDestroy = true;
    co_return;
  }
  auto read = kind.Read(*services, *train, services->Now());
  // A destination or a currency no longer known leaves the card as it showed.
  if (!read) {
    co_return;
  }
  data = std::move(read);
  ShowData();
  if (auto* card = Widget(); card && card->questGiverIcon && !data->SmallAsset2DKey.empty()) {
    co_await card->questGiverIcon->SetImage(data->SmallAsset2DKey);
  }
  // The picture load above may have outlasted the widget, so it is asked for again instead of
  // being kept across the wait.
  if (auto* card = Widget(); card && card->thumbnailImage) {
    const auto* definition = services->Common.Definitions->Find(data->Train->Definition);
    if (definition && !definition->Large2DAssetKey.empty()) {
      co_await card->thumbnailImage->SetImage(definition->Large2DAssetKey);
    }
  }
  if (auto* card = Widget(); card && data && data->Currency) {
    if (card->resourceIcon) {
      co_await card->resourceIcon->SetImage(data->Currency->Asset2DKey.Asset2DKey);
    }
    if (card && card->deliveredResourceIcon && data->Route == RouteType::Sending) {
      co_await card->deliveredResourceIcon->SetImage(data->Currency->Asset2DKey.Asset2DKey);
    }
    if (card && card->producedResourceIcon && data->Product) {
      co_await card->producedResourceIcon->SetImage(data->Product->Asset2DKey.Asset2DKey);
    }
  }
}

// Needs data to be set, which RefreshData does just before the call. The name label is required in
// each prefab, while the other parts tested here may be absent. The closing tick fills the timer
// and the bar straight away, so the card does not show old values until the next tick.
void DispatcherCard::ShowData() {
  auto* card = Widget();
  if (!card) {
    return;
  }
  const auto* definition = services->Common.Definitions->Find(data->Train->Definition);
  card->nameTxt->SetText(definition ? services->Common.Text(definition->Name) : std::string());
  if (card->mapText) {
    card->mapText->SetText(MapLabel());
  }
  // The amount is written as an increase only where the player will collect it: a fetching trip of
  // a kind that collects. Other trips show the plain amount.
  const bool plus = kind.Collects && data->Route == RouteType::Fetching;
  if (card->resourceAmount) {
    card->resourceAmount->SetText(plus ? AmountFormat::Increase(data->CurrencyAmount)
                                       : AmountFormat::Single(data->CurrencyAmount));
  }
  if (card->fetchGroup) {
    card->fetchGroup->SetActive(data->Route == RouteType::Fetching);
  }
  if (card->sendGroup) {
    card->sendGroup->SetActive(data->Route == RouteType::Sending);
  }
  ShowState();
  OnTimerTick();
}

// The number of the map the train went to; "?" for a map the continent does not hold.
std::string DispatcherCard::MapLabel() const {
  // Maps are matched by record id, but the label is the definition's MapNumber: if the trip goes
  // to record 42 and that map's definition has number 3, the card shows "3". A map whose
  // definition is not found also ends in "?".
  const Id mapId = services->MapIdOf ? services->MapIdOf(*data->Train) : Id(-1);
  if (services->Continent) {
    for (const auto& map : services->Continent->Maps()) {
      if (map->Id != mapId) {
        continue;
      }
      if (const auto* definition = services->Common.Definitions->Find(map->Definition)) {
        return fmt::format("{}", definition->MapNumber);
      }
    }
  }
  return "?";
}

// Collect and speed-up exclude each other: at Collect the speed-up button goes, and the collect
// button appears only if the kind collects. If the widget refuses the state, the buttons also stay
// as they were.
void DispatcherCard::ShowState() {
  auto* card = Widget();
  if (!card || !data) {
    return;
  }
  if (!card->UpdateState(data->TrainState)) {
    return;
  }
  const bool collect = data->TrainState == DispatcherTrainState::Collect;
  if (card->collectBtn) {
    card->collectBtn->Object().SetActive(kind.Collects && collect);
  }
  if (card->speedUpButton) {
    card->speedUpButton->Object().SetActive(!collect);
  }
  if (collect) {
    // A zero duration makes the widget show a full bar, with no time left.
    card->UpdateRemainingTime(TimeSpan(), TimeSpan(), services->Common.Texts);
  }
}

// Marks the card for removal, turns it to Collect or moves the countdown on. For a trip from 10:00
// to 10:10, a tick at 10:04 shows six minutes left and the bar at 0.4. Once the time is up, a
// fetching trip of a collecting kind changes to Collect; other cards keep showing zero until they
// are removed or refreshed.
void DispatcherCard::OnTimerTick() {
  if (!data || !data->Trip) {
    return;
  }
  const DateTime now = services->Now();
  // Tested before the change to Collect, so a kind that leaves on the tick is marked for removal
  // instead of turning to Collect when its trip is no longer active.
  if (kind.LeavesOnTick && !IsActive()) {
    shouldDestroy = true;
    return;
  }
  // The record the card read may have been replaced by a later answer: read the trip again.
  const Train* train = TheTrain();
  const Assignment* trip = train && train->AssigneeData && services->Common.Assignments
                               ? services->Common.Assignments(*train->AssigneeData, train->Id)
                               : nullptr;
  if (!trip) {
    return;
  }
  // Stored before the state is tested, so the pointer is renewed also for a card that already
  // waits at Collect.
  data->Trip = trip;
  if (data->TrainState != DispatcherTrainState::EnRoute) {
    return;
  }
  const AssignmentTimerData& timer = trip->TimerData;
  if (kind.Collects && data->Route == RouteType::Fetching && timer.HasEnded(now)) {
    data->TrainState = DispatcherTrainState::Collect;
    ShowState();
    return;
  }
  if (auto* card = Widget()) {
    card->UpdateRemainingTime(timer.StopJourneyTime - now, timer.StopJourneyTime - timer.StartJourneyTime,
                              services->Common.Texts);
  }
}

// The kind receives the services and the train by value, so its claim works on copies even if the
// train's record changes while it waits. The refresh runs after a refusal too, and the claim is
// returned unchanged for the caller to act on. A train that is gone gives a default claim without
// calling the kind.
Task<DispatcherClaim> DispatcherCard::Collect() {
  const Train* train = TheTrain();
  if (!train) {
    co_return DispatcherClaim{};
  }
  DispatcherClaim claim = co_await kind.Collect(*services, *train);
  co_await RefreshData();
  co_return claim;
}

Task<DispatcherClaim> DispatcherCard::Speedup(bool seenVideo) {
  const Train* train = TheTrain();
  if (!train) {
    co_return DispatcherClaim{};
  }
  DispatcherClaim claim = co_await kind.Speedup(*services, *train, seenVideo);
  co_await RefreshData();
  co_return claim;
}

// The card has no destructor that returns its pieces, so this must be called before the card is
// dropped. It may come while Initialize is still waiting, but the card must then live until that
// task ends.
void DispatcherCard::Clear() {
  pieces.Clear(services);
}

// The empty card.

Task<> EmptyDispatcherCard::Initialize(SceneObject* container) {
  // One fixed prefab serves all empty cards. A null result means that the card was cleared during
  // the spawn, so there is no button left to wire.
  TrainDispatcherEmptyWidget* spawned = co_await pieces.Spawn(services, "TrainDispatcherCard_Empty", container);
  if (!spawned) {
    co_return;
  }
  DispatcherScreenServices* shared = services;
  spawned->toastBtn->AddEventTrigger(
      [shared] { shared->Common.Toast(DispatcherTexts::NoTrainAssigned, ToastType::Default); });
}

void EmptyDispatcherCard::Clear() {
  pieces.Clear(services);
}

}  // namespace Tavrin::Lumex
