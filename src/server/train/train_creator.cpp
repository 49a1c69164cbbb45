/*
 * Turns a list of train definition ids into trains for the session's user, or into a sell price
 * where no train can be given. `Create` first reads the context for a store's offer, which can
 * replace the requested ids, then gathers the trains the user already owns and settles each id
 * against both. `NewTrain` stores and saves one train at a time. Analytics events go out in a last
 * pass over the results.
 */
#include "server/train/train_creator.h"

#include <algorithm>

#include "model/level/level_helper.h"
#include "model/train/train_analytics.h"

namespace Tavrin::Lumex {

namespace {

// Returns the first record whose dynamic type is exactly `Data`; a record of a class derived from
// it does not match. The null test must come first, since `typeid` on a null pointer's target
// throws.
template <typename Data>
const Data* ContextOf(const Context& context) {
  for (const auto& record : context.ContextData) {
    const ContextData* data = record.get();
    if (data != nullptr && typeid(*data) == typeid(Data)) {
      return static_cast<const Data*>(data);
    }
  }
  return nullptr;
}

}  // namespace

// A definition bound to `IndependentMapId` keeps that id whatever map the caller names; the others
// take the caller's map.
std::shared_ptr<Train> TrainCreator::NewTrain(const Session& session, const TrainDefinition& definition, Id mapId,
                                              Id continentId) {
  auto train = trains.Add(
      std::make_shared<Train>(Train{.UserId = session.UserId,
                                    .MapId = definition.MapDefinitionId == IndependentMapId ? IndependentMapId : mapId,
                                    .ContinentId = continentId,
                                    .Definition = definition.Id}));
  trains.Save();
  return train;
}

std::vector<TrainReceiveResult> TrainCreator::Create(const Context& context, std::vector<Id> definitionIds, Id mapId,
                                                     Id continentId, bool includeIndependent) {
  std::vector<const TrainDefinition*> storeTrains;
  if (const auto* guaranteed = ContextOf<TrainGachaGuaranteedData>(context);
      guaranteed && !guaranteed->DefinitionGachaGuaranteedTrains.empty()) {
    for (const auto& selection : guaranteed->DefinitionGachaGuaranteedTrains) {
      if (const TrainDefinition* definition = definitions.Find(selection)) {
        storeTrains.push_back(definition);
      }
    }
    const auto& list = guaranteed->DefinitionGachaGuaranteedTrains;
    // One randomly drawn entry replaces all the ids the caller passed, while the whole list stays
    // in `storeTrains` as possible substitutes.
    definitionIds = {list[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(list.size())))].DefinitionId};
  } else if (const auto* change = ContextOf<TrainChangeData>(context)) {
    // A change list only supplies substitutes; the requested ids stay as they are.
    for (const Id id : change->TrainDefinitionIds) {
      if (const TrainDefinition* definition = definitions.Find<TrainDefinition>(id)) {
        storeTrains.push_back(definition);
      }
    }
  }

  const Session& session = context.Session;
  std::vector<std::shared_ptr<Train>> owned;
  for (const auto& train : trains.GetAll()) {
    if (train->UserId == session.UserId && (train->MapId == mapId || (includeIndependent && train->IsIndependent()))) {
      owned.push_back(train);
    }
  }
  const auto ownedOf = [&](Id definitionId) {
    const auto found =
        std::ranges::find_if(owned, [&](const auto& train) { return train->Definition.DefinitionId == definitionId; });
    return found == owned.end() ? nullptr : *found;
  };

  std::vector<TrainReceiveResult> results;
  for (const Id id : definitionIds) {
    const TrainDefinition* definition = definitions.Find<TrainDefinition>(id);
    if (definition == nullptr) {
      continue;
    }
    const auto duplicate = ownedOf(id);
    const TrainDefinition* given = definition;
    if (duplicate) {
      // A substitute must share the rarity and not be owned yet, so the duplicate itself is passed
      // over when it is in the list.
      const auto other = std::ranges::find_if(storeTrains, [&](const TrainDefinition* store) {
        return store->RarityDefinitionId == definition->RarityDefinitionId && !ownedOf(store->Id);
      });
      given = other == storeTrains.end() ? nullptr : *other;
    }
    if (given != nullptr) {
      // The new train joins `owned` at once so that a repeated id counts as a duplicate. With ids
      // {5, 5}, no train 5 owned and no store list, the first is received and the second
      // converted.
      owned.push_back(NewTrain(session, *given, mapId, continentId));
      results.push_back({.TrainReceiveType = TrainReceiveType::Receive, .Train = owned.back()});
      continue;
    }
    const TrainStatusDefinition* status = definitions.Find(definition->StatusDefinitionId);
    // The sell price follows the star level of the train already owned. Without a status
    // definition or a row for that level the reward is an empty `Price`.
    const StarLevelPriceDefinition* row =
        status ? FindLevel(status->UpgradeLevelPriceDefinitions, duplicate->StarLevel) : nullptr;
    results.push_back({.TrainReceiveType = TrainReceiveType::Convert,
                       .Train = duplicate,
                       .ConvertReward = row ? row->SellTrainPrice : Price()});
  }
  for (const TrainReceiveResult& result : results) {
    if (result.TrainReceiveType != TrainReceiveType::Receive || !result.Train) {
      continue;
    }
    CreateTrainAnalyticsEvent created;
    static_cast<TrainEventData&>(created) = TrainEventDataOf(*result.Train, definitions.Find(result.Train->Definition));
    analytics.Send(created);
  }
  return results;
}

}  // namespace Tavrin::Lumex
