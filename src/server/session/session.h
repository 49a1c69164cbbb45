// The game server's record of the connected player: who, where (the active continent and map), which definitions
// apply and the player's level. Every game service takes it.
#pragma once

#include <cstdint>
#include <string>

#include "framework/protocol/service.h"

namespace Tavrin::Lumex {

struct Session : ServiceSession {
  Id ActiveMapId = 0;
  Id ActiveContinentId = 0;
  // Never lowered.
  std::int32_t PlayerLevel = 0;
  std::string VendorId;
  std::string Platform;
  std::string Country;
  std::int64_t DevToDevId = 0;
};

using Context = ServiceContext<Session>;

}  // namespace Tavrin::Lumex
