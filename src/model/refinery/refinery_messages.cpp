/*
 * Turns ids and slot indexes into the texts with which refinery requests are refused. The
 * functions share no state and call nothing but `fmt::format`, so they can be called in any order.
 * They look nothing up: the caller decides that a refusal applies and passes the numbers, which go
 * into the placeholders in the order of the arguments.
 */
#include "model/refinery/refinery_messages.h"

#include <fmt/format.h>

namespace Tavrin::Lumex::RefineryTexts {

std::string RefineryNotFound(Id refineryId) {
  return fmt::format("Refinery with id {} was not found", refineryId);
}

std::string RefineryDefinitionNotFound(Id definitionId) {
  return fmt::format("Refinery Definition with id {} was not found", definitionId);
}

// Differs from `RefineryDefinitionNotFound` in one letter's case, so a comparison that ignores
// case can't tell the two apart.
std::string PickUpDefinitionNotFound(Id definitionId) {
  return fmt::format("Refinery definition with id {} was not found", definitionId);
}

std::string RecipeSlotNotFound(Id currencyId) {
  return fmt::format("Recipe slot definition with currency ID {} not found", currencyId);
}

std::string NoBalance(Id currencyId) {
  return fmt::format("User does not have currency with id: {}", currencyId);
}

// Both parameters are an `Id`, so swapped arguments still compile. `MissingInput(3, 12)` gives
// "Refinery with id 3 don't have 12".
std::string MissingInput(Id refineryId, Id currencyId) {
  return fmt::format("Refinery with id {} don't have {}", refineryId, currencyId);
}

std::string NotEnoughInput(Id refineryId, Id currencyId) {
  return fmt::format("Refinery with id {} don't have enough {}", refineryId, currencyId);
}

// The text says "slot with id", but the number put there is the slot's index.
std::string NoSuchSlot(Id refineryId, std::int64_t slotIndex) {
  return fmt::format("Refinery with id {} don't have slot with id {}", refineryId, slotIndex);
}

std::string SlotNotFound(std::int64_t slotIndex) {
  return fmt::format("Refinery slot with index {} was not found", slotIndex);
}

std::string SlotNotClaimable(std::int64_t slotIndex) {
  return fmt::format("Refinery slot with index {} is not claimable", slotIndex);
}

std::string SlotLocked(std::int64_t slotIndex) {
  return fmt::format("Refinery slot with index {} is locked", slotIndex);
}

std::string SlotRunning(std::int64_t slotIndex) {
  return fmt::format("Refinery slot with index {} is already producing", slotIndex);
}

std::string SlotNotRunning(std::int64_t slotIndex) {
  return fmt::format("Refinery slot with index {} is not producing", slotIndex);
}

std::string NoFreeSlots(Id refineryId) {
  return fmt::format("Refinery with id {} has no free slots", refineryId);
}

// Takes the id of the refinery's definition, not of the refinery, since the text is about the
// price list in the definition.
std::string NoSlotPrice(Id definitionId, std::int64_t slotIndex) {
  return fmt::format("RefineryDefinition {} does not contain price definition for slot index {}", definitionId,
                     slotIndex);
}

std::string NotARefineryTrip(Id trainId) {
  return fmt::format("Train with id {} is not assigned to a refinery", trainId);
}

std::string NotADelivery(Id trainId) {
  return fmt::format("Train with id {} is not delivering to a refinery", trainId);
}

std::string NotAPickUp(Id trainId) {
  return fmt::format("Train with id {} is not picking up from a refinery", trainId);
}

}  // namespace Tavrin::Lumex::RefineryTexts
