// The behaviours that prefabs may attach by name, each with the fields that a prefab may fill. Whoever owns a family
// of behaviours adds them in an explicit list; nothing registers itself.
#pragma once

#include <algorithm>
#include <concepts>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/type_info.h"
#include "engine/scene/behaviour.h"

namespace Tavrin {

struct BehaviourType {
  std::string Name;
  // The described fields; null for a behaviour without any.
  const TypeInfo* Fields = nullptr;
  std::unique_ptr<Behaviour> (*Make)() = nullptr;
  // The behaviour as the record that its fields are members of.
  void* (*Record)(Behaviour& behaviour) = nullptr;
  // Fields that a prefab may leave empty. Every other reference must be filled.
  std::vector<std::string> Optional;

  bool IsOptional(std::string_view field) const {
    return std::find(Optional.begin(), Optional.end(), field) != Optional.end();
  }
};

class BehaviourTypes {
 public:
  // Adding a name twice throws.
  template <std::derived_from<Behaviour> T>
  void Add(std::string name, std::vector<std::string> optionalFields = {}) {
    BehaviourType type{.Name = std::move(name),
                       .Make = [] { return std::unique_ptr<Behaviour>(std::make_unique<T>()); },
                       .Record = [](Behaviour& behaviour) -> void* { return static_cast<T*>(&behaviour); },
                       .Optional = std::move(optionalFields)};
    if constexpr (boost::describe::has_describe_members<T>::value) {
      type.Fields = &TypeOf<T>();
    }
    Insert(std::move(type));
  }

  const BehaviourType* Find(std::string_view name) const {
    for (const auto& type : types) {
      if (type.Name == name) {
        return &type;
      }
    }
    return nullptr;
  }

 private:
  void Insert(BehaviourType type) {
    if (Find(type.Name)) {
      throw std::logic_error("The behaviour " + type.Name + " is added twice");
    }
    types.push_back(std::move(type));
  }

  std::deque<BehaviourType> types;
};

}  // namespace Tavrin
