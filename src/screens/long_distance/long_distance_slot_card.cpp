/*
 * Fills one slot card of the long-distance screen and keeps its trip text current. The binding
 * reduces a slot reward to the first row of each table, and the card hands those rows to its
 * reward components, which load their icons side by side. LoadData must run before UpdateTrip,
 * because it stores the trip's end and the services that UpdateTrip reads on later ticks.
 */
#include "screens/long_distance/long_distance_slot_card.h"

#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "model/reward/gatcha_chest.h"

namespace Tavrin::Lumex {

using namespace LongDistanceSlotLook;

namespace {

// The picture key of the reward's definition of that kind, by `key`; none, with an error, where content lacks it.
template <typename Definition, typename Key>
std::optional<std::string> IconKeyOf(const DefinitionSet* definitions, Id id, std::string_view kind, Key key) {
  // The callable picks the field that holds the picture's name, since currencies, trains and
  // chests keep it in different ones.
  const auto* definition = definitions->Find<Definition>(id);
  if (!definition) {
    Log::Error(fmt::format("Could not find {} definition with id: {}", kind, id));
    return std::nullopt;
  }
  return key(*definition);
}

}  // namespace

// Empty tables keep their place, so that an index here matches the same index in the card's reward
// components. Three tables of which the second has no rows give row, none, row, and the second
// component shows as locked. Without a reward the list is empty and no component is loaded.
std::vector<std::optional<RewardRow>> LongDistanceDestinationSlotRewardDataBinding::GetCommonRewards() const {
  std::vector<std::optional<RewardRow>> rows;
  if (!reward) {
    return rows;
  }
  for (const RewardTable& table : reward->CommonRewards) {
    rows.push_back(table.Rewards.empty() ? std::nullopt : std::optional<RewardRow>(table.Rewards.front()));
  }
  return rows;
}

// None covers three cases: no reward, no premium table, or a premium table without rows. Unlike an
// empty common table, which locks its component, this makes the card skip the premium component.
std::optional<RewardRow> LongDistanceDestinationSlotRewardDataBinding::GetPremiumReward() const {
  if (!reward || !reward->PremiumReward || reward->PremiumReward->Rewards.empty()) {
    return std::nullopt;
  }
  return reward->PremiumReward->Rewards.front();
}

Task<> LongDistanceRewardComponent::LoadData(std::optional<RewardRow> row, SlotCardServices services) {
  if (!row) {
    Log::Error("No reward row found.");
    animator->SetTrigger(RewardLocked);
    co_return;
  }
  amountText->SetText(fmt::format("{}", row->Amount));
  const std::string& type = row->Reference.Type;
  const Id id = row->Reference.DefinitionId;
  // The optional holds a value from the start, so a reward type outside the three below still
  // reaches the icon load and the unlock. Only a definition that was looked up and not found
  // empties it and stops the load.
  std::optional<std::string> key = std::string();
  if (type == CurrencyRewardType) {
    key = IconKeyOf<CurrencyDefinition>(services.Definitions, id, "currency",
                                        [](const auto& currency) { return currency.Asset2DKey.Asset2DKey; });
  } else if (type == TrainRewardType) {
    key = IconKeyOf<TrainDefinition>(services.Definitions, id, "train",
                                     [](const auto& train) { return train.Large2DAssetKey; });
  } else if (type == GatchaChestRewardType) {
    key = IconKeyOf<GatchaChestDefinition>(services.Definitions, id, "gatcha chest",
                                           [](const auto& chest) { return chest.Asset2DKey; });
  }
  if (!key) {
    co_return;
  }
  // The unlock is triggered after the icon has loaded, so the animation does not start over the
  // previous picture.
  co_await rewardIcon->LoadIconImage(std::move(*key));
  animator->SetTrigger(RewardUnlocked);
}

Task<> LongDistanceDestinationSlotPoolable::LoadData(LongDistanceDestinationSlotDataBinding binding,
                                                     SlotCardServices services) {
  const auto text = [&](std::string_view key) { return services.Text ? services.Text(key) : std::string(key); };
  const std::string& name = binding.LongDistanceDestinationSlotDefinition.Name;
  destinationName->SetText(text(name));
  if (auto* caption = timerCaption.Get()) {
    caption->SetText(text(LongDistanceSlotTexts::EndsIn));
  }
  // Kept because UpdateTrip is given only the time and needs the same text and time formatters.
  shownWith = services;
  const Assignments& trips = binding.LongDistanceDestinationSlot.Assignment;
  // Only the first assignment counts for the card, both for the trip's end here and for the train
  // shown below.
  tripEnds = trips.empty() ? std::nullopt : std::optional<DateTime>(trips.begin()->second.TimerData.StopJourneyTime);
  // The label's parent is switched, so whatever is grouped with the trip text hides along with it.
  if (auto* trip = tripText.Get(); trip && trip->Object().Parent()) {
    trip->Object().Parent()->SetActive(tripEnds.has_value());
  }
  if (trips.empty()) {
    assignmentStateAnimator->SetTrigger(NonAssigned);
  } else {
    assignmentStateAnimator->SetTrigger(Assigned);
    const Id trainId = trips.begin()->first;
    const Train* train = services.Trains ? services.Trains->Find(trainId) : nullptr;
    if (!train) {
      Log::Error(fmt::format("Train with id {} does not exist", trainId));
      co_return;
    }
    const auto* definition = services.Definitions->Find(train->Definition);
    if (!definition) {
      Log::Error(fmt::format("Could not find train definition with id: {}", train->Definition.DefinitionId));
      co_return;
    }
    co_await trainThumbnail->SetImage(definition->Large2DAssetKey);
  }
  std::vector<Task<>> loads;
  const auto common = binding.SlotRewardDataBinding.GetCommonRewards();
  // The smallest of three counts wins: with 2 reward slots at this level, 3 tables and 4
  // components, 2 are loaded. The max keeps a negative slot count from turning into a huge
  // unsigned number.
  const auto shown = static_cast<std::size_t>(std::max(0, binding.LongDistanceDestinationLevelDefinition.RewardSlots));
  for (std::size_t index = 0; index < shown && index < common.size() && index < commonRewards.size(); ++index) {
    loads.push_back(commonRewards[index]->LoadData(common[index], services));
  }
  if (auto premium = binding.SlotRewardDataBinding.GetPremiumReward(); premium && premiumReward) {
    loads.push_back(premiumReward->LoadData(std::move(premium), services));
  }
  co_await WhenAll(std::move(loads));
}

// A trip ending at 12:00 reads at 11:45 as on its way, with 15 minutes on a second line; at 12:00
// exactly it reads as arrived. Without a stored end the text is the on-its-way one, with no time.
void LongDistanceDestinationSlotPoolable::UpdateTrip(DateTime now) {
  auto* text = tripText.Get();
  if (text == nullptr) {
    return;
  }
  const bool underWay = tripEnds && *tripEnds > now;
  // Once the trip is over the train waits at the slot for its reward to be collected.
  const std::string_view key = underWay || !tripEnds ? LongDistanceSlotTexts::OnItsWay : LongDistanceSlotTexts::Arrived;
  std::string words = shownWith.Text ? shownWith.Text(key) : std::string(key);
  if (underWay && shownWith.Time) {
    words += "\n" + shownWith.Time(*tripEnds - now);
  }
  text->SetText(std::move(words));
}

}  // namespace Tavrin::Lumex
