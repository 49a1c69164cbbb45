// The depot: for one map of the active continent at a time, a card for each train the player owns there, and after
// them one card for each of the map's trains still to be won. A tab per map switches between maps; a card opens the
// train's detail screen. The screen fills the window: the map is not drawn while it is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/depot/train_station_api.h"
#include "client/train/train_models.h"
#include "framework/navigation/displayable.h"
#include "screens/depot/depot_services.h"
#include "widgets/destination_screen.h"
#include "widgets/screen_events.h"
#include "widgets/top_bar/widget_controller.h"
#include "widgets/train_parts.h"
#include "widgets/ui_button.h"

namespace Tavrin::Lumex {

// A tab press: the map whose trains to show.
struct SelectRegionTabEvent {
  std::shared_ptr<const Map> SelectedMap;
};

// A card press, and the open data of the train detail screen.
struct TrainDetailOpenEvent {
  std::int64_t TrainDefinitionId = 0;
  std::int64_t MapDefinitionId = 0;
};

enum class TrainCardType { Owned = 0, NotOwned = 1 };

// A current value and its maximum.
class TrainAttributeComponent : public Behaviour {
 public:
  Ref<Label> currentTxt;
  Ref<Label> maxTxt;

  void SetValues(const std::string& current, const std::string& max);
  void SetVisible(bool visible) { Object().SetActive(visible); }
};
BOOST_DESCRIBE_STRUCT(TrainAttributeComponent, (), (currentTxt, maxTxt))

struct TrainCardData {
  TrainModel Model;
  bool IsSelected = false;
};

// One train of the depot, owned or still to be won; one prefab per rarity ("TrainCard" followed by its name).
class TrainCardPoolable : public Pooling::Poolable {
 public:
  static constexpr const char* KeyPrefix = "TrainCard";
  static constexpr const char* UpgradeAvailable = "Upgrade_Available";
  static constexpr const char* UpgradeNotAvailable = "Upgrade_NotAvailable";

  Ref<UIAddressableImage> thumbnailImage;
  Ref<Label> nameTxt;
  Ref<UIButton> btn;
  Ref<UIAddressableImage> trainClassIcon;
  Ref<Animator> upgradeButtonAnimator;
  Ref<Animator> trainCardAnimator;
  Ref<SceneObject> ownedGroup;
  Ref<TrainAttributeComponent> cargoComponent;
  Ref<EvolutionStarsWidget> evolutionStarsWidget;
  Ref<SceneObject> notOwnedOverlay;
  // Tinted in the rarity's colour, which the card's header shows.
  Ref<Image> rarityTint;

  UIButton& Btn() const { return *btn; }
  Task<> LoadModel(TrainCardData data, const DefinitionSet* definitions, const ITextsApi* texts);
  void SetSelected(bool selected);
  void OnDespawn() override;
};
BOOST_DESCRIBE_STRUCT(TrainCardPoolable, (),
                      (thumbnailImage, nameTxt, btn, trainClassIcon, upgradeButtonAnimator, trainCardAnimator,
                       ownedGroup, cargoComponent, evolutionStarsWidget, notOwnedOverlay, rarityTint))

// The active map's depot slots: how many hold a train, how many there are, and a button to buy the next.
class TrainDispatcherWidget : public Behaviour {
 public:
  Ref<Label> firstText;
  Ref<Label> lastText;
  Ref<UIButton> buySlotButton;

  // The depot API; the registered one when unset.
  TrainStationApi* Depot = nullptr;

  UIButton& BuySlotButton() const { return *buySlotButton; }
  void UpdateTrainDispatcherWidget();

 protected:
  void OnEnable() override { UpdateTrainDispatcherWidget(); }
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherWidget, (), (firstText, lastText, buySlotButton))

// One map's tab: its name and number, and a mark when one of its trains can be upgraded or evolved.
class TrainStationTabPoolable : public Pooling::Poolable {
 public:
  static constexpr const char* AssetKey = "TrainStationTab_DioramaNumber";

  Ref<Label> text;
  Ref<UIButton> btn;
  Ref<Animator> animator;
  Ref<Label> dioramaNumberText;
  Ref<Animator> notification;

  // The map the tab shows.
  std::shared_ptr<const Map> TabMap;

  void OnDespawn() override;
};
BOOST_DESCRIBE_STRUCT(TrainStationTabPoolable, (), (text, btn, animator, dioramaNumberText, notification))

class TrainStationView : public GameView {
 public:
  Ref<UIButton> CloseButton;
  Ref<SceneObject> InUseCardContainer;
  Ref<CurrencyInteractiveWidgetController> CurrencyWidgetController;
  Ref<SceneObject> TabContainer;
};
BOOST_DESCRIBE_STRUCT(TrainStationView, (), (CloseButton, InUseCardContainer, CurrencyWidgetController, TabContainer))

// The order of the depot's cards: owned first, then the heavier rarity, then the higher star level; equals keep the
// train API's order.
void SortDepotCards(std::vector<TrainModel>& models);

class TrainStationViewController : public ViewController<TrainStationView> {
 public:
  explicit TrainStationViewController(DepotScreenServices services) : services(std::move(services)) {}

  Task<> ShowTrainCard(TrainModel model, TrainCardType type, const MapDefinition* map);
  Task<> SetupMapTabButtons(std::vector<std::shared_ptr<Map>> maps, const Map* selected);
  // The cards of one map, in the depot's order.
  Task<> ShowTrainsOf(Map map);
  Task<> UpdateWidgets();
  void ClearPoolables();
  bool IsLoadingTrains = false;

  const std::vector<Ref<TrainCardPoolable>>& Cards() const { return spawnedCards; }
  const std::vector<Ref<TrainStationTabPoolable>>& Tabs() const { return spawnedTabs; }
  void OnBackButton() override;

 protected:
  std::string OnGetViewKey() const override { return "TrainStationView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  void ClearTabs();
  std::vector<TrainModel> ModelsOf(const MapDefinition& map) const;

  DepotScreenServices services;
  std::vector<Ref<TrainCardPoolable>> spawnedCards;
  std::vector<Ref<TrainStationTabPoolable>> spawnedTabs;
  Ref<TrainStationTabPoolable> selectedTab;
};

class TrainStationState : public Displayable {
 public:
  TrainStationState(ViewVortexManager& manager, DepotScreenServices services);

  TrainStationViewController& ViewController() const { return static_cast<TrainStationViewController&>(Controller()); }

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnFocusGained(TransitionInfoPtr /*info*/) override { return Open(); }

 private:
  Task<> Open();
  void OnClose(const ScreenCloseEvent& event);
  void OnTrainDetailOpen(const TrainDetailOpenEvent& event);
  Task<> OnSelectRegionTab(SelectRegionTabEvent event);
  void OnOpenShop(const ShopScreenOpenEvent& event);

  DepotScreenServices services;
};

}  // namespace Tavrin::Lumex
