// Where the player last left the game's window, kept in the preferences so that the next start opens it there.
#pragma once

#include <optional>

#include "engine/qt/quick_host.h"
#include "platform/preferences.h"

namespace Tavrin {

// Empty when none was kept, or when what was kept is not a whole place.
std::optional<WindowPlace> LastWindowPlace(const Preferences& preferences);
void KeepWindowPlace(Preferences& preferences, const WindowPlace& place);

}  // namespace Tavrin
