// A window that shows nothing but the world, for pictures of it in tests and tools. It needs a display: 3D draws
// nothing on Qt's offscreen platform.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/mesh/model_picture.h"
#include "engine/world/world_stage.h"

namespace Tavrin {

class WorldWindow {
 public:
  // Null when no display can be reached.
  static std::unique_ptr<WorldWindow> Open(glm::ivec2 size);

  WorldWindow(const WorldWindow&) = delete;
  WorldWindow& operator=(const WorldWindow&) = delete;
  ~WorldWindow();

  IWorldStage& Stage();

  // Draws a frame now and hands it over.
  Picture Grab();

  // False when the file cannot be written.
  bool SavePicture(const std::filesystem::path& file);

 private:
  struct Parts;
  explicit WorldWindow(std::unique_ptr<Parts> parts);

  std::unique_ptr<Parts> parts;
};

}  // namespace Tavrin
