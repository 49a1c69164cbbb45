#include "framework/protocol/model_serializer.h"

#include <functional>

#include <gmock/gmock.h>

#include "framework/content/data_repository.h"
#include "framework/host/frames.h"
#include "framework/protocol/payload.h"
#include "support/reported_errors.h"
#include "test_records.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Testing::Wagon;

struct Shipment {
  std::vector<std::shared_ptr<ContextData>> Changes;
};
BOOST_DESCRIBE_STRUCT(Shipment, (), (Changes))

struct UnlistedChange : ContextData {};
BOOST_DESCRIBE_STRUCT(UnlistedChange, (ContextData), ())

// Every road that reads or writes a record goes through the one serializer, which logs a failure exactly once.
TEST(ModelSerializer, LogsEachFailedReadOrWriteOnceWithItsMemberAndPath) {
  struct Case {
    std::string Road;
    std::function<void()> Run;
    std::string Line;
  };
  const std::vector<Case> cases = {
      {"a payload",
       [] { DecodeModel<Wagon>(Payload::Make(CommunicationMessageFormat::Json, R"({"Id":3,"Count":"many"})")); },
       "ERROR: Member: Count, Path: Count error: Expected a whole number, JsonReader"},
      {"a table file", [] { ReadTable<Wagon>("WagonsTable", R"({"Data":{"2":{"Cargo":false}}})"); },
       "ERROR: Member: Cargo, Path: Data.2.Cargo error: Expected a text, JsonReader"},
      {"an error frame",
       [] { BinaryResponse::Error(nullptr, Payload::Make(CommunicationMessageFormat::Json, R"({"Msg":)")); },
       "ERROR: Member: , Path:  error: Malformed JSON in line 1"},
      {"a result being sent", [] { EncodeModel(Shipment{{std::make_shared<UnlistedChange>()}}); },
       "ERROR: Member: 0, Path: Changes[0] error: UnlistedChange is not registered as a ContextData, JsonWriter"},
  };
  for (const auto& [road, run, line] : cases) {
    Testing::ReportedErrors errors;
    EXPECT_ANY_THROW(run()) << road;
    const auto reported = errors.Take();
    ASSERT_EQ(reported.size(), 1U) << road;
    EXPECT_THAT(reported[0], HasSubstr("Serialize")) << road;
    // The reason's own words go on after the part that the case names, as with a number's range.
    const auto cut = line.find(", Json");
    EXPECT_THAT(reported[0], HasSubstr(line.substr(0, cut))) << road;
    if (cut != std::string::npos) {
      EXPECT_THAT(reported[0], testing::EndsWith(line.substr(cut))) << road;
    }
  }
}

TEST(ModelSerializer, PassesTheFailureOnUnchangedAndLogsNothingWhenAllIsWell) {
  Testing::ReportedErrors errors;
  const auto wagon = ModelSerializer::Deserialize<Wagon>(ModelSerializer::Serialize(Wagon{4, "coal", 2}));
  EXPECT_EQ(wagon.Cargo, "coal");
  EXPECT_TRUE(errors.Take().empty());

  EXPECT_THAT([] { ModelSerializer::Deserialize<Wagon>(R"({"Count":[]})"); },
              testing::ThrowsMessage<JsonError>(testing::StartsWith("Expected a whole number from")));
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("Member: Count, Path: Count error: Expected a whole number from")));
}

}  // namespace
}  // namespace Tavrin
