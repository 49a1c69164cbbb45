// The services that a screen or a widget is made over are taken, where nobody has set them, from the common locator
// by their types. A holder of services describes the members it takes so (`BOOST_DESCRIBE_STRUCT`, with those members
// and the holders of services it nests alone); its `FillFromLocator` fills them with `FillDescribedFromLocator` and
// makes the rest, which are found some other way, itself.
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

// Points each described member that is still unset at the object registered for its type, if there is one: a plain
// pointer borrows it, a shared pointer shares it. A member already set stays. A described holder of services fills
// itself, in the order of the description, from the locator that its own `FillFromLocator` reads. The other described
// members are pointers. The types must be complete where this is called.
template <typename Services>
void FillDescribedFromLocator(Services& services, const CommonLocator& locator = CommonLocator::Global()) {
  boost::mp11::mp_for_each<boost::describe::describe_members<Services, boost::describe::mod_public>>([&](auto member) {
    auto& field = services.*member.pointer;
    using Field = std::remove_cvref_t<decltype(field)>;
    static_assert(FillsFromLocator<Field> || std::is_pointer_v<Field> || Detail::IsSharedPointer<Field>,
                  "a service taken from the locator is held by a plain or a shared pointer");
    if constexpr (FillsFromLocator<Field>) {
      field.FillFromLocator();
    } else if constexpr (std::is_pointer_v<Field>) {
      locator.Fill(field);
    } else if (!field) {
      field = locator.TryGet<typename Field::element_type>();
    }
  });
}

}  // namespace Tavrin
