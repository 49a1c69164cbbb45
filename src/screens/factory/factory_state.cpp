/*
 * Runs the factory screen: the controller draws the cards and fires events for presses, and the
 * state answers them with dialogs, ads and requests. Queue, start and paid speed-up requests go
 * through Request and Send, which show a refusal and refresh the top bar; claims and ad speed-ups
 * have their own paths. Handlers do not redraw the slots: the timer's Redraw does, from a copy of
 * the API's factory. What the opening sets up on the top bar, the pool and the map's environment
 * is undone in OnTransitionOut.
 */
#include "screens/factory/factory_state.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/screen_registration.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/events/screen_events.h"
#include "world/environment/destinations/factory_environment.h"

namespace Tavrin::Lumex {

namespace {

// A typed answer as the plain result that the shared request steps read.
template <typename T>
Task<Result> AsResult(Task<T> answer) {
  // Returning the answer as a Result keeps its error and drops whatever else T carries, such as a
  // claim's reward.
  co_return co_await std::move(answer);
}

}  // namespace

FactoryViewController::~FactoryViewController() {
  // Ends the waiting coroutines while the cards and services they use still exist; members are
  // destroyed after this body.
  EndLifetime();
}

Task<> FactoryViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  FactoryView& view = *View();
  // Paired with Unregister in OnTransitionOut, which must name the same two widgets.
  DestinationTopBar::Register(services.Common,
                              {view.currencyWidgetController.Get(), view.warehouseWidgetController.Get()}, Events());
  co_await UpdateCurrencyWidgetManager();
  view.closeButton->AddEventTrigger([this] { Events().FireEvent(ScreenCloseEvent{}); });
  // The screen covers the map: its pins take no press meant for the screen until it leaves.
  if (services.Common.Environment) {
    services.Common.Environment->HideEnvironmentSubsystem();
  }
}

Task<> FactoryViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  for (const Ref<FactoryRecipeCard>& card : cards) {
    // Only a card that still exists and is still spawned goes back to the pool.
    if (auto* spawned = card.Get(); spawned && spawned->IsSpawned()) {
      services.Common.Pool->Despawn(*spawned);
    }
  }
  // Emptied once the cards are back, so that a later UpdateCurrencyWidgetManager does not touch
  // cards the pool may have lent out again.
  cards.clear();
  FactoryView& view = *View();
  for (auto* list : {&view.factoryQueueCards, &view.factoryStorageCards}) {
    for (const Ref<FactoryStorageCard>& card : *list) {
      if (card) {
        card->Clear();
      }
    }
  }
  view.factoryProductionCard->Clear();
  DestinationTopBar::Unregister(services.Common,
                                {view.currencyWidgetController.Get(), view.warehouseWidgetController.Get()},
                                DestinationTopBar::Leaving::Empties);
  if (services.Common.Environment) {
    services.Common.Environment->ShowEnvironmentSubsystem();
  }
  co_return;
}

void FactoryViewController::OnTimerTick() {
  ViewController::OnTimerTick();
  // One redraw at a time: if one is still waiting at the next two ticks, both are skipped, and the
  // first tick after it ends starts another. Redraw dereferences the view, hence the second test.
  if (!ticking && SpawnedView()) {
    Detach(Redraw());
  }
}

Task<> FactoryViewController::Redraw() {
  ticking = true;
  // Clears the flag on every way out, the early return and exceptions included; left set, it would
  // stop all later redraws.
  ScopeGuard done([this] { ticking = false; });
  if (!services.Factory || !services.Factory->CurrentFactory()) {
    co_return;
  }
  // The copy is drawn brought up to now; the API's own copy moves only with the server's answers.
  Factory factory = *services.Factory->CurrentFactory();
  UpdateFactory(factory, services.Common.Clock->UtcNow(), *services.Common.Definitions);
  const FactoryCardServices cardServices = CardServices();
  FactoryView& view = *View();
  co_await view.factoryProductionCard->Load(factory, cardServices);
  for (std::size_t index = 0; index < view.factoryQueueCards.size(); ++index) {
    FactoryStorageCard* card = view.factoryQueueCards[index].Get();
    if (!card) {
      continue;
    }
    // QueueSlotsCount is how many places are open, QueueSlots what is waiting in them. With 5
    // cards, 3 open places and 2 waiting entries, cards 0 and 1 show entries, 2 is empty, and 3
    // and 4 are locked.
    if (static_cast<std::int64_t>(index) >= factory.QueueSlotsCount) {
      co_await card->SetStateNew(FactoryStorageCardState::Locked, std::nullopt, &cardServices);
    } else if (index < factory.QueueSlots.size()) {
      co_await card->UpdateQueued(factory.QueueSlots[index], cardServices);
    } else {
      co_await card->SetStateNew(FactoryStorageCardState::Empty, std::nullopt, &cardServices);
    }
  }
  // Stops at the shorter of the two lists, so slots without a card, or cards without a slot, are
  // passed over.
  for (std::size_t index = 0; index < factory.StorageSlots.size() && index < view.factoryStorageCards.size(); ++index) {
    if (FactoryStorageCard* card = view.factoryStorageCards[index].Get()) {
      co_await card->UpdateSlot(factory.StorageSlots[index], cardServices);
    }
  }
}

// The definition is taken by value because the loop waits for each spawn, and the caller's may be
// gone or changed by then.
Task<> FactoryViewController::SpawnRecipes(FactoryDefinition definition) {
  // Without a level source the player counts as level 0, which leaves just the recipes that
  // require no level.
  const std::int32_t level = services.Common.PlayerLevel ? services.Common.PlayerLevel() : 0;
  for (const Selection<FactoryRecipeDefinition>& selection : definition.RecipeSlotDefinitions) {
    const FactoryRecipeDefinition* recipe = services.Common.Definitions->Find(selection);
    // A recipe that requires level 5 gets no card at level 4 and gets one at level 5. The choice
    // is made at opening.
    if (!recipe || level < recipe->PlayerLvRequired) {
      continue;
    }
    auto* card = co_await services.Common.Pool->SpawnUnderParentAsync<FactoryRecipeCard>(FactoryRecipeCard::AssetKey,
                                                                                         View()->recipeContainer.Get());
    co_await card->Load(*recipe, CardServices(), &Events());
    // The press carries the recipe's selection by value, not the pointer found above.
    card->btnProduce->AddEventTrigger(
        [this, selection] { Events().FireEvent(StartFactoryProductionEvent{.RecipeDefinitionId = selection}); });
    // Remembered so that OnTransitionOut can return the card to the pool.
    cards.emplace_back(*card);
  }
}

// Sets up the buttons once per opening; Redraw later calls Load alone and leaves their triggers as
// they are.
Task<> FactoryViewController::SetupProductionCard(Factory factory) {
  FactoryProductionCard& card = *View()->factoryProductionCard;
  co_await card.Load(factory, CardServices());
  card.speedupButton->AddEventTrigger([this] { Events().FireEvent(SpeedupFactoryProductionEvent{}); });
  const std::string label = "-" + CardServices().FormatTime(FactoryConstants::SpeedupTime);
  co_await card.watchAdButton->SetupIconStrokeButton(label, FactoryTexts::WatchAdsIcon);
  // Without an ad service, or with no rewarded ad ready, the button is disabled.
  const bool ready = services.Common.Ads && services.Common.Ads->IsRewardedReady(FactoryConstants::FactoryAdPlacement);
  card.watchAdButton->SetState(ready ? UIButtonState::Default : UIButtonState::Disabled);
  card.watchAdButton->AddEventTrigger([this] { Events().FireEvent(WatchAdFactoryProductionEvent{}); });
}

Task<> FactoryViewController::SetupStorageSlotCards(Factory factory, FactoryDefinition definition) {
  FactoryView& view = *View();
  const FactoryCardServices cardServices = CardServices();
  for (std::size_t index = 0; index < factory.StorageSlots.size() && index < view.factoryStorageCards.size(); ++index) {
    FactoryStorageCard* card = view.factoryStorageCards[index].Get();
    if (!card) {
      continue;
    }
    const FactoryStorageSlot& slot = factory.StorageSlots[index];
    // The events name the slot by its own SlotIndex, while the position in the list chooses the
    // card and the price.
    const std::int32_t slotIndex = slot.SlotIndex;
    // The buy button is set up for slots that are still locked and have a price.
    if (const auto* price = SlotPriceOf(definition, FactorySlotKind::Storage, static_cast<std::int64_t>(index));
        price && !slot.Unlocked) {
      co_await card->buyButton->SetupButton({}, cardServices.IconOf(price->DefinitionId()), price->Amount);
      card->buyButton->AddEventTrigger(
          [this, slotIndex] { Events().FireEvent(FactoryStorageBuyEvent{.SlotIndex = slotIndex}); });
    }
    co_await card->UpdateSlot(slot, cardServices);
    // The Ref is tested at the press, not now: if the card has gone by then, the reward flies from
    // (0, 0).
    Ref<FactoryStorageCard> kept = *card;
    card->claimButton->AddEventTrigger([this, slotIndex, kept] {
      Events().FireEvent(
          FactoryStorageClaimEvent{.SlotIndex = slotIndex, .Position = kept ? kept->GetPosition() : glm::vec2(0)});
    });
  }
}

Task<> FactoryViewController::SetupFactoryQueueCards(Factory factory, FactoryDefinition definition) {
  FactoryView& view = *View();
  const FactoryCardServices cardServices = CardServices();
  for (std::size_t index = 0; index < view.factoryQueueCards.size(); ++index) {
    FactoryStorageCard* card = view.factoryQueueCards[index].Get();
    // Open places need no price or buy button. With 3 open places out of 5 cards, the loop sets up
    // cards 3 and 4.
    if (!card || static_cast<std::int64_t>(index) < factory.QueueSlotsCount) {
      continue;
    }
    // Each locked place shows its own price; a purchase buys the next place.
    if (const auto* price = SlotPriceOf(definition, FactorySlotKind::Queue, static_cast<std::int64_t>(index))) {
      co_await card->buyButton->SetupButton({}, cardServices.IconOf(price->DefinitionId()), price->Amount);
    }
    // The event carries no index, since the state works out which place is next from the factory
    // itself.
    card->buyButton->AddEventTrigger([this] { Events().FireEvent(FactoryQueueBuyEvent{}); });
    co_await card->SetStateNew(FactoryStorageCardState::Locked, std::nullopt, &cardServices);
  }
}

// Called after requests and claims, when the balances may have changed; recipe buttons are brought
// up to date before the wait for the top bar.
Task<> FactoryViewController::UpdateCurrencyWidgetManager() {
  for (const Ref<FactoryRecipeCard>& card : cards) {
    if (card) {
      card->RefreshButtonState();
    }
  }
  co_await services.Common.RefreshTopBar();
}

Task<> FactoryViewController::AnimateCollect(glm::vec2 from, CurrencyTransactionDefinition reward) {
  // Detached, so the claim goes on to the top bar and the advertisement without waiting for the
  // flight to end.
  Detach(FlyOutReward(services.Common, Price{reward}, from));
  co_return;
}

// The base is initialised before the member, so the controller gets its copy before the services
// are moved from. State and controller hold separate copies.
FactoryState::FactoryState(ViewVortexManager& manager, FactoryScreenServices screenServices)
    : ADestinationRoutes(manager, std::make_unique<FactoryViewController>(screenServices)),
      services(std::move(screenServices)) {}

FactoryState::~FactoryState() {
  EndLifetime();
}

void FactoryState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &FactoryState::OnCloseEvent, &FactoryState::OnBuyStorageSlotEvent,
                      &FactoryState::OnBuyQueueSlotEvent, &FactoryState::OnStartFactoryProductionEvent,
                      &FactoryState::OnStorageSlotClaimEvent, &FactoryState::OnSpeedupProductionEvent,
                      &FactoryState::OnWatchAdProductionEvent);
  // Adds the listeners that the routes base brings, beside the factory's own.
  AddRouteListeners(events);
}

// Points into the API's own optional, so the pointer should be fetched again after a wait rather
// than kept across one.
const Factory* FactoryState::TheFactory() const {
  return services.Factory && services.Factory->CurrentFactory() ? &*services.Factory->CurrentFactory() : nullptr;
}

const FactoryDefinition* FactoryState::DefinitionOf(const Factory& factory) const {
  return services.Common.Definitions->Find(factory.DefinitionId);
}

Task<> FactoryState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  // Checked before anything else, because the code below and the controller's steps dereference
  // these services unguarded. The render state is left untouched when one is missing.
  if (!services.Common.HasEssentials()) {
    Log::Error("The factory screen lacks the client's trains, stock, definitions, clock or pool");
    co_return;
  }
  services.Common.SetRenderState(RenderState::OnlyUI);
  // Whatever the opener names, the screen shows the continent's factory; until it stands there is none to show.
  const Factory* factory = TheFactory();
  const FactoryDefinition* definition = factory ? DefinitionOf(*factory) : nullptr;
  if (!definition) {
    Log::Error(factory
                   ? fmt::format("Could not find factory definition with id: {}", factory->DefinitionId.DefinitionId)
                   : std::string("The continent has no factory to show"));
    // With no factory or definition to draw, the player is sent away rather than left on an empty
    // screen.
    SwitchToFirstCheckpoint();
    co_return;
  }
  FactoryViewController& controller = ViewController();
  if (auto* name = controller.TheView().factoryName.Get()) {
    name->SetText(services.Common.Text(definition->Name));
  }
  // The four setups run side by side. Each takes its factory and definition by value, so an API
  // answer that arrives while they wait does not change what they read.
  co_await WhenAll(controller.SpawnRecipes(*definition), controller.SetupProductionCard(*factory),
                   controller.SetupStorageSlotCards(*factory, *definition),
                   controller.SetupFactoryQueueCards(*factory, *definition));
}

// Hides whichever dialog is on top; the dialogs opened here use it for both cancel and confirm.
void FactoryState::HideTopDialog() {
  if (DialogManager* dialogs = services.Common.Dialogs; dialogs && dialogs->Top()) {
    dialogs->Hide(*dialogs->Top());
  }
}

void FactoryState::ShowRefusal(const std::string& error) {
  services.Common.Toast(error, ToastType::Default);
}

Task<> FactoryState::Request(std::function<Task<Result>()> send) {
  co_await ProtectedTask(Send(std::move(send)));
}

// The callable is held by value, so its captures last until the answer comes. The top bar and
// recipe buttons are refreshed after a refusal as well as after a success.
Task<> FactoryState::Send(std::function<Task<Result>()> send) {
  const Result answer = co_await send();
  if (answer.HasError()) {
    ShowRefusal(answer.Error);
  }
  co_await ViewController().UpdateCurrencyWidgetManager();
}

Task<> FactoryState::OnStartFactoryProductionEvent(StartFactoryProductionEvent event) {
  if (!TheFactory()) {
    co_return;
  }
  // The event is captured by value because the request may be made after this handler's caller has
  // moved on.
  co_await Request([this, event] { return AsResult(services.Factory->StartProduction(event.RecipeDefinitionId)); });
}

Task<> FactoryState::OnStorageSlotClaimEvent(FactoryStorageClaimEvent event) {
  if (!TheFactory()) {
    co_return;
  }
  co_await ProtectedTask(ClaimStorageSlot(event));
}

// Does not go through Request, since the typed answer's Reward is needed here and AsResult would
// drop it. An error ends the claim before any flight, refresh or advertisement.
Task<> FactoryState::ClaimStorageSlot(FactoryStorageClaimEvent claim) {
  const FactoryClaimStorageSlotResult claimed = co_await services.Factory->FinishProduction(claim.SlotIndex);
  if (claimed.HasError()) {
    co_return;
  }
  if (claimed.Reward) {
    co_await ViewController().AnimateCollect(claim.Position, *claimed.Reward);
  }
  co_await ViewController().UpdateCurrencyWidgetManager();
  // Comes last, after the reward has been sent off and the top bar refreshed.
  if (services.Common.Ads) {
    services.Common.Ads->ShowInterstitial("interstitial", "factory");
  }
}

// Asks before buying. With no price for the place, an unknown currency or no dialog manager, the
// press does nothing.
void FactoryState::ShowBuyDialog(const CurrencyTransactionDefinition* price, std::string assetKey,
                                 std::function<Task<Result>()> buy) {
  const auto* currency = price ? services.Common.Definitions->Find(price->CurrencyDefinitionId) : nullptr;
  DialogManager* dialogs = services.Common.Dialogs;
  if (!currency || !dialogs) {
    return;
  }
  auto data = std::make_shared<BuySlotDialogData>();
  data->DialogAssetKey = std::move(assetKey);
  data->IconKey = currency->Asset2DKey.Asset2DKey;
  data->Amount = price->Amount;
  // HasEnough answers with an error when the stock falls short: for a price of 100 and a balance
  // of 80 the flag is false.
  data->HasEnoughCurrency = !services.Common.Stock->HasEnough({*price}).HasError();
  data->OnCancelAction = [this] { HideTopDialog(); };
  // Runs long after this function has returned, so it holds its own copy of the request. The
  // dialog is hidden first, which keeps a second confirm from sending the purchase twice.
  data->OnConfirmAction = [this, buy] {
    HideTopDialog();
    Detach(Request(buy));
  };
  Detach(dialogs->Show<BuySlotDialog>(std::move(data), true));
}

void FactoryState::OnBuyQueueSlotEvent(const FactoryQueueBuyEvent& /*event*/) {
  const Factory* factory = TheFactory();
  // Looked up again at each press, as the number of open places moves with purchases. With 3 open,
  // indices 0 to 2 are taken and the price is the one at index 3.
  const FactoryDefinition* definition = factory ? DefinitionOf(*factory) : nullptr;
  if (!definition) {
    return;
  }
  // The next place is bought, whichever locked card was tapped.
  ShowBuyDialog(SlotPriceOf(*definition, FactorySlotKind::Queue, factory->QueueSlotsCount),
                BuySlotDialogData::FactoryQueueSlot, [this] { return AsResult(services.Factory->BuyQueueSlot()); });
}

void FactoryState::OnBuyStorageSlotEvent(const FactoryStorageBuyEvent& event) {
  const Factory* factory = TheFactory();
  const FactoryDefinition* definition = factory ? DefinitionOf(*factory) : nullptr;
  if (!definition) {
    return;
  }
  // Copied out of the event, because the confirm comes after the event reference has ended.
  const std::int32_t slotIndex = event.SlotIndex;
  ShowBuyDialog(SlotPriceOf(*definition, FactorySlotKind::Storage, slotIndex), BuySlotDialogData::FactoryStorageSlot,
                [this, slotIndex] { return AsResult(services.Factory->BuyStorageSlot(slotIndex)); });
}

Task<> FactoryState::OnSpeedupProductionEvent(SpeedupFactoryProductionEvent /*event*/) {
  const Factory* factory = TheFactory();
  DialogManager* dialogs = services.Common.Dialogs;
  if (!factory || !dialogs) {
    co_return;
  }
  auto data = std::make_shared<SpeedupProductionDialogData>();
  // Priced from the time left until the finish at the moment the dialog is made.
  data->SpeedupResult = GetSpeedupPriceUntil(factory->ProducingSlot.FinishTime, services.Common.Clock->UtcNow());
  data->Definitions = services.Common.Content;
  // Points at the stock's own balances, not a copy, so the stock must outlive the dialog.
  data->Currencies = &services.Common.Stock->Balances();
  data->OnCancelAction = [this] { HideTopDialog(); };
  data->OnConfirmAction = [this] {
    HideTopDialog();
    // The request is made on confirm; cancelling hides the dialog and sends nothing.
    Detach(Request([this] { return AsResult(services.Factory->SpeedUpProduction()); }));
  };
  Detach(dialogs->Show<SpeedupProductionDialog>(std::move(data), true));
}

Task<> FactoryState::OnWatchAdProductionEvent(WatchAdFactoryProductionEvent /*event*/) {
  if (!services.Common.Ads || !TheFactory()) {
    co_return;
  }
  // The speed-up is requested from the advertisement's callback, not when the button is pressed.
  services.Common.Ads->ShowAd(std::string(FactoryConstants::FactoryAdPlacement),
                              [this] { Detach(ProtectedTask(SpeedUpForAds())); });
}

// Shows a refusal as Send does, but does not refresh the top bar; the shortened production appears
// with a later Redraw.
Task<> FactoryState::SpeedUpForAds() {
  const Result done = co_await services.Factory->SpeedUpForAds();
  if (done.HasError()) {
    ShowRefusal(done.Error);
  }
}

void RegisterFactoryScreen(ViewVortexManager& navigation, FactoryScreenServices services) {
  // The state is made over these services when the screen is needed, and passes a copy to its
  // controller.
  navigation.RegisterDisplayable(MadeOverServices<FactoryState>(ScreenNames::Factory, services));
}

void AddFactoryScreenBehaviours(BehaviourTypes& types) {
  // The names beside a type match its fields; OnTransitionIn, for one, tests factoryName before
  // setting its text.
  types.Add<FactoryView>("FactoryView", {"factoryName"});
  types.Add<FactoryProductionCard>("FactoryProductionCard",
                                   {"textStyleChanger", "buttonProgressWidget", "watchAdButtonLabelObject"});
  types.Add<FactoryStorageCard>("FactoryStorageCard", {"claimButton"});
  types.Add<FactoryRecipeTooltip>("FactoryRecipeTooltip");
  types.Add<FactoryRecipeCard>("FactoryRecipeCard", {"factoryRecipeTooltip"});
}

}  // namespace Tavrin::Lumex
