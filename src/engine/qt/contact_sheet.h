#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/mesh/model_picture.h"

namespace Tavrin {

struct CaptionedPicture {
  Picture Image;
  std::string Caption;
};

// Writes pictures of one size in rows, each over its caption. False when the file cannot be written.
// For tools that have no engine running.
bool SaveContactSheet(const std::vector<CaptionedPicture>& pictures, const std::filesystem::path& file);

}  // namespace Tavrin
