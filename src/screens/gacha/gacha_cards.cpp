/*
 * Turns reward tables into odds rows and shows them, and runs the pooled cards and the item widget
 * of an offer. A table becomes a list of rewards through RewardTableContent or OfferContent;
 * ShowGachaContent packs that list into dialog data, the dialog's OnShow merges it by icon through
 * GachaContentItems, and GachaContentWidget spawns one pooled row per result. Pooled objects must
 * undo in OnDespawn whatever their loading set, since the same object serves again. Coroutines
 * that touch members after a suspension hold a Ref to themselves and test it first.
 */
#include "screens/gacha/gacha_cards.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "screens/gacha/train_preview_events.h"
#include "widgets/controls/value_widgets.h"

namespace Tavrin::Lumex {

namespace {

constexpr const char* SelectTrigger = "Select";
constexpr const char* DeselectTrigger = "Deselect";

}  // namespace

// The odds.

std::string RarityIconKey(std::string_view rarityName) {
  // The match is exact, case included; an empty name, which callers pass for a missing definition,
  // falls through to the common icon.
  for (const std::string_view known : {"Common", "Rare", "Epic", "Legendary"}) {
    if (rarityName == known) {
      return fmt::format("Icon_Train_Rarity_{}", known);
    }
  }
  return "Icon_Train_Rarity_Common";
}

// The icon key alone decides what shares a row, so two currencies with the same picture merge.
// Chances of 2, 1 and 1 whose keys are A, B and A give A 3 and B 1, which scale by 100 / 4 to 75
// and 25.
std::vector<GachaContentItem> GachaContentItems(const std::vector<GachaRewardModel>& rewards,
                                                const DefinitionSet& definitions) {
  std::vector<GachaContentItem> items;
  for (const GachaRewardModel& reward : rewards) {
    std::string key;
    switch (reward.Type) {
      case GachaRewardModel::Kind::Train: {
        const TrainRarityDefinition* rarity = reward.Train ? reward.Train->Definitions().Rarity : nullptr;
        key = RarityIconKey(rarity ? std::string_view(rarity->Name) : std::string_view());
        break;
      }
      case GachaRewardModel::Kind::TrainRarity:
        key = RarityIconKey(reward.TrainRarity);
        break;
      case GachaRewardModel::Kind::Gear: {
        const CurrencyDefinition* currency = definitions.Find(reward.CurrencyAmount.CurrencyDefinitionId);
        // Currencies without a definition all get the empty key and so fall into one row.
        key = currency ? currency->Asset2DKey.Asset2DKey : std::string();
        break;
      }
    }
    // The key is moved only when no row has it yet, after the search has finished reading it.
    auto same = std::ranges::find(items, key, &GachaContentItem::RarityAssetKey2D);
    if (same == items.end()) {
      items.push_back({.RarityAssetKey2D = std::move(key), .TotalProbability = reward.Probability});
    } else {
      same->TotalProbability += reward.Probability;
    }
  }
  float sum = 0;
  for (const GachaContentItem& item : items) {
    sum += item.TotalProbability;
  }
  // Guards the division below; an empty reward list ends here too.
  if (sum <= 0) {
    return {};
  }
  for (GachaContentItem& item : items) {
    item.TotalProbability = 100.0f / sum * item.TotalProbability;
  }
  return items;
}

// Two decimals are always written first, so the trimming of zeros stops at the point at the latest
// and never eats into whole digits: 100 goes "100.00", "100.", "100%", and 12.5 goes "12.50",
// "12.5%".
std::string FormatChance(float percent) {
  std::string text = fmt::format("{:.2f}", percent);
  while (text.back() == '0') {
    text.pop_back();
  }
  if (text.back() == '.') {
    text.pop_back();
  }
  // The point must already be trimmed here: a zero share has become "0", which does not start with
  // "0." and so keeps its digit, while "0.5" becomes ".5".
  if (text.starts_with("0.")) {
    text.erase(0, 1);
  } else if (text.starts_with("-0.")) {
    text.erase(1, 1);
  }
  return text + "%";
}

// The cards.

void GachaRewardCard::SetSelected(bool value) {
  // The trigger fires on every call, even when the state does not change, which is why OnDespawn
  // tests the flag before deselecting.
  selected = value;
  animator->SetTrigger(value ? SelectTrigger : DeselectTrigger);
}

void GachaRewardCard::OnDespawn() {
  ribbon->SetActive(false);
  if (selected) {
    SetSelected(false);
  }
  // The same value a card has before its first Load, so a pooled card does not answer to its old
  // id.
  cardId = -1;
  Poolable::OnDespawn();
}

// The id and the text are set before the picture is awaited, so the card can already be found by
// its id while the image loads.
Task<> PreviewTrainCardPoolable::Load(std::int64_t id, std::string header, std::string imageKey) {
  cardId = id;
  trainText->SetText(std::move(header));
  co_await trainImage->SetImage(std::move(imageKey));
}

// OnDespawn hides the component again, so a reused card needs this call after each spawn that
// should show a capacity.
void PreviewTrainCardPoolable::LoadCapacity(std::int32_t capacity, std::int32_t maxCapacity) {
  trainCapacityComponent->SetVisible(true);
  trainCapacityComponent->SetValues(fmt::format("{}", capacity), fmt::format("{}", maxCapacity));
}

// Clears what belongs to the train first, then lets the base drop the ribbon, the selection and
// the id.
void PreviewTrainCardPoolable::OnDespawn() {
  trainCapacityComponent->SetVisible(false);
  ownedStamp->SetActive(false);
  trainImage->Clear();
  trainBtn->RemoveEventTrigger();
  GachaRewardCard::OnDespawn();
}

Task<> GearsCardPoolable::Load(std::int64_t id, std::string header, std::int32_t amount, std::string iconKey) {
  cardId = id;
  gearsText->SetText(std::move(header));
  amountText->SetText(fmt::format("{}", amount));
  co_await gearsImage->LoadIconStrokeImage(std::move(iconKey));
}

void GearsCardPoolable::OnDespawn() {
  gearsImage->Clear();
  gearsBtn->RemoveEventTrigger();
  GachaRewardCard::OnDespawn();
}

// The dialog of the odds.

Task<> GachaContentWidget::Load(std::vector<GachaContentItem> items, std::string widgetKey,
                                Pooling::PoolManager* pool) {
  // Runs before the pool is replaced, so that the old rows go back to the pool they came from. A
  // null pool keeps the one from an earlier load.
  Clear();
  if (pool) {
    poolManager = pool;
  }
  if (!poolManager) {
    Log::Error("The odds have no pool to take their rows from");
    co_return;
  }
  // The widget can be destroyed while a row or an icon loads; each await below is followed by a
  // test of this before any member is used.
  const Ref<GachaContentWidget> self(*this);
  // One row after another, so that the rows stand in the order of the items.
  for (const GachaContentItem& item : items) {
    auto* row = co_await poolManager->SpawnUnderParentAsync<CurrencyWidget>(widgetKey, rewardContainer.Get());
    if (!self) {
      co_return;
    }
    // Recorded before its icon is awaited, so that a Clear during the load still returns the row.
    spawnedPoolables.emplace_back(*row);
    row->amount->SetText(FormatChance(item.TotalProbability));
    co_await row->uiIconStrokeGroup->LoadIconImage(item.RarityAssetKey2D);
    if (!self) {
      co_return;
    }
  }
}

void GachaContentWidget::Clear() {
  // The exchange empties the list before the first despawn, so no row can be returned twice; rows
  // destroyed in the meantime are skipped by the Ref test.
  for (const Ref<Pooling::Poolable>& row : std::exchange(spawnedPoolables, {})) {
    if (row && poolManager) {
      poolManager->Despawn(*row);
    }
  }
}

Task<> GachaContentDialog::OnShow(std::shared_ptr<GachaContentDialogData> data) {
  infoText->SetText(data->InfoText);
  otherInfoText->SetText(data->OtherInfoText);
  const Ref<GachaContentDialog> self(*this);
  // A table without a picture of its own, such as an event stage's, leaves the text the whole row.
  boxImage->Object().SetActive(!data->Asset2DKey.empty());
  if (!data->Asset2DKey.empty()) {
    co_await boxImage->SetImage(data->Asset2DKey);
  }
  // Without definitions the dialog still stands with its texts and picture, only without rows.
  if (!self || !data->Definitions) {
    co_return;
  }
  co_await contentWidget->Load(GachaContentItems(data->Rewards, *data->Definitions),
                               GachaContentWidget::CurrencyWidgetKey, data->Pool);
}

void GachaContentDialog::OnClear() {
  contentWidget->Clear();
}

namespace {

// A null rarity leaves the name empty, which RarityIconKey later shows as the common icon. The id
// stays 0 unless the caller sets it.
GachaRewardModel RarityReward(const RewardRowDefinition& row, const TrainRarityDefinition* rarity) {
  return {.Probability = row.Probability,
          .Type = GachaRewardModel::Kind::TrainRarity,
          .TrainRarity = rarity ? rarity->Name : std::string()};
}

// The reference is read as a currency id whatever its type says. The amount does not weigh in the
// odds, which use only the icon and the probability.
GachaRewardModel GearReward(const RewardRowDefinition& row, std::size_t index) {
  GachaRewardModel reward{
      .Id = static_cast<Tavrin::Id>(index), .Probability = row.Probability, .Type = GachaRewardModel::Kind::Gear};
  reward.CurrencyAmount.CurrencyDefinitionId = Selection<CurrencyDefinition>(row.Reference.DefinitionId);
  reward.CurrencyAmount.Amount = row.Min;
  return reward;
}

}  // namespace

bool NamesTrainRarity(const RewardRowDefinition& row) {
  return row.Reference.Type == TrainRarityRewardType || row.Reference.Type == GlobalTrainRarityRewardType;
}

std::vector<GachaRewardModel> RewardTableContent(const RewardTableDefinition& table, bool isTrain,
                                                 const DefinitionSet& definitions) {
  std::vector<GachaRewardModel> rewards;
  const auto& rows = table.RewardRowDefinitions;
  // The flag alone decides how a reference is read; the row's own type is not looked at, unlike in
  // OfferContent.
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const RewardRowDefinition& row = rows[index];
    rewards.push_back(
        isTrain ? RarityReward(row, definitions.Find(Selection<TrainRarityDefinition>(row.Reference.DefinitionId)))
                : GearReward(row, index));
  }
  return rewards;
}

std::vector<GachaRewardModel> OfferContent(const RewardTableDefinition& table, const DefinitionSet& definitions) {
  std::vector<GachaRewardModel> rewards;
  const auto& rows = table.RewardRowDefinitions;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const RewardRowDefinition& row = rows[index];
    if (row.Reference.Type == TrainRewardType) {
      // Two lookups, from the train to its rarity; if either fails the row still counts, under the
      // common icon, so the other shares are not inflated.
      const TrainDefinition* train = definitions.Find(Selection<TrainDefinition>(row.Reference.DefinitionId));
      rewards.push_back(RarityReward(row, train ? definitions.Find(train->RarityDefinitionId) : nullptr));
      // Keeps which train the row gives, since the reward itself names only the rarity.
      rewards.back().Id = row.Reference.DefinitionId;
    } else if (NamesTrainRarity(row)) {
      rewards.push_back(
          RarityReward(row, definitions.Find(Selection<TrainRarityDefinition>(row.Reference.DefinitionId))));
    } else {
      rewards.push_back(GearReward(row, index));
    }
  }
  return rewards;
}

Task<> ShowGachaContent(DestinationServices services, std::string infoText, std::string asset2DKey,
                        std::vector<GachaRewardModel> rewards) {
  DialogManager* dialogs = services.Dialogs;
  if (!dialogs || !services.Definitions) {
    co_return;
  }
  auto data = std::make_shared<GachaContentDialogData>();
  data->HeaderText = services.Text(TrainPreviewConstants::GachaDialogTitle);
  data->InfoText = std::move(infoText);
  data->OtherInfoText = services.Text(TrainPreviewConstants::GachaDialogOtherInfo);
  data->DialogAssetKey = TrainPreviewConstants::GachaContentDialogKey;
  // The manager closes the dialog before this runs; a hide of its own would close the one beneath.
  data->OnCancelAction = [] {};
  data->Rewards = std::move(rewards);
  data->Asset2DKey = std::move(asset2DKey);
  data->Definitions = services.Definitions;
  data->Pool = services.Pool;
  co_await dialogs->Show<GachaContentDialog>(std::move(data), true);
}

Task<> ShowRewardTableContent(DestinationServices services, RewardTableDefinition table, bool isTrain) {
  // Tested here as well as in ShowGachaContent, because the definitions are dereferenced before
  // that call.
  if (!services.Definitions) {
    co_return;
  }
  std::vector<GachaRewardModel> rewards = RewardTableContent(table, isTrain, *services.Definitions);
  co_await ShowGachaContent(services, services.Text(table.RewardInfo.Name), table.RewardInfo.Asset2DKey,
                            std::move(rewards));
}

// The offer's item widget.

Task<> GachaShopItemWidget::Setup(StoreItemModel value, EventBuilder* events, ShopItemServices with) {
  // The base must finish first: the model has been moved into it, and everything below reads it
  // back through ItemModel().
  co_await AShopItemWidget::Setup(std::move(value), events, with);
  if (infoButton) {
    infoButton->AddEventTrigger([this] {
      // Tested at the press rather than at setup, as the bus and the item may have changed by
      // then.
      if (Bus() && IsSetUp()) {
        Bus()->FireEvent(ShowGachaContentEvent{.StoreItemModel = ItemModel()});
      }
    });
  }
  if (!secondBuySection) {
    co_return;
  }
  const auto& prices = ItemModel().Definition->Prices;
  // An item can have several prices, each a list of amounts. A second price that is an empty list
  // counts as none, which also keeps the front() below valid.
  const bool second = prices.size() > 1 && !prices[1].empty();
  secondBuySection->Object().SetActive(second);
  if (!second) {
    co_return;
  }
  UIIconStrokeAmountButton& button = secondBuySection->BuyButton();
  button.Object().SetName("BuySecond_" + ItemModel().Definition->Name);
  // Index 1 is the second price; OnBuyPressed passes 0 for the first.
  button.AddEventTrigger([this] { Buy(1); });
  button.SetLabel("");
  button.SetState(UIButtonState::Default);
  co_await button.SetupButton(Services().IconOf(prices[1]), AmountFormat::Single(prices[1].front().Amount));
}

// The triggers capture this widget, so they are removed before the base takes the item back to the
// pool.
void GachaShopItemWidget::OnDespawn() {
  if (infoButton) {
    infoButton->RemoveEventTrigger();
  }
  if (secondBuySection) {
    secondBuySection->BuyButton().RemoveEventTrigger();
  }
  AShopItemWidget::OnDespawn();
}

// Does nothing without a purchase helper or before setup has completed. The price index counts
// from zero into the definition's prices.
void GachaShopItemWidget::Buy(std::int32_t priceIndex) {
  if (Services().Purchases && IsSetUp()) {
    Services().Purchases->Buy(ItemModel(), Bus(), purchaseSource, priceIndex,
                              confirmPurchase ? PurchaseConfirmation::Ask : PurchaseConfirmation::Skip);
  }
}

}  // namespace Tavrin::Lumex
