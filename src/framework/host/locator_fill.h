// The services that a screen or a widget is made over are taken, where nobody has set them, from the common locator
// by their types. A holder of services describes the members it takes so (`BOOST_DESCRIBE_STRUCT`, with those members
// and the holders of services it nests alone); `FillServicesFromLocator` fills them. A holder that makes some of its
// services some other way has a `FillFromLocator` of its own, which fills the described ones with
// `FillDescribedFromLocator` and makes the rest itself.
#pragma once

#include <memory>
#include <type_traits>

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "framework/host/common_locator.h"

namespace Tavrin {

namespace Detail {
template <typename T>
inline constexpr bool IsSharedPointer = false;
template <typename T>
inline constexpr bool IsSharedPointer<std::shared_ptr<T>> = true;
}  // namespace Detail

// Services of their own that a holder nests, which fill themselves.
template <typename T>
concept FillsFromLocator = requires(T& holder) { holder.FillFromLocator(); };

// A holder of services whose members are described, and filled from the locator, alone.
template <typename T>
concept DescribesServices = boost::describe::has_describe_members<T>::value;

template <typename Services>
void FillServicesFromLocator(Services& services, const CommonLocator& locator = CommonLocator::Global());

// Points each described member that is still unset at the object registered for its type, if there is one: a plain
// pointer borrows it, a shared pointer shares it. A member already set stays. A nested holder of services is filled
// with `FillServicesFromLocator`, in the order of the description. The other described members are pointers. The
// types must be complete where this is called.
template <typename Services>
void FillDescribedFromLocator(Services& services, const CommonLocator& locator = CommonLocator::Global()) {
  boost::mp11::mp_for_each<boost::describe::describe_members<Services, boost::describe::mod_public>>([&](auto member) {
    auto& field = services.*member.pointer;
    using Field = std::remove_cvref_t<decltype(field)>;
    static_assert(FillsFromLocator<Field> || DescribesServices<Field> || std::is_pointer_v<Field> ||
                      Detail::IsSharedPointer<Field>,
                  "a service taken from the locator is held by a plain or a shared pointer");
    if constexpr (FillsFromLocator<Field> || DescribesServices<Field>) {
      FillServicesFromLocator(field, locator);
    } else if constexpr (std::is_pointer_v<Field>) {
      locator.Fill(field);
    } else if (!field) {
      field = locator.TryGet<typename Field::element_type>();
    }
  });
}

// Fills a holder of services: through its own `FillFromLocator`, which reads the common locator, where it has one;
// else its described members alone, from the locator given.
template <typename Services>
void FillServicesFromLocator(Services& services, const CommonLocator& locator) {
  if constexpr (FillsFromLocator<Services>) {
    services.FillFromLocator();
  } else {
    FillDescribedFromLocator(services, locator);
  }
}

}  // namespace Tavrin
