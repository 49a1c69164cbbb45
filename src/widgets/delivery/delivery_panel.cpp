/*
 * Shows what a quest station pays and how far its delivery has come. Reward rows are turned into
 * icon keys and amount texts, compared with what is on screen, and spawned from the pool when they
 * differ. Use must supply the pool and the definitions before Load can show anything. The delivery
 * part writes the amounts and drives two bars from the same numbers.
 */
#include "widgets/delivery/delivery_panel.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "model/currency/currency.h"
#include "model/reward/gatcha_chest.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

Task<> QuestStationRewardPoolable::Setup(std::string iconKey, std::string amountText, bool isVideoAd) {
  amount->SetText(std::move(amountText));
  if (auto* marker = adsIcon.Get()) {
    // Set both ways, since a pooled item may still carry the marker from its last use.
    marker->SetActive(isVideoAd);
  }
  co_await icon->LoadIconImage(std::move(iconKey));
}

void QuestStationRewardPoolable::Clear() {
  amount->SetText("");
  icon->Clear();
}

std::string RewardAmountText(std::int32_t min, std::int32_t max) {
  // 5 and 5 give "5"; 5 and 10 give "5 - 10".
  return min == max ? fmt::format("{}", min) : fmt::format("{} - {}", min, max);
}

std::string RewardRowIcon(const RewardRowDefinition& row, const DefinitionSet& definitions) {
  const std::string& type = row.Reference.Type;
  // The id means nothing without the type, which decides the kind of definition it is looked up
  // in. An unknown type or a missing definition gives an empty key, and Load leaves such a row
  // out.
  const Id id = row.Reference.SelectionDefinition.DefinitionId;
  if (type == CurrencyRewardType) {
    const auto* currency = definitions.Find(Selection<CurrencyDefinition>(id));
    return currency ? currency->Asset2DKey.Asset2DKey : std::string();
  }
  if (type == TrainRewardType) {
    const auto* train = definitions.Find(Selection<TrainDefinition>(id));
    return train ? train->Large2DAssetKey : std::string();
  }
  if (type == GatchaChestRewardType) {
    const auto* chest = definitions.Find(Selection<GatchaChestDefinition>(id));
    return chest ? chest->Asset2DKey : std::string();
  }
  if (type == ExperienceRewardType) {
    // Experience has one fixed picture, so the row's id is not used.
    return std::string(ExperienceRewardAssetKey);
  }
  return {};
}

void QuestStationRewardWidget::Use(Pooling::PoolManager& pool, const DefinitionSet& shown) {
  // Both are held by address and must outlive their use here.
  poolManager = &pool;
  definitions = &shown;
}

Task<> QuestStationRewardWidget::Load(std::vector<RewardRowDefinition> rows, bool isVideoAd) {
  if (!poolManager || !definitions) {
    Clear();
    co_return;
  }
  std::vector<ShownReward> wanted;
  for (const RewardRowDefinition& row : rows) {
    std::string key = RewardRowIcon(row, *definitions);
    if (!key.empty()) {
      wanted.push_back({.IconKey = std::move(key), .Amount = RewardAmountText(row.Min, row.Max)});
    }
  }
  // The rewards shown already stay as they are: made again, their pictures would load and be drawn anew, which is
  // most of what reopening a screen with a reward row costs.
  const bool same = wanted == shownRewards && isVideoAd == shownAsVideo && spawnedPoolables.size() == wanted.size() &&
                    std::ranges::all_of(spawnedPoolables, [](const auto& spawned) { return !!spawned; });
  if (same) {
    co_return;
  }
  Clear();
  // Copied, not moved, because the loop below empties the strings in wanted while shownRewards
  // must keep them for the next comparison.
  shownRewards = wanted;
  shownAsVideo = isVideoAd;
  std::vector<Task<>> spawns;
  for (ShownReward& reward : wanted) {
    spawns.push_back(SpawnResource(std::move(reward.IconKey), std::move(reward.Amount), isVideoAd));
  }
  // The spawns are awaited together, so Load ends when all the items have their pictures.
  co_await WhenAll(std::move(spawns));
}

Task<> QuestStationRewardWidget::SpawnResource(std::string key, std::string amount, bool isVideoAd) {
  auto* made = co_await poolManager->SpawnUnderParentAsync<QuestStationRewardPoolable>(
      QuestStationRewardPoolable::AssetKey, rewardContainer.Get());
  if (!made) {
    co_return;
  }
  // Recorded before the picture load is awaited, so Clear can return an item that is still
  // loading.
  spawnedPoolables.push_back(*made);
  co_await made->Setup(std::move(key), std::move(amount), isVideoAd);
}

void QuestStationRewardWidget::Clear() {
  for (const auto& spawned : spawnedPoolables) {
    if (auto* item = spawned.Get(); item && poolManager) {
      // The item drops its text and picture before it goes back to the pool.
      item->Clear();
      poolManager->Despawn(*item);
    }
  }
  spawnedPoolables.clear();
  // Forgotten along with the items, so the next Load does not take the old rewards for shown ones.
  shownRewards.clear();
}

Task<> QuestStationWidget::LoadQuestResourceIcon(std::string key) {
  // True for an empty key as well, so empty and blank keys leave the current picture in place. The
  // unsigned char matters: isspace is undefined for negative values, which plain char can hold for
  // non-ASCII bytes.
  if (std::ranges::all_of(key, [](unsigned char c) { return std::isspace(c) != 0; })) {
    co_return;
  }
  co_await resourceWidget->uiIcon->SetImage(std::move(key));
}

void QuestStationWidget::ShowAmounts(std::int32_t delivered, std::int32_t onTheWay, std::int32_t amount) {
  if (onTheWay < 1) {
    resourceWidget->SetupAmount(delivered, amount);
  } else {
    resourceWidget->SetupAmount(delivered, onTheWay, amount);
  }
  const auto share = [amount](std::int32_t part) {
    // An amount of zero or less gives an empty bar instead of a division by zero.
    return amount > 0 ? static_cast<float>(part) / static_cast<float>(amount) : 0.0f;
  };
  progressBar->SetValue(share(delivered), Notify::No);
  // The second bar includes the delivered part: 3 delivered and 2 on the way out of 10 set the
  // bars to 0.3 and 0.5.
  progressBarWithAssignment->SetValue(share(delivered + onTheWay), Notify::No);
}

}  // namespace Tavrin::Lumex
