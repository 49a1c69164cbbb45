// The game's analytics events that the core event log keeps too: each fills the log's four numbers and four texts, in
// the category "Lumex" (or the one it names) and the sub-category of its package.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kernel/log/analytics_event.h"

namespace Tavrin::Lumex {

struct LogSlots {
  std::int64_t V1 = 0;
  std::int64_t V2 = 0;
  std::int64_t V3 = 0;
  std::int64_t V4 = 0;
  std::string S1;
  std::string S2;
  std::string S3;
  // The session id goes in the fourth text unless the event leaves it out.
  bool WithSessionId = true;
  std::int16_t Version = 0;
};

template <typename Self>
class LumexEvent : public Kestro::AnalyticsEventOf<Self> {
 public:
  // "Lumex" unless the event belongs to the publisher's core.
  static constexpr std::string_view CategoryOf() {
    if constexpr (requires { Self::Category; }) {
      return Self::Category;
    } else {
      return "Lumex";
    }
  }

  // The log's action is the event's name unless the event gives one of its own.
  static constexpr std::string_view ActionOf() {
    if constexpr (requires { Self::LogAction; }) {
      return Self::LogAction;
    } else {
      return Self::Name;
    }
  }

  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    const LogSlots slots = static_cast<const Self&>(*this).Slots();
    return Kestro::InternalAnalyticsEvent{
        .Category = std::string(CategoryOf()),
        .Subcategory = std::string(Self::Subcategory),
        .Action = std::string(ActionOf()),
        .V1 = slots.V1,
        .V2 = slots.V2,
        .V3 = slots.V3,
        .V4 = slots.V4,
        .S1 = slots.S1,
        .S2 = slots.S2,
        .S3 = slots.S3,
        .S4 = slots.WithSessionId ? this->SessionId : std::string(),
        .Version = slots.Version,
    };
  }
};

}  // namespace Tavrin::Lumex
