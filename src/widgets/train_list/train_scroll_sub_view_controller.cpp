/*
 * Creates and maintains the cards of a train list: their content, face, visibility, order and
 * progress bars. It reads the rows shared by the state controller and finds each card through the
 * view by train id, so a row without a card is passed over. Filtering decides which cards are
 * visible and reordering then numbers the visible ones, so the two run in that order. Unless asked
 * to act at once, both wait while the view is held, and one pending task repeats them on release.
 * An offer card for dispatchers or resources can take the first place.
 */
#include "widgets/train_list/train_scroll_sub_view_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include <fmt/format.h>

#include "client/train/train_cache.h"
#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "model/assignment/trip.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {
namespace {

// The first row of a trip's reward: what the card shows it brings.
const RewardRow* FirstReward(const std::optional<Assignment>& assignment) {
  if (!assignment || assignment->RewardTable.Rewards.empty()) {
    return nullptr;
  }
  return &assignment->RewardTable.Rewards.front();
}

// The centre as a send now finds it: the dispatchers of trains home from a delivery, which needs no claim, are free,
// so that a list that stands while a delivery ends offers its trains again at once. Worked out on a copy: the
// mirror's own centre changes only with sends, claims and loads.
TrainDispatchingCenter CentreAtTheNextSend(const TrainCache& trains, DateTime now) {
  TrainCache freed = trains;
  freed.FreeArrivedDispatchers(now);
  return std::move(freed.Center);
}

}  // namespace

TrainScrollSubViewController::TrainScrollSubViewController(TrainsScrollSubView& view, EventBuilder& events,
                                                           DestinationServices services)
    : view(view), events(events), services(std::move(services)) {}

TrainScrollSubViewController::~TrainScrollSubViewController() {
  EndLifetime();
}

// Null when the list holds no such row. The pointer leads into the shared rows, so what the tap
// handlers write through it is seen by the state controller; it must not outlive the row.
TrainViewDataModel* TrainScrollSubViewController::GetTrainViewDataModel(Id trainId) const {
  return rows->Find(trainId);
}

const TrainDefinition* TrainScrollSubViewController::DefinitionOf(const Train& train) const {
  return services.Definitions->Find(train.Definition);
}

// The prefix and the rarity name are joined without a separator: prefix Card_ and rarity Rare give
// Card_Rare. If the train, its definition or its rarity cannot be found, the bare prefix is
// returned.
std::string TrainScrollSubViewController::CardKey(const TrainViewDataModel& model) const {
  std::string key = model.Data ? model.Data->WidgetKey : std::string();
  if (const Train* train = TrainOf(model.TrainId)) {
    if (const TrainDefinition* definition = DefinitionOf(*train)) {
      if (const auto* rarity = services.Definitions->Find(definition->RarityDefinitionId)) {
        key += rarity->Name;
      }
    }
  }
  return key;
}

void TrainScrollSubViewController::ReportCardMissing(Id trainId) {
  Log::Error(fmt::format("Train Widget with id: {} was not found", trainId));
}

Task<> TrainScrollSubViewController::CreateTrainWidgets(std::shared_ptr<TrainRows> models) {
  rows = std::move(models);
  // The container stays hidden until every creation task has finished, so cards that load at
  // different speeds appear together. The faces are set once it is active again.
  view->trainsContainer->SetActive(false);
  std::vector<Task<>> made;
  std::size_t index = 0;
  for (const auto& [trainId, row] : *rows) {
    // The index follows the row order and advances even for a row whose card cannot be made, so
    // slot names may have gaps but no duplicates.
    made.push_back(CreateTrainWidget(trainId, index++));
  }
  co_await WhenAll(std::move(made));
  view->trainsContainer->SetActive(true);
  std::vector<Task<>> states;
  for (const auto& [trainId, row] : *rows) {
    states.push_back(SetTrainWidgetState(trainId));
  }
  co_await WhenAll(std::move(states));
}

Task<> TrainScrollSubViewController::CreateTrainWidget(Id trainId, std::size_t index) {
  const TrainViewDataModel* model = rows->Find(trainId);
  const Train* train = TrainOf(trainId);
  const TrainDefinition* definition = train ? DefinitionOf(*train) : nullptr;
  if (!model || !definition) {
    co_return;
  }
  auto* card = co_await view->GetTrainWidget<TrainWidget>(CardKey(*model), trainId);
  if (!card) {
    ReportCardMissing(trainId);
    co_return;
  }
  card->SetTrainName(services.Text(definition->Name));
  card->SetOnboardingTarget(fmt::format(fmt::runtime(TrainSlotName), index));
  card->collectButton->SetLabel(services.Text(CollectKey));
  card->collectButton->AddEventTrigger(WhileAlive([this, trainId] {
    if (auto* widget = view->GetTrainWidget<TrainWidget>(trainId)) {
      if (Train* collected = TrainOf(trainId)) {
        // Held down until the card turns: the press shows at once, and a second one claims nothing more.
        widget->collectButton->SetWaiting(true);
        events.FireEvent(TrainWidgetOnCollectEvent{std::make_shared<Train>(*collected), widget->GetPosition()});
      }
    }
  }));
  if (const auto* rarity = services.Definitions->Find(definition->RarityDefinitionId)) {
    card->trainRarityHeaderComponent->SetRarityHeaderColor(rarity->HexColor);
  }
  std::vector<Task<>> steps;
  steps.push_back(card->LoadTrainImage(definition->Large2DAssetKey));
  steps.push_back(OnCreateWidget(card, trainId));
  // A card with a trip shows its reward, an idle one the cargo it would carry. These steps are
  // awaited together with the image load, so none may count on another being finished.
  if (model->Assignment) {
    steps.push_back(SetTrainWidgetCollectState(card, trainId));
    steps.push_back(SetCurrencyWidgetReward(card, trainId));
  } else {
    steps.push_back(SetCurrencyWidget(card, trainId));
  }
  co_await WhenAll(std::move(steps));
}

Task<> TrainScrollSubViewController::SetTrainWidgetState(Id trainId) {
  const TrainViewDataModel* model = rows->Find(trainId);
  if (!model) {
    co_return;
  }
  if (auto* card = CardOf(trainId)) {
    // The answer to a collect has come: the card shows its new face.
    card->collectButton->SetWaiting(false);
    card->SetStateNew(model->TrainWidgetState);
  }
}

Task<> TrainScrollSubViewController::SetTrainWidgetCollectState(Id trainId) {
  auto* card = CardOf(trainId);
  if (!card) {
    co_return;
  }
  co_await SetTrainWidgetCollectState(card, trainId);
  co_await SetCurrencyWidgetReward(card, trainId);
}

Task<> TrainScrollSubViewController::SetTrainWidgetCollectState(TrainWidget* widget, Id trainId) {
  widget->collectButton->SetWaiting(false);
  const TrainViewDataModel* model = rows->Find(trainId);
  auto* collect = widget->collectCurrencyWidget.Get();
  // When SetTripRewardFace answers true the plain reward is left out, so the amount and icon below
  // are a fallback for trips it does not handle. Without a reward row the fallback leaves the
  // widget's content alone.
  if (collect && model && co_await SetTripRewardFace(collect, trainId)) {
    co_return;
  }
  const RewardRow* reward = model ? FirstReward(model->Assignment) : nullptr;
  if (!collect || !reward) {
    co_return;
  }
  co_await collect->Setup(reward->Amount, model->AssignmentRewardKey);
}

Task<> TrainScrollSubViewController::SetCurrencyWidgetReward(TrainWidget* widget, Id trainId) {
  const TrainViewDataModel* model = rows->Find(trainId);
  if (model && co_await SetTripRewardFace(widget->currencyWidget.Get(), trainId)) {
    co_return;
  }
  const RewardRow* reward = model ? FirstReward(model->Assignment) : nullptr;
  if (!reward) {
    co_return;
  }
  co_await widget->currencyWidget->Setup(reward->Amount, model->AssignmentRewardKey);
}

TrainUsage TrainScrollSubViewController::GetTrainUsage(const TrainViewDataModel& model) {
  const Train* train = TrainOf(model.TrainId);
  const DateTime now = Now();
  // The train's own state is asked before the row's trip: without an active assignment it ranks by
  // whether it could be sent now. Otherwise an ended trip is Complete, and anything else, a row
  // without a trip included, is Active.
  if (!train || !train->HasActiveAssignment(now)) {
    return CanSendTrain(model).HasError() ? TrainUsage::Unavailable : TrainUsage::Available;
  }
  if (model.Assignment && model.Assignment->HasAssignmentEnded(now)) {
    return TrainUsage::Complete;
  }
  return TrainUsage::Active;
}

bool TrainScrollSubViewController::ShouldShowDispatcherOffer() const {
  // The tutorial's early steps hire the first dispatchers themselves; an offer to buy one would lead away from them.
  const bool earlyTutorial = services.OnboardingBefore && services.OnboardingBefore(DispatcherOfferOnboardingStep);
  // The answer can change with the clock alone, as an arrived train frees its dispatcher, so it is
  // worked out anew on each filter and reorder.
  return services.ShopAvailable && !CentreAtTheNextSend(*services.Trains, Now()).HasAvailableDispatcher() &&
         !earlyTutorial;
}

// Each index is capped to the last child of its own parent: with 4 children, index 6 becomes 3.
// Card and placeholder must have a parent; being its children, they keep the count at 1 or more,
// so the subtraction cannot wrap.
void TrainScrollSubViewController::MoveToIndex(SceneObject& card, SceneObject* placeholder, std::size_t index) const {
  if (placeholder) {
    placeholder->SetSiblingIndex(std::min(index, placeholder->Parent()->Children().size() - 1));
  }
  card.SetSiblingIndex(std::min(index, card.Parent()->Children().size() - 1));
}

// True tells the caller to leave without arranging. The flag lets a single waiting task stand for
// any number of refused calls: three calls during one hold lead to one filter and one reorder
// after it.
bool TrainScrollSubViewController::DeferWhileHeld(Arrangement arrangement) {
  if (arrangement == Arrangement::AtOnce || !view->IsHeld()) {
    return false;
  }
  if (!arrangementWaiting) {
    arrangementWaiting = true;
    Detach(ArrangeWhenReleased());
  }
  return true;
}

Task<> TrainScrollSubViewController::ArrangeWhenReleased() {
  // Frame by frame rather than through a condition that the loop holds: each resumption checks that this controller
  // still lives, and a screen that closed meanwhile ends the wait.
  while (view && view->IsHeld()) {
    co_await view->Loop().NextFrame();
  }
  // Cleared before arranging, because a view held again during the filter must be able to start a
  // new wait. With the flag still set, the calls below would give up and nothing would repeat
  // them.
  arrangementWaiting = false;
  if (!view) {
    co_return;
  }
  co_await FilterTrainWidgets();
  co_await ReorderTrainWidgets();
}

Task<> TrainScrollSubViewController::ReorderTrainWidgets(Arrangement arrangement) {
  if (DeferWhileHeld(arrangement)) {
    co_return;
  }
  struct Sorted {
    Id TrainId;
    TrainUsage Usage;
    std::int32_t Capacity;
    // Rows equal in both keys keep the order they were made in.
    std::size_t Made;
  };
  std::vector<Sorted> sorted;
  for (const auto& [trainId, model] : *rows) {
    sorted.push_back({trainId, GetTrainUsage(model), model.ResourceCapacity, sorted.size()});
  }
  // Usage goes before cargo, and larger cargo before smaller: Available 20, Complete 10 and
  // Available 40 become Complete 10, Available 40, Available 20. This sort is not stable, so the
  // last key is what keeps equal cards from swapping places between calls.
  std::ranges::sort(sorted, [](const Sorted& left, const Sorted& right) {
    if (left.Usage != right.Usage) {
      return left.Usage < right.Usage;
    }
    if (left.Capacity != right.Capacity) {
      return left.Capacity > right.Capacity;
    }
    return left.Made < right.Made;
  });
  // Advances only when a card is placed, so hidden or missing cards leave no gap. At most one
  // offer card is counted, and it takes index 0 ahead of the trains.
  std::size_t next = 0;
  if (ShouldShowDispatcherOffer()) {
    if (auto* offer = view->DispatcherOfferCard()) {
      auto* position = view->DispatcherOfferCardPosition();
      MoveToIndex(offer->Object(), position ? &position->Object() : nullptr, next++);
    }
  } else if (ShouldShowResourceOffer()) {
    if (auto* offer = view->ResourceOfferCard()) {
      auto* position = view->ResourceOfferCardPosition();
      MoveToIndex(offer->Object(), position ? &position->Object() : nullptr, next++);
    }
  }
  for (const Sorted& each : sorted) {
    auto* card = view->GetTrainWidget<TrainWidget>(each.TrainId);
    if (!card || !card->Object().ActiveSelf()) {
      continue;
    }
    auto* position = card->TrainWidgetPosition.Get();
    MoveToIndex(card->Object(), position ? &position->Object() : nullptr, next++);
  }
  using enum TrainsScrollSubView::Motion;
  view->StartSortAnimation(arrangement == Arrangement::AtOnce ? Place : Glide);
  co_return;
}

Task<> TrainScrollSubViewController::FilterTrainWidgets(Arrangement arrangement) {
  if (DeferWhileHeld(arrangement)) {
    co_return;
  }
  const TrainDispatchingCenter center = CentreAtTheNextSend(*services.Trains, Now());
  const bool dispatcherFree = center.HasAvailableDispatcher();
  std::set<Id> dispatched;
  for (const TrainDispatcher& dispatcher : center.ObtainedDispatchers) {
    if (!dispatcher.IsAvailable()) {
      dispatched.insert(dispatcher.TrainId);
    }
  }
  for (const auto& [trainId, model] : *rows) {
    auto* card = view->GetTrainWidget<TrainWidget>(trainId);
    if (!card) {
      continue;
    }
    // With a free dispatcher every card shows; without one, just the trains that hold a
    // dispatcher. If trains 4 and 7 hold the only two, a list of 4, 5 and 7 hides 5. The
    // placeholder follows its card so that no empty slot stays behind.
    const bool shown = dispatcherFree || dispatched.contains(trainId);
    card->Object().SetActive(shown);
    if (auto* position = card->TrainWidgetPosition.Get()) {
      position->Object().SetActive(shown);
    }
  }
  const bool dispatcherOffer = ShouldShowDispatcherOffer();
  if (dispatcherOffer && !view->DispatcherOfferCard()) {
    // The last free dispatcher left while the screen stood: the offer is made now, with its button.
    co_await CreateBuyDispatcherCard();
  }
  if (view->DispatcherOfferCard()) {
    auto* offer = view->DispatcherOfferCard();
    offer->Object().SetActive(dispatcherOffer);
    if (auto* position = view->DispatcherOfferCardPosition()) {
      position->Object().SetActive(dispatcherOffer);
    }
  }
  // The dispatcher offer wins when both would apply, matching the choice that ReorderTrainWidgets
  // makes when it places them.
  const bool resourceOffer = ShouldShowResourceOffer() && !dispatcherOffer;
  if (auto* offer = view->ResourceOfferCard()) {
    offer->Object().SetActive(resourceOffer);
    if (auto* position = view->ResourceOfferCardPosition()) {
      position->Object().SetActive(resourceOffer);
    }
  }
}

Task<> TrainScrollSubViewController::TimerTick() {
  for (const auto& [trainId, model] : *rows) {
    using enum TrainWidgetState;
    const auto state = model.TrainWidgetState;
    // The face decides, not the trip: a card that shows the speed-up question is passed over, and
    // its bar rests until the question is taken back.
    if (state != Timer && state != TimerStatic && state != Fixing && state != FixingStatic) {
      continue;
    }
    if (auto* card = view->GetTrainWidget<TrainWidget>(trainId)) {
      OnWidgetTimerTick(*card, model);
    }
  }
  view->FitContentWidth();
  co_return;
}

void TrainScrollSubViewController::OnWidgetTimerTick(TrainWidget& widget, const TrainViewDataModel& model) {
  if (!model.Assignment || !widget.progressBar) {
    return;
  }
  const auto& timer = model.Assignment->TimerData;
  // Time left is cut off at 0, so a trip that has just ended shows no negative time. For a
  // 120-second trip with 30.9 seconds left the text says 30 seconds, while the bar uses the
  // unrounded value and gets about 0.26.
  const double left = std::max(0.0, (timer.StopJourneyTime - Now()).TotalSeconds());
  const double whole = (timer.StopJourneyTime - timer.StartJourneyTime).TotalSeconds();
  // Whole seconds left, as the destination's pin counts them, so that both read alike and reach 0 together.
  const auto seconds = static_cast<std::int64_t>(left);
  widget.progressBar->ShowTimeLeft(services.Texts ? services.Texts->FormatTime(TimeSpan::FromSeconds(seconds))
                                                  : fmt::format("{}s", seconds));
  // A trip with no length gives an empty bar instead of a division by zero.
  widget.progressBar->ShowProgressLeft(whole > 0 ? static_cast<float>(left / whole) : 0.0f);
}

Task<> TrainScrollSubViewController::CreateBuyDispatcherCard() {
  // Made when first needed; the visibility rule shows and hides it from then on.
  if (!ShouldShowDispatcherOffer() && !view->DispatcherOfferCard()) {
    co_return;
  }
  auto* card = co_await view->GetDispatcherOfferCard();
  card->trainBtn->AddEventTrigger(WhileAlive([this, key = card->trainBtn->Key()] {
    events.FireEvent(ShopScreenOpenEvent{.ScreenType = "Dispatchers", .SourceKey = key});
  }));
  co_await card->Load(0, services.Text(TrainScrollSubViewConstants::GetMoreDispatchersKey),
                      TrainScrollSubViewConstants::DispatcherOfferIcon);
}

Task<> TrainScrollSubViewController::CreateGetResourceCard() {
  if (!ShouldShowResourceOffer()) {
    co_return;
  }
  // FilterTrainWidgets shows or hides this card but, unlike the dispatcher offer, never makes it.
  co_await view->GetResourceOfferCard();
  co_await InitializeResourceOffer();
}

void TrainScrollSubViewController::SetDescription(const std::string& actionDescription) {
  if (auto* line = view->actionDescription.Get()) {
    line->SetText(actionDescription);
  }
}

void TrainScrollSubViewController::EnableVisitShopSection(bool enable) {
  auto* section = view->visitShopSection.Get();
  if (!section) {
    return;
  }
  section->SetActive(enable && services.ShopAvailable);
  if (auto* button = view->visitShopButton.Get()) {
    button->AddEventTrigger(WhileAlive([this, key = button->Key()] {
      events.FireEvent(ShopScreenOpenEvent{.ScreenType = "Gacha", .SourceKey = key});
    }));
  }
  if (auto* text = view->visitShopText.Get()) {
    text->SetText(services.Text(TrainScrollSubViewConstants::VisitShopKey));
  }
}

AvailableTrains TrainScrollSubViewController::GetDestinationsAvailableTrains(const std::vector<const Train*>& allTrains,
                                                                             DateTime now,
                                                                             const std::string& destinationType,
                                                                             Id destinationId) {
  // The condition adds trains that are not idle but are assigned to this very destination. Both
  // type and id must match, so a train on its way elsewhere is left out.
  return IdleTrainsAnd(allTrains, now, [&](const Train& train) {
    return train.AssigneeData && train.AssigneeData->DestinationType == destinationType &&
           train.AssigneeData->DestinationId == destinationId;
  });
}

std::int32_t TrainScrollSubViewController::CargoOf(const Train& train) const {
  const TrainDefinition* definition = DefinitionOf(train);
  const auto* chart = definition ? services.Definitions->Find(definition->StarLevelChartDefinitionId) : nullptr;
  // No chart means a cargo of 0, which also sorts the train behind those with cargo in the same
  // usage group.
  if (!chart || chart->StarLevels.empty()) {
    return 0;
  }
  const auto row = std::ranges::find(chart->StarLevels, train.StarLevel, &StarLevelDefinition::Level);
  // A star level absent from the chart falls back to the first row: with levels 1 to 3 listed,
  // level 5 carries what the first row says.
  return (row != chart->StarLevels.end() ? *row : chart->StarLevels.front()).Cargo;
}

std::int32_t TrainScrollSubViewController::TripSeconds(const Train& /*train*/) const {
  // Every star level travels at the same pace, so the destination's whole trip time is every train's.
  const AssignmentTimerData timer = TimeTrip(Data->DefaultDestinationTimer, TripPace{}, DateTime());
  return static_cast<std::int32_t>(std::lround((timer.StopJourneyTime - timer.StartJourneyTime).TotalSeconds()));
}

}  // namespace Tavrin::Lumex
