/*
 * Turns small records into JSON text and back, and checks the text, the values and the failures.
 * The BOOST_DESCRIBE macros list the members of each record, and FromJson, ToJson and ReadJsonText
 * work from those lists, so a member left out of its list is neither read nor written. Reading
 * into a record that the caller holds must end like FromJson on the same text, which Outcome makes
 * comparable as one string. The type registry is shared by the whole process: Timber is registered
 * there as an ICargo and must not be registered as a Labelled, as several expectations rest on
 * that.
 */
#include "base/json/json.h"

#include <functional>

#include <gmock/gmock.h>

#include "base/json/json_field_error.h"
#include "base/json/repeated_members.h"
#include "base/types/id.h"
#include "base/types/ordered_map.h"
#include "base/types/type_registry.h"

namespace Tavrin {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// Written as its number and read from the number or the name. The underlying type sets the
// accepted range, so 256 and -1 are refused.
enum class Fuel : std::uint8_t { Coal, Diesel };
BOOST_DESCRIBE_ENUM(Fuel, Coal, Diesel)

struct Stored {
  // The type is qualified because the member has the same name and hides it, here and in derived
  // records.
  Tavrin::Id Id = 0;
};
BOOST_DESCRIBE_STRUCT(Stored, (), (Id))

struct Engine : Stored {
  std::string Name = "unnamed";
  Fuel Burns = Fuel::Coal;
  float Speed = 0;
  double Wear = 0;
  DateTime Built;
  // Stands as "default" in the text, without the underscore that the keyword forces on the member.
  std::optional<int> default_;
  std::vector<bool> Doors;
  // The ids become member names in the text, in insertion order. Engines within engines give the
  // nested paths, and a cycle, that the tests need.
  OrderedMap<Tavrin::Id, std::shared_ptr<Engine>> Pulled;

  // Not described below, so it stays out of the text and counts only the calls of OnDeserialize.
  int TimesRead = 0;
  void OnDeserialize() { ++TimesRead; }
};
BOOST_DESCRIBE_STRUCT(Engine, (Stored), (Name, Burns, Speed, Wear, Built, default_, Doors, Pulled))

struct ICargo {
  virtual ~ICargo() = default;
};

struct Labelled {
  virtual ~Labelled() = default;
  std::string Label;
};
BOOST_DESCRIBE_STRUCT(Labelled, (), (Label))

// ICargo is not the first base, so a wrong cast would show.
struct Timber : Labelled, ICargo {
  int Logs = 0;
};
// Lists Labelled as the only base, so its Label is written before Logs; ICargo has no members to
// add.
BOOST_DESCRIBE_STRUCT(Timber, (Labelled), (Logs))

using Load = std::vector<std::shared_ptr<ICargo>>;

struct Crate {
  std::vector<std::shared_ptr<Labelled>> Labels;
};
BOOST_DESCRIBE_STRUCT(Crate, (), (Labels))

TEST(Json, WritesMembersInOrderAndReadsThemBackExactly) {
  // 9007199254740993 is 2^53 + 1, which a double can't hold, so an id that passed through one
  // would change. Speed has to come back as 0.1 and not with the digits of the float widened to a
  // double. Pulled has 9 before 2 to show that the keys aren't sorted.
  const std::string text =
      R"({"Id":9007199254740993,"Name":"Ém \"x\"\n\u0001","Burns":1,"Speed":0.1,"Wear":0.30000000000000004,)"
      R"("Built":"2027-01-04T12:00:00.25Z","default":null,"Doors":[true,false],"Pulled":{"9":null,"2":null}})";

  const auto engine = FromJson<Engine>(text);

  EXPECT_EQ(engine.Id, 9007199254740993);
  EXPECT_EQ(engine.TimesRead, 1);
  EXPECT_EQ(ToJson(engine), text);
}

TEST(Json, KeepsDefaultsAndPassesOverUnknownMembersUnlessToldNotTo) {
  constexpr std::string_view Text = R"({"Burns":"Diesel","Pulled":{"3":{"Colour":1}}})";

  const auto engine = FromJson<Engine>(Text);

  EXPECT_EQ(engine.Burns, Fuel::Diesel);
  EXPECT_EQ(engine.Pulled.at(3)->Name, "unnamed");
  // The same text passes above, where Colour is ignored; refused, it is named with its full path
  // through the map's key.
  EXPECT_THAT([&] { FromJson<Engine>(Text, UnknownMembers::Refuse); },
              ThrowsMessage<JsonError>("Engine has no such member (at Pulled.3.Colour)"));
}

TEST(Json, RefusesWhatDoesNotFit) {
  // Each text goes with a part of the message it must cause. 9223372036854775808 is one more than
  // a signed 64-bit integer holds, and the thousand brackets must end in an error and not exhaust
  // the stack.
  const std::pair<std::string, std::string> cases[] = {
      {"", "empty"},
      {"null", "Expected an object"},
      {"{}\n x", "line 2"},
      {R"({"Id":)", "Malformed"},
      {std::string(1000, '['), "Malformed"},
      {R"({"Id":1.5})", "at Id"},
      {R"({"Id":9223372036854775808})", "at Id"},
      {R"({"Burns":256})", "from 0 to 255"},
      {R"({"Burns":-1})", "from 0 to 255"},
      {R"({"Doors":[true,3]})", "at Doors[1]"},
      {R"({"Built":"2027-02-30"})", "a date"},
      {R"({"Pulled":{"x":null}})", "at Pulled.x"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_THAT([&] { FromJson<Engine>(text); }, ThrowsMessage<JsonError>(HasSubstr(message))) << text;
  }
}

TEST(Json, WritesNothingThatItCouldNotReadBack) {
  auto engine = std::make_shared<Engine>();
  // The byte FF is never valid in UTF-8; it must be written as the replacement character, or the
  // text could not be parsed again.
  engine->Name = "bad \xFF byte";
  engine->Speed = -std::numeric_limits<float>::infinity();

  const auto copy = FromJson<Engine>(ToJson(engine));
  EXPECT_EQ(copy.Name, "bad \uFFFD byte");
  EXPECT_EQ(copy.Speed, engine->Speed);

  // The engine now holds itself, so writing it would never end unless the cycle is noticed.
  engine->Pulled[1] = engine;
  EXPECT_THROW(ToJson(engine), JsonError);
  // Breaks the cycle, since the shared pointers would otherwise keep the engine alive for good.
  engine->Pulled.clear();
}

// Logs show the member and the path apart from the reason, so the error carries them separately.
TEST(Json, FailuresKeepTheirMemberAndPathApart) {
  // Member is the last step of Path: for Pulled.3.Doors[1] it is 1. Both are empty when the
  // document as a whole is at fault.
  struct Case {
    std::function<void()> Run;
    std::string Member;
    std::string Path;
    std::string Reason;
    std::string Reporter;
  };
  const std::vector<Case> cases = {
      {[] { FromJson<Engine>(R"({"Pulled":{"3":{"Doors":[true,1]}}})"); }, "1", "Pulled.3.Doors[1]",
       "Expected true or false", "JsonReader"},
      {[] { FromJson<Engine>(R"({"Speed":"fast"})"); }, "Speed", "Speed", "Expected a number", "JsonReader"},
      {[] { FromJson<Engine>("[]"); }, "", "", "Expected an object", "JsonReader"},
      {[] { ParseJson(R"({"Name":)"); }, "", "", "Malformed JSON in line 1", "JsonParser"},
      {[] { ToJson(Crate{{std::make_shared<Labelled>(), std::make_shared<Timber>()}}); }, "1", "Labels[1]",
       "Timber is not registered as a Labelled", "JsonWriter"},
  };
  for (const auto& [run, member, path, reason, reporter] : cases) {
    try {
      run();
      // Reached only when the call returned without throwing.
      ADD_FAILURE() << path << " did not fail";
    } catch (const JsonFieldError& error) {
      EXPECT_EQ(error.Member(), member) << path;
      EXPECT_EQ(error.Path(), path);
      EXPECT_THAT(error.Reason(), HasSubstr(reason)) << path;
      EXPECT_EQ(error.Reporter(), reporter) << path;
      EXPECT_EQ(error.what(), path.empty() ? error.Reason() : error.Reason() + " (at " + path + ")");
    }
  }
}

TEST(Json, DerivedRecordsKeepTheirClass) {
  TypeRegistry::Global().Add<Timber, ICargo>();
  constexpr std::string_view Known = R"({"Label":"oak","Logs":4,"poly_type":"Timber"})";

  // The class Sand is unknown, so its item is dropped and not kept as a null: two items are read
  // and one is written back. An item with no poly_type at all is an error.
  const auto load = FromJson<Load>(fmt::format(R"([{{"poly_type":"Sand"}},{}])", Known));

  EXPECT_EQ(ToJson(load), fmt::format("[{}]", Known));
  EXPECT_THAT([] { FromJson<Load>("[{}]"); }, ThrowsMessage<JsonError>(HasSubstr("Missing the 'poly_type'")));
  EXPECT_EQ(FromJson<std::shared_ptr<Labelled>>(Known), nullptr) << "it is not registered as a Labelled";
}

TEST(Json, FindsTheMembersThatAnObjectHoldsTwiceWhateverTheLayout) {
  EXPECT_THAT(RepeatedMembers(R"({"Data":{"2":{"Id":2},"3":{},"2":{"Id":9}},"lastId":3})"),
              testing::ElementsAre("Data.2"));
  // A name counts as repeated only within one object, so the x of the second item and the a inside
  // b don't matter. Paths come in the order in which the repeats are met.
  EXPECT_THAT(RepeatedMembers("{\"a\":[{\"x\":1,\n\"x\":2},{\"x\":1}],\"a\":0,\"b\":{\"a\":1}}"),
              testing::ElementsAre("a[0].x", "a"));
  EXPECT_THAT(RepeatedMembers(R"({"a":1,"b":{"a":2}})"), testing::IsEmpty());
  EXPECT_THAT(RepeatedMembers(R"({"a":1,"a":)"), testing::ElementsAre("a")) << "as far as it reads";
}

// Holds engines by value, in an optional, behind a pointer and in a vector, so each way of
// reaching a nested record is read.
struct Train {
  Engine Front;
  std::optional<Engine> Spare;
  std::shared_ptr<Engine> Rear;
  std::vector<Engine> Coaches;
  Crate Freight;
  std::string Name;
};
BOOST_DESCRIBE_STRUCT(Train, (), (Front, Spare, Rear, Coaches, Freight, Name))

int TimesRead(const Train& train) {
  // Engines inside Pulled are not counted, only those that the train holds directly.
  int times =
      train.Front.TimesRead + (train.Spare ? train.Spare->TimesRead : 0) + (train.Rear ? train.Rear->TimesRead : 0);
  for (const Engine& coach : train.Coaches) {
    times += coach.TimesRead;
  }
  return times;
}

// What a reading made of a text: the train written again with the times its engines were read, or the failure as a
// log names it.
std::string Outcome(const std::function<Train()>& read) {
  try {
    const Train train = read();
    return ToJson(train) + " read " + std::to_string(TimesRead(train));
  } catch (const JsonFieldError& error) {
    return fmt::format("{} at '{}' '{}': {}", error.Reporter(), error.Member(), error.Path(), error.Reason());
  }
}

// A text read straight into its record fills it, and refuses it, as the tree of the same text does.
TEST(Json, ReadsATextStraightIntoItsRecordAsFromItsTree) {
  // Some texts have two faults, such as a wrong Id followed by a text that breaks off. Both ways
  // of reading must then report the same one.
  const std::string texts[] = {
      R"({"Front":{"Id":3,"Name":"Ém \"x\"","Burns":"Diesel","Doors":[true],"Pulled":{"4":{"Name":"b"}}},)"
      R"("Spare":{"Speed":2.5,"Odd":{"a":[1,{}]}},"Rear":{"Built":"2027-01-04T12:00:00Z"},"Coaches":[{"Name":"c"},{}],)"
      R"("Freight":{"Labels":[{"Label":"oak","Logs":4,"poly_type":"Timber"},{"poly_type":"Sand"}]},"Name":"Mail",)"
      R"("Extra":[1,[2],{"3":4}]})",
      "\xEF\xBB\xBF {\"Spare\":null,\"Rear\":null,\"Front\":null,\"Name\":null} ",
      R"({"Name":"a","Front":{"Speed":"fast"}})",
      R"({"Front":5})",
      R"({"Front":[]})",
      R"({"Rear":"x"})",
      R"({"Coaches":[{"Name":"a"},{"Burns":"Gas"}]})",
      R"({"Freight":{"Labels":[{}]}})",
      R"({"Front":{"Id":1.5},"Name":)",
      R"({"Front":{"Id":1.5}} x)",
      "[]",
      R"("Mail")",
      "  ",
  };
  for (const std::string& text : texts) {
    for (const auto unknown : {UnknownMembers::Ignore, UnknownMembers::Refuse}) {
      const auto straight = Outcome([&] {
        Train train;
        // Checked inside the lambda because a refused text throws here and returns no result.
        EXPECT_EQ(ReadJsonText(TypeOf<Train>(), &train, text, unknown), JsonDocument::Read) << text;
        return train;
      });
      EXPECT_EQ(straight, Outcome([&] { return FromJson<Train>(text, unknown); })) << text;
    }
  }
}

TEST(Json, ReadingATextStraightNamesTheRootsMembersAndLeavesNullsAndRepeatsToTheTree) {
  Train train;
  std::vector<std::string_view> named;
  EXPECT_EQ(ReadJsonText(TypeOf<Train>(), &train, R"({"Name":"a","Other":1,"Front":{"Name":"b"}})",
                         UnknownMembers::Ignore, &named),
            JsonDocument::Read);
  // Other is unknown and the inner Name belongs to Front, so neither is listed.
  EXPECT_THAT(named, testing::ElementsAre("Name", "Front"));

  EXPECT_EQ(ReadJsonText(TypeOf<Train>(), &train, " null "), JsonDocument::Null);
  EXPECT_EQ(train.Name, "a") << "a null document reads nothing";
  EXPECT_EQ(ReadJsonText(TypeOf<Train>(), &train, R"({"Front":{"Name":"c","Name":"d"}})"), JsonDocument::Repeated);
  EXPECT_THAT([&] { ReadJsonText(TypeOf<Train>(), &train, R"({"Front":{"Name":"c","Name":)"); },
              ThrowsMessage<JsonError>(HasSubstr("Malformed")))
      << "a text that does not parse is refused as such";
}

TEST(Json, IndentsByTwo) {
  // Empty objects stay on one line, and 2.0 keeps its fraction, which tells it from the integer 2.
  EXPECT_EQ(ToJson(ParseJson(R"({"a":[1,{}],"b":2.0})"), JsonLayout::Indented),
            "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": 2.0\n}");
}

struct Signal : Lifetime {};
struct Lamp : Lifetime {};

TEST(TypeInfo, BindsAReferenceOnlyToItsOwnType) {
  Signal signal;
  Lamp lamp;
  Ref<Signal> reference;
  // The access works through untyped addresses at run time, so it has to tell a Lamp from a Signal
  // itself.
  const ReferenceAccess& access = TypeOf<Ref<Signal>>().Reference;

  EXPECT_FALSE(access.TryAssign(&reference, &lamp));
  EXPECT_TRUE(access.TryAssign(&reference, &signal));
  EXPECT_EQ(reference.Get(), &signal);
}

}  // namespace
}  // namespace Tavrin
