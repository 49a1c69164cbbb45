// The notifications the game leaves for the player: each one's name, how it is scheduled and what it says. A
// "Periodic" notification fires once, its time after the game was last left.
#pragma once

#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/services/local_notifications.h"

namespace Tavrin::Lumex {

struct LocalNotificationDefinition {
  static constexpr std::string_view PeriodicType = "Periodic";

  Tavrin::Id Id = 0;
  std::string Name;
  std::string Type;
  // After the game goes to the background.
  TimeSpan Time;
  LocalNotifications::NotificationTemplate Template;
};
BOOST_DESCRIBE_STRUCT(LocalNotificationDefinition, (), (Id, Name, Type, Time, Template))

}  // namespace Tavrin::Lumex
