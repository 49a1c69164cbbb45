// Makes an object of a type that is known only at run time: a record that the type registry knows, made without
// arguments, or, on a server, a class whose constructor with arguments was added here. Each constructor is looked up
// once per type; later calls reuse it.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <span>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Tavrin {

class InstanceFactory {
 public:
  // Null type: ArgumentNullError; an abstract base of a registered type: ArgumentError naming "type". Without arguments
  // a type the registry cannot make is an ArgumentError on a client and null on a server. Arguments are refused on a
  // client (NotSupportedError); on a server they must match an added constructor's parameters one for one
  // (ArgumentError). An ApplicationError on the way carries the type's name as "TYPE" and the stack that asked.
  static std::shared_ptr<void> Create(const std::type_info* type, std::span<const std::any> args = {});

  // An abstract T is an ArgumentError naming the parameter "type".
  template <typename T>
  static std::shared_ptr<T> Create(std::span<const std::any> args = {}) {
    if constexpr (std::is_abstract_v<T>) {
      ThrowAbstract(typeid(T));
    }
    return std::static_pointer_cast<T>(Create(&typeid(T), args));
  }

  // Lets a server make T from arguments of exactly these types.
  template <typename T, typename... Parameters>
  static void AddConstructor() {
    Add(typeid(T), {&typeid(Parameters)...}, [](std::span<const std::any> args) -> std::shared_ptr<void> {
      return Construct<T, Parameters...>(args, std::index_sequence_for<Parameters...>());
    });
  }

 private:
  using Constructor = std::function<std::shared_ptr<void>(std::span<const std::any> args)>;

  template <typename T, typename... Parameters, std::size_t... Index>
  static std::shared_ptr<void> Construct(std::span<const std::any> args, std::index_sequence<Index...>) {
    return std::make_shared<T>(std::any_cast<const Parameters&>(args[Index])...);
  }

  [[noreturn]] static void ThrowAbstract(const std::type_info& type);
  static void Add(const std::type_info& type, std::vector<const std::type_info*> parameters, Constructor construct);
};

}  // namespace Tavrin
