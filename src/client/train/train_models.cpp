/*
 * Builds the models that the train screens show and answers their questions about levels,
 * evolution and prices. TrainApi resolves a train's definitions first and makes a model only when
 * all are found; the catalogue and collection calls repeat this for many trains and leave out
 * those that fail. An owned model keeps the train's id and finds the train in the cache at each
 * question, whereas an unowned one has only its definitions. The catalogue is gathered into rarity
 * groups and sorted once at the end.
 */
#include "client/train/train_models.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "client/train/train_api.h"
#include "model/level/level_helper.h"

namespace Tavrin::Lumex {

// Looked up at each call instead of being kept as a pointer, so a train that has left the cache
// gives null.
const Lumex::Train* TrainModel::Train() const {
  return trains ? trains->Trains.Find(trainId) : nullptr;
}

std::optional<StarLevelDefinition> TrainModel::GetCurrentLevelDefinition() const {
  const auto& rows = definitions.StarLevelChart->StarLevels;
  if (!IsOwned()) {
    // Searches by level, so the chart's rows may be in any order; an empty chart gives none.
    const auto lowest = std::ranges::min_element(rows, {}, &StarLevelDefinition::Level);
    return lowest == rows.end() ? std::nullopt : std::optional(*lowest);
  }
  const Lumex::Train* train = Train();
  // An owned train that is gone, or whose level has no row, gives none and does not fall back to
  // the lowest row.
  const StarLevelDefinition* row = train ? FindLevel(rows, train->StarLevel) : nullptr;
  return row ? std::optional(*row) : std::nullopt;
}

std::optional<StarLevelDefinition> TrainModel::GetCurrentMaxLevelDefinition() const {
  if (!IsOwned()) {
    return GetCurrentMaxLevel(0);
  }
  const Lumex::Train* train = Train();
  return train ? GetCurrentMaxLevel(train->Evolution.Level) : std::nullopt;
}

std::optional<StarLevelDefinition> TrainModel::GetCurrentMaxLevel(std::int32_t evolutionLevel) const {
  // The rarity must have a row for exactly this evolution level. Without one the answer is none,
  // even if the chart has rows that require less.
  const TrainEvolutionLevelDefinition* evolution = FindLevel(definitions.Rarity->EvolutionLevels, evolutionLevel);
  if (evolution == nullptr) {
    return std::nullopt;
  }
  const StarLevelDefinition* highest = nullptr;
  for (const StarLevelDefinition& row : definitions.StarLevelChart->StarLevels) {
    // Scans the whole chart, so row order does not matter. If levels 1 to 3 require evolution 0
    // and levels 4 and 5 require 1, evolution 0 gives level 3 and evolution 1 gives level 5.
    if (row.RequiredEvolutionLevel <= evolution->Level && (highest == nullptr || row.Level > highest->Level)) {
      highest = &row;
    }
  }
  return highest ? std::optional(*highest) : std::nullopt;
}

std::optional<StarLevelDefinition> TrainModel::GetNextStarLevelDefinition() const {
  const Lumex::Train* train = Train();
  // Looks only for the next row and ignores the evolution limit: a train at level 3 gets row 4
  // even when its evolution stops at 3, so a row here does not mean that CanUpgrade holds.
  const StarLevelDefinition* row =
      train ? FindLevel(definitions.StarLevelChart->StarLevels, train->StarLevel + 1) : nullptr;
  return row ? std::optional(*row) : std::nullopt;
}

// False also when the train or its highest row is missing, so it does not by itself mean that an
// upgrade is possible.
bool TrainModel::IsTrainMaxLevel() const {
  const Lumex::Train* train = Train();
  const auto highest = GetCurrentMaxLevelDefinition();
  return train != nullptr && highest && train->StarLevel == highest->Level;
}

bool TrainModel::CanUpgrade() const {
  const Lumex::Train* train = Train();
  const auto highest = GetCurrentMaxLevelDefinition();
  // A found train implies the owned constructor, which also set api, so the pointer is valid once
  // the first test passes. The question goes to the api each time, so the answer can differ from
  // the stored HasEnoughSoftCurrencyForUpgrade.
  return train != nullptr && highest && train->StarLevel < highest->Level &&
         !api->CanUpgradeTrain(trainId, true).HasError();
}

std::optional<TrainEvolutionLevelDefinition> TrainModel::GetNextEvolutionLevelDefinition() const {
  const Lumex::Train* train = Train();
  const TrainEvolutionLevelDefinition* row =
      train ? FindLevel(definitions.Rarity->EvolutionLevels, train->Evolution.Level + 1) : nullptr;
  return row ? std::optional(*row) : std::nullopt;
}

bool TrainModel::CanEvolve() const {
  const auto next = GetNextEvolutionLevelDefinition();
  // Having a next row implies an owned model, hence a stock to ask. Only the price is checked; the
  // star level plays no part.
  return next && !stock->HasEnough(next->UpgradePrice).HasError();
}

// Logs a missing row, so callers can pass on the empty result without reporting it again.
std::optional<StarLevelPriceDefinition> TrainModel::PriceRow(std::int32_t level) const {
  const StarLevelPriceDefinition* row = FindLevel(definitions.Status->UpgradeLevelPriceDefinitions, level);
  if (row == nullptr) {
    LogManager::GetLogger("TrainModel")
        .Error("Missing Price for level: {Level} in status definition id: {Id}", level, definitions.Status->Id);
    return std::nullopt;
  }
  return *row;
}

std::optional<StarLevelPriceDefinition> TrainModel::GetNextLevelPriceDefinition() const {
  const Lumex::Train* train = Train();
  // The row of the level to be reached holds the price: a train at level 4 reads row 5. At the
  // last priced level this logs a missing row.
  return train ? PriceRow(train->StarLevel + 1) : std::nullopt;
}

std::optional<StarLevelPriceDefinition> TrainModel::GetCurrentLevelPriceDefinition() const {
  const Lumex::Train* train = Train();
  return train ? PriceRow(train->StarLevel) : std::nullopt;
}

// A default Price stands for an unowned train or a missing row, so the caller cannot tell these
// cases from it.
Price TrainModel::GetSellPrice() const {
  const auto row = GetCurrentLevelPriceDefinition();
  return row ? row->SellTrainPrice : Price();
}

// The pointers lead into this wrapper's own vectors, so they are valid only while it lives and its
// groups stay unchanged.
std::vector<const TrainModel*> TrainModelWrapper::GetTrainModels() const {
  std::vector<const TrainModel*> all;
  for (const Groups* groups : {&OwnedTrainModels, &NotOwnedTrainModel}) {
    for (const auto& [weight, models] : *groups) {
      for (const TrainModel& model : models) {
        all.push_back(&model);
      }
    }
  }
  return all;
}

namespace {

struct RarityColors {
  std::string_view Name;
  RarityColor Primary;
  RarityColor Secondary;
};

constexpr RarityColor DefaultPrimary{0.91F, 0.9F, 0.87F, 1};
constexpr RarityColor DefaultSecondary{0.72F, 0.72F, 0.67F, 1};
// Each secondary colour is the primary times 0.8, rounded to three places: the red of Common,
// 0.776, gives 0.621. The defaults above do not follow this.
constexpr RarityColors Colors[] = {
    {"Common", {0.776F, 0.827F, 0.851F, 1}, {0.621F, 0.662F, 0.681F, 1}},
    {"Rare", {0.702F, 0.863F, 1, 1}, {0.562F, 0.69F, 0.8F, 1}},
    {"Epic", {0.961F, 0.784F, 0.906F, 1}, {0.769F, 0.627F, 0.725F, 1}},
    {"Legendary", {0.953F, 0.8F, 0.522F, 1}, {0.762F, 0.64F, 0.418F, 1}},
};

// The name must match exactly, including case; null tells the callers to use their default.
const RarityColors* ColorsOf(std::string_view name) {
  const auto found = std::ranges::find(Colors, name, &RarityColors::Name);
  return found == std::end(Colors) ? nullptr : &*found;
}

// Appends to the group of the weight, made at the end when the weight is new.
void AddToGroup(TrainModelWrapper::Groups& groups, std::int32_t weight, TrainModel model) {
  auto group = std::ranges::find(groups, weight, &std::pair<std::int32_t, std::vector<TrainModel>>::first);
  if (group == groups.end()) {
    groups.emplace_back(weight, std::vector<TrainModel>());
    // Growing the vector can move its elements and invalidates the old end, so the iterator is
    // taken again.
    group = std::prev(groups.end());
  }
  group->second.push_back(std::move(model));
}

void SortHeaviestFirst(TrainModelWrapper::Groups& groups) {
  // Each weight has one group, so the order of equals never arises.
  std::ranges::sort(groups, std::ranges::greater(), &std::pair<std::int32_t, std::vector<TrainModel>>::first);
}

}  // namespace

namespace TrainRarityColors {
RarityColor GetPrimaryColor(std::string_view rarityName) {
  const RarityColors* colors = ColorsOf(rarityName);
  return colors ? colors->Primary : DefaultPrimary;
}
RarityColor GetSecondaryColor(std::string_view rarityName) {
  const RarityColors* colors = ColorsOf(rarityName);
  return colors ? colors->Secondary : DefaultSecondary;
}
RarityColor GetDefaultPrimaryColor() {
  return DefaultPrimary;
}
RarityColor GetDefaultSecondaryColor() {
  return DefaultSecondary;
}
}  // namespace TrainRarityColors

// Stops at the first definition that is missing and logs it. TrainModel reads its definitions
// without null checks, so a partly filled set must not reach it. The owned flag changes only the
// wording of one log line.
std::optional<TrainModelDefinitions> TrainApi::ResolveModelDefinitions(Id definitionId, bool owned) const {
  TrainModelDefinitions resolved;
  resolved.Train = definitions.Find<TrainDefinition>(definitionId);
  if (resolved.Train == nullptr) {
    logger.Error("Could not find train definition with id: {Id}", definitionId);
    return std::nullopt;
  }
  const TrainDefinition& train = *resolved.Train;
  resolved.Class = definitions.Find<TrainClassDefinition>(train.ClassDefinitionId);
  if (resolved.Class == nullptr) {
    logger.Error("Could not find train class definition with id: {Id}", train.ClassDefinitionId);
    return std::nullopt;
  }
  resolved.Rarity = definitions.Find(train.RarityDefinitionId);
  if (resolved.Rarity == nullptr) {
    logger.Error("Could not find train rarity definition with id: {Id}", train.RarityDefinitionId.DefinitionId);
    return std::nullopt;
  }
  resolved.Status = definitions.Find(train.StatusDefinitionId);
  if (resolved.Status == nullptr) {
    logger.Error("Could not find train status definition with id: {Id}", train.StatusDefinitionId.DefinitionId);
    return std::nullopt;
  }
  resolved.ContentEdition = definitions.Find<ContentEditionDefinition>(train.ContentEditionDefinitionId);
  if (resolved.ContentEdition == nullptr) {
    // The two builders word this one differently.
    if (owned) {
      logger.Error("Could not find  content edition definition with id: {Id}", train.ContentEditionDefinitionId);
    } else {
      logger.Error("Could not find content edition definition with id: {Id}", train.ContentEditionDefinitionId);
    }
    return std::nullopt;
  }
  resolved.StarLevelChart = definitions.Find(train.StarLevelChartDefinitionId);
  if (resolved.StarLevelChart == nullptr) {
    logger.Error("Could not find  star level chart definition with id: {Id}",
                 train.StarLevelChartDefinitionId.DefinitionId);
    return std::nullopt;
  }
  resolved.Era = definitions.Find<TrainEraDefinition>(train.EraDefinitionId);
  if (resolved.Era == nullptr) {
    logger.Error("Could not find era definition with id: {Id}", train.EraDefinitionId);
    return std::nullopt;
  }
  return resolved;
}

std::optional<TrainModel> TrainApi::GetOwnedTrainModel(Id trainId) const {
  const Lumex::Train* train = trains.Trains.Find(trainId);
  if (train == nullptr) {
    logger.Error("Missing train with id {Id}", trainId);
    return std::nullopt;
  }
  const auto resolved = ResolveModelDefinitions(train->Definition.DefinitionId, true);
  if (!resolved) {
    return std::nullopt;
  }
  // True asks CanUpgradeTrain about soft currency and false about hard; both flags are fixed here.
  // The model keeps pointers to the cache, this api and the stock, so it must not outlive them.
  return TrainModel(*resolved, trains, trainId, !CanUpgradeTrain(trainId, true).HasError(),
                    !CanUpgradeTrain(trainId, false).HasError(), *this, stock);
}

std::optional<TrainModel> TrainApi::GetOwnedTrainModelByDefinitionId(Id definitionId, Id mapId) const {
  for (const auto& [id, train] : trains.Trains) {
    if (train.Definition.DefinitionId == definitionId && train.MapId == mapId) {
      // The first match decides: if its definitions do not resolve, the result is none and no
      // other train is tried.
      return GetOwnedTrainModel(id);
    }
  }
  return std::nullopt;
}

std::optional<TrainModel> TrainApi::GetUnownedTrainModel(Id definitionId) const {
  const auto resolved = ResolveModelDefinitions(definitionId, false);
  return resolved ? std::optional(TrainModel(*resolved)) : std::nullopt;
}

std::optional<TrainModelWrapper> TrainApi::GetAllTrainModels() const {
  const auto all = definitions.All<TrainDefinition>();
  if (all.empty()) {
    logger.Error("Could not find any train definitions");
    return std::nullopt;
  }
  std::vector<Id> ids;
  for (const auto& definition : all) {
    ids.push_back(definition->Id);
  }
  return GetAllTrainModelsByDefinitionId(ids);
}

// A definition with two owned trains gives two owned models, one with no train gives a single
// unowned model, and an id listed twice is handled twice.
TrainModelWrapper TrainApi::GetAllTrainModelsByDefinitionId(const std::vector<Id>& definitionIds) const {
  TrainModelWrapper wrapper;
  for (const Id definitionId : definitionIds) {
    bool owned = false;
    for (const auto& [id, train] : trains.Trains) {
      if (train.Definition.DefinitionId != definitionId) {
        continue;
      }
      // Set before the model is built, so an owned train whose definitions do not resolve is left
      // out and does not show up as unowned.
      owned = true;
      if (auto model = GetOwnedTrainModel(id)) {
        const std::int32_t weight = model->Definitions().Rarity->Weight;
        AddToGroup(wrapper.OwnedTrainModels, weight, std::move(*model));
      }
    }
    if (!owned) {
      if (auto model = GetUnownedTrainModel(definitionId)) {
        const std::int32_t weight = model->Definitions().Rarity->Weight;
        AddToGroup(wrapper.NotOwnedTrainModel, weight, std::move(*model));
      }
    }
  }
  // Groups were added in the order their weights first appeared, so weights 1, 3, 2 become 3, 2,
  // 1; models inside a group keep their order.
  SortHeaviestFirst(wrapper.OwnedTrainModels);
  SortHeaviestFirst(wrapper.NotOwnedTrainModel);
  return wrapper;
}

std::optional<CollectionModel> TrainApi::GetCollectionModel() const {
  const auto all = definitions.All<TrainDefinition>();
  if (all.empty()) {
    logger.Error("Could not find any train definitions");
    return std::nullopt;
  }
  CollectionModel collection;
  for (const auto& definition : all) {
    // The map is not compared, so a train on any map makes its definition owned.
    const bool owned = std::ranges::any_of(
        trains.Trains, [&](const auto& entry) { return entry.second.Definition.DefinitionId == definition->Id; });
    if (!owned) {
      if (auto model = GetUnownedTrainModel(definition->Id)) {
        collection.NotOwnedTrains.push_back(std::move(*model));
      }
    }
  }
  // Owned trains come one model per train, in the cache's order, ungrouped.
  for (const auto& [id, train] : trains.Trains) {
    if (auto model = GetOwnedTrainModel(id)) {
      collection.OwnedTrains.push_back(std::move(*model));
    }
  }
  return collection;
}

}  // namespace Tavrin::Lumex
