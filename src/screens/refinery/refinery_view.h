// The refinery screen's events, its model and its view: the top bar, one element per recipe input with what the
// refinery holds of it and a button that brings the send bar for it, the product with the player's stock of it, the
// level with its upgrade, a row of production cards (a locked slot shows as a purchase card) and the train bar.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "client/refinery/refinery_cache.h"
#include "framework/services/audio_manager.h"
#include "framework/services/object_pool.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/top_bar/warehouse_widget.h"
#include "widgets/top_bar/widget_controller.h"
#include "widgets/train_list/trains_scroll_sub_view.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

struct OpenSendTrainBarEvent {
  std::int32_t RecipeSlotIndex = 0;
};
struct OpenFetchTrainBarEvent {};
struct CloseTrainBarEvent {};
struct StartProductionEvent {
  std::int32_t SlotIndex = 0;
};
struct SpeedupProductionSlotEvent {
  std::int32_t SlotIndex = 0;
};
struct WatchAdProductionSlotEvent {
  std::int32_t SlotIndex = 0;
};
struct ClaimProductionSlotEvent {
  std::int32_t SlotIndex = 0;
  glm::vec2 SlotPosition{0};
};
struct BuyProductionSlotEvent {
  std::int32_t SlotIndex = 0;
};
struct UpdateScreenEvent {};
struct UpgradeRefineryEvent {};

// The refinery on screen, read from the refinery API's copy whenever it is asked, so that it always shows the API's
// state, and its definition.
struct RefineryModel {
  RefineryCache* Refineries = nullptr;
  Id RefineryId = 0;
  RefineryDefinition Definition;

  // Null once the API no longer holds the refinery.
  Lumex::Refinery* Refinery() const { return Refineries ? Refineries->Find(RefineryId) : nullptr; }
  bool HasStorageFull() const;
};

namespace RefineryTextKeys {
inline constexpr const char* Produce = "Refinery/Production/Card/Produce";
inline constexpr const char* FinishNow = "Refinery/Production/Card/FinishNow";
inline constexpr const char* Claim = "Refinery/Production/Card/Claim";
inline constexpr const char* FullWarehouse = "Refinery/Production/Card/FullWarehouse";
inline constexpr const char* WatchAds = "UI/Shared/Buttons/WatchAds";
inline constexpr const char* SendTo = "UI/States/Destination/TrainsHeader/SendTo";
inline constexpr const char* FetchFrom = "UI/States/Destination/TrainsHeader/FetchFrom";
inline constexpr const char* Level = "UI/States/Mine/Level";
inline constexpr const char* Upgrade = "UI/States/Mine/Upgrade";
inline constexpr const char* MaxLevel = "UI/States/Mine/MaxLevel";
// Why a run cannot start: what the refinery lacks of an input, and where that input is made.
inline constexpr const char* NeedInput = "Refinery/Production/Card/NeedInput";
inline constexpr const char* InputFrom = "Refinery/Production/Card/InputFrom";
inline constexpr const char* LockedSlotAfter = "UI/States/Refinery/LockedSlotAfter";
inline constexpr const char* LockedSlotPrice = "UI/States/Refinery/LockedSlotPrice";
}  // namespace RefineryTextKeys

enum class RefineryProductionSlotState : std::int32_t { NotSet = 0, Empty = 1, Producing = 2, Finished = 3 };

// Which buttons a production card offers.
struct ProductionCardButtons {
  bool CanProduce = false;
  bool RoomToClaim = false;
  // What the refinery lacks for a run and where it comes from, which a tap on the refused produce button says.
  std::string MissingInputs;
};

class RefineryProductionSlotPoolable : public Pooling::Poolable {
 public:
  static constexpr const char* PoolKey = "RefineryProductionSlot";

  Ref<Animator> animator;
  Ref<UIIconStrokeGroup> productionCurrencyIcon;
  Ref<Label> timeLeftText;
  Ref<Label> productionResourceAmount;
  Ref<UIButton> produceButton;
  Ref<UIButton> finishProductionButton;
  Ref<UIIconStrokeAmountButton> speedUpButton;
  Ref<UIIconStrokeAmountButton> watchAdButton;
  // One per recipe input, in recipe order; the second hides for a recipe of one input.
  std::vector<Ref<ResourceWidget>> productionCosts;

  // Takes the slot, and the state it is in now; the buttons' states are set apart, by LoadProduceButton.
  Task<> Load(RefineryModel model, std::int32_t slotIndex, const DestinationServices* services,
              std::function<void()> updateCallback);
  // The tick: the level's time on a card just emptied, the time left and price while producing, and the turn to
  // finished when the time is up.
  Task<> UpdateProductionSlot();
  void LoadProduceButton(const ProductionCardButtons& buttons);
  void ProductionStarted() { SetState(RefineryProductionSlotState::Producing, "Producing_Started"); }
  void FinishProduction() { SetState(RefineryProductionSlotState::Finished, "Producing_Finished"); }
  void ProductionClaimed() { SetState(RefineryProductionSlotState::Empty, "Claimed"); }

  RefineryProductionSlotState State() const { return state; }
  std::int32_t SlotIndex() const { return slotIndex; }
  // Where the claimed product flies from.
  glm::vec2 ProductPosition() const;
  void OnDespawn() override;

 private:
  void SetState(RefineryProductionSlotState next, const char* trigger);
  // Sets one of the card's triggers, clearing the others.
  void Fire(const char* trigger);
  static constexpr std::array<const char*, 6> Triggers = {
      "Empty", "Producing_Started", "Producing", "Producing_Finished", "Finished", "Claimed"};
  const RefineryProductionSlot* Slot() const;

  RefineryModel model;
  std::int32_t slotIndex = 0;
  const DestinationServices* services = nullptr;
  std::function<void()> updateCallback;
  RefineryProductionSlotState state = RefineryProductionSlotState::NotSet;
  RefineryProductionSlotState lastState = RefineryProductionSlotState::NotSet;
  // The level whose run time an empty card shows; 0 before it shows one.
  std::int64_t levelShown = 0;
};
BOOST_DESCRIBE_STRUCT(RefineryProductionSlotPoolable, (),
                      (animator, productionCurrencyIcon, timeLeftText, productionResourceAmount, produceButton,
                       finishProductionButton, speedUpButton, watchAdButton, productionCosts))

class RefineryLockedProductionSlotComponent : public Pooling::Poolable {
 public:
  static constexpr const char* PoolKey = "RefineryLockedProductionSlot";

  Ref<UIButton> btn;
  Ref<Label> cost;
  Ref<UIIconStrokeGroup> costIcon;
  // Holds the price and the button; shown only while the slot can be bought.
  Ref<SceneObject> padding;
  // What opens a slot that cannot be bought yet: the line to buy before it, and what it will cost then.
  Ref<Label> gate;
};
BOOST_DESCRIBE_STRUCT(RefineryLockedProductionSlotComponent, (), (btn, cost, costIcon, padding, gate))

class RefineryRecipeSlot : public Behaviour {
 public:
  Ref<UIIconStrokeGroup> currencyImage;
  Ref<Label> currencyName;
  Ref<Label> currencyAmount;
  Ref<Label> capacityAmount;
  Ref<UIButton> sendTrainButton;
  // Marks the input the send bar carries.
  Ref<SceneObject> selected;

  Task<> Load(RefineryModel model, std::int32_t index, const DestinationServices* services, std::int32_t selectedIndex);
  std::int32_t SlotIndex() const { return slotIndex; }

 private:
  std::int32_t slotIndex = 0;
};
BOOST_DESCRIBE_STRUCT(RefineryRecipeSlot, (),
                      (currencyImage, currencyName, currencyAmount, capacityAmount, sendTrainButton, selected))

// The product and the player's stock of it.
class RefineryResultSlot : public Behaviour {
 public:
  Ref<UIIconStrokeGroup> currencyImage;
  Ref<Label> currencyName;
  Ref<Label> currencyAmount;

  Task<> Load(RefineryModel model, const DestinationServices* services);
};
BOOST_DESCRIBE_STRUCT(RefineryResultSlot, (), (currencyImage, currencyName, currencyAmount))

// The refinery's level and the price of the next, or the top level's marker.
class RefineryUpgradeComponent : public Behaviour {
 public:
  Ref<UIIconStrokeAmountButton> upgradeButton;
  Ref<SceneObject> maxLevel;
  Ref<Label> maxLevelText;
  Ref<Label> levelText;

  Task<> Load(RefineryModel model, const DestinationServices* services);
};
BOOST_DESCRIBE_STRUCT(RefineryUpgradeComponent, (), (upgradeButton, maxLevel, maxLevelText, levelText))

class RefineryView : public ADestinationGameView {
 public:
  Ref<Label> refineryName;
  Ref<Audio::SfxTrigger> sfxTrigger;
  std::vector<Ref<RefineryRecipeSlot>> recipeSlots;
  Ref<RefineryResultSlot> resultSlot;
  Ref<RefineryUpgradeComponent> upgradeComponent;
  Ref<SceneObject> productionSlotContainer;
  // Stands in for the map, which the screen does not draw.
  Ref<SceneObject> background;
};
BOOST_DESCRIBE_STRUCT(RefineryView, (ADestinationGameView),
                      (refineryName, sfxTrigger, recipeSlots, resultSlot, upgradeComponent, productionSlotContainer,
                       background))

}  // namespace Tavrin::Lumex
