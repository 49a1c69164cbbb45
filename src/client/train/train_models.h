// What the train screens show of one train, owned or not yet owned, with its seven definitions resolved once: its
// level rows, the highest star level its evolution allows, whether it can be upgraded or evolved, and its sell price.
// A model is a snapshot of the definitions; an owned one reads its train from the cache, so its levels follow the
// upgrades, while the two price flags keep the value of the moment it was built. Cards take their colours from the
// rarity table here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "client/warehouse/client_stock.h"
#include "model/common/definition_set.h"
#include "model/currency/currency.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

class TrainApi;
struct TrainCache;

struct TrainModelDefinitions {
  const TrainDefinition* Train = nullptr;
  const TrainClassDefinition* Class = nullptr;
  const ContentEditionDefinition* ContentEdition = nullptr;
  const TrainRarityDefinition* Rarity = nullptr;
  const TrainStatusDefinition* Status = nullptr;
  const TrainEraDefinition* Era = nullptr;
  const StarLevelChartDefinition* StarLevelChart = nullptr;
};

class TrainModel {
 public:
  // Not owned: the catalogue's card of a train the player has yet to get.
  explicit TrainModel(TrainModelDefinitions definitions) : definitions(definitions) {}
  // Owned: the train is read from the cache at each question.
  TrainModel(TrainModelDefinitions definitions, const TrainCache& trains, Id trainId, bool enoughSoft, bool enoughHard,
             const TrainApi& api, ClientStock& stock)
      : definitions(definitions),
        trains(&trains),
        trainId(trainId),
        api(&api),
        stock(&stock),
        HasEnoughSoftCurrencyForUpgrade(enoughSoft),
        HasEnoughHardCurrencyForUpgrade(enoughHard) {}

  const TrainModelDefinitions& Definitions() const { return definitions; }
  bool IsOwned() const { return trains != nullptr; }
  bool IsPremium() const { return definitions.Status->Name == "Premium"; }
  // Null for a model of a train the player does not own, or one sold since.
  const Lumex::Train* Train() const;

  // The chart row of the train's star level; the chart's lowest row when not owned.
  std::optional<StarLevelDefinition> GetCurrentLevelDefinition() const;
  // The highest row that the evolution level allows; evolution 0 when not owned.
  std::optional<StarLevelDefinition> GetCurrentMaxLevelDefinition() const;
  // The highest chart row whose required evolution is at most the rarity's row of that evolution level.
  std::optional<StarLevelDefinition> GetCurrentMaxLevel(std::int32_t evolutionLevel) const;

  // The questions below are about an owned train, and answer none or false for another.
  std::optional<StarLevelDefinition> GetStarLevelDefinition() const { return GetCurrentLevelDefinition(); }
  std::optional<StarLevelDefinition> GetNextStarLevelDefinition() const;
  bool IsTrainMaxLevel() const;
  bool CanUpgrade() const;
  std::optional<TrainEvolutionLevelDefinition> GetNextEvolutionLevelDefinition() const;
  bool CanEvolve() const;
  std::optional<StarLevelPriceDefinition> GetNextLevelPriceDefinition() const;
  std::optional<StarLevelPriceDefinition> GetCurrentLevelPriceDefinition() const;
  Price GetSellPrice() const;

 private:
  std::optional<StarLevelPriceDefinition> PriceRow(std::int32_t level) const;

  TrainModelDefinitions definitions;
  const TrainCache* trains = nullptr;
  Id trainId = 0;
  const TrainApi* api = nullptr;
  ClientStock* stock = nullptr;

 public:
  bool HasEnoughSoftCurrencyForUpgrade = false;
  bool HasEnoughHardCurrencyForUpgrade = false;
};

// The collection screen: the trains the player owns and the kinds they do not.
struct CollectionModel {
  std::vector<TrainModel> OwnedTrains;
  std::vector<TrainModel> NotOwnedTrains;
};

// The catalogue, grouped by rarity weight, heaviest first.
struct TrainModelWrapper {
  using Groups = std::vector<std::pair<std::int32_t, std::vector<TrainModel>>>;
  Groups OwnedTrainModels;
  Groups NotOwnedTrainModel;

  // Every owned model, group after group, then every model not owned.
  std::vector<const TrainModel*> GetTrainModels() const;
};

struct RarityColor {
  float Red = 0;
  float Green = 0;
  float Blue = 0;
  float Alpha = 1;

  friend bool operator==(const RarityColor&, const RarityColor&) = default;
};

// The colours of a rarity by its name; any other name gets the defaults.
namespace TrainRarityColors {
RarityColor GetPrimaryColor(std::string_view rarityName);
RarityColor GetSecondaryColor(std::string_view rarityName);
RarityColor GetDefaultPrimaryColor();
RarityColor GetDefaultSecondaryColor();
}  // namespace TrainRarityColors

}  // namespace Tavrin::Lumex
