// The pieces that the train gacha screen shares with the shop: what an offer can give with its chance, the cards of
// the offer's trains and gears, the dialog that lists the odds one row per rarity or currency, the offer's item widget
// with its buy buttons and timer, and the analytics of a train looked at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/train/train_models.h"
#include "engine/animation/animator.h"
#include "engine/ui/widgets.h"
#include "model/common/lumex_event.h"
#include "model/currency/currency.h"
#include "model/reward/reward_table.h"
#include "screens/depot/train_card.h"
#include "widgets/controls/ui_button.h"
#include "widgets/destination/destination_services.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/shop/shop_item_widget.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

// One thing an offer can give, with its row's chance: a train, an amount of a gear, or any train of a rarity.
struct GachaRewardModel {
  enum class Kind { Train, Gear, TrainRarity };

  Tavrin::Id Id = 0;
  float Probability = 0;
  Kind Type = Kind::Train;
  std::optional<TrainModel> Train;
  CurrencyTransactionDefinition CurrencyAmount;
  std::string TrainRarity;
};

// One row of the odds: the icon of a rarity or a currency, and its share in percent.
struct GachaContentItem {
  std::string RarityAssetKey2D;
  float TotalProbability = 0;

  friend bool operator==(const GachaContentItem&, const GachaContentItem&) = default;
};

// The icon of a train rarity's row; the common one for a name it does not know.
std::string RarityIconKey(std::string_view rarityName);
// The rows of the odds, one per icon in the order each first comes, their shares scaled to sum to 100. None when the
// chances sum to nothing.
std::vector<GachaContentItem> GachaContentItems(const std::vector<GachaRewardModel>& rewards,
                                                const DefinitionSet& definitions);
// A share as the odds write it: at most two decimals, no trailing zeros, no zero before the point ("12.5%", ".5%").
std::string FormatChance(float percent);

// A card of the gacha screen, for one of the offer's rewards: it can be selected, and its animator plays the
// selection. Going back to the pool it loses its ribbon, its selection and its reward.
class GachaRewardCard : public Pooling::Poolable {
 public:
  Ref<Animator> animator;
  Ref<SceneObject> ribbon;

  std::int64_t CardId() const { return cardId; }
  void SetSelected(bool selected);
  bool IsSelected() const { return selected; }

 protected:
  void OnDespawn() override;

  std::int64_t cardId = -1;

 private:
  bool selected = false;
};
BOOST_DESCRIBE_STRUCT(GachaRewardCard, (), (animator, ribbon))

// A train of the offer; one prefab per rarity ("PreviewTrainCard" followed by its name).
class PreviewTrainCardPoolable : public GachaRewardCard {
 public:
  static constexpr const char* KeyPrefix = "PreviewTrainCard";

  Ref<UIAddressableImage> trainImage;
  Ref<UIButton> trainBtn;
  Ref<Label> trainText;
  Ref<SceneObject> ownedStamp;
  Ref<TrainAttributeComponent> trainCapacityComponent;

  Task<> Load(std::int64_t cardId, std::string header, std::string imageKey);
  void LoadCapacity(std::int32_t capacity, std::int32_t maxCapacity);
  UIButton& TrainBtn() const { return *trainBtn; }

 protected:
  void OnDespawn() override;
};
BOOST_DESCRIBE_STRUCT(PreviewTrainCardPoolable, (GachaRewardCard),
                      (trainImage, trainBtn, trainText, ownedStamp, trainCapacityComponent))

// A gear amount of a gear box; one prefab per rarity ("Card_TrainPreview_Gears_" followed by it).
class GearsCardPoolable : public GachaRewardCard {
 public:
  static constexpr const char* KeyPrefix = "Card_TrainPreview_Gears_";

  Ref<UIIconStrokeGroup> gearsImage;
  Ref<UIButton> gearsBtn;
  Ref<Label> gearsText;
  Ref<Label> amountText;

  Task<> Load(std::int64_t cardId, std::string header, std::int32_t amount, std::string iconKey);
  UIButton& GearsBtn() const { return *gearsBtn; }

 protected:
  void OnDespawn() override;
};
BOOST_DESCRIBE_STRUCT(GearsCardPoolable, (GachaRewardCard), (gearsImage, gearsBtn, gearsText, amountText))

// The rows of the odds.
class GachaContentWidget : public Behaviour {
 public:
  static constexpr const char* CurrencyWidgetKey = "CurrencyGroup_Vertical_InfoDialog";

  Ref<SceneObject> rewardContainer;

  Task<> Load(std::vector<GachaContentItem> items, std::string widgetKey, Pooling::PoolManager* pool);
  void Clear();
  std::size_t RowCount() const { return spawnedPoolables.size(); }

 private:
  Pooling::PoolManager* poolManager = nullptr;
  std::vector<Ref<Pooling::Poolable>> spawnedPoolables;
};
BOOST_DESCRIBE_STRUCT(GachaContentWidget, (), (rewardContainer))

struct GachaContentDialogData : ADialogData {
  std::string Asset2DKey;
  std::vector<GachaRewardModel> Rewards;
  std::string InfoText;
  std::string OtherInfoText;
  const DefinitionSet* Definitions = nullptr;
  Pooling::PoolManager* Pool = nullptr;
};

// What an offer can give, one row per rarity or currency with its chance.
class GachaContentDialog : public ADialogOf<GachaContentDialogData> {
 public:
  Ref<Label> infoText;
  Ref<Label> otherInfoText;
  Ref<UIAddressableImage> boxImage;
  Ref<GachaContentWidget> contentWidget;

 protected:
  Task<> OnShow(std::shared_ptr<GachaContentDialogData> data) override;
  void OnClear() override;
};
BOOST_DESCRIBE_STRUCT(GachaContentDialog, (ADialog), (infoText, otherInfoText, boxImage, contentWidget))

// A row that gives any train of a rarity, rather than one train or a currency.
bool NamesTrainRarity(const RewardRowDefinition& row);
// What a reward table can give, in row order, for its odds. With `isTrain` each row is any train of the rarity that
// its reference selects; otherwise each is the row's least amount of its currency, with the row's place as its id.
std::vector<GachaRewardModel> RewardTableContent(const RewardTableDefinition& table, bool isTrain,
                                                 const DefinitionSet& definitions);
// What an offer for sale can give, in row order: a train row as its train's rarity, a rarity row as that rarity, and
// any other row as its least amount of its currency.
std::vector<GachaRewardModel> OfferContent(const RewardTableDefinition& table, const DefinitionSet& definitions);
// Shows the odds in place of any open dialog: the offer's name and picture over its rows, under the common title and
// note. Nothing shows without a dialog manager or the definitions.
Task<> ShowGachaContent(DestinationServices services, std::string infoText, std::string asset2DKey,
                        std::vector<GachaRewardModel> rewards);
// The same for a reward of a track: the table's name and picture over what it can give.
Task<> ShowRewardTableContent(DestinationServices services, RewardTableDefinition table, bool isTrain);

// The offer's item widget on the gacha screen and in the shop: its name, picture, timer, an info button for its odds
// and its buy buttons for the first and second price, which buy through the purchase helper with the screen's bus.
class GachaShopItemWidget : public AShopItemWidget {
 public:
  Ref<UIButton> infoButton;
  // The second price's button; hidden for an item of one price.
  Ref<BuySection> secondBuySection;

  Task<> Setup(StoreItemModel model, EventBuilder* bus, ShopItemServices services) override;

 protected:
  void OnBuyPressed() override { Buy(0); }
  void OnDespawn() override;

 private:
  void Buy(std::int32_t priceIndex);
};
BOOST_DESCRIBE_STRUCT(GachaShopItemWidget, (AShopItemWidget), (infoButton, secondBuySection))

// An owned train's card selected on the gacha screen.
struct PreviewTrainAnalyticsEvent : LumexEvent<PreviewTrainAnalyticsEvent, "train_previewed", "TrainPreview"> {
  static constexpr std::string_view Category = "Screens";
  static constexpr std::string_view LogAction = "TrainPreviewed";

  std::int64_t TrainId = 0;
  std::string TrainName;
  std::int32_t PlayerLevel = 0;
};
BOOST_DESCRIBE_STRUCT(PreviewTrainAnalyticsEvent, (Kestro::AAnalyticsEvent), (TrainId, TrainName, PlayerLevel))

// A choice among the maps, as a list of their names, and the number of the map chosen beside it.
class DropdownComponent : public Behaviour {
 public:
  Ref<Dropdown> dropdown;
  Ref<Label> selectedIndexText;

  Dropdown& GetDropdown() const { return *dropdown; }
  void SetActiveNumber(std::string text) { selectedIndexText->SetText(std::move(text)); }
};
BOOST_DESCRIBE_STRUCT(DropdownComponent, (), (dropdown, selectedIndexText))

}  // namespace Tavrin::Lumex
