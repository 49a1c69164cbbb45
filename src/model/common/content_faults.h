// What no definition of the content may hold, whatever its kind, because the game's rules would turn it into something
// for nothing: a price, reward, capacity or count below nothing (a negative price pays the player), or a building, a
// warehouse or a level chart without levels. The server refuses content with such faults as it loads it, and the
// content check reports them.
#pragma once

#include <string>
#include <vector>

#include "base/types/type_info.h"

namespace Tavrin::Lumex {

// Each fault of one definition record: the path of its field, such as "Levels[2].BuyPrice[0].Amount", a colon and why.
std::vector<std::string> ContentFaults(const TypeInfo& type, const void* record);

template <typename Definition>
std::vector<std::string> ContentFaults(const Definition& record) {
  return ContentFaults(TypeOf<Definition>(), &record);
}

}  // namespace Tavrin::Lumex
