/*
 * Shows one train of a map's depot in full, steps through the depot's trains and sends upgrades
 * and evolutions. The state holds the roster, the selected id and the model on show; it passes the
 * model to the view controller, which draws the 3D depot into the view and fills the info card,
 * the upgrade widget and the name panel. The screen's buttons fire events, which the state's
 * handlers answer. The depot has to be loaded before its train. One flag holds back stepping
 * during a load, another a second purchase during the first.
 */
#include "screens/depot/train_detail_screen.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "base/scope_guard.h"
#include "client/map/map_helper.h"
#include "engine/scene/scene_object.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log.h"
#include "model/depot/train_station.h"
#include "screens/rewards/reward_items.h"

namespace Tavrin::Lumex {
namespace {

constexpr const char* ShopScreen = "ShopScreenState";
constexpr const char* CapacityIcon = "Icon_Base_Capacity";

std::string Decimal(std::int64_t value) {
  return fmt::format("{}", value);
}

// Does not rely on the list's order: levels 1, 3 and 2 give 3. A rarity without evolution levels
// gives 0.
std::int32_t TopEvolution(const TrainRarityDefinition& rarity) {
  std::int32_t top = 0;
  for (const auto& level : rarity.EvolutionLevels) {
    top = std::max(top, level.Level);
  }
  return top;
}

// The stock answers with a result whose error means too little. Without services or a stock the
// answer is no, so prices take their error colour and EvolveTrain refuses before sending.
bool HasEnough(const DepotScreenServices* services, const Price& price) {
  auto* stock = services ? services->Common.Stock : nullptr;
  return stock != nullptr && !stock->HasEnough(price).HasError();
}

}  // namespace

namespace TrainDetailConstants {
std::string UpgradeDialogHeader(std::string_view trainName) {
  return fmt::format("Increase {} star level", trainName);
}
// The tags give the two halves of the line different colours; for level 4 the second half reads
// Level 4.
std::string UpgradeDialogDetailText(std::int64_t level) {
  return fmt::format("<#132F3D>Upgrade train to: <#28AC7C>Level {}", level);
}
}  // namespace TrainDetailConstants

// The info card.

Task<> TrainInfoCardPoolable::Load(TrainModel model, const DepotScreenServices* screen) {
  // Kept as a plain pointer, so the services must outlive the card's use of them. Both members are
  // set before UpdateCard, which does nothing without them.
  services = screen;
  trainModel = std::move(model);
  co_await UpdateCard();
}

Task<> TrainInfoCardPoolable::UpdateCard() {
  if (!trainModel || services == nullptr) {
    co_return;
  }
  const TrainModel& model = *trainModel;
  const auto& definitions = model.Definitions();
  // The region is the map the train belongs to, which need not be the active one. Without a
  // continent or such a map the card shows a dash.
  const MapDefinition* home =
      services->Continent
          ? MapHelper::GetTrainMap(services->Continent->Maps(), *services->Common.Definitions, definitions.Train->Id)
          : nullptr;
  nameText->SetText(services->Common.Text(definitions.Train->Name));
  regionText->SetText(home ? home->Name : "-");
  rarityText->SetText(services->Common.Text(definitions.Rarity->Name));
  // A colour that cannot be parsed leaves the text's colour as it was.
  if (const auto colour = ParseHtmlColour(definitions.Rarity->HexColor)) {
    rarityText->SetTextColour(*colour);
  }
  // Gathers the optional and the owned-only work, so the loop at the end awaits just what applies
  // to this train.
  std::vector<Task<>> started;
  if (engineTypeWidget && definitions.Class) {
    started.push_back(engineTypeWidget->Setup(*definitions.Class, services->Common.Texts));
  }
  ownedTrainInfo->SetActive(model.IsOwned());
  notOwnedInfo->SetActive(!model.IsOwned());
  notOwnedRibbon->SetActive(!model.IsOwned());
  if (model.IsOwned()) {
    started.push_back(UpdateOwnedInfo());
    // One of the two triggers is set on every update, so a reused card does not keep the notice of
    // the train before.
    notification->SetTrigger(model.CanEvolve() ? "Show" : "Hidden");
  } else {
    notification->SetTrigger("Hidden");
  }
  for (Task<>& task : started) {
    co_await std::move(task);
  }
}

Task<> TrainInfoCardPoolable::UpdateOwnedInfo() {
  if (!trainModel || !trainModel->IsOwned() || trainModel->Train() == nullptr) {
    co_return;
  }
  // A copy, because another Load can replace the member during the await; the stars and the
  // attributes then still describe the same train.
  const TrainModel model = *trainModel;
  const Ref<TrainInfoCardPoolable> self(*this);
  co_await evolutionStarsWidget->Setup(model.Train()->Evolution.Level, TopEvolution(*model.Definitions().Rarity),
                                       false);
  // The card can be gone once the stars are set up, and LoadAttributes writes to its members.
  if (self) {
    LoadAttributes(model);
  }
}

// Shows the cargo cap at the current evolution and, while a further evolution exists, its gain and
// price. Without one the button gives way to the top-level note.
void TrainInfoCardPoolable::LoadAttributes(const TrainModel& model) {
  const auto cap = model.GetCurrentMaxLevelDefinition();
  maxCapacityText->SetText(cap ? Decimal(cap->Cargo) : std::string());
  const auto next = model.GetNextEvolutionLevelDefinition();
  if (!next) {
    capacityIncreaseText->SetText({});
  } else {
    const auto nextCap = model.GetCurrentMaxLevel(next->Level);
    // A cap of 120 now and 150 after evolving reads +30. If either cap is missing, the text is
    // blank.
    capacityIncreaseText->SetText(nextCap && cap ? fmt::format("+{}", nextCap->Cargo - cap->Cargo) : std::string());
    if (evolveButtonStyleChanger) {
      // The colour is judged on the whole price, though the button has room for its first entry
      // only.
      evolveButtonStyleChanger->SwitchColorState(HasEnough(services, next->UpgradePrice) ? TextStyleStates::Normal
                                                                                         : TextStyleStates::Error);
    }
    if (!next->UpgradePrice.empty()) {
      const auto& entry = next->UpgradePrice.front();
      const auto* currency = services->Common.Definitions->Find<CurrencyDefinition>(entry.DefinitionId());
      // Detached because this method is not a coroutine and cannot await the setup. An unknown
      // currency still gets its amount, with an empty icon key.
      Detach(evolveButton->SetupButton(services->Common.Text(TrainDetailConstants::TRAIN_EVOLVE_KEY),
                                       currency ? currency->Asset2DKey.Asset2DKey : std::string(), entry.Amount));
    } else {
      Log::Error(fmt::format("Missing price for the evolution level {} of rarity {}", next->Level,
                             model.Definitions().Rarity->Name));
    }
  }
  maxCapacityGroup->SetActive(true);
  // The button and the top-level note depend on the same value, so exactly one of them is active.
  evolveButton->Object().SetActive(next.has_value());
  infoMaxLevel->SetActive(!next.has_value());
}

// There is one card prefab per rarity. A train of the same rarity refills the card in place;
// another rarity returns the old card to the pool and spawns its own.
Task<> TrainInfoCardComponent::Load(TrainModel model, const DepotScreenServices* services) {
  const std::string wanted = TrainInfoCardPoolable::KeyPrefix + model.Definitions().Rarity->Name;
  // The key alone is not enough: it still names the previous rarity after the swap below has
  // emptied card.
  if (wanted == key && card) {
    co_await card->Load(model, services);
    co_return;
  }
  // Only a card still spawned is given back, so one already returned is not despawned twice.
  if (auto* old = card.Get(); old && old->IsSpawned()) {
    services->Common.Pool->Despawn(*old);
  }
  card = Ref<TrainInfoCardPoolable>();
  // Hidden until the new card is filled, so the player does not see it half done.
  Object().SetActive(false);
  const Ref<TrainInfoCardComponent> self(*this);
  auto* made = co_await services->Common.Pool->SpawnUnderParentAsync<TrainInfoCardPoolable>(wanted, &Object());
  // The component may have gone during the spawn; nothing of it may be written then.
  if (!self) {
    co_return;
  }
  card = Ref<TrainInfoCardPoolable>(*made);
  co_await made->Load(model, services);
  if (self) {
    Object().SetActive(true);
    key = wanted;
  }
}

Task<> TrainInfoCardComponent::UpdateOwnedInfo() {
  // Before the first card has been spawned there is nothing to refresh.
  if (auto* shown = card.Get()) {
    co_await shown->UpdateOwnedInfo();
  }
}

// The upgrade widget.

Task<> TrainUpgradeWidget::UpdateCard() {
  // The widget is for owned trains only; for others it hides itself, and the next owned train
  // shows it again.
  if (!trainModel || !trainModel->IsOwned() || services == nullptr) {
    Object().SetActive(false);
    co_return;
  }
  Object().SetActive(true);
  // The copy keeps the rest of the update on one train, whatever SetModel does during the awaits.
  const TrainModel model = *trainModel;
  const Ref<TrainUpgradeWidget> self(*this);
  co_await LoadAttributes();
  if (!self) {
    co_return;
  }
  const bool maxed = model.IsTrainMaxLevel();
  upgradeBtn->Object().SetActive(!maxed);
  upgradeButtonNotification->SetTrigger(model.CanUpgrade() ? "Show" : "Hidden");
  multipleCurrenciesPriceWidget->Object().SetActive(!maxed);
  maxLevelInfo->SetActive(maxed);
  // At the top level there is no next price, so the update ends once the button and the price are
  // hidden.
  if (maxed) {
    co_return;
  }
  const auto row = model.GetNextLevelPriceDefinition();
  if (!row || row->UpgradeSoftPrice.empty()) {
    co_return;
  }
  // Has to finish before the colours are set, as the loop below looks up the widgets this load
  // makes.
  co_await multipleCurrenciesPriceWidget->Load(row->UpgradeSoftPrice,
                                               MultipleCurrenciesPriceWidget::CURRENCY_WIDGET_HORIZONTAL_KEY, {},
                                               services->Common.Definitions);
  if (!self) {
    co_return;
  }
  const auto& widgets = multipleCurrenciesPriceWidget->CurrencyToWidget();
  for (const auto& entry : row->UpgradeSoftPrice) {
    const auto found = widgets.find(entry.DefinitionId());
    if (found == widgets.end() || !found->second) {
      Log::Error(fmt::format("Widget for the currency with id {} doesn't exist", entry.DefinitionId()));
      // A missing widget costs only its own currency; the others are still coloured.
      continue;
    }
    // Each entry is tested as a price of its own, so only the currencies that fall short turn red.
    // With 100 of one and 5 of another asked, and just the second lacking, the first stays white.
    const bool enough = HasEnough(services, Price{entry});
    found->second->amount->SetTextColour(enough ? glm::vec4(1, 1, 1, 1) : glm::vec4(1, 0, 0, 1));
  }
}

Task<> TrainUpgradeWidget::LoadAttributes() {
  if (!trainModel || !trainModel->IsOwned()) {
    co_return;
  }
  // Refers to the member, which may change during the await below; after it only the local values
  // are read.
  const TrainModel& model = *trainModel;
  const auto current = model.GetStarLevelDefinition();
  const auto next = model.GetNextStarLevelDefinition();
  const auto cap = model.GetCurrentMaxLevelDefinition();
  std::string gain;
  // The gain is left blank once the cargo has reached the cap. With 80 now, 100 next and a cap of
  // 120 it is 20.
  if (current && cap && current->Cargo < cap->Cargo && next) {
    gain = Decimal(next->Cargo - current->Cargo);
  }
  // A cap of zero would divide by zero, so the bar is then left as it is.
  if (current && cap && cap->Cargo > 0) {
    const float capCargo = static_cast<float>(cap->Cargo);
    // The second value lies one unit of cargo further, held at the cap. With 30 of 120 the bar
    // gets 0.25 and about 0.258; at 120 of 120 both are 1.
    trainCapacityComponent->SetProgress(static_cast<float>(current->Cargo) / capCargo,
                                        static_cast<float>(std::min(current->Cargo + 1, cap->Cargo)) / capCargo);
  }
  trainCapacityComponent->SetValues(current ? Decimal(current->Cargo) : std::string(),
                                    cap ? Decimal(cap->Cargo) : std::string(), gain);
  const Ref<TrainUpgradeWidget> self(*this);
  co_await upgradeBtn->SetupButton(services->Common.Text(TrainDetailConstants::TRAIN_UPGRADE_BUTTON_TEXT_KEY),
                                   CapacityIcon, -1);
  // Written after the setup, so the cargo gain replaces whatever amount text the setup left. With
  // 80 now and 100 next it reads +20.
  if (self && next && current && upgradeBtn->amountText) {
    upgradeBtn->amountText->SetText(fmt::format("+{}", next->Cargo - current->Cargo));
  }
}

// The view.

Task<> TrainDetailView::Load(TrainModel model, const DepotScreenServices* services) {
  // The model goes in first, because UpdateCard reads the stored one and takes none as an
  // argument.
  trainUpgradeWidget->SetModel(model, *services);
  Task<> upgrade = trainUpgradeWidget->UpdateCard();
  Task<> card = trainInfoCard->Load(model, services);
  Task<> panel = LoadTrainNameInfoPanel(model, services);
  // All three are awaited, so a caller may rely on the card, the widget and the panel being in
  // place when Load ends normally.
  co_await std::move(upgrade);
  co_await std::move(card);
  co_await std::move(panel);
}

// Follows the info card's scheme of one prefab per rarity, but with its own key, as the panel
// hangs under another container.
Task<> TrainDetailView::LoadTrainNameInfoPanel(TrainModel model, const DepotScreenServices* services) {
  const std::string wanted = TrainNamePanelPoolable::KeyPrefix + model.Definitions().Rarity->Name;
  if (wanted != key || !trainNamePanelPoolable) {
    if (auto* old = trainNamePanelPoolable.Get(); old && old->IsSpawned()) {
      services->Common.Pool->Despawn(*old);
    }
    trainNamePanelPoolable = Ref<TrainNamePanelPoolable>();
    // Emptied before the spawn, so a swap that does not finish cannot pass for a match on the next
    // call.
    key.clear();
    const Ref<TrainDetailView> self(*this);
    auto* made = co_await services->Common.Pool->SpawnUnderParentAsync<TrainNamePanelPoolable>(
        wanted, trainNamePanelContainer.Get());
    if (!self) {
      co_return;
    }
    trainNamePanelPoolable = Ref<TrainNamePanelPoolable>(*made);
    key = wanted;
  }
  // Set on the reuse path too, since two trains of one rarity share the panel but not the name.
  trainNamePanelPoolable->nameTxt->SetText(services->Common.Text(model.Definitions().Train->Name));
}

// The view controller.

Task<> TrainDetailViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  TrainDetailView* view = View();
  // With a top bar the currency widgets are registered there; otherwise they are set up directly
  // with this screen's events. OnTransitionOut takes back the registration under the same
  // condition.
  if (services.Common.TopBar) {
    services.Common.TopBar->RegisterWidgetController(*view->currencyWidgetController, Events());
  } else {
    view->currencyWidgetController->Setup(Events());
  }
  // The handlers capture the event builder alone, not the controller or the view.
  EventBuilder* events = &Events();
  view->closeBtn->AddEventTrigger([events] { events->FireEvent(ScreenCloseEvent{}); });
  // This button brings the interface back and previewBtn hides it, as the state passes Activate
  // straight to SetUIActive.
  view->togglePreviewBtn->AddEventTrigger([events] { events->FireEvent(TogglePreviewOpenEvent{.Activate = true}); });
  view->nextBtn->AddEventTrigger([events] { events->FireEvent(ShowNextTrainEvent{.Direction = 1}); });
  view->previousBtn->AddEventTrigger([events] { events->FireEvent(ShowNextTrainEvent{.Direction = -1}); });
  view->previewBtn->AddEventTrigger([events] { events->FireEvent(TogglePreviewOpenEvent{.Activate = false}); });
  co_return;
}

Task<> TrainDetailViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // The pointer is cleared along with the scene, so a later LoadTrainModel returns early instead
  // of using a closed depot.
  if (depotSceneDataModel != nullptr) {
    depotSceneDataModel->Deinitialize();
    depotSceneDataModel = nullptr;
  }
  // The view may already be gone on the way out, so the cast's result is tested before its parts
  // are reset.
  if (auto* view = dynamic_cast<TrainDetailView*>(SpawnedView())) {
    view->rotationController->ResetTargetTransform();
    view->currencyWidgetController->Clear();
    if (services.Common.TopBar) {
      services.Common.TopBar->UnregisterWidgetController(*view->currencyWidgetController);
    }
  }
  co_return;
}

// Back presses the close button for the player, so both take the same path and back does nothing
// while the button is not interactable.
void TrainDetailViewController::OnBackButton() {
  auto* view = dynamic_cast<TrainDetailView*>(SpawnedView());
  if (view != nullptr && view->closeBtn && view->closeBtn->Control().Interactable()) {
    view->closeBtn->Click();
  }
}

// Brings the depot into the scene and joins it to the view: the platform to the rotation control,
// the camera to the output image.
Task<> TrainDetailViewController::LoadDepot(std::string depotKey) {
  DepotSceneDataModel* model = co_await services.DepotsOf(Loop()).LoadDepotToTexture(std::move(depotKey));
  // Stored before the view is tested, so OnTransitionOut has the scene to close even when there
  // was no view to show it in.
  depotSceneDataModel = model;
  TrainDetailView* view = View();
  if (view == nullptr) {
    co_return;
  }
  if (auto* platform = model->DepotComponent()->RotationPlatform()) {
    view->rotationController->SetTargetTransform(*platform);
  }
  if (auto* camera = model->DepotComponent()->DepotCamera()) {
    camera->Refresh(0);
  }
  model->ShowIn(*view->cameraOutput);
  // The splash covers the output until the depot is shown in it.
  view->splashScreen->SetActive(false);
}

Task<> TrainDetailViewController::LoadTrainModel(TrainDefinition train) {
  // The train stands in the loaded depot, so LoadDepot has to have succeeded first.
  if (depotSceneDataModel == nullptr) {
    co_return;
  }
  co_await depotSceneDataModel->DepotComponent()->LoadTrainStatic(train.DepotAnimation3DAssetKey.Asset3DKey);
}

// Fills the view, chooses the currencies of the top bar, and connects the upgrade and evolve
// buttons last, when the card they sit on exists.
Task<> TrainDetailViewController::Load(TrainModel model) {
  TrainDetailView* view = View();
  Task<> topBar = UpdateWidgets();
  co_await view->Load(model, &services);
  co_await std::move(topBar);
  // Asked for again after the awaits, in place of keeping a pointer from before them.
  view = View();
  // The bar shows what evolving costs: the first evolution level that has a price.
  const auto& levels = model.Definitions().Rarity->EvolutionLevels;
  // The choice goes by the rarity, not by the train's own progress: if level 0 has no price and
  // level 1 has one, the currencies of level 1 are shown.
  const auto priced = std::ranges::find_if(levels, [](const auto& level) { return !level.UpgradePrice.empty(); });
  if (priced != levels.end()) {
    std::vector<Id> currencies;
    for (const auto& entry : priced->UpgradePrice) {
      currencies.push_back(entry.DefinitionId());
    }
    // The currencies are set before the second update, which is what puts them in the bar.
    view->currencyWidgetController->SetDynamicCurrency(std::move(currencies));
    co_await UpdateWidgets();
    view = View();
  }
  EventBuilder* events = &Events();
  view->trainUpgradeWidget->UpgradeBtn().AddEventTrigger([events] { events->FireEvent(UpgradeStarLevelEvent{}); });
  // Loading a train of another rarity replaces the card, so its evolve button is connected anew
  // after each load.
  if (auto* card = view->trainInfoCard->Card()) {
    card->EvolveButton().AddEventTrigger([events] { events->FireEvent(EvolveTrainEvent{}); });
  }
}

// Leaves the 3D scene, the name panel and the card's general part alone, so nothing of them is
// loaded or spawned again.
Task<> TrainDetailViewController::ReloadLevelInfo() {
  TrainDetailView* view = View();
  Task<> upgrade = view->trainUpgradeWidget->UpdateCard();
  Task<> card = view->trainInfoCard->UpdateOwnedInfo();
  Task<> topBar = UpdateWidgets();
  co_await std::move(upgrade);
  co_await std::move(card);
  co_await std::move(topBar);
}

Task<> TrainDetailViewController::UpdateWidgets() {
  // Does nothing without a view, so it may be called while the screen is closing.
  if (auto* view = dynamic_cast<TrainDetailView*>(SpawnedView())) {
    co_await view->currencyWidgetController->UpdateWidgets();
  }
}

void TrainDetailViewController::SetUIActive(bool active) {
  if (active) {
    View()->ShowUI();
  } else {
    View()->HideUI();
  }
}

void TrainDetailViewController::CurrencyBarVisibility(bool visible) {
  View()->currencyWidgetController->Object().SetActive(visible);
}

// The dialogs.

Task<> UpgradeTrainDialog::OnShow(std::shared_ptr<UpgradeTrainDialogData> data) {
  // Starts each showing with the button free, whatever an earlier request left behind.
  isUpgrading = false;
  upgradeDialogData = std::move(data);
  co_await Reload();
}

void UpgradeTrainDialog::OnClear() {
  if (currencyWidgetController) {
    currencyWidgetController->Clear();
  }
}

Task<> UpgradeTrainDialog::Reload() {
  // Holds the data for the length of the coroutine; model below refers into it and not into the
  // member.
  const auto data = upgradeDialogData;
  if (!data || !data->ViewModel || !data->ViewModel->IsOwned()) {
    co_return;
  }
  const TrainModel& model = *data->ViewModel;
  // No next level means no gains and no price, so the dialog asks to be cancelled.
  if (model.IsTrainMaxLevel()) {
    if (data->OnCancelAction) {
      data->OnCancelAction();
    }
    co_return;
  }
  priceButton->AddEventTrigger([this] { Detach(OnUpgradeDialogConfirmHandler()); });
  const auto row = model.GetNextLevelPriceDefinition();
  std::vector<Task<>> started;
  // The currency bar lists every currency of the price, and it is optional in the prefab.
  if (row && currencyWidgetController) {
    std::vector<Id> currencies;
    for (const auto& entry : row->UpgradeSoftPrice) {
      currencies.push_back(entry.DefinitionId());
    }
    currencyWidgetController->SetDynamicCurrency(std::move(currencies));
    started.push_back(currencyWidgetController->UpdateWidgets());
  }
  auto definitions = CommonLocator::Global().TryGet<DefinitionSet>();
  if (row && !row->UpgradeSoftPrice.empty() && definitions) {
    // Only the first entry of the price fits the button.
    const auto& entry = row->UpgradeSoftPrice.front();
    const auto* currency = definitions->Find<CurrencyDefinition>(entry.DefinitionId());
    if (currency == nullptr) {
      Log::Error(fmt::format("Could not find currency definition with id: {}", entry.DefinitionId()));
      // An unknown currency ends the reload, but the work already begun is awaited first.
      for (Task<>& task : started) {
        co_await std::move(task);
      }
      co_return;
    }
    started.push_back(priceButton->SetupButton("", currency->Asset2DKey.Asset2DKey, entry.Amount));
    if (priceButtonTextStyleChanger) {
      priceButtonTextStyleChanger->SwitchColorState(model.HasEnoughSoftCurrencyForUpgrade ? TextStyleStates::Normal
                                                                                          : TextStyleStates::Error);
    }
  }
  const auto current = model.GetStarLevelDefinition();
  const auto next = model.GetNextStarLevelDefinition();
  // The rows need both levels; without either, the three keep their former texts.
  if (current && next) {
    levelAttributeComponent->SetValues(Decimal(current->Level), Decimal(next->Level));
    speedAttributeComponent->SetValues(Decimal(current->Speed), Decimal(next->Speed));
    cargoAttributeComponent->SetValues(Decimal(current->Cargo), Decimal(next->Cargo));
  }
  for (Task<>& task : started) {
    co_await std::move(task);
  }
}

Task<> UpgradeTrainDialog::OnUpgradeDialogConfirmHandler() {
  const auto data = upgradeDialogData;
  // The flag turns away a second press while the first request is still awaited.
  if (!data || !data->ViewModel || !data->ViewModel->IsOwned() || isUpgrading) {
    co_return;
  }
  auto trains = CommonLocator::Global().TryGet<TrainApi>();
  if (!trains) {
    co_return;
  }
  isUpgrading = true;
  const Ref<UpgradeTrainDialog> self(*this);
  Result answer;
  {
    // Ends with the block, on an exception too, so the flag is free again before the callbacks
    // run. It checks self because the dialog may have gone during the request.
    const ScopeGuard done([this, self] {
      if (self) {
        isUpgrading = false;
      }
    });
    answer = co_await trains->UpgradeTrain(data->ViewModel->Train()->Id, true);
  }
  // From here on only the local data is used, not the dialog, which may no longer exist.
  const auto& after = !answer.HasError() ? data->UpgradeSuccessfulCallback : data->UpgradeFailedCallback;
  if (after) {
    after();
  }
  if (data->OnCancelAction) {
    data->OnCancelAction();
  }
}

Task<> TrainOffersDialog::OnShow(std::shared_ptr<TrainOffersDialogData> data) {
  // Without the shop there is nowhere to go: only the close is offered.
  trainBoxesButton->Object().SetActive(static_cast<bool>(data->GoToTrainBoxesCallback));
  trainOffersButton->Object().SetActive(static_cast<bool>(data->GoToTrainOffersCallback));
  // An empty callback is not connected; its button was hidden just above.
  if (data->GoToTrainBoxesCallback) {
    trainBoxesButton->AddEventTrigger(data->GoToTrainBoxesCallback);
  }
  if (data->GoToTrainOffersCallback) {
    trainOffersButton->AddEventTrigger(data->GoToTrainOffersCallback);
  }
  co_return;
}

void CantUpgradeTrainDialog::UpdateData(const CantUpgradeTrainDialogData& data) {
  textMesh->SetText(data.Message);
}

// The state.

TrainDetailState::TrainDetailState(ViewVortexManager& manager, DepotScreenServices screenServices)
    : Displayable(manager, std::make_unique<TrainDetailViewController>(screenServices)),
      services(std::move(screenServices)) {}

// Reads a train id from the link's text; the map is fixed. Text that is not wholly a number gives
// id 0.
std::any TrainDetailState::ParseDeeplinkData(std::string text) {
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The second test catches leftovers: 12 is accepted, while 12a stops at the letter and counts as
  // an error.
  if (error != std::errc() || end != text.data() + text.size()) {
    Log::Error("Could not parse trainId from args: " + text);
    id = 0;
  }
  return TrainDetailOpenEvent{.TrainDefinitionId = id, .MapDefinitionId = 1};
}

// Connects the events fired by the controller's buttons to the handlers here. Those that load or
// send something are registered as asynchronous.
void TrainDetailState::OnEventRegister(EventBuilder& events) {
  events.AddListener(*this, &TrainDetailState::OnScreenCloseHandler);
  events.AddListenerAsync(*this, &TrainDetailState::OnShowNextTrainHandler);
  events.AddListenerAsync(*this, &TrainDetailState::OnUpgradeStarLevelEventHandler);
  events.AddListener(*this, &TrainDetailState::OnTrainPreviewOpenHandler);
  events.AddListenerAsync(*this, &TrainDetailState::EvolveTrain);
  events.AddListener(*this, &TrainDetailState::OnOpenShopWindow);
}

void TrainDetailState::LoadTrainModels(Id mapDefinitionId) {
  const auto* map = services.Common.Definitions->Find<MapDefinition>(mapDefinitionId);
  if (map == nullptr) {
    Log::Error(fmt::format("Could not find map definition with id: {}", mapDefinitionId));
    return;
  }
  // Cleared before the depot is looked up, so a map without one leaves an empty roster, which
  // OnTransitionIn answers by going back.
  trainModels.clear();
  const auto* depot = services.Common.Definitions->Find(map->TrainStationDefinitionSelection);
  if (depot == nullptr) {
    return;
  }
  const TrainModelWrapper wrapper = services.TrainModels->GetAllTrainModelsByDefinitionId(depot->TrainDefinitionIds);
  for (const TrainModel* model : wrapper.GetTrainModels()) {
    // Copied, so that the roster does not depend on the local wrapper that hands out the pointers.
    trainModels.push_back(*model);
  }
}

// The position is worked out from the selected id on each call, so it stays right when the roster
// is rebuilt. An id that is not in the roster gives no index.
std::optional<std::size_t> TrainDetailState::SelectedIndex() const {
  const auto found = std::ranges::find_if(trainModels, [this](const TrainModel& model) {
    return model.Definitions().Train->Id == selectedTrainDefinitionId;
  });
  if (found == trainModels.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(found - trainModels.begin());
}

Task<> TrainDetailState::OnTransitionIn(TransitionInfoPtr info) {
  if (!services.HasEssentials()) {
    Log::Error("The train detail screen lacks the client's trains, continent, stock, definitions, clock or pool");
    co_return;
  }
  {
    isLoadingTrain = true;
    // Clears the flag on every way out of the block, the early return for an empty roster
    // included; otherwise the next and previous buttons would stay dead.
    const ScopeGuard loaded([this] { isLoadingTrain = false; });
    const auto* opened = info->GetData<TrainDetailOpenEvent>();
    // An opening without its own data uses the event's default values.
    const TrainDetailOpenEvent event = opened ? *opened : TrainDetailOpenEvent{};
    LoadTrainModels(event.MapDefinitionId);
    selectedTrainDefinitionId = event.TrainDefinitionId;
    if (trainModels.empty()) {
      // Nothing in the roster can be shown: an empty screen would be all there is to see.
      Log::Error(fmt::format("The depot of map definition {} has no trains to show", event.MapDefinitionId));
      // Leaves through the same call as the close button, so the player lands on the previous
      // screen.
      SwitchToPreviousCheckpoint();
      co_return;
    }
    if (!SelectedIndex()) {
      // A train of another map, or one its depot does not list: the roster's first is shown.
      selectedTrainDefinitionId = trainModels.front().Definitions().Train->Id;
    }
    co_await SetupTrainView();
  }
  // Comes after the load, and is skipped by the early returns, which leave the render state as it
  // was.
  if (services.Common.WorldShown) {
    services.Common.WorldShown->SetRenderState(RenderState::OnlyUI);
  }
}

Task<> TrainDetailState::SetupTrainView() {
  const auto index = SelectedIndex();
  if (!index) {
    co_return;
  }
  // A copy, as the roster may be rebuilt while the loads below are awaited.
  const TrainModel entry = trainModels[*index];
  // The 3D part goes first. If it finds no environment it logs and returns, and the details are
  // still filled in.
  co_await LoadTrain(*entry.Definitions().Train);
  co_await LoadTrainDetail(entry);
}

Task<> TrainDetailState::LoadTrain(TrainDefinition train) {
  // The surroundings come from the active map, while the roster comes from the map named in the
  // opening event; the two can differ.
  const Map* active = services.Continent->ActiveMap();
  const auto* map = active ? services.Common.Definitions->Find(active->Definition) : nullptr;
  const auto* environment = map ? services.Common.Definitions->Find(map->EnvironmentDefinitionSelection) : nullptr;
  if (environment == nullptr) {
    Log::Error(fmt::format("Could not find environment definition with id: {}",
                           map ? map->EnvironmentDefinitionSelection.DefinitionId : 0));
    co_return;
  }
  // The order matters: the controller places the train in the depot scene that this call stores.
  co_await ViewController().LoadDepot(environment->DepotAssetKey);
  co_await ViewController().LoadTrainModel(std::move(train));
}

Task<> TrainDetailState::LoadTrainDetail(TrainModel model) {
  // Remembered before the view is filled, because the upgrade and evolve handlers act on this
  // model.
  shown = std::move(model);
  co_await ViewController().Load(*shown);
}

void TrainDetailState::OnScreenCloseHandler(const ScreenCloseEvent& /*event*/) {
  SwitchToPreviousCheckpoint();
}

Task<> TrainDetailState::OnShowNextTrainHandler(ShowNextTrainEvent event) {
  // Presses during a load are dropped, not queued, so two trains are not loaded over each other.
  if (isLoadingTrain || trainModels.empty()) {
    co_return;
  }
  isLoadingTrain = true;
  const ScopeGuard loaded([this] { isLoadingTrain = false; });
  const auto count = static_cast<std::int64_t>(trainModels.size());
  const auto at = SelectedIndex();
  // Steps round the roster in a circle. Of five trains, 4 plus 1 is 5 and becomes 0, and 0 minus 1
  // becomes 4. With no train found it starts from -1, so next gives the first train and previous
  // the last.
  std::int64_t index = (at ? static_cast<std::int64_t>(*at) : -1) + event.Direction;
  if (index < 0) {
    index = count - 1;
  }
  if (index > count - 1) {
    index = 0;
  }
  selectedTrainDefinitionId = trainModels[static_cast<std::size_t>(index)].Definitions().Train->Id;
  co_await SetupTrainView();
}

Task<> TrainDetailState::OnUpgradeStarLevelEventHandler(UpgradeStarLevelEvent /*event*/) {
  if (!shown || !shown->IsOwned()) {
    co_return;
  }
  // Detached, so the event's handler ends without waiting for the answer to the upgrade.
  Detach(ConfirmUpgrade());
}

Task<> TrainDetailState::ConfirmUpgrade() {
  // Checked here again because this is where the flag is taken; an upgrade or evolution already
  // under way ends the call.
  if (!shown || !shown->IsOwned() || isUpgrading || shown->Train() == nullptr) {
    co_return;
  }
  isUpgrading = true;
  const ScopeGuard done([this] { isUpgrading = false; });
  // Copied out before the await, so the lookup after the answer uses the id that was sent.
  const Id trainId = shown->Train()->Id;
  const Result answer = co_await services.TrainModels->UpgradeTrain(trainId, true);
  if (!answer.HasError()) {
    // Fetches the model anew after a success; if none is found, the one on show is kept.
    if (auto fresh = services.TrainModels->GetOwnedTrainModel(trainId)) {
      shown = std::move(*fresh);
    }
    Detach(ViewController().ReloadLevelInfo());
  } else if (services.Common.Toasts) {
    // A refusal changes nothing on the screen; the player is told by a toast where that service
    // exists.
    services.Common.Toasts->ShowToast(services.Common.Text(TrainDetailConstants::UpgradeRefused), ToastType::Default);
  }
}

void TrainDetailState::OnTrainPreviewOpenHandler(const TogglePreviewOpenEvent& event) {
  // False hides the interface to leave the train in view, true brings it back.
  ViewController().SetUIActive(event.Activate);
}

// Refuses on the client or asks the server, and treats both kinds of refusal alike: they end in
// the offers dialog. Only a success refreshes the figures.
Task<> TrainDetailState::EvolveTrain(EvolveTrainEvent /*event*/) {
  if (!shown || !shown->IsOwned() || isUpgrading || shown->Train() == nullptr) {
    co_return;
  }
  const Id trainId = shown->Train()->Id;
  Result answer;
  // What the client can see the player lacks is refused here, as the server would refuse it.
  const auto next = shown->GetNextEvolutionLevelDefinition();
  if (!next) {
    answer = Result("No further evolution");
  } else if (!HasEnough(&services, next->UpgradePrice)) {
    answer = Result("Not enough to evolve");
  } else {
    // Taken only when a request is really sent; the guard frees it as soon as the answer is in,
    // before the dialog or the refresh.
    isUpgrading = true;
    const ScopeGuard done([this] { isUpgrading = false; });
    answer = co_await services.TrainModels->EvolveTrain(trainId);
  }
  if (answer.HasError()) {
    if (services.Common.Dialogs) {
      auto data = std::make_shared<TrainOffersDialogData>();
      // The callbacks are set only if the shop can be opened. Left empty, they make
      // TrainOffersDialog hide its two buttons.
      if (Navigation().IsRegistered(ShopScreen)) {
        data->GoToTrainBoxesCallback = [this] { OpenShop(ShopTabs::Gacha); };
        data->GoToTrainOffersCallback = [this] { OpenShop(ShopTabs::Offers); };
      } else {
        data->OnCancelAction = [] {};
      }
      Detach(services.Common.Dialogs->Show<TrainOffersDialog>(std::move(data), true));
    }
    co_return;
  }
  // The model is replaced before the reload, so later upgrades and evolutions start from the new
  // state.
  if (auto fresh = services.TrainModels->GetOwnedTrainModel(trainId)) {
    shown = std::move(*fresh);
  }
  co_await ViewController().ReloadLevelInfo();
}

void TrainDetailState::OpenShop(std::string tab) {
  // The dialogs are closed before the shop opens, as the call usually comes from one of them.
  if (services.Common.Dialogs) {
    services.Common.Dialogs->HideAll();
  }
  ShowDisplayable(ShopScreen, ShopScreenArguments{.ShopScreenType = std::move(tab)});
}

void TrainDetailState::OnOpenShopWindow(const ShopScreenOpenEvent& event) {
  // Without a registered shop the event is ignored.
  if (Navigation().IsRegistered(ShopScreen)) {
    ShowDisplayable(ShopScreen, ShopScreenArguments{event.ScreenType, event.DefinitionName});
  }
}

// Puts the currency bar back, closes the dialogs and fills the details again from the model on
// show. The depot scene is not reloaded.
void TrainDetailState::OnCloseHandler() {
  ViewController().CurrencyBarVisibility(true);
  if (services.Common.Dialogs) {
    services.Common.Dialogs->HideAll();
  }
  if (shown) {
    // Passed as a copy, since LoadTrainDetail assigns its argument to shown.
    Detach(LoadTrainDetail(*shown));
  }
}

}  // namespace Tavrin::Lumex
