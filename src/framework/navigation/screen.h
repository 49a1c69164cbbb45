// A screen as the screens that open it name it: the name it is registered under, and the type of what it opens with.
// The navigation hands a screen its data in that type:
//
//   inline constexpr Screen<MineScreenOpenEvent> Mine{"MineState"};
//   Open(Mine, MineScreenOpenEvent{.Id = mineId});         // from another displayable
//   const MineScreenOpenEvent* opened = info->Opened(Mine);  // in the mine's own steps
//
// A screen opened with nothing takes `Plain`; one that is opened with any of several kinds of data, which it tells
// apart itself, takes `std::any`. The screen reads as its name wherever a name is wanted.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace Tavrin {

// What a screen that takes no data opens with.
using Plain = std::monostate;

template <typename TPayload>
struct Screen {
  using Payload = TPayload;

  const char* Name;

  // NOLINTBEGIN(google-explicit-constructor): the screen stands for its name.
  constexpr operator const char*() const { return Name; }
  constexpr operator std::string_view() const { return Name; }
  operator std::string() const { return Name; }
  // NOLINTEND(google-explicit-constructor)

  friend bool operator==(std::string_view name, Screen screen) { return name == screen.Name; }
};

}  // namespace Tavrin
