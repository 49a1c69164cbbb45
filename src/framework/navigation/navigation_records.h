// The records of navigation: how a displayable is registered, what one transition carries, and the one request that
// waits while a displayable cannot ask the navigation manager itself.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <variant>

#include <boost/describe/enum.hpp>

#include "framework/navigation/screen.h"

namespace Tavrin {

class Displayable;
class ViewVortexManager;

enum class ViewVortexState : std::int32_t {
  Idle = 0,
  Transitioning = 1,
  PostTransitioning = 2,
  ForwardTransitioning = 3
};
BOOST_DESCRIBE_ENUM(ViewVortexState, Idle, Transitioning, PostTransitioning, ForwardTransitioning)

// A screen replaces the current screen; a window opens over it.
enum class DisplayableType : std::int32_t { Screen = 0, Window = 1 };

struct CheckpointOptions {
  // Showing such a screen empties the history, so that it is the bottom of it.
  bool IsFirstCheckpoint = false;
  // Never saved as a checkpoint when another displayable replaces it.
  bool IgnoreCheckpoint = false;
};

struct DisplayableOptions {
  Tavrin::DisplayableType DisplayableType = Tavrin::DisplayableType::Screen;
  Tavrin::CheckpointOptions CheckpointOptions;
  // Keeps receiving the 100 ms tick while a window covers it.
  bool UpdateInactive = false;
};

struct GlobalNavigationSettings {
  // Whether windows stay displayed under a newly opened window.
  bool PersistWindows = false;
};

// A registered displayable: its short type name, which is also its name in deep links, its options, and how a new one
// is made.
struct DisplayableDefinition {
  std::string Name;
  DisplayableOptions Options;
  std::function<std::unique_ptr<Displayable>(ViewVortexManager&)> Make;
};

// One transition: from which displayable, to which, with which data. Every lifecycle step of the displayables involved
// sees it, and the subsystems change its data to that of the displayable they are about to show.
class TransitionInfo {
 public:
  TransitionInfo(std::string source, std::string target, std::any data)
      : SourceState(std::move(source)), TargetState(std::move(target)), transitionData(std::move(data)) {}

  // The displayable acknowledged before; empty when there was none.
  std::string SourceState;
  std::string TargetState;
  // Returning to the last checkpoint.
  bool IsCheckpoint = false;

  // What the screen opens with, in the type that the screen declares; null when the data is of another.
  template <typename Payload>
  const Payload* Opened(Screen<Payload> /*screen*/) const {
    return std::any_cast<Payload>(&transitionData);
  }
  // What a screen that opens with several kinds of data opens with, as one of them; null when it is another.
  template <typename Data, typename... Payloads>
    requires(sizeof...(Payloads) > 1 && Screen<Payloads...>::template Takes<Data>)
  const Data* Opened(Screen<Payloads...> /*screen*/) const {
    return std::any_cast<Data>(&transitionData);
  }
  const std::any& Data() const { return transitionData; }
  void SetData(std::any data) { transitionData = std::move(data); }

  void SetToken(std::string token) { tokens.insert(std::move(token)); }
  bool Contains(const std::string& token) const { return tokens.contains(token); }

 private:
  std::set<std::string> tokens;
  std::any transitionData;
};

using TransitionInfoPtr = std::shared_ptr<TransitionInfo>;

// Where a displayable asks to go instead of being displayed: a registered name with data, or a deep link.
struct ForwardTarget {
  std::string Name;
  std::any Data;
  std::string Url;
};

// Holds the latest request made while a displayable could not ask the manager itself; setting one drops the others.
class DisplayableQueue {
 public:
  explicit DisplayableQueue(ViewVortexManager& manager) : manager(manager) {}

  void QueueDisplayable(ScreenOpening opening) { slot = Show{opening.Name(), std::move(opening).Data()}; }
  void QueueReturnToLastCheckpoint(std::any data) { slot = Last{std::move(data)}; }
  void QueueReturnToFirstCheckpoint(std::any data) { slot = First{std::move(data)}; }

  // Runs the waiting request, if any; the slot is emptied first, so that it runs once.
  bool CheckAndShowDisplayable();

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(slot); }

 private:
  struct Show {
    std::string Name;
    std::any Data;
  };
  struct Last {
    std::any Data;
  };
  struct First {
    std::any Data;
  };

  ViewVortexManager& manager;
  std::variant<std::monostate, Show, Last, First> slot;
};

}  // namespace Tavrin
