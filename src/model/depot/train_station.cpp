/*
 * Finds, empties and appends depot slots by linear search, and takes the occupied count as
 * whatever is not free.
 */
#include "model/depot/train_station.h"

#include <algorithm>

namespace Tavrin::Lumex {

bool TrainStation::IsTrainEquipped(Tavrin::Id trainId) const {
  return std::ranges::any_of(TrainSlots, [&](const TrainSlot& slot) { return slot.TrainId == trainId; });
}

void TrainStation::UnequipTrain(Tavrin::Id trainId) {
  const auto found = std::ranges::find(TrainSlots, trainId, &TrainSlot::TrainId);
  if (found != TrainSlots.end()) {
    // Any negative id reads as empty, which makes the slot count as free again.
    found->TrainId = -1;
  }
}

TrainSlot* TrainStation::GetTrainSlot(std::uint16_t index) {
  const auto found = std::ranges::find(TrainSlots, index, &TrainSlot::SlotIndex);
  return found == TrainSlots.end() ? nullptr : &*found;
}

TrainSlot& TrainStation::AddFreeSlot() {
  // The size before the push is the new index: ten slots, 0 to 9, gain index 10. The returned
  // reference holds only until the vector grows again.
  TrainSlots.push_back({.SlotIndex = static_cast<std::uint16_t>(TrainSlots.size())});
  ++Level;
  return TrainSlots.back();
}

int TrainStation::FreeSlotCount() const {
  return static_cast<int>(std::ranges::count_if(TrainSlots, [](const TrainSlot& slot) { return !slot.IsOccupied(); }));
}

int TrainStation::OccupiedSlotCount() const {
  return static_cast<int>(TrainSlots.size()) - FreeSlotCount();
}

}  // namespace Tavrin::Lumex
