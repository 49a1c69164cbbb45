/*
 * Runs one trade post's screen as coroutines over the trade client API. Open looks up the post and
 * its definitions and sets destinationId only once they are found; zero means no post, and both
 * the timer tick and SendTrain test for it before acting. Open then fills the top bar, the trade
 * card and the train list together. Sending, collecting and unlocking each await the service
 * first, stop on an error, and on success bring the currency widget and the train cards up to
 * date.
 */
#include "screens/trade/trade_state.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/navigation/screen_registration.h"
#include "kernel/log/log.h"
#include "widgets/formatting.h"
#include "world/environment/destinations/trade_destination_environment.h"

namespace Tavrin::Lumex {

// The base class is initialised before the services member, so it takes its copies from
// screenServices before the move empties it.
TradeDestinationState::TradeDestinationState(ViewVortexManager& manager, TradeScreenServices screenServices)
    : ADestinationState(manager, std::make_unique<TradeDestinationViewController>(screenServices),
                        screenServices.Common),
      services(std::move(screenServices)) {}

// Ends the lifetime in the destructor's body, while this class's own members still exist.
TradeDestinationState::~TradeDestinationState() {
  EndLifetime();
}

// Looks the post up afresh on each call instead of keeping a pointer, so a post that is no longer
// in the cache gives null.
const TradeDestination* TradeDestinationState::Shown() const {
  return destinationId == 0 ? nullptr : services.Trades->Destinations().Find(destinationId);
}

// The name is empty until Open has stored a definition.
TripAnalytics TradeDestinationState::Trip() const {
  return {.DestinationId = destinationId,
          .DestinationName = definition ? definition->Name : std::string(),
          .Trigger = Trigger};
}

void TradeDestinationState::ShowToast(const std::string& error, ToastType type) const {
  // A refusal is a text key of the client's checks or of the server, or a sentence, which comes back as it is.
  if (!ToastConstants::IsIgnoredMessage(error)) {
    services.Common.Toast(error, type);
  }
}

Task<> TradeDestinationState::Open(TransitionInfoPtr info) {
  // The state is kept between openings: nothing of the last post may stay on if this one cannot be shown.
  destinationId = 0;
  definition.reset();
  if (!services.Trades || !services.Common.HasEssentials()) {
    Log::Error("The trade screen lacks the client's trade posts, trains, stock, definitions, clock or pool");
    co_return;
  }
  const auto* opened = info->Opened(ScreenNames::TradeDestination);
  const TradeDestination* destination = opened ? services.Trades->GetTradeDestination(opened->Id) : nullptr;
  if (!destination) {
    // Nothing to trade with: the map is all there is to see.
    SwitchToFirstCheckpoint();
    co_return;
  }
  if (services.Common.World) {
    services.Common.World->FocusOn(destination->SpawnInfo, DestinationScreenCover);
  }
  const auto* found = services.Common.Definitions->Find<TradeDestinationDefinition>(destination->DefinitionId);
  if (!found) {
    Log::Error(fmt::format("Could not find trade destination definition with id: {}", destination->DefinitionId));
    co_return;
  }
  const TradeDefinition& trade = found->Trade;
  std::vector<TradeDestinationCardResourceModel> price;
  std::vector<Id> shownInTopBar;
  // Collects the price for the card and the train list, and beside it the currencies for the top
  // bar. A line whose currency is unknown is logged and left out, and the screen still opens.
  for (const CurrencyTransactionDefinition& line : trade.TradePrice) {
    const auto* currency = services.Common.Definitions->Find<CurrencyDefinition>(line.DefinitionId());
    if (!currency) {
      Log::Error(fmt::format("Could not find currency definition with id: {}", line.DefinitionId()));
      continue;
    }
    price.push_back({.Definition = currency, .Amount = line.Amount});
    shownInTopBar.push_back(currency->Id);
  }
  const auto* rewardCurrency = services.Common.Definitions->Find<CurrencyDefinition>(trade.TradeReward.DefinitionId());
  // Unlike a price line, the reward cannot be left out: without its currency the opening stops
  // here, with destinationId still zero.
  if (!rewardCurrency) {
    Log::Error(fmt::format("Could not find currency definition with id: {}", trade.TradeReward.DefinitionId()));
    co_return;
  }
  const TradeDestinationCardResourceModel reward{.Definition = rewardCurrency, .Amount = trade.TradeReward.Amount};
  // The reward's currency is added only if no price line brought it. Prices in currencies 5 and 7
  // with a reward in 7 show 5, 7; a reward in 9 shows 5, 7, 9.
  if (std::ranges::find(shownInTopBar, rewardCurrency->Id) == shownInTopBar.end()) {
    shownInTopBar.push_back(rewardCurrency->Id);
  }
  // Set together, after the last early return, so a failed opening leaves neither behind. The
  // definition is copied, so later calls do not depend on the pointer found above.
  definition = *found;
  destinationId = destination->Id;

  TradeDestinationViewController& controller = ViewController();
  KeepTrainList(controller.TrainScrollSubViewController());
  co_await controller.PlayDynamicSound(found->AudioKey);
  auto data = std::make_shared<TradeDestinationTrainSubControllerData>();
  data->WidgetKey = TradeDestinationTrainSubControllerData::WidgetKeyOfTrade;
  data->DefaultDestinationTimer = found->Times();
  data->DestinationId = destination->Id;
  data->DestinationType = std::string(TradeDestination::DestinationType);
  data->MapId = destination->MapId;
  // Copied, because the same price lines are moved into the trade card further down.
  data->Price = price;
  data->Reward = reward;
  // A pointer to the service's own cache, the one Shown reads, so the list sees later changes to
  // the post.
  data->Destinations = &services.Trades->Destinations();
  trainScrollSubStateController->SetDescription(
      fmt::format("{} {}", services.Common.Text(TradeScreenTexts::TrainsHeader), services.Common.Text(found->Name)));
  const bool locked = !destination->Unlocked;
  if (locked) {
    // Detached, so the card and the trains are filled while the dialog is up. The button's text
    // key is the post's name key with the suffix: a post named "Harbor" uses
    // "Harbor_UnlockButton".
    Detach(ShowUnlockDialog(services.Common, found->UnlockPrice, found->Name,
                            found->Name + TradeScreenTexts::UnlockButtonSuffix,
                            [this] { Detach(ProtectedTask(OnUnlockTradeDestinationClick())); }));
  }
  // The three parts load side by side, and the animation below starts only when all of them are
  // done.
  co_await WhenAll(
      controller.SetupCurrencyWidget(std::move(shownInTopBar)),
      controller.SetTradeDestinationCard({.Name = services.Common.Text(found->Name),
                                          .Price = std::move(price),
                                          .Reward = reward,
                                          .DestinationIconAsset2DKey = found->Asset2DKeyDefinitionThumbnail.Asset2DKey,
                                          .Description = services.Common.Text(trade.Description)}),
      trainScrollSubStateController->CreateTrains(std::move(data)));
  ShowAnimation(locked);
}

Task<> TradeDestinationState::OnTransitionOut(TransitionInfoPtr info) {
  // Gives back the map focus that Open took, before the wait for the base class's transition.
  if (services.Common.World) {
    services.Common.World->ReleaseFocus();
  }
  co_await ADestinationState::OnTransitionOut(std::move(info));
}

void TradeDestinationState::OnTimerTick() {
  ADestinationState::OnTimerTick();
  // Ticks the list only when the screen is idle and shows a post. A tick that comes while the
  // previous one is still running is skipped, not queued, so two never update the cards at once.
  if (State() == DisplayableState::Idle && trainScrollSubStateController && destinationId != 0 && !ticking) {
    Detach(Tick());
  }
}

Task<> TradeDestinationState::Tick() {
  ticking = true;
  // The guard clears the flag however the coroutine ends, even by an exception; a flag left set
  // would stop the list's ticks for good.
  ScopeGuard done([this] { ticking = false; });
  co_await trainScrollSubStateController->OnTimerTick();
}

Task<> TradeDestinationState::SendTrain(TrainWidgetSendEvent event) {
  // The event is taken by value, so it lives on in the coroutine across the awaits below.
  if (destinationId == 0 || !event.Train) {
    co_return;
  }
  const Id trainId = event.Train->Id;
  const CreateAssignmentTradeResult sent = co_await services.Trades->CreateAssignment(trainId, destinationId);
  if (sent.HasError()) {
    ShowToast(sent.Error, ToastType::Error);
    // The tap took the card's send button away: give it back as the list now sees the train.
    co_await RefreshTrainList();
    co_return;
  }
  ShowTrainSent(services.Common, trainId, Trip(), TradeDestination::DestinationType,
                definition ? std::optional(definition->Id) : std::nullopt);
  co_await ViewController().UpdateCurrencyWidgetManager();
  co_await trainScrollSubStateController->OnTrainSent(trainId);
  // What the other cards preview follows the balances the trade paid from.
  co_await RefreshTrainList();
}

void TradeDestinationState::OnTrainCollect(const TrainWidgetOnCollectEvent& event) {
  Detach(CollectTrain(TripEnd::Collected(event)));
}

Task<> TradeDestinationState::CollectTrain(TripEnd end) {
  if (!end.Train) {
    co_return;
  }
  const Id trainId = end.Train->Id;
  // Read before the claim is awaited, so the reward shown does not depend on what the claim does
  // to the trip.
  const Price reward = RewardCurrencies(TripIn(Shown(), trainId));
  const TradeDestinationClaimAssignmentResult claimed = co_await services.Trades->ClaimAssignment(trainId);
  if (claimed.HasError()) {
    co_return;
  }
  // The card is free again as soon as the claim is answered, while the goods fly to the top bar.
  co_await trainScrollSubStateController->OnTrainCollect(trainId, false);
  co_await ShowTripEnded(services.Common, end, Trip(), reward);
  co_await ViewController().UpdateCurrencyWidgetManager();
}

Task<> TradeDestinationState::OnUnlockTradeDestinationClick() {
  const TradeDestinationUnlockResult unlocked = co_await services.Trades->Unlock(destinationId);
  // On a refusal the return comes before HideUnlockDialog, so this method leaves the dialog up and
  // the post's locked look unchanged.
  if (unlocked.HasError()) {
    ShowToast(unlocked.Error, ToastType::Warning);
    co_return;
  }
  ShowAnimation(false);
  co_await ViewController().UpdateCurrencyWidgetManager();
  HideUnlockDialog();
  // The cards were built while the post was locked, so they are refreshed to follow its new state.
  co_await RefreshTrainList();
}

void RegisterTradeDestinationScreen(ViewVortexManager& navigation, TradeScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<TradeDestinationState>(ScreenNames::TradeDestination, services));
}

void AddTradeDestinationScreenBehaviours(BehaviourTypes& types) {
  types.Add<TradeDestinationView>("TradeDestinationView");
}

}  // namespace Tavrin::Lumex
