#include "kernel/serial/serializer.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "kernel/collections/cache.h"
#include "kernel/collections/custom_collections.h"
#include "kernel/serial/string_buffer.h"

namespace Tavrin {
namespace {

using Serialization::ToJson;

struct Nothing final : ISerializable {
  void OnSerialization(Serializer&) override {}
};

struct Profile final : ISerializable {
  std::optional<std::string> Name;
  std::int32_t Level = 0;
  bool Active = false;
  TimeSpan Cooldown;
  TimePrecision Precision = TimePrecision::Auto;
  std::vector<int> Scores;
  std::shared_ptr<Profile> Friend;

  void OnSerialization(Serializer& s) override {
    s.String("name", Name);
    s.Int32("level", Level);
    s.Boolean("active", Active);
    s.TimeSpan("cooldown", Cooldown);
    s.Enum("precision", Precision);
    s.Value("scores", Scores);
    s.Entity("friend", Friend);
  }
};

struct Described {
  int A = 1;
  std::optional<std::string> B;
  std::vector<double> Values;
  TimeSpan Span;
};
BOOST_DESCRIBE_STRUCT(Described, (), (A, B, Values, Span))

TEST(Serializer, WritesMembersAndOmitsWhatIsUnsetUnlessNullsAreIncluded) {
  EXPECT_EQ(ToJson(Nothing()), "{}");
  EXPECT_EQ(ToJson(std::shared_ptr<Nothing>()), "");

  Profile profile;
  profile.Level = 3;
  EXPECT_EQ(ToJson(profile), R"({"level":3,"active":false,"scores":[]})");
  EXPECT_EQ(ToJson(profile, 0, {.IncludeNulls = true}),
            R"({"name":null,"level":3,"active":false,"cooldown":"null","precision":0,"scores":[],"friend":null})");

  profile.Name = "Ann";
  profile.Cooldown = TimeSpan::FromMinutes(90);
  profile.Precision = TimePrecision::Seconds;
  profile.Scores = {1, 2};
  profile.Friend = std::make_shared<Profile>();
  EXPECT_EQ(ToJson(profile),
            R"({"name":"Ann","level":3,"active":false,"cooldown":"01:30:00","precision":2,"scores":[1,2],)"
            R"("friend":{"level":0,"active":false,"scores":[]}})");
  EXPECT_THAT(ToJson(profile, 0, {.EnumAsString = true}), testing::HasSubstr(R"("precision":"~Seconds")"));

  EXPECT_EQ(
      ToJson(Described{.B = std::nullopt, .Values = {std::nan(""), std::numeric_limits<double>::infinity(), 0.5}}),
      R"({"A":1,"Values":[null,Infinity,0.5]})");
}

TEST(Serializer, EscapesTextPerCodeUnit) {
  EXPECT_EQ(QuoteJsonText("\"\\\t\x01/"), R"("\"\\\t\u0001/")");
  EXPECT_EQ(QuoteJsonText("é€"), "\"é€\"");
  EXPECT_EQ(QuoteJsonText("e\u0301²"), R"("e\u0301\u00b2")");
  EXPECT_EQ(QuoteJsonText("😀"), R"("\ud83d\ude00")");
}

TEST(Serializer, ReadsBackWhatItWrote) {
  Profile written;
  written.Name = "Ann \"the\" \\ é 😀";
  written.Level = -7;
  written.Active = true;
  written.Cooldown = TimeSpan::FromSeconds(1.5);
  written.Precision = TimePrecision::Minutes;
  written.Scores = {4, 5};
  written.Friend = std::make_shared<Profile>();
  written.Friend->Level = 9;
  for (const bool names : {false, true}) {
    const SerializationOptions options{.EnumAsString = names};
    Profile read;
    Serializer().Deserialize(ToJson(written, 0, options), read, 0, options);
    EXPECT_EQ(read.Name, written.Name);
    EXPECT_EQ(read.Level, -7);
    EXPECT_TRUE(read.Active);
    EXPECT_EQ(read.Cooldown, TimeSpan::FromSeconds(1.5));
    EXPECT_EQ(read.Precision, TimePrecision::Minutes);
    EXPECT_THAT(read.Scores, testing::ElementsAre(4, 5));
    ASSERT_NE(read.Friend, nullptr);
    EXPECT_EQ(read.Friend->Level, 9);
  }
}

TEST(Serializer, ReadsTolerantlyWithDefaultsForWhatIsAbsent) {
  Profile read;
  read.Level = 5;
  Serializer().Deserialize(R"( {"NAME":"a\u0041\u0001","Active":TRUE,"scores":[1,2,],} )", read);
  EXPECT_EQ(read.Name, "aA");
  EXPECT_EQ(read.Level, 0) << "an absent number reads as zero";
  EXPECT_TRUE(read.Active);
  EXPECT_THAT(read.Scores, testing::ElementsAre(1, 2));

  Profile keywords;
  Serializer().Deserialize(R"({"name":NULL,"Active":False,"scores":Undefined})", keywords);
  EXPECT_EQ(keywords.Name, std::nullopt);
  EXPECT_FALSE(keywords.Active);
}

TEST(Serializer, RefusesMalformedDeepOrOutOfOrderText) {
  Profile read;
  EXPECT_THROW(Serializer().Deserialize(R"({"level":1,"name":"a"})", read), SerializationException);
  EXPECT_THROW(Serializer().Deserialize(R"({"name":"open)", read), SerializationException);
  EXPECT_THROW(Serializer().Deserialize(R"({"level":"2"})", read), std::invalid_argument);

  const std::string deep = R"({"scores":)" + std::string(100, '[') + std::string(100, ']') + "}";
  try {
    Serializer().Deserialize(deep, read);
    ADD_FAILURE();
  } catch (const SerializationException& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("nests deeper than 64"));
    ASSERT_NE(error.Find("JSON"), nullptr);
  }
  const std::string long_ = R"({"name":")" + std::string(600, 'x');
  try {
    Serializer().Deserialize(long_, read);
    ADD_FAILURE();
  } catch (const SerializationException& error) {
    EXPECT_EQ(error.Find("JSON"), nullptr);
    ASSERT_NE(error.Find("JSON_CONTEXT"), nullptr);
    EXPECT_THAT(*error.Find("JSON_CONTEXT"), testing::HasSubstr(">>>"));
    ASSERT_NE(error.Find("TYPE"), nullptr);
    EXPECT_THAT(*error.Find("TYPE"), testing::HasSubstr("Profile")) << "the type being read";
  }
}

// A type the serializer knows nothing of, and a convertor that writes and reads it.
struct Opaque {
  std::int32_t Inner = 0;
};

struct OpaqueConvertor final : IConvertorRegister {
  void Serialize(Serializer& s, void* value) override { s.Int32("inner", static_cast<Opaque*>(value)->Inner); }
};

struct HoldsOpaque final : ISerializable {
  explicit HoldsOpaque(std::int32_t inner = 0) : Value{inner} {}
  Opaque Value;
  void OnSerialization(Serializer& s) override { s.Value("value", Value); }
};

TEST(Serializer, AnUnknownTypeNeedsAConvertorAndTheFailureSaysWhereItStopped) {
  HoldsOpaque holder(7);
  try {
    Serializer().Serialize(holder, 3);
    ADD_FAILURE() << "no convertor, no text";
  } catch (const SerializationException& error) {
    EXPECT_STREQ(error.what(), "Not supported type!");
    std::vector<std::string> keys;
    for (const auto& [key, value] : error.Data) {
      keys.push_back(key);
    }
    EXPECT_THAT(keys, testing::ElementsAre("TYPE", "METHOD", "PROPERTY", "POSITION", "VERSION"));
    EXPECT_THAT(*error.Find("TYPE"), testing::HasSubstr("Opaque"));
    EXPECT_EQ(*error.Find("METHOD"), "WriteValue");
    EXPECT_EQ(*error.Find("POSITION"), "9") << R"(after {"value":)";
    EXPECT_EQ(*error.Find("VERSION"), "3");
  }

  SerializationOptions options;
  options.Convertors[typeid(Opaque)] = std::make_shared<OpaqueConvertor>();
  EXPECT_NE(options.TryGetConvertor(typeid(Opaque)), nullptr);
  EXPECT_EQ(options.TryGetConvertor(typeid(HoldsOpaque)), nullptr) << "the exact type only";
  const auto text = Serializer().Serialize(holder, 0, options);
  EXPECT_EQ(text, R"({"value":{"inner":7}})");
  HoldsOpaque read;
  Serializer().Deserialize(text, read, 0, options);
  EXPECT_EQ(read.Value.Inner, 7);
}

TEST(StringBuffer, GrowsByATenthAndAtLeast256AndReadsToItsEnd) {
  StringBuffer buffer;
  EXPECT_EQ(buffer.Capacity(), 0);
  buffer.Append(std::string_view());
  EXPECT_EQ(buffer.Capacity(), 0) << "an empty text changes nothing";
  buffer.Append('a');
  EXPECT_EQ(buffer.Capacity(), 257);
  buffer.Append(std::string(3000, 'b'));
  EXPECT_EQ(buffer.Length(), 3001);
  EXPECT_EQ(buffer.Capacity(), 3001 + 300);
  EXPECT_EQ(buffer.Position(), 0) << "appending never moves the read position";

  StringBuffer small;
  small.Append("abc");
  EXPECT_EQ(small.Peek(), 'a');
  EXPECT_EQ(small.Read(), 'a');
  EXPECT_EQ(small.Read(2), "bc") << "a count that reaches the end exactly";
  EXPECT_EQ(small.Peek(), -1);
  EXPECT_EQ(small.Read(), -1);
  small.SetPosition(1);
  EXPECT_EQ(small.Read(3), std::nullopt);
  EXPECT_EQ(small.Position(), 1) << "a refused read leaves the position";
  EXPECT_EQ(small.ToString(1, 2), "bc");
  EXPECT_EQ(small.ToUnknown().ToString(), "abc");
  EXPECT_EQ(small.ToString(true), "abc");
  EXPECT_EQ(small.Length(), 0);
  EXPECT_EQ(small.Position(), 0);
  EXPECT_EQ(small.Capacity(), 259) << "clearing keeps the array";
}

struct Loose final : ISerializable {
  CustomValue Any;
  CustomList List;

  void OnSerialization(Serializer& s) override {
    s.Value("any", Any);
    s.Value("list", List);
  }
};

TEST(Serializer, ReadsValuesOfNoKnownTypeIntoLists) {
  Loose loose;
  Serializer().Deserialize(R"({"any":{"a":[5,2147483647,1.5,1e3,"t",true]},"list":[1,null]})", loose);
  const auto& table = *std::get<std::shared_ptr<CustomTable>>(loose.Any);
  const auto& numbers = *std::get<std::shared_ptr<CustomList>>(table["A"]);
  EXPECT_TRUE(std::holds_alternative<std::int32_t>(numbers[0]));
  EXPECT_TRUE(std::holds_alternative<std::int64_t>(numbers[1]));
  EXPECT_EQ(std::get<double>(numbers[2]), 1.5);
  EXPECT_EQ(std::get<double>(numbers[3]), 1000.0);
  EXPECT_EQ(loose.List.ToString(), "[1,null]");
  EXPECT_EQ(ToJson(loose), R"({"any":{"a":[5,2147483647,1.5,1000,"t",true]},"list":[1,null]})");
}

// Mutations of valid text either read or fail with an error; under the sanitizers nothing else may happen.
TEST(Serializer, ReadsMutatedTextOrRefusesIt) {
  Profile profile;
  profile.Name = "Ann é";
  profile.Scores = {1, 2, 3};
  profile.Friend = std::make_shared<Profile>();
  const std::string valid = ToJson(profile, 0, {.IncludeNulls = true});
  std::uint64_t state = 12345;
  const auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::size_t>(state >> 33);
  };
  const std::string alphabet = "{}[]\",:\\u0123abcdefnulltrue -.e9";
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = valid;
    for (std::size_t edit = 0, edits = 1 + next() % 4; edit < edits && !text.empty(); ++edit) {
      const std::size_t at = next() % text.size();
      switch (next() % 3) {
        case 0:
          text.erase(at, 1 + next() % 3);
          break;
        case 1:
          text.insert(at, 1, alphabet[next() % alphabet.size()]);
          break;
        default:
          text[at] = alphabet[next() % alphabet.size()];
          break;
      }
    }
    Profile read;
    try {
      Serializer().Deserialize(text, read);
    } catch (const std::exception&) {
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
}

TEST(CustomCollections, PrintAndCompareTheirValues) {
  CustomList list;
  list.Add(1);
  list.Add(std::monostate());
  list.Add(std::string("a"));
  EXPECT_EQ(list.ToString(), R"([1,null,"a"])");
  EXPECT_EQ(CustomList().ToString(), "[]");
  EXPECT_EQ(list.GetString(0, "none"), "none");
  EXPECT_EQ(list.GetString(1, "none"), "none");
  EXPECT_EQ(list.GetString(2), "a");
  EXPECT_THROW(list.GetString(3), std::out_of_range);

  CustomList numbers;
  numbers.Add(300);
  numbers.Add(std::monostate());
  EXPECT_THROW(numbers.GetEnum<TimePrecision>(0), std::out_of_range);
  EXPECT_EQ(numbers.GetEnum<TimePrecision>(1), TimePrecision::Auto);

  CustomList same;
  same.Add(1);
  same.Add(std::monostate());
  same.Add(std::string("a"));
  EXPECT_EQ(list, same);
  EXPECT_FALSE(list == numbers);

  CustomTable table;
  table.Add("a", 1);
  table.Add("A", 2);
  EXPECT_EQ(table.Count(), 1u);
  EXPECT_EQ(table.ToString(), R"({"a":2})");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(table["missing"]));
  auto nested = std::make_shared<CustomList>(same);
  table.Add("list", nested);
  CustomTable other;
  other.Add("LIST", std::make_shared<CustomList>(same));
  other.Add("a", 2);
  EXPECT_EQ(table, other);

  CustomTable readOnly(true);
  EXPECT_THROW(readOnly.Add("a", 1), ReadOnlyException);
}

TEST(Serializer, DumpsQueuesAndCaches) {
  ManualClock clock;
  auto cache = std::make_shared<CustomCache>("default", clock);
  EXPECT_EQ(cache->ToString(), R"({"count":0,})");
  EXPECT_EQ(ToJson(*cache), R"({"count":0})");
  cache->Initialize(nullptr);
  cache->Add("key", 1, TimeSpan::FromSeconds(5), CacheExpiration::Absolute);
  std::vector<std::any> due;
  cache->Queue()->OnProcess(due);
  // The poll's own duration follows, as long as the poll took.
  EXPECT_THAT(cache->ToString(), testing::StartsWith(R"({"count":1,"queue":{"capacity":2048,"first":"00:00:05")"));
  EXPECT_THAT(ToJson(*cache),
              testing::StartsWith(R"({"count":1,"sliding":true,"queue":{"capacity":2048,"first":"00:00:05")"));
}

}  // namespace
}  // namespace Tavrin
