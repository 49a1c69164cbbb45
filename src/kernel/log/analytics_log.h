// The library's core event log. Game code describes an analytics event as one flat AnalyticsEvent and hands it to
// AnalyticsLog, which passes it to every processor. Events that come before the processors are installed wait in a
// small buffer and follow once they are.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <boost/json/value.hpp>

#include "base/date_time.h"

namespace Tavrin {

struct AnalyticsEvent {
  // The names the event's fields go by, in their order.
  static constexpr std::array<std::string_view, 19> Names = {
      "client_time", "user_id", "vendor_id", "country", "origin", "category", "subcategory", "action", "v1", "v2", "v3",
      "v4",          "s1",      "s2",        "s3",      "s4",     "data",     "component",   "version"};

  DateTime ClientTime = DateTime::MinValue();
  std::int64_t UserId = 0;
  std::optional<std::string> VendorId;
  std::optional<std::string> Country;
  std::optional<std::string> Origin;
  std::optional<std::string> Category;
  std::optional<std::string> Subcategory;
  std::optional<std::string> Action;
  std::int64_t V1 = 0;
  std::int64_t V2 = 0;
  std::int64_t V3 = 0;
  std::int64_t V4 = 0;
  std::optional<std::string> S1;
  std::optional<std::string> S2;
  std::optional<std::string> S3;
  std::optional<std::string> S4;
  std::optional<boost::json::value> Data;
  std::optional<std::string> Component;
  std::int16_t Version = 0;

  // Stamped with the local time of now.
  static AnalyticsEvent Make(std::optional<std::string> category, std::optional<std::string> subcategory,
                             std::optional<std::string> action);

  // One "name: value" line for each field that is present, the client time left out.
  std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(AnalyticsEvent, (),
                      (ClientTime, UserId, VendorId, Country, Origin, Category, Subcategory, Action, V1, V2, V3, V4, S1,
                       S2, S3, S4, Data, Component, Version))

class IAnalyticsProcessor {
 public:
  virtual ~IAnalyticsProcessor() = default;
  virtual void Process(const AnalyticsEvent& event) = 0;
};

// Process-wide. It takes no lock: callers that record from several threads at once keep them apart themselves.
class AnalyticsLog {
 public:
  // So many events wait for the processors; one more is refused.
  static constexpr std::size_t BufferLimit = 101;

  // Installs the processors, replacing any before, and hands each the waiting events in the order they came.
  static void Create(std::vector<std::shared_ptr<IAnalyticsProcessor>> processors);

  // An event needs an action and a category (ArgumentNullError). A processor's failure reaches the caller.
  static void Event(const AnalyticsEvent& event);

  // Back to the state before any Create, for tests.
  static void ResetForTests();
};

}  // namespace Tavrin
