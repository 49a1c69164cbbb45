// The interface events that widgets fire on a screen's bus and that open or close screens.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include <glm/glm.hpp>

#include "base/types/id.h"
#include "model/train/train.h"
#include "widgets/events/screen_names.h"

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

struct WarehouseScreenOpenEvent {
  static constexpr auto Screen = ScreenNames::Warehouse;
  Tavrin::Id Id = 0;
  glm::vec2 StartingPosition{0};
};

// Opens the screen of one mine: from its pin (with where the tap began, which the screen does not read), from the
// continent or a resource's source without the map under it, or from a deep link.
struct MineScreenOpenEvent {
  static constexpr auto Screen = ScreenNames::Mine;
  Tavrin::Id Id = 0;
  glm::vec2 StartingPosition{0};
  bool DisableEnvironment = false;
};

// The train bar a refinery screen counts as open on entry.
enum class RefineryActiveTrainBar { None = 0, Send = 1 };

// Opens the screen of one refinery: from its pin (with where the tap began in the collect state), from the continent or
// a resource's source without the map under it, or from a deep link.
struct RefineryScreenOpenEvent {
  static constexpr auto Screen = ScreenNames::Refinery;
  Tavrin::Id Id = 0;
  glm::vec2 StartingPosition{0};
  bool DisableEnvironment = false;
  Lumex::RefineryActiveTrainBar RefineryActiveTrainBar = Lumex::RefineryActiveTrainBar::None;
};

// Opens the factory screen, which shows the continent's one factory whatever `Id` says.
struct FactoryScreenOpenEvent {
  static constexpr auto Screen = ScreenNames::Factory;
  Tavrin::Id Id = 0;
  glm::vec2 StartingPosition{0};
};

// Sends the player to the screen of the place that produces a resource; empty opens nothing.
struct OpenResourceDestinationEvent {
  std::variant<std::monostate, MineScreenOpenEvent, RefineryScreenOpenEvent, FactoryScreenOpenEvent>
      DestinationOpenEvent;
};

// Opens the screen of the live event's quest of `Id`: from its pin (with where the tap began, which the screen does
// not read), from the quest log, or once the map of a quest's pin has loaded.
struct LiveOpsEventQuestScreenOpenEvent {
  static constexpr auto Screen = ScreenNames::LiveOpsEventQuest;
  Tavrin::Id Id = 0;
  glm::vec2 StartingPosition{0};
};

struct ShopScreenOpenEvent {
  std::string ScreenType;
  std::string DefinitionName;
  std::string SourceKey;
};

// What the shop screen is opened with.
struct ShopScreenArguments {
  std::string ShopScreenType;
  std::string StoreItemDefinitionName;
};

// The map interaction's drag while a screen is open.
struct DragEnvironmentEvent {
  glm::vec2 DragDistance{0};
  bool IsDraggingDone = false;
};

}  // namespace Tavrin::Lumex
