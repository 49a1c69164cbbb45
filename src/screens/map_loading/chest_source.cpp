#include "screens/map_loading/chest_source.h"

#include <algorithm>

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

Task<bool> ChestApiSource::OfferVideo() {
  const auto manager = ads ? ads() : nullptr;
  if (!manager) {
    co_return false;
  }
  // Only the ads manager holds the source: a video that is not watched to its end drops it, which cancels the wait
  // and leaves the chest where it stands.
  Task<bool> watched = [&manager]() {
    TaskSource<bool> source;
    Task<bool> task = source.GetTask();
    manager->ShowAd(std::string(ChestVideoPlacement), [source = std::move(source)] { source.SetResult(true); });
    return task;
  }();
  co_return co_await std::move(watched);
}

Task<Result> ChestApiSource::Collect() {
  const ChestResult answer = co_await chests.CollectChest();
  co_return Result(answer.Error);
}

Task<Result> ChestApiSource::Cancel() {
  const CancelChestResult answer = co_await chests.CancelChest();
  co_return Result(answer.Error);
}

}  // namespace Tavrin::Lumex
