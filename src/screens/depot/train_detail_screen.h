// The train detail screen: one train of a map's roster at a time, standing on the depot's turntable behind the
// interface, with its name panel, its info card (home map, rarity, class, evolution stars, capacity and the evolve
// button) and its star-level upgrade. The player steps round the roster both ways, raises the star level, evolves
// the train, hides the interface to look at the model and turns the turntable by dragging.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/train/train_models.h"
#include "framework/navigation/displayable.h"
#include "screens/depot/depot_services.h"
#include "screens/depot/train_station_screen.h"
#include "widgets/dialog_manager.h"
#include "widgets/screen_events.h"
#include "widgets/text_style_changer.h"
#include "widgets/top_bar/widget_controller.h"
#include "widgets/train_parts.h"
#include "widgets/ui_button.h"

namespace Tavrin::Lumex {

struct ShowNextTrainEvent {
  // Signed step added to the selected train's roster index: 1 moves forward, -1 back. A step past
  // either end wraps to the other end.
  std::int32_t Direction = 1;
};
struct TogglePreviewOpenEvent {
  // Handed unchanged to SetUIActive, so true brings the interface back and false hides it. Despite
  // the event's name, true does not mean that the preview is open.
  bool Activate = true;
};
// Carries no train on purpose: the state applies it to whichever train is shown when the event
// arrives, and drops it if the player does not own that train.
struct UpgradeStarLevelEvent {};
struct EvolveTrainEvent {};

namespace TrainDetailConstants {
// Text key, not display text: it has to be resolved through the text service first. The evolution
// dialog's confirm button uses it too, so a changed wording shows there as well.
inline constexpr const char* TRAIN_EVOLVE_KEY = "UI/TrainDetail/EvolveButtonText";
inline constexpr const char* TRAIN_UPGRADE_BUTTON_TEXT_KEY = "UI/TrainDetail/UpgradeButtonText";
inline constexpr const char* UpgradeRefused = "UI/Toasts/Train/UpgradeNotEnoughCurrency";
std::string UpgradeDialogHeader(std::string_view trainName);
std::string UpgradeDialogDetailText(std::int64_t level);
}  // namespace TrainDetailConstants

// The shown train's card: who it is, where from, whether the player owns it, and its evolution. One prefab per
// rarity ("Card_TrainAttributes_" followed by its name).
class TrainInfoCardPoolable : public Pooling::Poolable {
 public:
  static constexpr const char* KeyPrefix = "Card_TrainAttributes_";

  Ref<Label> nameText;
  Ref<Label> regionText;
  Ref<Label> rarityText;
  Ref<EngineTypeWidget> engineTypeWidget;
  Ref<SceneObject> ownedTrainInfo;
  Ref<SceneObject> notOwnedInfo;
  Ref<EvolutionStarsWidget> evolutionStarsWidget;
  Ref<SceneObject> maxCapacityGroup;
  Ref<Label> maxCapacityText;
  Ref<Label> capacityIncreaseText;
  Ref<SceneObject> infoMaxLevel;
  Ref<UIIconStrokeAmountButton> evolveButton;
  Ref<TextStyleChanger> evolveButtonStyleChanger;
  Ref<SceneObject> notOwnedRibbon;
  Ref<Animator> notification;

  // Dereferences the Ref and returns a reference, which has no null state to test, so the button
  // must be bound before this is called.
  UIIconStrokeAmountButton& EvolveButton() const { return *evolveButton; }
  // The model is taken by value because a coroutine keeps its parameters in its own frame. A
  // reference could be left pointing at a dead object once the task suspends and the caller moves
  // on.
  Task<> Load(TrainModel model, const DepotScreenServices* services);
  Task<> UpdateCard();
  Task<> UpdateOwnedInfo();
  // Empty until a model has been stored, so test it before reading.
  const std::optional<TrainModel>& Model() const { return trainModel; }

 private:
  void LoadAttributes(const TrainModel& model);

  std::optional<TrainModel> trainModel;
  // A plain pointer that keeps nothing alive: the services it points to must outlive their use by
  // this card.
  const DepotScreenServices* services = nullptr;
};
// Boost.Describe knows only the members named here. A new Ref field has to be added to this list
// too, or code that walks the description will not see it; nothing fails to compile to warn of
// that. The private members are left out.
BOOST_DESCRIBE_STRUCT(TrainInfoCardPoolable, (),
                      (nameText, regionText, rarityText, engineTypeWidget, ownedTrainInfo, notOwnedInfo,
                       evolutionStarsWidget, maxCapacityGroup, maxCapacityText, capacityIncreaseText, infoMaxLevel,
                       evolveButton, evolveButtonStyleChanger, notOwnedRibbon, notification))

// Holds the card of the shown train's rarity, and keeps it while the rarity stays.
class TrainInfoCardComponent : public Behaviour {
 public:
  Task<> Load(TrainModel model, const DepotScreenServices* services);
  // Ask for the card again after each load instead of keeping the pointer, since a train of
  // another rarity brings another card.
  TrainInfoCardPoolable* Card() const { return card.Get(); }
  Task<> UpdateOwnedInfo();

 private:
  std::string key;
  Ref<TrainInfoCardPoolable> card;
};

// The capacity against what the evolution allows, the next star level's gain, and the upgrade with its price.
class TrainUpgradeWidget : public Behaviour {
 public:
  Ref<SceneObject> maxLevelInfo;
  Ref<UIIconStrokeAmountButton> upgradeBtn;
  Ref<Animator> upgradeButtonNotification;
  Ref<MultipleCurrenciesPriceWidget> multipleCurrenciesPriceWidget;
  Ref<TrainAttributeComponentWithSlider> trainCapacityComponent;

  UIIconStrokeAmountButton& UpgradeBtn() const { return *upgradeBtn; }
  // Copies the model but keeps only the address of the services, so a temporary must not be passed
  // as screen. Both members start empty, so this comes before UpdateCard. Nothing is redrawn here,
  // and later changes to the caller's model do not reach the copy until SetModel is called again.
  void SetModel(const TrainModel& model, const DepotScreenServices& screen) {
    trainModel = model;
    services = &screen;
  }
  Task<> UpdateCard();

 private:
  Task<> LoadAttributes();

  std::optional<TrainModel> trainModel;
  const DepotScreenServices* services = nullptr;
};
BOOST_DESCRIBE_STRUCT(TrainUpgradeWidget, (),
                      (maxLevelInfo, upgradeBtn, upgradeButtonNotification, multipleCurrenciesPriceWidget,
                       trainCapacityComponent))

class TrainDetailView : public GameView {
 public:
  // Both trigger names go to the animator as they are, so they must match its parameters letter
  // for letter, the space included.
  static constexpr const char* HideUITrigger = "Hide UI";
  static constexpr const char* ShowUITrigger = "Show UI";

  Ref<CurrencyInteractiveWidgetController> currencyWidgetController;
  Ref<UIButton> closeBtn;
  Ref<UIButton> togglePreviewBtn;
  Ref<UIButton> nextBtn;
  Ref<UIButton> previousBtn;
  Ref<UIButton> previewBtn;
  Ref<TrainInfoCardComponent> trainInfoCard;
  Ref<TrainUpgradeWidget> trainUpgradeWidget;
  Ref<SceneObject> trainNamePanelContainer;
  Ref<SceneObject> cameraOutput;
  Ref<RotationController> rotationController;
  Ref<Animator> animator;
  Ref<SceneObject> splashScreen;

  Task<> Load(TrainModel model, const DepotScreenServices* services);
  Task<> LoadTrainNameInfoPanel(TrainModel model, const DepotScreenServices* services);
  void HideUI() { animator->SetTrigger(HideUITrigger); }
  void ShowUI() { animator->SetTrigger(ShowUITrigger); }
  TrainNamePanelPoolable* NamePanel() const { return trainNamePanelPoolable.Get(); }

 private:
  // Private and absent from the description below, unlike its container, so code that walks the
  // described fields does not meet it.
  Ref<TrainNamePanelPoolable> trainNamePanelPoolable;
  std::string key;
};
BOOST_DESCRIBE_STRUCT(TrainDetailView, (),
                      (currencyWidgetController, closeBtn, togglePreviewBtn, nextBtn, previousBtn, previewBtn,
                       trainInfoCard, trainUpgradeWidget, trainNamePanelContainer, cameraOutput, rotationController,
                       animator, splashScreen))

class TrainDetailViewController : public ViewController<TrainDetailView> {
 public:
  // Holds its own copy of the services, separate from the one the state keeps, so replacing a
  // pointer in one does not change the other.
  explicit TrainDetailViewController(DepotScreenServices services) : services(std::move(services)) {}

  // The state calls these in a fixed order for each train: LoadDepot, then LoadTrainModel, then
  // Load for the interface. If no environment is found, the first two are skipped and Load still
  // runs.
  Task<> LoadDepot(std::string depotKey);
  Task<> LoadTrainModel(TrainDefinition train);
  Task<> Load(TrainModel model);
  // Called after a successful upgrade or evolution, where the train stays the same and the state
  // does not go through LoadDepot and LoadTrainModel again.
  Task<> ReloadLevelInfo();
  Task<> UpdateWidgets();
  void SetUIActive(bool active);
  void CurrencyBarVisibility(bool visible);
  DepotSceneDataModel* DepotScene() const { return depotSceneDataModel; }
  void OnBackButton() override;

 protected:
  std::string OnGetViewKey() const override { return "TrainDetailView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  DepotScreenServices services;
  // Null at first, and DepotScene() returns it unchecked, so callers have to be ready for null.
  DepotSceneDataModel* depotSceneDataModel = nullptr;
};

struct UpgradeTrainDialogData : ADialogData {
  std::optional<TrainModel> ViewModel;
  // Both callbacks start empty, and calling an empty std::function throws std::bad_function_call,
  // so test one before calling it.
  std::function<void()> UpgradeSuccessfulCallback;
  std::function<void()> UpgradeFailedCallback;
  // Sets the asset key at construction, so a caller that only fills in the data still names the
  // right dialog.
  UpgradeTrainDialogData() { DialogAssetKey = "UpgradeTrainDialog"; }
};

struct TrainOffersDialogData : ADialogData {
  // The state sets both callbacks together, and only when the shop screen is registered. Otherwise
  // both stay empty and a cancel action is set instead.
  std::function<void()> GoToTrainBoxesCallback;
  std::function<void()> GoToTrainOffersCallback;
  TrainOffersDialogData() { DialogAssetKey = "TrainOffersDialog"; }
};

struct CantUpgradeTrainDialogData : ADialogData {
  std::string Message;
  CantUpgradeTrainDialogData() { DialogAssetKey = "CantUpgradeTrainDialog"; }
};

// The next star level's gains and price, and the upgrade sent from its price button.
class UpgradeTrainDialog : public ADialogOf<UpgradeTrainDialogData> {
 public:
  Ref<TrainAttributeComponent> levelAttributeComponent;
  Ref<TrainAttributeComponent> speedAttributeComponent;
  Ref<TrainAttributeComponent> cargoAttributeComponent;
  Ref<CurrencyWidgetController> currencyWidgetController;
  Ref<UIIconStrokeAmountButton> priceButton;
  Ref<TextStyleChanger> priceButtonTextStyleChanger;

  Task<> Reload();
  Task<> OnUpgradeDialogConfirmHandler();

 protected:
  Task<> OnShow(std::shared_ptr<UpgradeTrainDialogData> data) override;
  void OnClear() override;

 private:
  // Shared ownership lets the data outlive the OnShow call, which matters because the player
  // confirms some time after the dialog has appeared.
  std::shared_ptr<UpgradeTrainDialogData> upgradeDialogData;
  bool isUpgrading = false;
};
// Names ADialog as the base, not the direct template base, so a walk over inherited members
// continues from ADialog.
BOOST_DESCRIBE_STRUCT(UpgradeTrainDialog, (ADialog),
                      (levelAttributeComponent, speedAttributeComponent, cargoAttributeComponent,
                       currencyWidgetController, priceButton, priceButtonTextStyleChanger))

// Shown when an evolution is refused: two ways into the shop. Without the shop it offers only its close.
class TrainOffersDialog : public ADialogOf<TrainOffersDialogData> {
 public:
  Ref<UIButton> trainBoxesButton;
  Ref<UIButton> trainOffersButton;

 protected:
  Task<> OnShow(std::shared_ptr<TrainOffersDialogData> data) override;
  void OnClear() override {}
};
BOOST_DESCRIBE_STRUCT(TrainOffersDialog, (ADialog), (trainBoxesButton, trainOffersButton))

class CantUpgradeTrainDialog : public ADialogOf<CantUpgradeTrainDialogData> {
 public:
  Ref<Label> textMesh;

  void UpdateData(const CantUpgradeTrainDialogData& data) override;

 protected:
  // Fills the dialog through UpdateData, so the first showing and a later update take the same
  // path. The data must not be null. The co_return is what makes this body a coroutine that can
  // return a Task.
  Task<> OnShow(std::shared_ptr<CantUpgradeTrainDialogData> data) override {
    UpdateData(*data);
    co_return;
  }
  void OnClear() override {}
};
BOOST_DESCRIBE_STRUCT(CantUpgradeTrainDialog, (ADialog), (textMesh))

class TrainDetailState : public Displayable {
 public:
  TrainDetailState(ViewVortexManager& manager, DepotScreenServices services);

  // The cast has no runtime check. It holds because the constructor creates a
  // TrainDetailViewController; if that type changes, this line must change with it.
  TrainDetailViewController& ViewController() const { return static_cast<TrainDetailViewController&>(Controller()); }
  std::any ParseDeeplinkData(std::string text) override;

  // Refers to the live vector: opening the screen again refills it, which invalidates references
  // and iterators to its elements.
  const std::vector<TrainModel>& Roster() const { return trainModels; }
  const std::optional<TrainModel>& Shown() const { return shown; }
  // True while the screen is opening and while a step to another train is loading.
  bool IsLoadingTrain() const { return isLoadingTrain; }
  // Covers star upgrades and evolutions alike, so neither can start while the other waits for its
  // answer.
  bool IsUpgrading() const { return isUpgrading; }

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  // Resets nothing: the roster, the selection and the shown train stay as they were until the
  // screen is opened again.
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }

 private:
  void LoadTrainModels(Id mapDefinitionId);
  // The index of the selected train, or none when the roster lacks it.
  std::optional<std::size_t> SelectedIndex() const;
  Task<> SetupTrainView();
  Task<> LoadTrain(TrainDefinition train);
  Task<> LoadTrainDetail(TrainModel model);
  void OnScreenCloseHandler(const ScreenCloseEvent& event);
  Task<> OnShowNextTrainHandler(ShowNextTrainEvent event);
  Task<> OnUpgradeStarLevelEventHandler(UpgradeStarLevelEvent event);
  Task<> ConfirmUpgrade();
  void OnTrainPreviewOpenHandler(const TogglePreviewOpenEvent& event);
  Task<> EvolveTrain(EvolveTrainEvent event);
  void OnOpenShopWindow(const ShopScreenOpenEvent& event);
  void OpenShop(std::string tab);
  void OnCloseHandler();

  DepotScreenServices services;
  // An id, not an index, so the selection still names the same train after the roster is rebuilt
  // in another order.
  Id selectedTrainDefinitionId = 0;
  std::vector<TrainModel> trainModels;
  // Empty until the first train's details load, which is why the upgrade and evolution handlers
  // test it first.
  std::optional<TrainModel> shown;
  bool isLoadingTrain = false;
  bool isUpgrading = false;
};

}  // namespace Tavrin::Lumex
