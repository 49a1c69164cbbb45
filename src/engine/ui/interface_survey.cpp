#include "engine/ui/interface_survey.h"

#include "engine/scene/frame_loop.h"
#include "engine/ui/game_text.h"
#include "engine/ui/widgets.h"

namespace Tavrin {

namespace {

bool IsDrawn(const Widget& widget) {
  const auto* item = dynamic_cast<const InterfaceNode*>(&widget.Object().Node());
  return widget.IsActiveAndEnabled() && item && item->IsDrawn();
}

InterfaceTarget TargetOf(const Widget& widget, std::string text) {
  return {&widget.Object(),      widget.Object().Name(),
          std::move(text),       glm::vec2(widget.Object().WorldPosition()),
          widget.Interactable(), widget.Item().Flag("dimmed")};
}

}  // namespace

std::vector<InterfaceTarget> ListTargets(const FrameLoop& loop) {
  std::vector<InterfaceTarget> targets;
  for (auto* scene : loop.Scenes()) {
    for (const auto& root : scene->Roots()) {
      root->VisitTree(Inactive::Skip, [&](const SceneObject& object) {
        for (const auto& behaviour : object.Behaviours()) {
          if (const auto* button = dynamic_cast<const Button*>(behaviour.get()); button && IsDrawn(*button)) {
            targets.push_back(TargetOf(*button, button->Text()));
          } else if (const auto* toggle = dynamic_cast<const Toggle*>(behaviour.get()); toggle && IsDrawn(*toggle)) {
            targets.push_back(TargetOf(*toggle, toggle->IsOn() ? "on" : "off"));
          } else if (const auto* field = dynamic_cast<const TextField*>(behaviour.get()); field && IsDrawn(*field)) {
            targets.push_back(TargetOf(*field, field->Text()));
          }
        }
        return true;
      });
    }
  }
  return targets;
}

std::vector<std::string> ListTexts(const FrameLoop& loop) {
  std::vector<std::string> texts;
  // A label that its prefab hid by a binding, such as one hidden while it is empty, stays an inactive object once its
  // item shows: what counts is whether the item is drawn.
  for (auto* label : loop.FindAll<Label>(Inactive::Include)) {
    const auto* item = dynamic_cast<const InterfaceNode*>(&label->Object().Node());
    if (label->Enabled() && item && item->IsDrawn()) {
      // A text that the prefab gave is in the game's tags as much as one that code set.
      const auto shown = GameTextToPlain(label->Text().empty() ? label->Item().Text("text") : label->Text());
      if (!shown.empty()) {
        texts.push_back(shown);
      }
    }
  }
  return texts;
}

}  // namespace Tavrin
