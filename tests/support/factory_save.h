// Edits a player's save between two runs of the game, as a test or a benchmark needs it.
#pragma once

#include <filesystem>

namespace Tavrin::Testing {

// Stands the continent's machine works in the save, as it is once its building site is finished: idle, one queue
// place and the two free storage slots owned.
void WriteStandingFactory(const std::filesystem::path& save);

}  // namespace Tavrin::Testing
