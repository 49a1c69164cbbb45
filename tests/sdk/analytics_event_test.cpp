/*
 * Checks how described event structs become the parameter map for the vendors and the untyped form
 * with its type hints, and how ready-made events fill their fields. The sample types list their
 * members through Boost.Describe, and the conversions take names, order and types from those
 * lists. Payloads with required properties are checked whenever they are written, so an incomplete
 * one fails the event that carries it.
 */
#include "kernel/log/analytics_event.h"

#include <gmock/gmock.h>

#include "sdk/analytics/analytics_events.h"

namespace Kestro {
namespace {

enum class Colour { Red, Green };

struct Cause : AAnalyticsData {
  // A number is never reported, whatever the list says.
  static constexpr std::array<std::string_view, 3> RequiredProperties = {"Reason", "Detail", "Count"};

  std::string Reason;
  std::shared_ptr<std::string> Detail;
  std::int32_t Count = 0;
};
// A member left out of this list would be missing from the reports, so a new field has to be added
// here as well.
BOOST_DESCRIBE_STRUCT(Cause, (AAnalyticsData), (Reason, Detail, Count))

struct SampleEvent : AnalyticsEventOf<SampleEvent> {
  static constexpr std::string_view Name = "sample_event";

  std::int64_t Big = 0;
  float Ratio = 0;
  bool Flag = false;
  Colour Tint = Colour::Red;
  std::string Text;
};
// The base named here is the one holding the header members, which is why they precede the event's
// own in the output.
BOOST_DESCRIBE_STRUCT(SampleEvent, (AAnalyticsEvent), (Big, Ratio, Flag, Tint, Text))

struct CausedEvent : AnalyticsEventOf<CausedEvent> {
  static constexpr std::string_view Name = "caused";

  Cause Why;
};
BOOST_DESCRIBE_STRUCT(CausedEvent, (AAnalyticsEvent), (Why))

TEST(AnalyticsEvent, ParametersHoldTheHeaderAndTheEventsOwnMembersWithTheirTypes) {
  SampleEvent event;
  event.UserId = "user";
  // Needs more than 32 bits, so a conversion that narrowed the number would be caught.
  event.Big = 1LL << 40;
  event.Ratio = 0.5F;
  event.Tint = Colour::Green;

  const AnalyticsParameters parameters = ToParameters(event);

  std::vector<std::string> names;
  for (const auto& [name, value] : parameters) {
    names.push_back(name);
  }
  // The order is part of the check: header members first, then the event's own as described, not
  // sorted by name.
  EXPECT_THAT(names, testing::ElementsAre("SchemaVersion", "UserId", "SessionId", "ClientVersion", "UtcTime", "Big",
                                          "Ratio", "Flag", "Tint", "Text"));
  EXPECT_EQ(std::get<std::string>(parameters.at("UserId")), "user");
  EXPECT_EQ(std::get<std::int64_t>(parameters.at("Big")), 1LL << 40);
  EXPECT_EQ(std::get<float>(parameters.at("Ratio")), 0.5F);
  // An enum travels as its 32-bit number; Green is the second value, so 1.
  EXPECT_EQ(std::get<std::int32_t>(parameters.at("Tint")), 1);
}

TEST(AnalyticsEvent, UntypedFormHintsEachMemberAndLeavesOutTheSchemaVersion) {
  SampleEvent event;
  event.SchemaVersion = 1;
  const UntypedAnalyticsEvent untyped = ToUntypedEvent(event, "set");

  EXPECT_TRUE(untyped.IsFresh());
  EXPECT_EQ(untyped.DataSet, "set");
  EXPECT_EQ(untyped.EventName, "sample_event");
  EXPECT_FALSE(untyped.TypeHint.contains("SchemaVersion"));
  EXPECT_EQ(untyped.TypeHint.at("Big"), static_cast<int>(TypeHint::Int64));
  // A float is hinted as a string, unlike the integers, which have hints of their own.
  EXPECT_EQ(untyped.TypeHint.at("Ratio"), static_cast<int>(TypeHint::String));
  EXPECT_EQ(untyped.TypeHint.at("Flag"), static_cast<int>(TypeHint::Bool));
  EXPECT_EQ(untyped.TypeHint.at("Tint"), static_cast<int>(TypeHint::Int));
  EXPECT_EQ(untyped.TypeHint.at("UtcTime"), static_cast<int>(TypeHint::DateTime));
  EXPECT_EQ(untyped.ValueStore.at("EventName"), "sample_event");
  EXPECT_TRUE(GetTypeFromHint(TypeHint::Int64).Is<std::int64_t>());
  EXPECT_THROW(GetTypeFromHint(static_cast<TypeHint>(7)), std::out_of_range);
  // Finding the text at position 0 means the JSON starts with it. The schema version has no type
  // hint, but is still written as the first field.
  EXPECT_EQ(Tavrin::ToJson(untyped).find("{\"SchemaVersion\":1,\"DataSet\":\"set\",\"EventName\""), 0u);

  // A public constant of the class comes after the members, with its value.
  const UntypedAnalyticsEvent test = ToUntypedEvent(TestEvent(), "set");
  EXPECT_EQ(test.ValueStore.at("EVENT_NAME"), "TestEvent");
  EXPECT_EQ(test.TypeHint.at("EVENT_NAME"), static_cast<int>(TypeHint::String));
  EXPECT_FALSE(ToParameters(TestEvent()).contains("EVENT_NAME")) << "the vendors receive members only";
}

TEST(AnalyticsEvent, RequiredPropertiesOfPayloadsAreChecked) {
  Cause cause;
  // The inner catch compares the message and rethrows, so that the outer check still sees the
  // exception's type.
  EXPECT_THROW(
      {
        try {
          CheckRequiredProperties(cause);
        } catch (const Tavrin::JsonError& error) {
          EXPECT_STREQ(error.what(), "Analytic Data type Cause's string property Reason can't be empty.");
          throw;
        }
      },
      Tavrin::JsonError);
  cause.Reason = "SendTrain";
  EXPECT_THROW(CheckRequiredProperties(cause), Tavrin::JsonError);
  // For a string held by pointer, being set is what counts: null fails, while a pointer to an
  // empty string passes.
  cause.Detail = std::make_shared<std::string>();
  EXPECT_NO_THROW(CheckRequiredProperties(cause));

  // The check runs wherever the payload is written, and fails the event that carries it as a whole.
  CausedEvent event;
  EXPECT_THROW(Tavrin::ToJson(event.Why), Tavrin::JsonError);
  EXPECT_THROW(ToParameters(event), Tavrin::JsonError);
  EXPECT_THROW(ToUntypedEvent(event, "set"), Tavrin::JsonError);
  event.Why = cause;
  EXPECT_EQ(ToUntypedEvent(event, "set").ValueStore.at("Why").at("Reason"), "SendTrain");
}

TEST(ExceptionEvent, CutsLongTextsIntoPieces) {
  struct Case {
    std::size_t Length;
    std::size_t First, Second, Third;
  };
  // The trace is cut into three pieces of at most 250: 600 gives 250, 250 and 100. Of 800 the last
  // 50 characters are dropped, as there is no fourth piece.
  for (const Case& sample :
       {Case{600, 250, 250, 100}, Case{500, 250, 250, 0}, Case{250, 250, 0, 0}, Case{800, 250, 250, 250}}) {
    const ExceptionEvent event(std::string(300, 'm'), std::string(sample.Length, 's'));
    EXPECT_EQ(event.stacktrace.size(), sample.First) << sample.Length;
    EXPECT_EQ(event.stacktrace2.size(), sample.Second) << sample.Length;
    EXPECT_EQ(event.stacktrace3.size(), sample.Third) << sample.Length;
    EXPECT_EQ(event.message.size(), 250u);
  }
  EXPECT_EQ(ExceptionEvent("", "").message, "-");
  EXPECT_EQ(ExceptionEvent("", "").ToInternalEvent()->Action, "exception");
}

TEST(DeviceInfo, WritesTheTimezoneWithItsSign) {
  // The offset is in minutes, and the sign applies to the whole: -330 is 5 * 60 + 30 with a minus,
  // so "-05:30". Zero takes a plus.
  EXPECT_EQ(FormatTimezone(-330), "-05:30");
  EXPECT_EQ(FormatTimezone(540), "+09:00");
  EXPECT_EQ(FormatTimezone(0), "+00:00");
  EXPECT_EQ(FormatTimezone(345), "+05:45");

  const DeviceInfo device = ReadDeviceInfo(Tavrin::DeviceInfo{.ProcessorCount = 3}, "English");
  const GameStartupEvent event = GameStartupEvent::FromDeviceInfo(device);
  // Compared with the device record and not with the 3 passed in, so this checks the copy into the
  // event.
  EXPECT_EQ(event.CPUCount, device.CPUCount);
  EXPECT_EQ(event.Language, "English");
  EXPECT_TRUE(ToParameters(event).contains("Timezone"));

  // A code without a known language gives "Unknown" instead of an error.
  for (const auto& [code, name] : std::vector<std::pair<std::string, std::string>>{
           {"en", "English"}, {"de", "German"}, {"zh", "ChineseSimplified"}, {"xx", "Unknown"}, {"", "Unknown"}}) {
    EXPECT_EQ(SystemLanguageName(code), name) << code;
  }
}

}  // namespace
}  // namespace Kestro
