// A screen as the screens that open it name it: the name it is registered under, and the types of what it opens with.
// The navigation hands a screen its data in one of those types:
//
//   inline constexpr Screen<MineScreenOpenEvent> Mine{"MineState"};
//   Open(Mine, MineScreenOpenEvent{.Id = mineId});         // from another displayable
//   const MineScreenOpenEvent* opened = info->Opened(Mine);  // in the mine's own steps
//
// A screen opened with nothing takes `Plain`. One that is opened with any of several kinds of data names them all
// (`Screen<Plain, AppStartEvent, DeliveryScreenResult>`) and reads each by its type
// (`info->Opened<AppStartEvent>(Main)`); a kind it does not name is neither handed to it nor read by it. The screen
// reads as its name wherever a name is wanted.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace Tavrin {

// What a screen that takes no data opens with.
using Plain = std::monostate;

template <typename... Payloads>
struct Screen {
  static_assert(sizeof...(Payloads) > 0, "a screen opened with nothing takes Plain");

  // Whether the screen opens with data of that type.
  template <typename Data>
  static constexpr bool Takes = (std::is_same_v<Data, Payloads> || ...);

  const char* Name;

  // NOLINTBEGIN(google-explicit-constructor): the screen stands for its name.
  constexpr operator const char*() const { return Name; }
  constexpr operator std::string_view() const { return Name; }
  operator std::string() const { return Name; }
  // NOLINTEND(google-explicit-constructor)

  friend bool operator==(std::string_view name, Screen screen) { return name == screen.Name; }
};

// A screen with what it opens with, for what hands an opening on to the displayable that shows it (an event that
// sends the player to a producer's screen, a row of a shared screen). It is made only from data of a type that the
// screen takes, so that the screen that shows it reads it in its own type.
class ScreenOpening {
 public:
  template <typename Payload>
  ScreenOpening(Screen<Payload> screen, std::type_identity_t<Payload> data)
      : name(screen.Name), data(std::move(data)) {}
  template <typename... Payloads, typename Data>
    requires(sizeof...(Payloads) > 1 && Screen<Payloads...>::template Takes<std::decay_t<Data>>)
  ScreenOpening(Screen<Payloads...> screen, Data&& data) : name(screen.Name), data(std::forward<Data>(data)) {}
  // NOLINTNEXTLINE(google-explicit-constructor): a screen that may open with nothing is its own opening.
  template <typename... Payloads>
    requires(Screen<Payloads...>::template Takes<Plain>)
  ScreenOpening(Screen<Payloads...> screen) : name(screen.Name) {}

  const char* Name() const { return name; }
  const std::any& Data() const& { return data; }
  std::any Data() && { return std::move(data); }

 private:
  const char* name;
  std::any data;
};

// The opening of the screen that an event names as its `Screen`, with the event.
template <typename Event>
ScreenOpening OpeningOf(Event event) {
  return ScreenOpening(Event::Screen, std::move(event));
}

}  // namespace Tavrin
