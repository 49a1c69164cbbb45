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
#include <type_traits>
#include <vector>

#include <boost/mp11/algorithm.hpp>

#include "base/types/type_info.h"
#include "engine/scene/behaviour.h"

namespace Tavrin {

// A public member function of a behaviour that takes nothing and returns nothing, named in its description.
struct BehaviourMethod {
  std::string_view Name;
  void (*Call)(Behaviour& behaviour) = nullptr;
};

struct BehaviourType {
  std::string Name;
  // The described fields; null for a behaviour without any.
  const TypeInfo* Fields = nullptr;
  std::unique_ptr<Behaviour> (*Make)() = nullptr;
  // The behaviour as the record that its fields are members of.
  void* (*Record)(Behaviour& behaviour) = nullptr;
  // Fields that a prefab may leave empty. Every other reference must be filled.
  std::vector<std::string> Optional;
  // What a tool may call on it, in the order of its description.
  std::vector<BehaviourMethod> Methods;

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
      using Functions =
          boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_function |
                                                   boost::describe::mod_inherited>;
      boost::mp11::mp_for_each<Functions>([&](auto member) {
        using Member = decltype(member);
        using Pointer = decltype(Member::pointer);
        if constexpr (std::is_invocable_v<Pointer, T&>) {
          if constexpr (std::is_void_v<std::invoke_result_t<Pointer, T&>>) {
            type.Methods.push_back(
                {Member::name, [](Behaviour& behaviour) { (static_cast<T&>(behaviour).*Member::pointer)(); }});
          }
        }
      });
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
