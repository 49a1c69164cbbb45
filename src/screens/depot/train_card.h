// The depot's card of one train, owned or still to be won, with its cargo row; and the counter of the active map's
// depot slots with its buy-slot button.
#pragma once

#include <string>

#include <boost/describe.hpp>

#include "client/depot/train_station_api.h"
#include "client/train/train_models.h"
#include "widgets/controls/train_parts.h"
#include "widgets/controls/ui_button.h"

namespace Tavrin::Lumex {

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
  // The owned train's star level, full at the top of its evolution; blank for a train still to be won.
  Ref<StarLevelWidget> starLevelWidget;
  // Tinted in the rarity's colour, which the card's header shows.
  Ref<Image> rarityTint;

  UIButton& Btn() const { return *btn; }
  Task<> LoadModel(TrainCardData data, const DefinitionSet* definitions, const ITextsApi* texts);
  void SetSelected(bool selected);
  void OnDespawn() override;
};
BOOST_DESCRIBE_STRUCT(TrainCardPoolable, (),
                      (thumbnailImage, nameTxt, btn, trainClassIcon, upgradeButtonAnimator, trainCardAnimator,
                       ownedGroup, cargoComponent, evolutionStarsWidget, notOwnedOverlay, starLevelWidget, rarityTint))

// The active map's depot slots: how many hold a train, how many there are, and a button to buy the next.
class TrainDispatcherWidget : public Behaviour {
 public:
  Ref<Label> firstText;
  Ref<Label> lastText;
  Ref<UIButton> buySlotButton;
  // Says what the figures count: the slots of the active map's depot that hold a train, which a train won later does
  // not take, so they need not match the trains the player owns.
  Ref<Label> caption;

  // The depot API; the registered one when unset.
  TrainStationApi* Depot = nullptr;

  UIButton& BuySlotButton() const { return *buySlotButton; }
  void UpdateTrainDispatcherWidget();

 protected:
  void OnEnable() override { UpdateTrainDispatcherWidget(); }
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherWidget, (), (firstText, lastText, buySlotButton, caption))

// Whether the player owns the train and can raise its star level or evolve it now.
bool CanBeImproved(const TrainModel& model);

}  // namespace Tavrin::Lumex
