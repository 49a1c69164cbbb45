#include "screens/map_loading/chest_source.h"

#include <algorithm>

#include "widgets/dialogs/chest_dialog.h"

namespace Tavrin::Lumex {

std::optional<TimeSpan> ChestApiSource::SpawnWait() {
  const Chest* chest = chests.Chest();
  const ChestReward* slot = chest ? CurrentSlot(*chest) : nullptr;
  if (slot == nullptr) {
    // Spent: hidden until a later load resets it.
    return std::nullopt;
  }
  if (slot->IsVideoAd) {
    const auto manager = ads ? ads() : nullptr;
    if (!manager) {
      return TimeSpan::Zero();
    }
    return std::max(TimeSpan::Zero(), manager->GetNextResetTime(ChestVideoPlacement) - clock.UtcNow());
  }
  const ChestDefinition* definition = chests.Definition();
  return TimeSpan::FromSeconds(definition ? definition->RespawnTime : 0);
}

bool ChestApiSource::WantsVideo() {
  const Chest* chest = chests.Chest();
  const ChestReward* slot = chest ? CurrentSlot(*chest) : nullptr;
  return slot != nullptr && slot->IsVideoAd && IsAdVideoAvailable(*chest, clock.UtcNow()) && ads && ads();
}

namespace {

// Only the ads manager holds the source: a video that is not watched to its end drops it, which cancels the wait.
Task<bool> PlayChestVideo(AdsManager& manager) {
  TaskSource<bool> source;
  Task<bool> watched = source.GetTask();
  manager.ShowAd(std::string(ChestVideoPlacement), [source = std::move(source)] { source.SetResult(true); });
  return watched;
}

// Where no question may show: the video plays at once when it can, and otherwise nothing is given up.
Task<ChestVideoAnswer> PlayChestVideoAtOnce(std::shared_ptr<AdsManager> manager) {
  if (!manager || !manager->IsRewardedReady(ChestVideoPlacement)) {
    co_return ChestVideoAnswer::NotShown;
  }
  co_return co_await PlayChestVideo(*manager) ? ChestVideoAnswer::Watched : ChestVideoAnswer::Declined;
}

}  // namespace

Task<ChestVideoAnswer> OfferChestVideo(DialogManager* dialogs, std::weak_ptr<AdsManager> ads,
                                       RewardTableDefinition table) {
  const auto playable = [ads] {
    const auto manager = ads.lock();
    return manager && manager->IsRewardedReady(ChestVideoPlacement);
  };
  auto watched = std::make_shared<bool>(false);
  auto question = std::make_shared<ChestDialogData>();
  question->RewardTableDefinition = std::move(table);
  question->HeaderText = ChestVideoHeader;
  question->ConfirmLabelText = ChestVideoConfirm;
  // The button follows the ads service: refused with its reason while no provider can fill.
  question->ConfirmReady = playable;
  question->ConfirmRefusal = NoAdAvailableText;
  question->OnConfirmAction = [ads, watched] {
    if (const auto manager = ads.lock()) {
      // Without a video to show the manager says so, and the question stays to be closed.
      manager->ShowAd(std::string(ChestVideoPlacement), [watched] { *watched = true; });
    }
  };
  // The close button shows only with an action; closing is the answer itself.
  question->OnCancelAction = [] {};
  ChestDialog* asked = co_await dialogs->Show<ChestDialog>(std::move(question), true);
  if (asked == nullptr) {
    co_return co_await PlayChestVideoAtOnce(ads.lock());
  }
  const Ref<ADialog> open(*asked);
  co_await dialogs->Loop().WaitUntil([&] { return *watched || !open || !dialogs->HasOpenThisDialog(*open); });
  if (*watched && open && dialogs->HasOpenThisDialog(*open)) {
    dialogs->Hide(*open);
  }
  if (*watched) {
    co_return ChestVideoAnswer::Watched;
  }
  // Only a video that could have played is given up by closing the question.
  co_return playable() ? ChestVideoAnswer::Declined : ChestVideoAnswer::NotShown;
}

Task<ChestVideoAnswer> ChestApiSource::OfferVideo() {
  const auto manager = ads ? ads() : nullptr;
  if (!manager) {
    co_return ChestVideoAnswer::NotShown;
  }
  if (const auto shown = dialogs ? dialogs() : nullptr) {
    const RewardTableDefinition* table = chests.CurrentRewardTable();
    co_return co_await OfferChestVideo(shown.get(), manager, table ? *table : RewardTableDefinition{});
  }
  co_return co_await PlayChestVideoAtOnce(manager);
}

Task<ChestCollectResult> ChestApiSource::Collect() {
  const ChestResult answer = co_await chests.CollectChest();
  if (answer.HasError()) {
    co_return ChestCollectResult(answer.Error);
  }
  ChestCollectResult collected;
  collected.Reward = answer.Reward;
  co_return collected;
}

Task<Result> ChestApiSource::Cancel() {
  const CancelChestResult answer = co_await chests.CancelChest();
  co_return Result(answer.Error);
}

}  // namespace Tavrin::Lumex
