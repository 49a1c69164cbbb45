/*
 * Places branch offices on new maps and lets a player pay to unlock one, which moves them to the
 * continent's next map. Unlock runs its own tests first, then has BranchOfficeCompleter switch the
 * active map, then takes the payment and marks the office. Both classes work on the same session,
 * so the active map id changes partway through Unlock. Creation is driven from the map side
 * through CreateOn, which gathers a map's spawn points and passes them to Create.
 */
#include "server/branch_office/branch_office_service.h"

#include <algorithm>

#include <fmt/format.h>

#include "server/assignment/map_removal.h"

namespace Tavrin::Lumex {

Result BranchOfficeCompleter::CompleteMap(Session& session) {
  const auto continent = continents.Get(session.ActiveContinentId);
  const ContinentDefinition* definition = continent ? definitions.Find(continent->Definition) : nullptr;
  if (definition == nullptr) {
    return Result(fmt::format("Continent with id {} was not found", session.ActiveContinentId));
  }
  const auto completed = maps.Get(session.ActiveMapId);
  if (!completed) {
    return Result(fmt::format("Map with id: {} does not exist.", session.ActiveMapId));
  }
  const auto& order = definition->MapDefinitions;
  // The continent definition's list gives the order of play. With maps 10, 20 and 30, a player on
  // 20 goes on to 30, and one on 30 has nowhere to go.
  const auto current =
      std::ranges::find(order, completed->Definition.DefinitionId, &Selection<MapDefinition>::DefinitionId);
  // The first test catches a map that isn't in this continent's list, the second the last map.
  // They must stay in this order, since stepping past end() is undefined.
  if (current == order.end() || current + 1 == order.end()) {
    return Result(fmt::format("There is no map after map {} on continent {}", completed->Definition.DefinitionId,
                              definition->Id));
  }
  const Id nextDefinition = (current + 1)->DefinitionId;
  const MapDefinition* nextMap = definitions.Find<MapDefinition>(nextDefinition);
  if (nextMap == nullptr) {
    return Result(fmt::format("Map definition id: {} was not found", nextDefinition));
  }
  // The office opens the way to the next map only for a player who may enter it.
  if (session.PlayerLevel < nextMap->RequiredLevel) {
    logger.Error("CompleteMap: map {MapId} needs level {Required}, the player is {Level}", nextDefinition,
                 nextMap->RequiredLevel, session.PlayerLevel);
    return Result(std::string(BranchOfficeTexts::OfficeLowLevel));
  }
  const auto next = creator.CreateMap(session, nextDefinition, continent->Id);
  // The map handed back may already be in the list, and adding it again would leave a duplicate
  // id. New ids go at the end, which is where the battle pass's LastMapName looks.
  if (std::ranges::find(continent->Maps, next->Id) == continent->Maps.end()) {
    continent->Maps.push_back(next->Id);
  }
  // The active map is kept both on the continent and in the session; changing just one would leave
  // the two disagreeing about where the player is.
  continent->ActiveMap = next->Id;
  session.ActiveMapId = next->Id;
  continents.Save();
  return {};
}

BranchOfficeService::BranchOfficeService(BranchOfficeServiceParts parts) : parts(parts) {
  Register(BranchOfficeActions::LoadBranchOffices, &BranchOfficeService::LoadBranchOffices);
  Register(BranchOfficeActions::Unlock, &BranchOfficeService::Unlock);
}

LoadBranchOfficesResult BranchOfficeService::LoadBranchOffices(Session& session,
                                                               const LoadBranchOfficesRequest& /*request*/) {
  LoadBranchOfficesResult result;
  result.BranchOffices = parts.Offices.GetByMapId(session.ActiveMapId);
  return result;
}

BranchOfficeUnlockResult BranchOfficeService::Unlock(Context& context, const BranchOfficeUnlockRequest& request) {
  using Answer = BranchOfficeUnlockResult;
  Session& session = context.Session;
  const auto office = parts.Offices.Get(request.BranchOfficeId);
  if (!office) {
    logger.Error("Unlock: Unlock Error getting branchOffice {Id}", request.BranchOfficeId);
    return Answer(std::string(BranchOfficeTexts::NotFound));
  }
  if (office->Unlocked) {
    logger.Error("Unlock: BranchOffice {Id} is already unlocked", request.BranchOfficeId);
    return Answer(std::string(BranchOfficeTexts::AlreadyUnlocked));
  }
  // Only an office of the map the player is on moves them on from it, as the load answers those alone.
  if (office->MapId != session.ActiveMapId) {
    logger.Error("Unlock: BranchOffice {Id} is not on the active map {MapId}", request.BranchOfficeId,
                 session.ActiveMapId);
    return Answer(std::string(BranchOfficeTexts::NotFound));
  }
  const BranchOfficeDefinition* definition = parts.Definitions.Find<BranchOfficeDefinition>(office->DefinitionId);
  if (definition == nullptr) {
    logger.Error("Unlock: Could not find branch office definition with id: {Id}", office->DefinitionId);
    return Answer(std::string(BranchOfficeTexts::DefinitionNotFound));
  }
  // Looked up before anything changes, so that a missing warehouse refuses the request while the
  // player is still on the old map and has paid nothing.
  const auto warehouse = parts.Warehouses.GetWarehouse(session);
  if (warehouse.HasError()) {
    logger.Error("Unlock: Could not find office by map id: {MapId}", session.ActiveMapId);
    return Answer(std::string(BranchOfficeTexts::OfficeNotFound));
  }
  // Affordability is tested ahead of CompleteMap because that call already moves the player on; a
  // shortage found afterwards would come too late to keep them on the map.
  if (Result check = parts.Stock.CanPay(session, definition->UnlockPrice); check.HasError()) {
    return Answer(check.Error);
  }
  // The player pays only for a map that was completed.
  if (Result completed = parts.Completer.CompleteMap(session); completed.HasError()) {
    return Answer(completed.Error);
  }
  if (Result paid = parts.Stock.Pay(context, definition->UnlockPrice); paid.HasError()) {
    return Answer(paid.Error);
  }
  // Set once both the map change and the payment have succeeded. From then on the AlreadyUnlocked
  // test above stops a second charge for the same office.
  office->Unlocked = true;
  parts.Offices.Save();
  UnlockBranchOfficeAnalyticsEvent event;
  event.BranchOfficeId = definition->Id;
  event.BranchOfficeName = definition->Name;
  event.NewMapId = office->MapId;
  parts.Analytics.Send(std::move(event));

  Answer result;
  result.BranchOfficeDefinitionId = (*warehouse.Data()).DefinitionId.DefinitionId;
  return result;
}

std::vector<Id> BranchOfficeCreator::Create(const std::vector<const SpawnDefinition*>& spawns, Id mapId) {
  std::vector<Id> created;
  for (const SpawnDefinition* spawn : spawns) {
    const BranchOfficeDefinition* definition = definitions.Find<BranchOfficeDefinition>(spawn->Selection.DefinitionId);
    if (definition == nullptr) {
      continue;
    }
    BranchOffice office;
    office.MapId = mapId;
    office.DefinitionId = definition->Id;
    office.SpawnInfo.SpawnDefinitionSelection = spawn->Id;
    // An office with no price starts out unlocked, so Unlock answers AlreadyUnlocked for it.
    office.Unlocked = definition->UnlockPrice.empty();
    // The id is read from the record the repository returns, not from the local `office`.
    created.push_back(offices.Add(std::make_shared<BranchOffice>(office))->Id);
  }
  offices.Save();
  return created;
}

// Called through IMapDestinations when a map gets its destinations. The offices depend on the
// map's definition and id alone, so the session and continent go unused, as do the ids Create
// returns.
void BranchOfficeCreator::CreateOn(const Session& /*session*/, const MapDefinition& definition, const Map& map,
                                   Id /*continentId*/) {
  Create(SpawnsOf(definition, definitions, &MiniZoneDefinition::BranchOffices), map.Id);
}

Result BranchOfficeCreator::Delete(Id mapId) {
  return RemoveMapSites(offices, mapId, fmt::format("Branch Offices under map Id {} was not found", mapId));
}

}  // namespace Tavrin::Lumex
