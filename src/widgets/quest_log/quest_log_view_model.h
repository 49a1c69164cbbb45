// The quests of the active map as the quest log, its cards and the quest checks see them: quest stations, building
// sites and live-ops event quests, each read through one view over the client's cached record at the time of the call.
// A view owns nothing and is made afresh whenever the list is gathered; reading a station's or site's progress books
// the trains that have arrived into the cached record, as the destination's own screen does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "client/construction/construction_api.h"
#include "client/quest_station/quest_station_api.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "model/map/spawn_info.h"
#include "sdk/texts/texts.h"
#include "widgets/quest_check.h"

namespace Tavrin::Lumex {

// A quest's record as a destination of trains.
struct QuestDestination {
  Id DestinationId = 0;
  std::string_view DestinationType;
  Assignments* Assignment = nullptr;
};

// Whether the part of the map where a spawn point stands is open to the player, with every destination it depends on
// placed.
using SpawnAvailability = std::function<bool(const SpawnDefinition&)>;

class IQuestLogViewModel : public IQuestLogEntry {
 public:
  using IQuestLogEntry::IsCurrentTaskFinished;

  virtual QuestDestination Destination() const = 0;
  virtual bool IsCurrentTaskFinished(DateTime time) const = 0;
  virtual std::string GetLarge2DAssetKey() const = 0;
  virtual std::optional<Lumex::SpawnInfo> GetSpawnInfo() const = 0;
  // "" and 0, after logging, for a currency that the definitions lack.
  virtual std::string GetCurrentTaskCurrencyAsset2DKey(std::int32_t taskIndex) const = 0;
  virtual Id GetCurrentTaskCurrencyId(std::int32_t taskIndex) const = 0;
  virtual std::int32_t GetCurrentTaskProgress() const = 0;
  virtual std::int32_t GetCurrentTaskAmountNeeded() const = 0;
  virtual std::string GetQuestGiverName() const = 0;
  virtual std::string GetAvatarAsset2DKey() const = 0;
  virtual std::int32_t GetQuestCount() const = 0;
  virtual std::vector<RewardRowDefinition> GetCurrentTaskRewards() const = 0;
  virtual float GetCurrentTaskOnRailTime(std::int32_t taskIndex) const = 0;
  // The quest belongs to the map's main storyline.
  virtual bool MainQuest() const = 0;
  // The giver repeats the last task, whose reward the player has claimed before.
  virtual bool InfinityQuest() const = 0;
  // The train rarities the giver takes, the first of which its card shows; none for a giver of no rarity.
  virtual std::vector<Selection<TrainRarityDefinition>> Rarities() const { return {}; }

  Id DestinationId() const override { return Destination().DestinationId; }
};

// What every view reads besides its record.
struct QuestLogServices {
  const IClock& Clock;
  const ITextsApi& Texts;
  const DefinitionSet& Definitions;
  SpawnAvailability IsSpawnAvailable;
  // Which stations the player has finished; without it none has.
  const QuestCheckHelper* Checks = nullptr;
};

// How each kind of delivery quest keeps its task in hand.
template <typename Record>
struct DeliveryQuestKind;

template <>
struct DeliveryQuestKind<QuestStation> {
  using Definition = QuestStationDefinition;
  // None once the list has run out.
  static std::optional<std::int32_t> CurrentIndex(const QuestStation& station) {
    return station.CurrentQuestTask ? std::optional(station.CurrentQuestTask->DefinitionIndex) : std::nullopt;
  }
};

template <>
struct DeliveryQuestKind<Construction> {
  using Definition = ConstructionDefinition;
  static std::optional<std::int32_t> CurrentIndex(const Construction& site) {
    return site.IsCompleted ? std::nullopt : std::optional(site.CurrentConstructionTask.DefinitionIndex);
  }
};

// A quest station, or a building site: a list of delivery tasks with the one in hand. A station whose list has run out
// and a completed site both read as their last task done, delivered in full.
template <typename Record>
class DeliveryQuestViewModel final : public IQuestLogViewModel {
 public:
  using Definition = typename DeliveryQuestKind<Record>::Definition;

  DeliveryQuestViewModel(Record& record, const Definition& definition, QuestLogServices services)
      : record(&record), definition(&definition), services(std::move(services)) {}

  using IQuestLogViewModel::IsCurrentTaskFinished;

  QuestDestination Destination() const override { return {record->Id, Record::DestinationType, &record->Assignment}; }
  bool IsCurrentTaskFinished() const override { return IsCurrentTaskFinished(services.Clock.UtcNow()); }
  bool IsCurrentTaskFinished(DateTime time) const override;
  int GetCurrentTaskIndex() const override;
  std::string GetLarge2DAssetKey() const override;
  std::optional<Lumex::SpawnInfo> GetSpawnInfo() const override { return record->SpawnInfo; }
  std::string GetCurrentTaskCurrencyAsset2DKey(std::int32_t taskIndex) const override;
  Id GetCurrentTaskCurrencyId(std::int32_t taskIndex) const override;
  std::int32_t GetCurrentTaskProgress() const override;
  std::int32_t GetCurrentTaskAmountNeeded() const override;
  std::string GetQuestGiverName() const override { return services.Texts.GetText(definition->NpcNameKey); }
  std::string GetAvatarAsset2DKey() const override { return definition->AvatarPin.Asset2DKey; }
  std::int32_t GetQuestCount() const override { return static_cast<std::int32_t>(definition->TaskDefinitions.size()); }
  std::vector<RewardRowDefinition> GetCurrentTaskRewards() const override;
  bool IsStationMiniZoneAvailable() const override;
  bool IsTaskCompleted(int taskIndex) const override { return IsDone() || taskIndex < GetCurrentTaskIndex(); }
  float GetCurrentTaskOnRailTime(std::int32_t taskIndex) const override;
  bool MainQuest() const override { return definition->MainConstructionType; }
  bool InfinityQuest() const override;
  std::vector<Selection<TrainRarityDefinition>> Rarities() const override { return definition->RarityDefinitions; }

  friend bool operator==(const DeliveryQuestViewModel& left, const DeliveryQuestViewModel& right) {
    return left.record == right.record && left.definition == right.definition;
  }

 private:
  // No task is left in hand.
  bool IsDone() const;
  std::int32_t ProgressAt(DateTime time) const;
  const CurrencyDefinition* CurrencyOf(std::int32_t taskIndex, std::string_view operation) const;

  Record* record;
  const Definition* definition;
  QuestLogServices services;
  mutable const SpawnDefinition* spawn = nullptr;
  Logger logger = LogManager::GetLogger("QuestLogViewModel");
};

using QuestLogQuestStationViewModel = DeliveryQuestViewModel<QuestStation>;
using QuestLogConstructionViewModel = DeliveryQuestViewModel<Construction>;

using QuestLogList = std::vector<std::shared_ptr<IQuestLogViewModel>>;

class LiveOpsEventApi;

// The quests of a map in the quest log's order: its quest stations, then its building sites, each in the order their
// client copies keep them, then the running live-ops event's quests. Records whose definition is missing are left out.
QuestLogList GatherQuestLog(Id mapId, QuestStationCache& stations, ConstructionApi& constructions,
                            const QuestLogServices& services, LiveOpsEventApi* liveOps = nullptr);

}  // namespace Tavrin::Lumex
