/*
 * Lists the active map's generators and pays out what one of them has produced. A claim first
 * passes its checks (generator, definition, warehouse, currency, room), then computes the amount,
 * pays it through the teller and books the room, and last restarts the generator's time and saves.
 * Each check that fails returns before anything is changed.
 */
#include "server/resource_generator/resource_generator_service.h"

#include <algorithm>

#include "model/mine/mine_messages.h"

namespace Tavrin::Lumex {

ResourceGeneratorService::ResourceGeneratorService(ResourceGeneratorServiceParts parts) : parts(parts) {
  Register(ResourceGeneratorActions::LoadResourceGenerators, &ResourceGeneratorService::LoadResourceGenerators);
  Register(ResourceGeneratorActions::ClaimResource, &ResourceGeneratorService::ClaimResource);
}

// Each failed claim ends here, so the log and the reply carry the same text.
ResourceGeneratorClaimResult ResourceGeneratorService::Refuse(std::string error) const {
  logger.Error("ClaimResource: {Error}", error);
  return ResourceGeneratorClaimResult(std::move(error));
}

LoadResourceGeneratorsResult ResourceGeneratorService::LoadResourceGenerators(
    Session& session, const LoadResourceGeneratorsRequest& /*request*/) {
  LoadResourceGeneratorsResult result;
  // The field is named Mines but carries generators; a map without them gives an empty list.
  result.Mines = parts.Generators.GetByMapId(session.ActiveMapId);
  return result;
}

ResourceGeneratorClaimResult ResourceGeneratorService::ClaimResource(Context& context,
                                                                     const ResourceGeneratorClaimRequest& request) {
  Session& session = context.Session;
  // Another map's generator, which the player is not on, counts as missing, as does one that does not exist.
  const auto generator = parts.Generators.Get(request.ResourceGeneratorId);
  if (!generator || generator->MapId != session.ActiveMapId) {
    return Refuse(ResourceGeneratorTexts::NotFound(request.ResourceGeneratorId));
  }
  const ResourceGeneratorDefinition* definition = parts.Definitions.Find(generator->DefinitionId);
  if (definition == nullptr) {
    return Refuse(ResourceGeneratorTexts::DefinitionNotFound(generator->DefinitionId.DefinitionId));
  }
  const auto warehouse = parts.Warehouses.GetWarehouse(session);
  if (warehouse.HasError()) {
    return Refuse(warehouse.Error());
  }
  const CurrencyDefinition* currency = parts.Definitions.Find(definition->CurrencyDefinitionId);
  if (currency == nullptr) {
    return Refuse(ResourceGeneratorTexts::CurrencyNotFound(definition->CurrencyDefinitionId.DefinitionId));
  }
  const bool isResource = currency->Type == CurrencyType::Resource;
  // Only resources take up warehouse room; for another currency neither the bonus nor the room
  // matters.
  const std::int32_t bonus = isResource ? parts.Warehouses.CapacityBonus(session) : 0;
  if (isResource && !HasCapacity(*warehouse.Data(), bonus)) {
    return Refuse(MineTexts::FullWarehouse(generator->MapId));
  }

  // Read once and used for the amount, the new claim time and the reply, so that no moment between
  // them is lost or paid twice.
  const DateTime now = parts.Clock.UtcNow();
  std::int32_t amount = ProducedUnits(*generator, *definition, now);
  if (isResource) {
    // With 120 units produced and room for 50, the claim pays 50. The comparison is in 64 bits,
    // and the smaller value cannot exceed the amount, so it fits back into 32.
    amount = static_cast<std::int32_t>(std::min<std::int64_t>(amount, CapacityLeft(*warehouse.Data(), bonus)));
  }
  // The room is booked only once the teller took the grant, so that its refusal leaves the warehouse as it was.
  if (amount > 0) {
    const TransactionCauseAnalyticData cause =
        MakeCause(std::string(ResourceGeneratorTexts::ClaimCause), definition->Name);
    if (Result granted = parts.Teller.Add(context, {MakeTransaction(currency->Id, amount)}, &cause);
        granted.HasError()) {
      return Refuse(granted.Error);
    }
    if (isResource) {
      ReserveCapacity(*warehouse.Data(), amount);
    }
  }
  // Reached only after the teller accepted or there was nothing to pay; a refused claim keeps its
  // old time and so its production.
  generator->LastClaimed = now;
  parts.Generators.Save();
  parts.Warehouses.Save();
  return {now, amount};
}

}  // namespace Tavrin::Lumex
