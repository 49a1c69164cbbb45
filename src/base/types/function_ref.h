// A borrowed callable, for callbacks that are used only while the call that receives them lasts.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Tavrin {

template <typename Signature>
class FunctionRef;

template <typename Return, typename... Args>
class FunctionRef<Return(Args...)> {
 public:
  template <typename Callable>
    requires std::is_invocable_r_v<Return, const Callable&, Args...>
  FunctionRef(const Callable& target)
      : callable(std::addressof(target)), invoke([](const void* erased, Args... args) -> Return {
          return (*static_cast<const Callable*>(erased))(std::forward<Args>(args)...);
        }) {}

  Return operator()(Args... args) const { return invoke(callable, std::forward<Args>(args)...); }

 private:
  const void* callable;
  Return (*invoke)(const void*, Args...);
};

}  // namespace Tavrin
