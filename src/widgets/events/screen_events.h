// The interface events that widgets fire on a screen's bus and that open or close screens.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "base/types/fixed_text.h"
#include "base/types/id.h"
#include "framework/navigation/screen.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

// A screen's close button.
struct ScreenCloseEvent {};

// The train list's buttons.
struct TrainWidgetSendEvent {
  std::shared_ptr<Lumex::Train> Train;
  glm::vec2 Position{0};
};

struct TrainWidgetOnCollectEvent {
  std::shared_ptr<Lumex::Train> Train;
  glm::vec2 Position{0};
};

struct TrainWidgetSpeedupEvent {
  std::shared_ptr<Lumex::Train> Train;
  glm::vec2 Position{0};
  bool SeenVideo = false;
  std::string ConfirmButtonBottomText;
  std::string ConfirmAdsButtonBottomText;
  std::string ConfirmAdsButtonAmountText;
};

// Opens the screen registered under `Name` at the place of key `Id`, from the point on the screen where the tap that
// opens it began. Each place's kind names its own event (`using FactoryScreenOpenEvent =
// ScreenOpenEvent<"FactoryState">`); `AlsoOpensWith` are the other kinds of data its screen opens with.
template <FixedText Name, typename... AlsoOpensWith>
struct ScreenOpenEvent {
  static constexpr Tavrin::Screen<ScreenOpenEvent, AlsoOpensWith...> Screen{Name.Chars};
  Tavrin::Id Id = 0;
  glm::vec2 StartingPosition{0};
};

// The screens that the widgets open, each named with the event it opens with. The warehouse opens from its pin on the
// map or from the top bar's counter.
using WarehouseScreenOpenEvent = ScreenOpenEvent<"WarehouseState">;
namespace ScreenNames {
inline constexpr auto Warehouse = WarehouseScreenOpenEvent::Screen;
}  // namespace ScreenNames

// Sends the player to the screen of the place that produces a resource, opened as that place's kind opens it
// (widgets/destination/resource_destination.h).
struct OpenResourceDestinationEvent {
  ScreenOpening Destination;
};

struct ShopScreenOpenEvent {
  std::string ScreenType;
  std::string DefinitionName;
  std::string SourceKey;
};

struct ShopScreenArguments;
namespace ScreenNames {
inline constexpr Screen<ShopScreenArguments> Shop{"ShopScreenState"};
}  // namespace ScreenNames

// What the shop screen is opened with.
struct ShopScreenArguments {
  std::string ShopScreenType;
  std::string StoreItemDefinitionName;
};

// The shop opened on the tab, and at the item, that the event asks for.
inline ScreenOpening ShopOpening(const ShopScreenOpenEvent& event) {
  return {ScreenNames::Shop, ShopScreenArguments{event.ScreenType, event.DefinitionName}};
}

// The map interaction's drag while a screen is open.
struct DragEnvironmentEvent {
  glm::vec2 DragDistance{0};
  bool IsDraggingDone = false;
};

}  // namespace Tavrin::Lumex
