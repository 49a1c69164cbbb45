// Checks a content folder the way its author needs it checked: every definitions table reads without an unknown member
// or a repeated id, every selection and id names a definition that exists, every asset and text key that a definition
// names is shipped, and the ids and shapes that the game's code relies on are there. Each finding names the file, the
// record and the field.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tavrin::Lumex {

std::vector<std::string> CheckContent(const std::filesystem::path& contentFolder);

}  // namespace Tavrin::Lumex
