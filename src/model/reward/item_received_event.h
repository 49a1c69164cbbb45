// The event a client feature sends when it shows the player an item received,
// with where the item came from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/json/json.h"
#include "model/common/lumex_event.h"

namespace Tavrin::Lumex {

struct ItemReceivedAnalyticsEvent : LumexEvent<ItemReceivedAnalyticsEvent, "item_received", "RewardGroup"> {
  static constexpr std::string_view LogAction = "ItemReceived";

  std::optional<std::int64_t> ItemId;
  std::string ItemName;
  // "Currency", for example.
  std::string ItemType;
  std::int32_t Amount = 0;
  std::optional<std::string> Rarity;
  std::string Source;

  static constexpr LogSlots Slots{.V2 = "Amount", .S1 = "ItemName", .S2 = "ItemType", .S3 = "Rarity"};

  // The log counts an item without an id as -1, and carries the source in its data table.
  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    auto internal = LumexEvent::ToInternalEvent();
    internal->V1 = ItemId.value_or(-1);
    internal->Data = Tavrin::JsonObject{{"Source", Source}};
    return internal;
  }
};
BOOST_DESCRIBE_STRUCT(ItemReceivedAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (ItemId, ItemName, ItemType, Amount, Rarity, Source))

}  // namespace Tavrin::Lumex
