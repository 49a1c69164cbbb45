/*
 * Looks a model up by key and creates a scene object to show it, falling back to an empty node
 * when the key is unknown or the description fails. The caller gets an object either way.
 */
#include "engine/world/world_models.h"

#include <fmt/format.h>

#include "base/report.h"
#include "engine/scene/scene.h"

namespace Tavrin {

SceneObject& WorldModels::Spawn(std::string_view key, Scene& scene, SceneObject* parent) {
  std::unique_ptr<SceneNode> node;
  if (!library.Contains(key)) {
    ReportError(fmt::format("There is no model {} in any model file", key));
  } else {
    try {
      const auto model = library.Get(key);
      // Points at the geometry but shares ownership of the whole model, so the mesh is not copied
      // and the model lives as long as it is shown.
      std::shared_ptr<const Mesh> mesh(model, &model->Geometry);
      std::unique_ptr<ModelNode> shown = stage.MakeModel(mesh);
      shown->SetShownMesh(std::move(mesh));
      node = std::move(shown);
    } catch (const DescriptionError& error) {
      ReportError(fmt::format("The model {} cannot be built: {}", key, error.what()));
    }
  }
  if (!node) {
    node = stage.MakeNode();
  }
  return parent ? parent->CreateChild(std::string(key), std::move(node))
                : scene.CreateObject(std::string(key), std::move(node));
}

}  // namespace Tavrin
