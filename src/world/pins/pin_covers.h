// The interface that a screen lays over the map, which pins keep clear of: the map screen hands in its interface, and
// every shown part of it (a button, a row of counters, the tracked quest) is one rectangle that no pin stands under.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "base/types/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"

namespace Tavrin::Lumex {

class PinCovers {
 public:
  // Each active child of the interface's root covers what it draws, for as long as the root is handed in and lives.
  void Cover(SceneObject& interfaceRoot);
  void Uncover(SceneObject& interfaceRoot);

  // What the interface draws now, each part in the coordinates of the pins' layer: relative to its centre, y up.
  std::vector<InterfaceRect> Rects(const SceneObject& layer) const;

  // What the rectangles follow from, part by part: they need measuring again only when it differs.
  struct PartState {
    const SceneObject* Part = nullptr;
    bool Active = false;
    std::uint64_t Changes = 0;
    glm::mat4 IntoLayer{1};

    bool operator==(const PartState&) const = default;
  };
  std::vector<PartState> State(const SceneObject& layer) const;

 private:
  std::vector<Ref<SceneObject>> roots;
};

// A rectangle of an object's own, relative to its centre, in the coordinates of another object.
InterfaceRect MapRect(const InterfaceRect& rect, const SceneObject& from, const SceneObject& to);

}  // namespace Tavrin::Lumex
