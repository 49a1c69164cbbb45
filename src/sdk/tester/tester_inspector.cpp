/*
 * Builds two sections of testing controls over the running scenes, which both reach through the
 * frame loop that Scenes looks up at each build. The inspector lists root objects as foldouts and
 * fills one only when it opens: FillObject then lists its behaviours and prepares a foldout for
 * each child in turn. The factories that later fills need are kept in one vector, while the
 * inspector's callbacks hold Ref handles and test them before touching an object. The other
 * section makes a slider for each listener it finds.
 */
#include "sdk/tester/tester_inspector.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "base/json/json.h"
#include "base/types/ref.h"
#include "base/types/type_info.h"
#include "engine/scene/behaviour_types.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "sdk/core/core.h"
#include "sdk/core/frame_host.h"

namespace Ombrel {

using Tavrin::SceneObject;

namespace {

// Null while there is no frame host service, so callers test the result. The pointer does not keep
// the host alive; it is used within the call and not stored.
Tavrin::FrameLoop* Scenes() {
  const auto host = Core::GetService<FrameHostService>();
  return host ? &host->Loop() : nullptr;
}

// The text of a field that has no control of its own.
std::string ValueText(const Tavrin::TypeInfo& type, const void* field) {
  if (type.Kind == Tavrin::TypeKind::Reference) {
    return type.Reference.IsSet(field) ? "set" : "none";
  }
  try {
    return Tavrin::WriteJson(type, field);
  } catch (const std::exception&) {
    // A type that cannot be written as JSON shows its name instead, so one such field does not
    // stop the rest of the section.
    return type.Name();
  }
}

// Gives each described field a control that writes straight into the field's memory, or a label
// read once at build time, then adds a button for each method. Without a registered type, a field
// description or a record function it adds nothing.
void FillBehaviour(IElementFactory& factory, Tavrin::Behaviour& behaviour, const Tavrin::BehaviourTypes* types) {
  const Tavrin::BehaviourType* type = types ? types->Find(behaviour.TypeName()) : nullptr;
  if (type == nullptr || type->Fields == nullptr || type->Record == nullptr) {
    return;
  }
  // Methods are named only where fields are described, so a behaviour without fields offers none.
  void* record = type->Record(behaviour);
  // The controls reach the behaviour through a handle, as it may be gone by the time a tester moves them.
  const Tavrin::Ref<Tavrin::Behaviour> alive(&behaviour);
  for (const auto& field : type->Fields->Fields) {
    const auto& fieldType = field.Type();
    void* address = field.In(record);
    const std::string name(field.Name);
    switch (fieldType.Kind) {
      case Tavrin::TypeKind::Float:
        AddSlider(factory, name, 0, 1, 0, [alive, address](float value) {
          if (alive) {
            *static_cast<float*>(address) = value;
          }
        });
        break;
      case Tavrin::TypeKind::Integer:
        // fieldType is captured by reference, so the type description has to outlive the slider.
        // The fraction is dropped: 0.9 stores 0 and 1.0 stores 1.
        AddSlider(factory, name, 0, 1, 0, [alive, address, &fieldType](float value) {
          if (alive) {
            fieldType.Integer.Set(address, static_cast<std::int64_t>(std::trunc(value)));
          }
        });
        break;
      case Tavrin::TypeKind::Bool:
        AddToggle(factory, name, *static_cast<bool*>(address), [alive, address](bool value) {
          if (alive) {
            *static_cast<bool*>(address) = value;
          }
        });
        break;
      default:
        AddLabel(factory, fmt::format("{}: {}", name, ValueText(fieldType, address)));
        break;
    }
  }
  for (const auto& method : type->Methods) {
    AddButton(factory, std::string(method.Name), [alive, call = method.Call] {
      if (auto* shown = alive.Get()) {
        call(*shown);
      }
    });
  }
}

// What a build of the inspector made: the factories that its foldouts fill through when they open.
using Built = std::vector<std::shared_ptr<IElementFactory>>;

void PrepareObjectFoldout(Built& built, std::shared_ptr<IElementFactory> factory, SceneObject& object);

void FillObject(Built& built, IElementFactory& factory, SceneObject& object) {
  const Tavrin::Ref<SceneObject> alive(&object);
  AddToggle(factory, "Active:", object.ActiveSelf(), [alive](bool value) {
    if (auto* shown = alive.Get()) {
      shown->SetActive(value);
    }
  });
  const auto behaviours = object.Behaviours();
  auto components = AddSubFactory(factory, fmt::format("[Components on {} ({})]", object.Name(), behaviours.size()));
  // Stays null without a loop or a prefab source; FillBehaviour then finds no type and each
  // component shows as an empty foldout.
  const Tavrin::BehaviourTypes* types = nullptr;
  if (auto* loop = Scenes(); loop != nullptr && loop->PrefabSource() != nullptr) {
    types = loop->PrefabSource()->Types();
  }
  for (const auto& behaviour : behaviours) {
    auto component = AddSubFactory(*components, "[" + behaviour->TypeName() + "] (Component)");
    FillBehaviour(*component, *behaviour, types);
  }
  if (object.Children().empty()) {
    return;
  }
  AddLabel(factory, "Children:");
  for (const auto& child : object.Children()) {
    // Each child's title counts what its own object holds.
    auto inside = AddSubFactory(factory, fmt::format("- {} ({})", child->Name(), child->Children().size()));
    // Only the child's own foldout is prepared here. Its children wait until it opens, so a deep
    // tree is built level by level.
    PrepareObjectFoldout(built, inside, *child);
  }
}

// Fills the foldout the first time it opens; it keeps what it shows after that.
void PrepareObjectFoldout(Built& built, std::shared_ptr<IElementFactory> factory, SceneObject& object) {
  // Shared, so that every copy of the callback sees the same flag.
  auto filled = std::make_shared<bool>(false);
  const Tavrin::Ref<SceneObject> alive(&object);
  // The build holds the factory, which holds the foldout; the foldout reaches both weakly.
  factory->Content()->ExpandedChanged = [filled, alive, &built,
                                         weak = std::weak_ptr<IElementFactory>(factory)](bool open) {
    const auto inside = weak.lock();
    if (!open || *filled || !inside || !alive) {
      return;
    }
    *filled = true;
    // The flag is already set, so a call that arrives during the fill, or after it threw, does not
    // add the contents twice.
    FillObject(built, *inside, *alive.Get());
  };
  built.push_back(std::move(factory));
}

void ListScene(Built& built, IElementFactory& factory, const Tavrin::Scene& scene) {
  for (const auto& root : scene.Roots()) {
    auto inside = AddSubFactory(factory, fmt::format("{} ({})", root->Name(), root->Children().size()));
    PrepareObjectFoldout(built, inside, *root);
  }
}

}  // namespace

void BasicInspectorFoldout::FillContent(IElementFactory& factory) {
  // The callbacks keep a reference to this vector, so it must stay in place until the next build
  // replaces it.
  built = std::make_shared<Built>();
  auto* loop = Scenes();
  if (loop == nullptr) {
    return;
  }
  const auto scenes = loop->Scenes();
  if (scenes.size() == 1) {
    ListScene(*built, factory, loop->ActiveScene());
    return;
  }
  for (const auto* scene : scenes) {
    auto inside = AddSubFactory(factory, scene->Name());
    ListScene(*built, *inside, *scene);
    built->push_back(std::move(inside));
  }
}

void CustomParameters::FillContent(IElementFactory& factory) {
  std::vector<ICustomParameter*> parameters;
  if (auto* loop = Scenes()) {
    parameters = loop->FindAll<ICustomParameter>(Tavrin::Inactive::Include);
  }
  if (parameters.empty()) {
    AddLabel(factory, "No custom parameter listeners found \n Add ParameterReceiver to the scene");
    factory.Content()->SetVisible(false);
    return;
  }
  for (auto* parameter : parameters) {
    auto* behaviour = dynamic_cast<Tavrin::Behaviour*>(parameter);
    if (behaviour != nullptr) {
      AddLabel(factory, "[" + behaviour->Object().Name() + "] " + parameter->ParameterName());
    }
    const auto range = parameter->Range();
    const Tavrin::Ref<Tavrin::Behaviour> alive(behaviour);
    // A value above the range starts at its top: with a range of 0 to 10, a value of 15 puts the
    // slider at 10.
    AddSlider(factory, {}, range.x, range.y, std::min(parameter->Value(), range.y),
              [alive, parameter, scene = behaviour != nullptr](float value) {
                // The flag tells a handle that never had a behaviour from one whose behaviour is
                // gone; only the second blocks the write.
                if (!scene || alive) {
                  parameter->SetValue(value);
                }
              });
  }
}

}  // namespace Ombrel
