// A horizontal scroll view whose row of equal-width items wraps round: when the player drags the content one item
// past either edge, the item that left the view moves to the other end and the content is pulled back, so the row
// can be dragged for ever both ways. The scroll view does the dragging, inertia and bounds; this behaviour, on the
// same item, keeps the items' order and wraps once a frame. Main thread only.
#pragma once

#include <cmath>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"

namespace Tavrin::Lumex {

class InfiniteScroll : public Behaviour {
 public:
  // The visible area, whose width says how many items show.
  Ref<SceneObject> viewPortTransform;
  // The moving content that holds the items.
  Ref<SceneObject> contentPanelTransform;
  // The row that lays the items out; its spacing adds to each item's width.
  Ref<SceneObject> horizontalLayoutGroup;

  // Forgets the items held, then takes these, already placed under the content by the caller; there must be one.
  template <typename T>
  void Setup(const std::vector<T*>& poolables) {
    Clear();
    const float first = WidthOf(poolables.front()->Object());
    const float spacing = Spacing();
    visibleItemCount = static_cast<int>(std::ceil(WidthOf(*viewPortTransform) / (spacing + first)));
    itemWidth = first + spacing;
    AddItems(poolables);
    isUpdated = false;
    oldVelocity = glm::vec2(0);
  }

  // Appends the items, in the list's order.
  template <typename T>
  void AddItems(const std::vector<T*>& poolables) {
    for (T* item : poolables) {
      instantiatedItems.emplace_back(item->Object());
    }
  }

  // Destroys every item held.
  void Clear();

  int VisibleItemCount() const { return visibleItemCount; }
  float ItemWidth() const { return itemWidth; }
  // The items in display order, left to right.
  const std::vector<Ref<SceneObject>>& InstantiatedItems() const { return instantiatedItems; }

 protected:
  void Update() override;

 private:
  ScrollView& View() const { return Object().Require<ScrollView>(); }
  float Spacing() const;
  static float WidthOf(const SceneObject& object);
  void Wrap(glm::vec2 position);
  void ReorderLeft();
  void ReorderRight();

  std::vector<Ref<SceneObject>> instantiatedItems;
  int visibleItemCount = 0;
  float itemWidth = 0;
  glm::vec2 oldVelocity{0};
  bool isUpdated = false;
  float anchoredPositionX = 0;
};
BOOST_DESCRIBE_STRUCT(InfiniteScroll, (), (viewPortTransform, contentPanelTransform, horizontalLayoutGroup))

}  // namespace Tavrin::Lumex
