#include "screens/refinery/refinery_state.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "kernel/log.h"
#include "model/reward/item_received_event.h"
#include "widgets/building_upgraded_event.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {

namespace {

std::string TimeOf(const DestinationServices& services, std::int64_t seconds) {
  const TimeSpan span = TimeSpan::FromSeconds(static_cast<double>(seconds));
  return services.Texts ? services.Texts->FormatTime(span) : FormatTimer(span);
}

}  // namespace

Task<> UpgradeRefineryDialog::OnShow(std::shared_ptr<UpgradeRefineryDialogData> data) {
  confirmButtonWithIcon->AddEventTrigger(data->OnConfirmAction);
  const Refinery* refinery = data->RefineryModel.Refinery();
  const DestinationServices* services = data->Services;
  if (!refinery || !services) {
    co_return;
  }
  const RefineryDefinition& definition = data->RefineryModel.Definition;
  const RefineryLevelDefinition* current = definition.LevelRow(refinery->Level);
  const RefineryLevelDefinition* next = definition.LevelRow(refinery->Level + 1);
  if (!current || !next || next->CurrencyTransactionDefinitions.empty()) {
    co_return;
  }
  const CurrencyTransactionDefinition& price = next->CurrencyTransactionDefinitions.front();
  const auto* currency = services->Definitions->Find(price.CurrencyDefinitionId);
  if (!currency) {
    co_return;
  }
  co_await confirmButtonWithIcon->SetupButton("Buy", currency->Asset2DKey.Asset2DKey, price.Amount);
  currentLevelText->SetText(std::to_string(refinery->Level));
  nextLevelText->SetText(std::to_string(next->Level));
  currentProductionTime->SetText(TimeOf(*services, current->ProductionTime));
  nextProductionTime->SetText(TimeOf(*services, next->ProductionTime));
}

void UpgradeRefineryDialog::OnClear() {
  if (confirmButtonWithIcon) {
    confirmButtonWithIcon->Clear();
  }
}

RefineryState::RefineryState(ViewVortexManager& manager, RefineryScreenServices screenServices)
    : ADestinationState(manager, std::make_unique<RefineryViewController>(screenServices),
                        screenServices.Common.Dialogs, screenServices.Common.Environment),
      services(std::move(screenServices)) {}

RefineryState::~RefineryState() {
  EndLifetime();
}

void RefineryState::OnEventRegister(EventBuilder& events) {
  ADestinationState::OnEventRegister(events);
  events.AddListener(*this, &RefineryState::OnOpenSendTrainBar);
  events.AddListener(*this, &RefineryState::OnCloseTrainBar);
  events.AddListener(*this, &RefineryState::OnStartProduction);
  events.AddListener(*this, &RefineryState::OnUpdateScreen);
  events.AddListener(*this, &RefineryState::OnSpeedupProductionSlot);
  events.AddListener(*this, &RefineryState::OnClaimProductionSlot);
  events.AddListener(*this, &RefineryState::OnWatchAdProductionSlot);
  events.AddListener(*this, &RefineryState::OnBuyProductionSlot);
  events.AddListener(*this, &RefineryState::OnUpgradeRefinery);
}

TripAnalytics RefineryState::Trip(const char* kind) const {
  const std::string name = model ? model->Definition.Name : std::string();
  return {.DestinationId = model ? model->RefineryId : 0, .DestinationName = name + kind, .Trigger = Trigger};
}

void RefineryState::GoBackToMap(const std::string& error) {
  Log::Error(error);
  model.reset();
  SwitchToFirstCheckpoint();
}

Task<> RefineryState::OnTransitionIn(TransitionInfoPtr info) {
  co_await ADestinationState::OnTransitionIn(info);
  co_await Open(std::move(info));
}

Task<> RefineryState::Open(TransitionInfoPtr info) {
  if (!services.Refineries || !services.Common.HasEssentials()) {
    Log::Error("The refinery screen lacks the client's refineries, trains, stock, definitions, clock or pool");
    co_return;
  }
  // The screen stands on its own backdrop, whether or not it opened over the map.
  if (services.Common.WorldShown) {
    services.Common.WorldShown->SetRenderState(RenderState::OnlyUI);
  }
  const auto* opened = info->GetData<RefineryScreenOpenEvent>();
  RefineryCache& refineries = services.Refineries->Refineries();
  const Refinery* refinery = opened ? refineries.Find(opened->Id) : nullptr;
  if (!refinery) {
    // A refinery of another continent, or one that a stale link names: there is nothing to show.
    GoBackToMap(RefineryNotOnApiLevel(opened ? opened->Id : 0));
    co_return;
  }
  useEnvironment = !opened->DisableEnvironment;
  if (useEnvironment && services.Common.World) {
    services.Common.World->FocusOn(refinery->SpawnInfo, DestinationScreenCover);
  }
  const RefineryDefinition* definition = services.Common.Definitions->Find(refinery->Definition);
  if (!definition) {
    GoBackToMap(fmt::format("Could not find refinery definition with id: {}", refinery->Definition.DefinitionId));
    co_return;
  }
  model = RefineryModel{.Refineries = &refineries, .RefineryId = refinery->Id, .Definition = *definition};
  activeTrainBar = opened->RefineryActiveTrainBar;
  RefineryViewController& controller = ViewController();
  if (!sendList) {
    sendList = std::make_unique<TrainScrollSubStateController>(controller.TrainSendScrollSubViewController());
  }
  fetchList = std::make_unique<TrainScrollSubStateController>(controller.FetchTrainScrollSubViewController());
  sendList->OnTrainTaskCompleted = [this] { return ProtectedTask(OnDeliveryFinished()); };

  std::vector<Id> shown;
  for (const RefineryCurrencyDefinition& input : definition->RecipeSlotDefinitions) {
    shown.push_back(input.CurrencyDefinitionSelection.DefinitionId);
  }
  shown.push_back(definition->ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId);
  controller.PlayDynamicSound(definition->AudioKey);
  co_await WhenAll(controller.SetupCurrencyWidget(std::move(shown)), controller.LoadRecipeSlots(*model, 0),
                   controller.LoadProductionSlots(*model), controller.LoadSummary(*model));
  ShowAnimation(false);
  Detach(ProtectedTask(OpenSendBar(0)));
  controller.LoadProduceButtons(*model);
}

Task<> RefineryState::OnTransitionOut(TransitionInfoPtr info) {
  if (useEnvironment && services.Common.World && model) {
    services.Common.World->ReleaseFocus();
  }
  trainSpeedup.Hide(Dialogs());
  for (ADialog* dialog :
       std::initializer_list<ADialog*>{productionSpeedupDialog.Get(), buySlotDialog.Get(), upgradeDialog.Get()}) {
    HideDialog(dialog);
  }
  co_await ADestinationState::OnTransitionOut(std::move(info));
  if (sendList) {
    sendList->Clear();
  }
}

template <typename TDialog>
Task<> RefineryState::ShowDialog(DialogManager* dialogs, std::shared_ptr<typename TDialog::Data> data,
                                 Ref<TDialog>* shown) {
  *shown = co_await dialogs->Show<TDialog>(std::move(data), true);
}

void RefineryState::HideDialog(ADialog* dialog) {
  if (dialog && Dialogs() && Dialogs()->HasOpenThisDialog(*dialog)) {
    Dialogs()->Hide(*dialog);
  }
}

void RefineryState::ShowRefusal(const std::string& error, ToastType type) {
  if (services.Common.Toasts) {
    services.Common.Toasts->ShowToast(services.Common.Text(error), type);
  }
}

void RefineryState::OnTimerTick() {
  ADestinationState::OnTimerTick();
  if (State() == DisplayableState::Idle && model && !ticking) {
    Detach(Tick());
  }
}

Task<> RefineryState::Tick() {
  ticking = true;
  ScopeGuard done([this] { ticking = false; });
  if (sendList) {
    co_await sendList->OnTimerTick();
  }
  if (fetchList) {
    co_await fetchList->OnTimerTick();
  }
}

// The train bars.

void RefineryState::ClearTrainBar() {
  if (activeTrainBar == RefineryActiveTrainBar::Send && sendList) {
    sendList->Clear();
  }
  ViewController().ClearTrainWidgets();
}

void RefineryState::OnOpenSendTrainBar(const OpenSendTrainBarEvent& event) {
  Detach(ProtectedTask(OpenSendBar(event.RecipeSlotIndex)));
}

Task<> RefineryState::OpenSendBar(std::int32_t recipeSlotIndex) {
  if (!model || recipeSlotIndex < 0 ||
      static_cast<std::size_t>(recipeSlotIndex) >= model->Definition.RecipeSlotDefinitions.size()) {
    co_return;
  }
  ClearTrainBar();
  if (activeTrainBar == RefineryActiveTrainBar::None) {
    ViewController().ShowTrainScrollBar();
  }
  activeTrainBar = RefineryActiveTrainBar::Send;
  selectedRecipeSlot = recipeSlotIndex;
  co_await SetupSendTrainBar(recipeSlotIndex);
  co_await ViewController().LoadRecipeSlots(*model, selectedRecipeSlot);
}

void RefineryState::OnCloseTrainBar(const CloseTrainBarEvent& /*event*/) {
  Detach(ProtectedTask(CloseBar()));
}

Task<> RefineryState::CloseBar() {
  if (!model) {
    co_return;
  }
  ClearTrainBar();
  activeTrainBar = RefineryActiveTrainBar::None;
  ViewController().HideTrainScrollBar();
  co_await ViewController().LoadRecipeSlots(*model, -1);
}

std::shared_ptr<RefinerySendTrainSubControllerData> RefineryState::SendData(std::int32_t recipeSlotIndex) const {
  const Refinery* refinery = TheRefinery();
  auto data = std::make_shared<RefinerySendTrainSubControllerData>();
  data->WidgetKey = RefinerySendTrainSubControllerData::WidgetKeyOfRefinery;
  data->DefaultDestinationTimer = model->Definition.Times();
  data->DestinationId = refinery->Id;
  data->DestinationType = std::string(Refinery::DestinationType);
  data->MapId = refinery->MapId;
  data->RefineryModel = *model;
  data->RecipeSlotDefinition = model->Definition.RecipeSlotDefinitions.at(static_cast<std::size_t>(recipeSlotIndex));
  data->RecipeSlotIndex = recipeSlotIndex;
  return data;
}

Task<> RefineryState::SetupSendTrainBar(std::int32_t recipeSlotIndex) {
  if (!TheRefinery()) {
    co_return;
  }
  sendList->SetDescription(fmt::format("{} {}", services.Common.Text(RefineryTextKeys::SendTo),
                                       services.Common.Text(model->Definition.Name)));
  co_await sendList->CreateTrains(SendData(recipeSlotIndex));
}

Task<> RefineryState::SetupFetchTrainBar() {
  const Refinery* refinery = TheRefinery();
  if (!refinery || !fetchList) {
    co_return;
  }
  fetchList->SetDescription(fmt::format("{} {}", services.Common.Text(RefineryTextKeys::FetchFrom),
                                        services.Common.Text(model->Definition.Name)));
  auto data = std::make_shared<RefineryFetchTrainSubControllerData>();
  data->WidgetKey = RefineryFetchTrainSubControllerData::WidgetKeyOfRefinery;
  data->DefaultDestinationTimer = model->Definition.Times();
  data->DestinationId = refinery->Id;
  data->DestinationType = std::string(Refinery::DestinationType);
  data->MapId = refinery->MapId;
  data->RefineryModel = *model;
  co_await fetchList->CreateTrains(std::move(data));
}

void RefineryState::OnTrainSend(const TrainWidgetSendEvent& event) {
  if (activeTrainBar != RefineryActiveTrainBar::Send) {
    return;
  }
  Detach(ProtectedTask(SendTrain(event)));
}

Task<> RefineryState::SendTrain(TrainWidgetSendEvent event) {
  const Refinery* refinery = TheRefinery();
  if (!refinery || !event.Train) {
    co_return;
  }
  const RefineryCurrencyDefinition& input =
      model->Definition.RecipeSlotDefinitions.at(static_cast<std::size_t>(selectedRecipeSlot));
  const Id trainId = event.Train->Id;
  const RefineryCreateAssignmentResult sent = co_await services.Refineries->CreateSendAssignment(
      trainId, refinery->Id, input.CurrencyDefinitionSelection.DefinitionId);
  if (sent.HasError()) {
    Log::Error(sent.Error);
    // The tap took the card's send button away: give it back as the list now sees the train.
    co_await sendList->UpdateWidgets();
    co_return;
  }
  const Train* train = services.Common.Trains->Find(trainId);
  if (!train) {
    co_return;
  }
  SendTrainSentAnalytics(services.Common, *train, Trip("_Send"));
  if (services.Common.World) {
    // The map's routes lead to a destination's definition.
    services.Common.World->SendTrain(*train, Refinery::DestinationType, model->Definition.Id);
  }
  co_await ViewController().UpdateCurrencyWidgetManager();
  if (services.Common.BattlePassActive && services.Common.BattlePassActive()) {
    const auto* points = services.Common.Definitions->Find(sent.BattlePassReward.CurrencyDefinitionId);
    if (services.Common.Analytics) {
      ItemReceivedAnalyticsEvent item;
      item.Amount = sent.BattlePassReward.Amount;
      item.ItemName = points ? points->Name : std::string();
      item.Source = std::string(Trigger) + "_" + model->Definition.Name + "_Send";
      item.ItemType = "Currency";
      services.Common.Analytics->Send(std::move(item));
    }
    co_await FlyOutReward(services.Common, {sent.BattlePassReward}, event.Position);
  }
  co_await sendList->OnTrainSent(trainId);
}

Task<> RefineryState::FetchTrain(Id trainId) {
  const Refinery* refinery = TheRefinery();
  if (!refinery || !fetchList) {
    co_return;
  }
  const Result sent = co_await services.Refineries->CreateFetchAssignment(trainId, refinery->Id);
  if (sent.HasError()) {
    Log::Error(sent.Error);
    co_return;
  }
  if (const Train* train = services.Common.Trains->Find(trainId)) {
    SendTrainSentAnalytics(services.Common, *train, Trip("_Fetch"));
  }
  co_await ViewController().UpdateCurrencyWidgetManager();
  co_await fetchList->OnTrainSent(trainId);
}

Task<> RefineryState::OnDeliveryFinished() {
  if (!model) {
    co_return;
  }
  co_await ViewController().LoadRecipeSlots(*model, selectedRecipeSlot);
  ViewController().LoadProduceButtons(*model);
}

void RefineryState::OnTrainCollect(const TrainWidgetOnCollectEvent& event) {
  Detach(ProtectedTask(CollectTrain(event)));
}

Task<> RefineryState::CollectTrain(TrainWidgetOnCollectEvent event) {
  if (!event.Train || !model) {
    co_return;
  }
  const Id trainId = event.Train->Id;
  const Result claimed = co_await services.Refineries->ClaimFetchAssignment(trainId, false, false);
  if (claimed.HasError()) {
    co_return;
  }
  SendTrainFinishedAnalytics(services.Common, *event.Train, Trip("_Fetch"), false, false);
  co_await ViewController().UpdateCurrencyWidgetManager();
  if (activeTrainBar == RefineryActiveTrainBar::Send) {
    co_await sendList->OnTrainCollect(trainId, false);
  }
}

void RefineryState::OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& event) {
  Detach(trainSpeedup.Show(services.Common, Dialogs(), event,
                           [this](const TrainWidgetSpeedupEvent& confirmed, bool seenVideo) {
                             Detach(ProtectedTask(ConfirmTrainSpeedup(confirmed, seenVideo)));
                           }));
}

Task<> RefineryState::ConfirmTrainSpeedup(TrainWidgetSpeedupEvent event, bool seenVideo) {
  trainSpeedup.Hide(Dialogs());
  const Refinery* refinery = TheRefinery();
  if (!refinery || !event.Train) {
    co_return;
  }
  const Id trainId = event.Train->Id;
  const bool pickUp = refinery->IsPickUp(trainId);
  const Result claimed = pickUp ? co_await services.Refineries->ClaimFetchAssignment(trainId, true, seenVideo)
                                : co_await services.Refineries->ClaimSendAssignment(trainId, true, seenVideo);
  if (claimed.HasError()) {
    ShowRefusal(claimed.Error, ToastType::Error);
    co_await fetchList->UpdateWidgets();
    co_return;
  }
  SendTrainFinishedAnalytics(services.Common, *event.Train, Trip(pickUp ? "_Fetch" : "_Send"), true, seenVideo);
  if (services.Common.World) {
    if (const Train* train = services.Common.Trains->Find(trainId)) {
      services.Common.World->FinishTripAtOnce(*train);
    }
  }
  TrainScrollSubStateController& list = pickUp ? *fetchList : *sendList;
  co_await WhenAll(ViewController().UpdateCurrencyWidgetManager(),
                   ViewController().LoadRecipeSlots(*model, selectedRecipeSlot), list.OnTrainCollect(trainId, true));
  ViewController().LoadProduceButtons(*model);
}

// Production.

void RefineryState::OnStartProduction(const StartProductionEvent& event) {
  Detach(ProtectedTask(StartProduction(event.SlotIndex)));
}

Task<> RefineryState::StartProduction(std::int32_t slotIndex) {
  if (!model) {
    co_return;
  }
  const RefineryStartProductionResult started =
      co_await services.Refineries->StartProduction(model->RefineryId, slotIndex);
  if (started.HasError()) {
    Log::Error(started.Error);
    co_return;
  }
  ViewController().StartProduction(started.Production.SlotIndex);
  co_await WhenAll(ViewController().LoadRecipeSlots(*model, selectedRecipeSlot), sendList->UpdateWidgets());
  ViewController().LoadProduceButtons(*model);
}

void RefineryState::OnClaimProductionSlot(const ClaimProductionSlotEvent& event) {
  Detach(ProtectedTask(ClaimProduction(event)));
}

Task<> RefineryState::ClaimProduction(ClaimProductionSlotEvent event) {
  if (!model) {
    co_return;
  }
  const RefineryFinishProductionResult claimed =
      co_await services.Refineries->FinishProduction(model->RefineryId, event.SlotIndex);
  if (claimed.HasError()) {
    Log::Error(claimed.Error);
    co_return;
  }
  co_await fetchList->UpdateWidgets();
  ViewController().ClaimProduction(*model, event.SlotIndex);
  co_await ViewController().AnimateCollect(event.SlotPosition, claimed.ProductionReward);
  co_await WhenAll(ViewController().UpdateCurrencyWidgetManager(), ViewController().LoadSummary(*model));
  if (services.Common.Ads) {
    services.Common.Ads->ShowInterstitial("interstitial", "refinery");
  }
}

void RefineryState::OnSpeedupProductionSlot(const SpeedupProductionSlotEvent& event) {
  const Refinery* refinery = TheRefinery();
  const RefineryProductionSlot* slot = refinery ? refinery->Slot(event.SlotIndex) : nullptr;
  DialogManager* dialogs = Dialogs();
  if (!slot || !dialogs) {
    return;
  }
  auto data = std::make_shared<SpeedupProductionDialogData>();
  data->SpeedupResult = GetSpeedupPrice(slot->GetTimeLeft(services.Common.Clock->UtcNow()));
  data->Definitions = services.Common.Content;
  data->Currencies = &services.Common.Stock->Balances();
  data->OnCancelAction = [this] { HideDialog(productionSpeedupDialog.Get()); };
  const std::int32_t slotIndex = event.SlotIndex;
  data->OnConfirmAction = [this, slotIndex] {
    HideDialog(productionSpeedupDialog.Get());
    Detach(ProtectedTask(SpeedUpProduction(slotIndex, false)));
  };
  Detach(ShowDialog(dialogs, std::move(data), &productionSpeedupDialog));
}

void RefineryState::OnWatchAdProductionSlot(const WatchAdProductionSlotEvent& event) {
  if (!services.Common.Ads) {
    return;
  }
  const std::int32_t slotIndex = event.SlotIndex;
  services.Common.Ads->ShowAd(RefineryAds::ProductionPlacement,
                              [this, slotIndex] { Detach(ProtectedTask(SpeedUpProduction(slotIndex, true))); });
}

Task<> RefineryState::SpeedUpProduction(std::int32_t slotIndex, bool video) {
  if (!model) {
    co_return;
  }
  const RefineryFinishProductionResult done =
      co_await services.Refineries->SpeedUpProduction(model->RefineryId, slotIndex, video);
  if (done.HasError()) {
    if (!video) {
      Log::Error(done.Error);
    }
    ShowRefusal(done.Error, video ? ToastType::Default : ToastType::Error);
    co_return;
  }
  co_await WhenAll(fetchList->UpdateWidgets(), ViewController().UpdateCurrencyWidgetManager());
  ViewController().FinishProduction(slotIndex);
  ViewController().LoadProduceButtons(*model);
}

void RefineryState::OnBuyProductionSlot(const BuyProductionSlotEvent& /*event*/) {
  const Refinery* refinery = TheRefinery();
  DialogManager* dialogs = Dialogs();
  if (!refinery || !dialogs) {
    return;
  }
  // The first locked slot is bought, whichever card was tapped.
  const auto locked = std::ranges::find(refinery->ProductionSlots, false, &RefineryProductionSlot::Unlocked);
  if (locked == refinery->ProductionSlots.end()) {
    return;
  }
  const CurrencyTransactionDefinition* price = SlotBuyPrice(model->Definition, locked->SlotIndex);
  const auto* currency = price ? services.Common.Definitions->Find(price->CurrencyDefinitionId) : nullptr;
  if (!currency) {
    return;
  }
  auto data = std::make_shared<BuySlotDialogData>();
  data->DialogAssetKey = BuySlotDialogData::RefinerySlot;
  data->IconKey = currency->Asset2DKey.Asset2DKey;
  data->Amount = price->Amount;
  data->HasEnoughCurrency = !services.Common.Stock->HasEnough({*price}).HasError();
  data->OnCancelAction = [this] { HideDialog(buySlotDialog.Get()); };
  data->OnConfirmAction = [this] {
    HideDialog(buySlotDialog.Get());
    Detach(ProtectedTask(BuyProductionSlot()));
  };
  Detach(ShowDialog(dialogs, std::move(data), &buySlotDialog));
}

Task<> RefineryState::BuyProductionSlot() {
  if (!model) {
    co_return;
  }
  const Result bought = co_await services.Refineries->BuyProductionSlot(model->RefineryId);
  if (bought.HasError()) {
    ShowRefusal(bought.Error, ToastType::Error);
    co_return;
  }
  ViewController().ClearProductionSlots();
  co_await WhenAll(ViewController().LoadProductionSlots(*model), fetchList->UpdateWidgets(),
                   ViewController().UpdateCurrencyWidgetManager());
  ViewController().LoadProduceButtons(*model);
}

void RefineryState::OnUpgradeRefinery(const UpgradeRefineryEvent& /*event*/) {
  const Refinery* refinery = TheRefinery();
  DialogManager* dialogs = Dialogs();
  // The dialog shows the step from this level to the next, which the top level lacks.
  if (!refinery || !dialogs || !model->Definition.LevelRow(refinery->Level + 1)) {
    return;
  }
  auto data = std::make_shared<UpgradeRefineryDialogData>();
  data->RefineryModel = *model;
  data->Services = &services.Common;
  data->OnCancelAction = [this] { HideDialog(upgradeDialog.Get()); };
  data->OnConfirmAction = [this] { Detach(ProtectedTask(Upgrade())); };
  Detach(ShowDialog(dialogs, std::move(data), &upgradeDialog));
}

Task<> RefineryState::Upgrade() {
  if (!model) {
    co_return;
  }
  // The dialog stays open while the request runs; a refusal is told over it.
  const Result upgraded = co_await services.Refineries->UpgradeRefinery(model->RefineryId);
  if (upgraded.HasError()) {
    ShowRefusal(upgraded.Error, ToastType::Error);
    co_return;
  }
  ViewController().LoadProduceButtons(*model);
  HideDialog(upgradeDialog.Get());
  const Refinery* refinery = TheRefinery();
  if (refinery && services.Common.Analytics) {
    auto upgradedEvent = std::make_shared<UpgradeBuildingAnalyticsEvent>();
    upgradedEvent->BuildingName = model->Definition.Name;
    upgradedEvent->BuildingId = refinery->Id;
    upgradedEvent->Level = refinery->Level;
    const RefineryLevelDefinition* reached = model->Definition.LevelRow(refinery->Level);
    upgradedEvent->AmountSpent = reached && !reached->CurrencyTransactionDefinitions.empty()
                                     ? reached->CurrencyTransactionDefinitions.front().Amount
                                     : 0;
    upgradedEvent->PlayerLevel = services.Common.PlayerLevel ? services.Common.PlayerLevel() : 0;
    services.Common.Analytics->SendEvent(std::move(upgradedEvent));
  }
  co_await WhenAll(ViewController().LoadSummary(*model), ViewController().UpdateCurrencyWidgetManager());
}

void RefineryState::OnUpdateScreen(const UpdateScreenEvent& /*event*/) {
  Detach(ProtectedTask(RefreshScreen()));
}

Task<> RefineryState::RefreshScreen() {
  if (!model || !fetchList) {
    co_return;
  }
  co_await fetchList->UpdateWidgets();
  ViewController().LoadProduceButtons(*model);
}

std::any RefineryState::ParseDeeplinkData(std::string text) {
  const std::int64_t definitionId = ParseDeeplinkDefinitionId(text, "Could not parse refineryId from args: ");
  const Refinery* refinery =
      services.Refineries ? services.Refineries->Refineries().FindByDefinition(definitionId) : nullptr;
  // A definition the player holds no refinery of opens nothing to show; the entry goes back to the map.
  return RefineryScreenOpenEvent{.Id = refinery ? refinery->Id : 0};
}

}  // namespace Tavrin::Lumex
