/*
 * Runs the screen on which an offer's possible rewards are looked through and the offer is bought.
 * On the way in, Open picks the gacha state for the offer, loads the depot, then the cards and the
 * offer's widget together. Buttons and cards fire events, which the handlers turn into a new
 * selection or a purchase. SelectedRewardId links the cards, the model in the depot and the won
 * reward, and it survives the trip to the reveal so that the won card can be shown again. The view
 * controller keeps the spawned cards and widget and returns them to the pool on the way out.
 */
#include "screens/gacha/train_preview_state.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/screen_registration.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/reward/reward_extension.h"
#include "model/reward/reward_table.h"
#include "screens/gacha/gacha_screen_names.h"
#include "widgets/events/screen_events.h"
#include "widgets/onboarding/onboarding_marks.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

namespace {

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // The lambda takes an unsigned char because std::tolower is undefined for negative values other
  // than EOF, which bytes above 127 become where plain char is signed.
  std::ranges::transform(lowered, lowered.begin(), [](unsigned char each) { return std::tolower(each); });
  return lowered;
}

}  // namespace

// The records.

std::optional<GachaType> ParseGachaType(std::string_view name) {
  // The comparison is exact, so "trains" in lower case gives no type; ParseDeeplinkData then falls
  // back to Trains.
  if (name == "Trains") {
    return GachaType::Trains;
  }
  if (name == "Gears") {
    return GachaType::Gears;
  }
  if (name == "FreeGears") {
    return GachaType::FreeGears;
  }
  return std::nullopt;
}

std::optional<GachaType> GachaTypeOfItemName(std::string_view itemName) {
  const std::string name = Lowered(itemName);
  // A train gacha is recognised only with its tier in the name: "Gacha Trains Basic" matches,
  // "Gacha Trains" alone does not.
  for (const char* tier : {"gacha trains supreme", "gacha trains advanced", "gacha trains basic"}) {
    if (name.find(tier) != std::string::npos) {
      return GachaType::Trains;
    }
  }
  // This test must come before the one for "gacha gears", which is part of the longer text: in the
  // other order "Ads Gacha Gears" would come out as Gears.
  if (name.find("ads gacha gears") != std::string::npos) {
    return GachaType::FreeGears;
  }
  if (name.find("gacha gears") != std::string::npos) {
    return GachaType::Gears;
  }
  return std::nullopt;
}

std::string GetTrainsGachaStoreKey(std::string_view mapName) {
  return std::string(TrainPreviewConstants::TrainsGachaKeyPrefix) + std::string(mapName);
}

// The view controller.

ShopItemServices TrainPreviewViewController::ItemServices() const {
  const DestinationServices& common = services.Common();
  // Without a stock the balances are passed as null, so whoever uses these services has to allow
  // for that.
  return {.Definitions = common.Definitions,
          .Texts = common.Texts,
          .Clock = common.Clock,
          .Purchases = services.Purchases,
          .Balances = common.Stock ? &common.Stock->Balances() : nullptr,
          .Ads = common.Ads};
}

Task<> TrainPreviewViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  TrainPreviewView* view = View();
  const DestinationServices& common = services.Common();
  // Paired with UnregisterList in OnTransitionOut; a change to one needs the same change to the
  // other.
  DestinationTopBar::RegisterList(common, *view->currencyWidgetController, Events());
  view->headerTitle->SetText(common.Text(TrainPreviewConstants::HeaderTitleText));
  view->possibleRewardText->SetText(common.Text(TrainPreviewConstants::PossibleRewardText));
  view->rotationController->SetCameraRotationSpeed(view->cameraRotationSpeed);
  // The button triggers capture this pointer by value, so the builder has to live at least as long
  // as the triggers can fire.
  EventBuilder* events = &Events();
  view->closeBtn->AddEventTrigger([events] { events->FireEvent(ScreenCloseEvent{}); });
  view->nextBtn->AddEventTrigger([events] { events->FireEvent(ShowNextTrainEvent{.Direction = 1}); });
  view->previousBtn->AddEventTrigger([events] { events->FireEvent(ShowNextTrainEvent{.Direction = -1}); });
  co_await common.RefreshTopBar();
}

Task<> TrainPreviewViewController::OnTransitionOut(TransitionInfoPtr info) {
  ClearPoolables();
  // The view is kept for the next visit, whose controller spawns an item widget of its own.
  if (shopItemWidget && shopItemWidget->IsSpawned() && services.Common().Pool) {
    services.Common().Pool->Despawn(*shopItemWidget);
  }
  // The reference and the name are cleared together. A name left behind would no longer describe a
  // widget that is there, and LoadGachaWidget decides by both whether it can reuse one.
  shopItemWidget = Ref<AShopItemWidget>();
  shopItemWidgetName.clear();
  // The reveal plays in the depot: it stays loaded and shown for it.
  if (depotSceneDataModel != nullptr && info->TargetState != ScreenNames::GachaReveal) {
    depotSceneDataModel->Deinitialize();
  }
  depotSceneDataModel = nullptr;
  // The view is asked for with a cast that may give null, so leaving also works when no view is
  // there; the depot and the pooled objects have been dealt with by then.
  if (auto* view = dynamic_cast<TrainPreviewView*>(SpawnedView())) {
    view->rotationController->ResetTargetTransform();
    DestinationTopBar::UnregisterList(services.Common(), *view->currencyWidgetController);
  }
  co_return;
}

void TrainPreviewViewController::OnTimerTick() {
  // No widget is held until LoadGachaWidget has finished setting one up, so ticks before that do
  // nothing. The tick's task is detached because this method can't wait for it.
  if (shopItemWidget) {
    Detach(shopItemWidget->OnTimerTick());
  }
}

void TrainPreviewViewController::OnBackButton() {
  auto* view = dynamic_cast<TrainPreviewView*>(SpawnedView());
  // Going back presses the close button itself, so both take the same path through
  // ScreenCloseEvent. While the button is not interactable, the back button does nothing either.
  if (view != nullptr && view->closeBtn->Control().Interactable()) {
    view->closeBtn->Click();
  }
}

Task<> TrainPreviewViewController::LoadDepot(std::string depotKey) {
  DepotSceneDataModel* model = co_await services.Depot.DepotsOf(Loop()).LoadDepotToTexture(std::move(depotKey));
  // Stored before the view is checked, so that OnTransitionOut can deinitialize the depot even if
  // there was no view to show it on.
  depotSceneDataModel = model;
  auto* view = dynamic_cast<TrainPreviewView*>(SpawnedView());
  if (view == nullptr) {
    co_return;
  }
  model->ShowOn(*view->cameraOutput, *view->rotationController, *view->splashScreen);
}

Task<> TrainPreviewViewController::LoadTrain(TrainModel train) {
  // Without a depot there is nothing to stand the model in, and the call ends quietly; the same
  // holds for gears below.
  if (auto* depot = Depot()) {
    co_await depot->LoadTrainStatic(train.Definitions().Train->DepotAnimation3DAssetKey.Asset3DKey);
  }
}

Task<> TrainPreviewViewController::LoadTrain(CurrencyTransactionDefinition gear) {
  if (auto* depot = Depot()) {
    co_await depot->LoadTrainStatic(GetGearAssetKey(gear).first);
  }
}

Task<PreviewTrainCardPoolable*> TrainPreviewViewController::LoadTrainPreviewCard(TrainModel train,
                                                                                 std::int64_t cardId) {
  const DestinationServices& common = services.Common();
  const TrainModelDefinitions& definitions = train.Definitions();
  // The card's prefab depends on the rarity: the key is the prefix followed by the rarity's name,
  // so a new rarity needs a card under that key.
  const std::string key = std::string(PreviewTrainCardPoolable::KeyPrefix) + definitions.Rarity->Name;
  auto* card =
      co_await common.Pool->SpawnUnderParentAsync<PreviewTrainCardPoolable>(key, View()->trainScrollbarContainer.Get());
  // Recorded before the next wait, so that ClearPoolables can return the card even while it is
  // still loading.
  poolables.emplace_back(*card);
  // The raw pointer can't tell whether the card survived the wait below, but this reference can.
  // On the null result PlaceCards leaves the card out.
  const Ref<PreviewTrainCardPoolable> kept(*card);
  co_await card->Load(cardId, common.Text(definitions.Train->Name), definitions.Train->Large2DAssetKey);
  if (!kept) {
    co_return nullptr;
  }
  card->ownedStamp->SetActive(train.IsOwned());
  // The capacity runs from the first star level's cargo to that of the highest level; either end
  // is 0 when its level is missing.
  const auto first = definitions.StarLevelChart && !definitions.StarLevelChart->StarLevels.empty()
                         ? std::optional(definitions.StarLevelChart->StarLevels.front())
                         : std::nullopt;
  const auto highest = train.GetCurrentMaxLevel(0);
  card->LoadCapacity(first ? first->Cargo : 0, highest ? highest->Cargo : 0);
  EventBuilder* events = &Events();
  card->TrainBtn().AddEventTrigger(
      [events, cardId] { events->FireEvent(TrainPreviewCardSelectEvent{.CardId = cardId}); });
  co_return card;
}

Task<GearsCardPoolable*> TrainPreviewViewController::LoadCurrencyPreviewCard(CurrencyTransactionDefinition gear,
                                                                             std::int64_t cardId) {
  const DestinationServices& common = services.Common();
  const std::string key = std::string(GearsCardPoolable::KeyPrefix) + GetCurrencyRarity(gear.DefinitionId());
  auto* card =
      co_await common.Pool->SpawnUnderParentAsync<GearsCardPoolable>(key, View()->trainScrollbarContainer.Get());
  poolables.emplace_back(*card);
  const Ref<GearsCardPoolable> kept(*card);
  // A currency without a definition still gets a card, with its amount but with an empty name and
  // picture key.
  const CurrencyDefinition* currency = common.Definitions->Find(gear.CurrencyDefinitionId);
  co_await card->Load(cardId, currency ? common.Text(currency->Name) : std::string(), gear.Amount,
                      currency ? currency->Asset2DKey.Asset2DKey : std::string());
  if (!kept) {
    co_return nullptr;
  }
  EventBuilder* events = &Events();
  card->GearsBtn().AddEventTrigger(
      [events, cardId] { events->FireEvent(TrainPreviewCardSelectEvent{.CardId = cardId}); });
  co_return card;
}

void TrainPreviewViewController::ClearPoolables() {
  // The list is emptied by the exchange before the first card is despawned, so a card can't be
  // returned twice through it. Cards that are gone or no longer spawned are skipped.
  for (const Ref<Pooling::Poolable>& card : std::exchange(poolables, {})) {
    if (card && card->IsSpawned() && services.Common().Pool) {
      services.Common().Pool->Despawn(*card);
    }
  }
}

void TrainPreviewViewController::FocusOnCard(GachaRewardCard& card) {
  auto* view = dynamic_cast<TrainPreviewView*>(SpawnedView());
  if (view && view->trainScrollView) {
    ScrollViewFocusFunctions::FocusOnItem(*view->trainScrollView, card.Object());
  }
}

Task<> TrainPreviewViewController::LoadGachaWidget(StoreItemModel model, std::string widgetKey) {
  // Copied here because the model is moved into Setup further down.
  shownModel = model;
  EventBuilder* events = &Events();
  // The same offer keeps its widget and is only set up again, which avoids a despawn and a spawn.
  // Offers are told apart by their display name, so two offers sharing one would also share the
  // widget.
  if (shopItemWidget && shopItemWidgetName == model.Definition->DisplayName) {
    co_await shopItemWidget->Setup(std::move(model), events, ItemServices());
    co_return;
  }
  if (shopItemWidget && services.Common().Pool) {
    services.Common().Pool->Despawn(*shopItemWidget);
  }
  shopItemWidget = Ref<AShopItemWidget>();
  shopItemWidgetName.clear();
  auto* view = dynamic_cast<TrainPreviewView*>(SpawnedView());
  // By now the old widget has been returned and forgotten, so a missing view or an empty key
  // leaves the screen without a widget rather than with that of another offer.
  if (!view || widgetKey.empty()) {
    Log::Error(fmt::format("The gacha {} names no item widget", model.Definition->Name));
    co_return;
  }
  auto* widget = co_await services.Common().Pool->SpawnUnderParentAsync<AShopItemWidget>(
      std::move(widgetKey), view->gachaWidgetContainer.Get());
  const Ref<AShopItemWidget> kept(*widget);
  // Set before Setup, so the widget already has its purchase source when it is set up.
  widget->purchaseSource = TrainPreviewConstants::PurchaseSource;
  // The tutorial points at the offer's buttons through this key.
  if (auto* group = widget->Object().Get<OnboardingTargetGroupSetter>()) {
    group->SetKey(std::string(TrainPreviewConstants::OnboardingTargetKey));
  }
  // The name is taken before the model is moved into Setup, and it is needed after the wait.
  const std::string name = model.Definition->DisplayName;
  co_await widget->Setup(std::move(model), events, ItemServices());
  if (!kept) {
    co_return;
  }
  // The widget is taken over only after Setup, together with its name. Until then OnTimerTick
  // leaves it alone, and a widget that vanished during the wait is never stored.
  shopItemWidget = kept;
  shopItemWidgetName = name;
}

// The state.

TrainPreviewState::TrainPreviewState(ViewVortexManager& manager, TrainPreviewServices screenServices)
    : TrainPreviewState(manager, std::make_unique<TrainPreviewServices>(std::move(screenServices))) {}

// The services live on the heap because the view controller and both gacha states keep using the
// same object, whose address must not change. The base class is initialised first, while boxed
// still owns them; moving the pointer into the member leaves the object where it is.
TrainPreviewState::TrainPreviewState(ViewVortexManager& manager, std::unique_ptr<TrainPreviewServices> boxed)
    : DisplayableOf(manager, std::make_unique<TrainPreviewViewController>(*boxed)),
      services(std::move(boxed)),
      trainsGachaState(*this, ViewController(), *services),
      gearsGachaState(*this, ViewController(), *services),
      gachaState(&trainsGachaState) {}

TrainPreviewState::~TrainPreviewState() {
  // Called in the destructor's body, while the gacha states, services and other members still
  // exist.
  EndLifetime();
}

std::vector<GachaRewardCard*> TrainPreviewState::PreviewCards() const {
  std::vector<GachaRewardCard*> cards;
  for (const Ref<GachaRewardCard>& card : previewCards) {
    // A card that went back to the pool leaves a null at its place, so callers must test or erase
    // the entries before using them.
    cards.push_back(card && card->IsSpawned() ? card.Get() : nullptr);
  }
  return cards;
}

void TrainPreviewState::SetPreviewCards(std::vector<GachaRewardCard*> cards) {
  previewCards.assign(cards.begin(), cards.end());
}

GachaRewardCard* TrainPreviewState::FindCard(std::int64_t cardId) const {
  // The search goes through PreviewCards, so a card no longer spawned is not found even if it
  // still carries the id.
  for (GachaRewardCard* card : PreviewCards()) {
    if (card && card->CardId() == cardId) {
      return card;
    }
  }
  return nullptr;
}

std::any TrainPreviewState::ParseDeeplinkData(std::string argument) {
  // The argument is a type with an optional item after "&": "Trains&basic" gives the type "Trains"
  // and the wanted text "basic". Without "&" the position is npos, and substr then takes the whole
  // text as the type.
  const std::size_t split = argument.find('&');
  const std::string_view type = std::string_view(argument).substr(0, split);
  TrainPreviewOpenEvent event;
  event.GachaType = ParseGachaType(type);
  if (!event.GachaType) {
    Log::Error("Could not parse trainId from args: " + argument);
    event.GachaType = GachaType::Trains;
  }
  if (split == std::string::npos) {
    return event;
  }
  const std::string wanted = Lowered(std::string_view(argument).substr(split + 1));
  const Map* active = services->Depot.Continent ? services->Depot.Continent->ActiveMap() : nullptr;
  const MapDefinition* map = active ? services->Common().Definitions->Find(active->Definition) : nullptr;
  // Without a map or a store the event carries only its type. Open finds no item in it and sends
  // the screen back.
  if (!map || !services->Store) {
    return event;
  }
  const std::vector<StoreItemModel> models = services->Store->GetStoreContent(GetTrainsGachaStoreKey(map->Name));
  // A tier's name picks that tier's gacha of the map; any other text, the last item whose name holds it.
  for (const auto& [name, tier] :
       {std::pair{"basic", TrainGachaType::Basic}, std::pair{"advanced", TrainGachaType::Advanced},
        std::pair{"supreme", TrainGachaType::Supreme}}) {
    if (wanted == name) {
      // If the map's store has no item of that tier, the event goes out without an item; no other
      // item is tried in its place.
      if (auto selected = TrainsGachaState::GetSelectedStoreItemModel(tier, models)) {
        event.StoreItemModel = std::move(*selected);
      }
      return event;
    }
  }
  for (const StoreItemModel& model : models) {
    if (Lowered(model.Definition->Name).find(wanted) != std::string::npos) {
      event.StoreItemModel = model;
    }
  }
  return event;
}

void TrainPreviewState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &TrainPreviewState::OnScreenCloseHandler, &TrainPreviewState::OnShowNextTrainHandler,
                      &TrainPreviewState::OnTrainPreviewCardSelectHandler, &TrainPreviewState::OnClaimTrainEvent,
                      &TrainPreviewState::OnFreeClaimTrainEvent, &TrainPreviewState::OnAdsClaimTrainEvent,
                      &TrainPreviewState::OnShowGachaContentEvent, &TrainPreviewState::OnOpenShopWindow);
}

Task<> TrainPreviewState::OnTransitionIn(TransitionInfoPtr info) {
  // The picture comes from the depot: the map draws nothing beneath.
  if (services->Common().WorldShown) {
    services->Common().WorldShown->SetRenderState(RenderState::OnlyUI);
  }
  // Card presses are ignored from here until Open has loaded the cards and the widget.
  isLoadingTrain = true;
  co_await Open(std::move(info));
}

Task<> TrainPreviewState::Open(TransitionInfoPtr info) {
  TrainPreviewOpenEvent event;
  if (const auto* opened = info->Opened<TrainPreviewOpenEvent>(ScreenNames::TrainPreview)) {
    event = *opened;
  } else if (const auto* item = info->Opened<StoreItemModel>(ScreenNames::TrainPreview)) {
    // The shop hands over the item its gacha widget bought from; the item's name says which gacha it is.
    event.StoreItemModel = *item;
    // A name that fits no gacha leaves the type empty, and the screen then keeps the gacha state
    // and the selection it had.
    event.GachaType = item->Definition ? GachaTypeOfItemName(item->Definition->Name) : std::nullopt;
  }
  // Coming back from the reveal, the screen keeps the gacha and the won card it had.
  if (info->IsCheckpoint) {
    event.GachaType.reset();
  }
  if (event.GachaType) {
    // Everything but Trains, so both Gears and FreeGears, is handled by the gears state. Choosing
    // a type also drops the selection, because an id of one state means nothing in the other.
    gachaState = *event.GachaType == GachaType::Trains ? static_cast<AGachaStateBase*>(&trainsGachaState)
                                                       : static_cast<AGachaStateBase*>(&gearsGachaState);
    SelectedRewardId = -1;
  }
  if (!event.StoreItemModel.Definition || !event.StoreItemModel.Item) {
    Log::Error("Train detail open event has no store item model");
    // Nothing to show: the screen goes back once it is in.
    Detach(GoBackOnceIn());
    co_return;
  }
  currentStoreItemModel = event.StoreItemModel;
  // Must happen before the loads below: the trains state reads its table and later buys from this
  // member, not from an argument.
  gachaState->StoreItemModel = currentStoreItemModel;
  // A load that was cut short on an earlier visit would leave the flag set, and LoadRewards would
  // then return at once without any cards.
  isLoadingRewards = false;
  const EnvironmentDefinition* environment = services->Depot.ActiveEnvironment();
  if (!environment) {
    co_return;
  }
  auto& controller = ViewController();
  // The depot comes first, since a model can be loaded only once the controller has a depot. The
  // cards and the widget don't depend on each other and load side by side.
  co_await controller.LoadDepot(environment->DepotAssetKey);
  std::vector<Task<>> loads;
  loads.push_back(LoadRewards(currentStoreItemModel));
  loads.push_back(gachaState->LoadGachaWidget(currentStoreItemModel));
  co_await WhenAll(std::move(loads));
  isLoadingTrain = false;
  // The won card's model stands on the turntable again.
  if (info->IsCheckpoint && SelectedRewardId >= 0) {
    // The card may be missing, for instance when its load failed, but the model is loaded by id
    // and doesn't need it. PlaceCards has already marked the card as selected, so only the
    // scrolling is left.
    if (GachaRewardCard* won = FindCard(SelectedRewardId)) {
      ViewController().FocusOnCard(*won);
    }
    co_await gachaState->LoadRewardDetail(false);
  }
}

Task<> TrainPreviewState::GoBackOnceIn() {
  // Open is awaited by the transition in, so waiting for that transition's end inside Open would
  // never finish; that is why this runs detached. The screen goes back only if it came to rest,
  // not if it is already on its way out.
  co_await Navigation().Loop().WaitUntil([this] { return State() != DisplayableState::TransitionIn; });
  if (State() == DisplayableState::Idle) {
    SwitchToPreviousCheckpoint();
  }
}

Task<> TrainPreviewState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // Releases the flag that a successful purchase leaves set, so that the offer can be bought again
  // after coming back from the reveal.
  purchasing = false;
  previewCards.clear();
  co_return;
}

Task<> TrainPreviewState::LoadRewards(StoreItemModel model) {
  // A second call during a load would clear the cards the first one is still placing, so it is
  // dropped, not queued.
  if (isLoadingRewards) {
    co_return;
  }
  isLoadingRewards = true;
  co_await gachaState->LoadRewards(std::move(model));
  isLoadingRewards = false;
}

Task<> TrainPreviewState::OnTrainPreviewCardSelectHandler(TrainPreviewCardSelectEvent event) {
  if (isLoadingTrain) {
    co_return;
  }
  isLoadingTrain = true;
  // The old card is found by the old id, so this must come before SelectedRewardId changes, or two
  // cards would stay marked.
  if (GachaRewardCard* selected = FindCard(SelectedRewardId)) {
    selected->SetSelected(false);
  }
  SelectedRewardId = event.CardId;
  if (GachaRewardCard* tapped = FindCard(event.CardId)) {
    Select(*tapped);
  }
  co_await gachaState->LoadRewardDetail(event.IsClaiming);
  isLoadingTrain = false;
}

Task<> TrainPreviewState::OnShowNextTrainHandler(ShowNextTrainEvent event) {
  std::vector<GachaRewardCard*> cards = PreviewCards();
  // Cards that are gone are removed first, so the steps count only cards that can be shown.
  std::erase(cards, nullptr);
  if (cards.empty()) {
    Log::Error("PreviewCardPoolables is empty while handling OnShowNextTrainHandler");
    co_return;
  }
  const auto found =
      std::ranges::find_if(cards, [this](GachaRewardCard* card) { return card->CardId() == SelectedRewardId; });
  // With nothing selected the index stays -1: a step of 1 then leads to the first card, and a step
  // of -1 gives -2, which wraps to the last. With five cards, going on from index 4 gives 5, which
  // wraps to 0.
  std::int64_t index = -1;
  if (found != cards.end()) {
    index = found - cards.begin();
    (*found)->SetSelected(false);
  }
  const auto last = static_cast<std::int64_t>(cards.size()) - 1;
  std::int64_t next = index + event.Direction;
  if (next < 0) {
    next = last;
  } else if (next > last) {
    next = 0;
  }
  GachaRewardCard* card = cards[static_cast<std::size_t>(next)];
  SelectedRewardId = card->CardId();
  Select(*card);
  co_await gachaState->LoadRewardDetail(false);
}

void TrainPreviewState::Select(GachaRewardCard& card) {
  card.SetSelected(true);
  ViewController().FocusOnCard(card);
}

Task<> TrainPreviewState::OnClaimTrainEvent(BuyGachaItemEvent event) {
  // Set before the wait and tested first, the flag keeps a second press from buying the offer
  // again while the store is still answering.
  if (purchasing) {
    Log::Warning("Claiming is still in progress");
    co_return;
  }
  purchasing = true;
  std::optional<Reward> reward = co_await gachaState->ClaimReward(event.PriceIndex);
  // No reward means that the purchase didn't go through, so the flag is released here and the
  // player can try again on the same screen.
  if (!reward) {
    purchasing = false;
    co_return;
  }
  // The flag holds until the screen is left for the reveal.
  ShowDisplayable(ScreenNames::GachaReveal, GachaRewardOpenEvent{.Reward = std::move(*reward)});
}

Task<> TrainPreviewState::OnFreeClaimTrainEvent(ClaimShopItemEvent event) {
  // Goes through the paid claim's handler, so free and paid claims share one purchasing flag and
  // one way to the reveal.
  co_await OnClaimTrainEvent(BuyGachaItemEvent{.ItemModel = event.ItemModel, .PriceIndex = event.PriceIndex});
}

void TrainPreviewState::OnAdsClaimTrainEvent(const WatchAdClaimShopItemEvent& event) {
  if (purchasing) {
    Log::Warning("Claiming is still in progress");
    return;
  }
  AdsManager* ads = services->Common().Ads;
  if (!ads || !event.ItemModel.Definition) {
    return;
  }
  // The callback holds the builder's pointer and a copy of the model, since the event is only a
  // reference and may be gone when the ad ends. It fires a purchase at price index 0, which
  // OnClaimTrainEvent guards with the purchasing flag like any other.
  EventBuilder* events = &Events();
  StoreItemModel model = event.ItemModel;
  ads->ShowAd("RV_" + AdsManager::GetValidParameterName(model.Definition->ItemNameKey),
              [events, model] { events->FireEvent(BuyGachaItemEvent{.ItemModel = model, .PriceIndex = 0}); });
}

void TrainPreviewState::OnShowGachaContentEvent(const ShowGachaContentEvent& event) {
  const DestinationServices& common = services->Common();
  if (!event.StoreItemModel.Definition) {
    return;
  }
  // The title comes from the event's item, while the icon and the odds come from the gacha state,
  // so the dialog lists the rewards loaded for the screen's current offer.
  const auto& offer = gachaState->GetStoreItemModel();
  Detach(ShowGachaContent(common, common.Text(event.StoreItemModel.Definition->DisplayName),
                          offer.Definition ? offer.Definition->IconSprite.Asset2DKey : std::string(),
                          gachaState->RewardModels()));
}

void TrainPreviewState::OnScreenCloseHandler(const ScreenCloseEvent& /*event*/) {
  gachaState->Clear();
  // The arguments let the shop reopen on the gacha offers and at this item; if the screen never
  // got an item, the name is empty.
  SwitchToPreviousCheckpoint(ShopScreenArguments{
      .ShopScreenType = "Gacha",
      .StoreItemDefinitionName =
          currentStoreItemModel.Definition ? currentStoreItemModel.Definition->ItemNameKey : std::string()});
}

void TrainPreviewState::OnOpenShopWindow(const ShopScreenOpenEvent& event) {
  ShowIfRegistered(ShopOpening(event));
}

// The registration.

void RegisterTrainPreviewScreen(ViewVortexManager& navigation, TrainPreviewServices services) {
  // The services are handed to the registration because each screen it makes needs them for its
  // constructor.
  navigation.RegisterDisplayable(MadeOverServices<TrainPreviewState>(
      ScreenNames::TrainPreview, services, DisplayableOptions{.DisplayableType = DisplayableType::Screen}));
}

void AddTrainPreviewBehaviours(BehaviourTypes& types) {
  AddByTypeName<TrainPreviewView, DropdownComponent, PreviewTrainCardPoolable, GearsCardPoolable, GachaContentWidget,
                GachaContentDialog>(types);
  types.Add<GachaShopItemWidget>("GachaShopItemWidget", {"itemIcon", "timerSection", "secondBuySection"});
}

}  // namespace Tavrin::Lumex
