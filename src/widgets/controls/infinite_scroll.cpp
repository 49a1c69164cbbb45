/*
 * Keeps a horizontal row of items endless. Once a frame the content's offset is compared with the
 * width of one item; past it on either side, the content returns to zero and the item at one end
 * moves to the other. The item list, the sibling order and the local positions change together.
 */
#include "widgets/controls/infinite_scroll.h"

#include "engine/ui/interface_node.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

void InfiniteScroll::Clear() {
  for (const Ref<SceneObject>& item : instantiatedItems) {
    if (SceneObject* object = item.Get()) {
      object->Destroy();
    }
  }
  instantiatedItems.clear();
}

float InfiniteScroll::WidthOf(const SceneObject& object) {
  const auto* item = dynamic_cast<const InterfaceNode*>(&object.Node());
  // An object whose node is no interface item counts as having no width.
  return item != nullptr ? item->Size().x : 0.0f;
}

float InfiniteScroll::Spacing() const {
  const SceneObject* row = horizontalLayoutGroup.Get();
  const auto* item = row != nullptr ? dynamic_cast<const InterfaceNode*>(&row->Node()) : nullptr;
  return item != nullptr ? static_cast<float>(item->Number("spacing")) : 0.0f;
}

void InfiniteScroll::Update() {
  ScrollView& view = View();
  // The speed the content had as it wrapped, which pulling it back took away.
  if (isUpdated) {
    view.SetVelocity(oldVelocity);
    isUpdated = false;
  }
  const glm::vec2 position = view.ContentPosition();
  anchoredPositionX = position.x;
  if (anchoredPositionX > 360.0f) {
    Log::Error("");
  }
  // The item width includes the spacing: items of 100 with a spacing of 10 wrap beyond 110 either
  // way. Both tests use the offset read before wrapping, so one frame wraps at most once.
  if (anchoredPositionX < -itemWidth) {
    Wrap(position);
    ReorderLeft();
    oldVelocity = view.Velocity();
    isUpdated = true;
  }
  if (anchoredPositionX > itemWidth) {
    Wrap(position);
    ReorderRight();
    oldVelocity = view.Velocity();
    isUpdated = true;
  }
}

void InfiniteScroll::Wrap(glm::vec2 position) {
  View().SetContentPosition({0, position.y});
}

void InfiniteScroll::ReorderLeft() {
  if (instantiatedItems.empty()) {
    return;
  }
  Ref<SceneObject> first = instantiatedItems.front();
  instantiatedItems.erase(instantiatedItems.begin());
  instantiatedItems.push_back(first);
  // The list is reordered even if the object is gone; only a living object is moved.
  if (SceneObject* object = first.Get()) {
    object->SetAsLastSibling();
    // With an item width of 110 and four visible items, the item moves 440 to the right.
    object->SetLocalPosition(object->LocalPosition() +
                             glm::vec3(itemWidth * static_cast<float>(visibleItemCount), 0, 0));
  }
}

void InfiniteScroll::ReorderRight() {
  if (instantiatedItems.empty()) {
    return;
  }
  Ref<SceneObject> last = instantiatedItems.back();
  instantiatedItems.pop_back();
  instantiatedItems.insert(instantiatedItems.begin(), last);
  if (SceneObject* object = last.Get()) {
    object->SetSiblingIndex(0);
    object->SetLocalPosition(object->LocalPosition() -
                             glm::vec3(itemWidth * static_cast<float>(visibleItemCount), 0, 0));
  }
}

}  // namespace Tavrin::Lumex
