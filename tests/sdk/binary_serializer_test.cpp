/*
 * Checks the binary format that stores property records: exact output, reading of older data,
 * refusal of damaged input and writing on another thread. Values are turned into a tree, the tree
 * into bytes and the bytes into text; reading goes the other way, so a test can build a tree or
 * bytes by hand and enter at that step. Types are found by names in a global registry, which the
 * fixture fills before each test.
 */
#include "sdk/data/binary_serializer.h"

#include "sdk/core/exceptions.h"
#include "sdk/core/reflection.h"
#include "sdk/core/threads.h"
#include "sdk/data/data_containers.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

// Its members cover text, a 32-bit number, a list and an optional value, so one sample takes the
// format through each of them.
struct StoredSample {
  std::string name;
  std::int32_t count = 0;
  std::vector<double> weights;
  std::optional<std::int64_t> best;

  friend bool operator==(const StoredSample&, const StoredSample&) = default;
};
// The names listed here are the member names written to the data. Renaming, adding or reordering
// them changes the bytes and breaks the comparison with the stored version 1 text.
BOOST_DESCRIBE_STRUCT(StoredSample, (), (name, count, weights, best))

struct RenamedSample {
  std::string name;
  friend bool operator==(const RenamedSample&, const RenamedSample&) = default;
};
BOOST_DESCRIBE_STRUCT(RenamedSample, (), (name))

// What version 1 of the format wrote for a map of four property records: the text "Bern", the int32 -7, the
// double 2.5, and a StoredSample {"depot", 3, {0.5, 1.5}, 9000000000}. It must read back as long as the format lives.
constexpr std::string_view VersionOneRecords =
    "T0JOAQ8EDQR0ZXh0EBhPbWJyZWwuRGF0YS5Qcm9wZXJ0eURhdGECCHByb3BlcnR5EBxPbWJyZWwuU21hcnRQcm9wZXJ0eTxzdHJpbmc+AQtzdG9y"
    "ZWRWYWx1ZQ0EQmVybgd2ZXJzaW9uCQAAAAANBWNvdW50EBhPbWJyZWwuRGF0YS5Qcm9wZXJ0eURhdGECCHByb3BlcnR5EBlPbWJyZWwuU21hcnRQ"
    "cm9wZXJ0eTxpbnQ+AQtzdG9yZWRWYWx1ZQX5////B3ZlcnNpb24JAAAAAA0FcmF0aW8QGE9tYnJlbC5EYXRhLlByb3BlcnR5RGF0YQIIcHJvcGVy"
    "dHkQHE9tYnJlbC5TbWFydFByb3BlcnR5PGRvdWJsZT4BC3N0b3JlZFZhbHVlDAAAAAAAAARAB3ZlcnNpb24JAAAAAA0GcmVjb3JkEBhPbWJyZWwu"
    "RGF0YS5Qcm9wZXJ0eURhdGECCHByb3BlcnR5EChPbWJyZWwuU21hcnRQcm9wZXJ0eTxUZXN0cy5TdG9yZWRTYW1wbGU+AQtzdG9yZWRWYWx1ZRAS"
    "VGVzdHMuU3RvcmVkU2FtcGxlBARuYW1lDQVkZXBvdAVjb3VudAUDAAAAB3dlaWdodHMOAgwAAAAAAADgPwwAAAAAAAD4PwRiZXN0BgAacRgCAAAA"
    "B3ZlcnNpb24JAAAAAA==";

class BinarySerializerTest : public Testing::SdkTest {
 protected:
  // The registry is global and this runs for every test, so repeating a registration must do no
  // harm. The sample gets its stored name before it is registered as a data value.
  BinarySerializerTest() {
    RegisterDataValueTypes();
    Tavrin::TypeRegistry::Global().Add<StoredSample>("Tests.StoredSample");
    RegisterDataValueType<StoredSample>();
  }
  // Former names are global as well; left in place, they would let a later test read a type name
  // it expects to be refused.
  ~BinarySerializerTest() override { ReflectionUtility::ForgetFormerNames(); }

  // The last value does not fit in 32 bits, so a reader that narrowed it would be noticed.
  static StoredSample Sample() { return {.name = "depot", .count = 3, .weights = {0.5, 1.5}, .best = 9'000'000'000}; }

  template <typename T>
  static PropertyDataPointer Record(T value) {
    // Wraps the value as the data containers hold it: a typed property inside a record that does
    // not show the type.
    auto record = std::make_shared<PropertyData>();
    record->SetProperty(std::make_shared<DataSmartProperty<T>>(std::move(value)));
    return record;
  }

  template <typename T>
  static const T& ValueOf(const PropertyDataMap& records, const std::string& key) {
    // The cast checks that reading restored the property with the right value type. The returned
    // reference points into the records, so the map must outlive it.
    const auto* typed = dynamic_cast<const SmartProperty<T>*>(records.at(key)->Property().get());
    EXPECT_NE(typed, nullptr) << key;
    return typed->Value();
  }
};

TEST_F(BinarySerializerTest, RecordsRoundTripAndTheFirstVersionStillReads) {
  PropertyDataMap records;
  records.insert_or_assign("text", Record<std::string>("Bern"));
  records.insert_or_assign("count", Record<std::int32_t>(-7));
  records.insert_or_assign("ratio", Record<double>(2.5));
  records.insert_or_assign("record", Record<StoredSample>(Sample()));
  BinaryDataSerializer serializer;
  const std::string text = serializer.SerializeRecords(records);
  // Compares the whole text, so a change in the writer shows even if the reader would accept the
  // result. The check does not stop the test, and the loop below still reads the stored text when
  // the two differ.
  EXPECT_EQ(text, VersionOneRecords);

  for (const std::string_view stored : {std::string_view(text), VersionOneRecords}) {
    const PropertyDataMap read = serializer.DeserializeRecords(stored);
    ASSERT_EQ(read.size(), 4U);
    EXPECT_EQ(ValueOf<std::string>(read, "text"), "Bern");
    EXPECT_EQ(ValueOf<std::int32_t>(read, "count"), -7);
    EXPECT_EQ(ValueOf<double>(read, "ratio"), 2.5);
    EXPECT_EQ(ValueOf<StoredSample>(read, "record"), Sample());
  }
}

TEST_F(BinarySerializerTest, AFormerTypeNameReadsIntoTheCurrentType) {
  Tavrin::TypeRegistry::Global().Add<RenamedSample>("Tests.RenamedSample");
  BinaryValue tree = BinaryValue::Object("Tests.OldSample");
  tree.AddMember("name", BinaryValue::OfText("kept"));
  // The current type has no such member; reading must skip it and still fill the others.
  tree.AddMember("gone", BinaryValue::Bool(true));
  const std::string text = BinarySerializer::ToText(BinarySerializer::Encode(tree));
  // Without the former name the type is unknown, which proves that the registration below is what
  // makes the text readable.
  EXPECT_THROW(BinarySerializer::Deserialize<RenamedSample>(text), SerializationError);

  // The current name comes first, the former one second.
  ReflectionUtility::AddFormerTypeName("Tests.RenamedSample", "Tests.OldSample");
  EXPECT_EQ(BinarySerializer::Deserialize<RenamedSample>(text), RenamedSample{"kept"});
}

TEST_F(BinarySerializerTest, MissingMembersKeepTheirDefaultsAndAnEmptyTextGivesTheDefault) {
  BinaryValue tree = BinaryValue::Object("Tests.StoredSample");
  // Stored as an 8-bit integer but read into a 32-bit member: the width in the data may be smaller
  // than the member's.
  tree.AddMember("count", BinaryValue::OfInteger(BinaryTag::Int8, 4));
  const auto read =
      BinarySerializer::Deserialize<StoredSample>(BinarySerializer::ToText(BinarySerializer::Encode(tree)));
  EXPECT_EQ(read, StoredSample{.count = 4});

  // Reported through the exception policy: thrown, or counted where the policy does not throw.
  int reported = 0;
  // The subscription lasts as long as this handle. Whichever way the policy takes, the count must
  // end at one: by the handler with the default value returned, or by the catch block.
  const auto counting = Exceptions::WouldThrow().Subscribe([&](const std::exception&) { ++reported; });
  try {
    EXPECT_EQ(BinarySerializer::Deserialize<StoredSample>(""), StoredSample{});
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "input");
    ++reported;
  }
  EXPECT_EQ(reported, 1);
}

TEST_F(BinarySerializerTest, DamagedDataIsRefused) {
  // Raw bytes, not the text form, as Decode below takes bytes. They begin with three magic bytes
  // and the version at index 3, which the cuts below rely on.
  const std::string good = BinarySerializer::Serialize(Sample());
  // A hundred lists of one element each, inside one another, with a null at the centre. The bytes
  // are well formed, so it is the depth alone that must be refused.
  const std::string deep = [] {
    std::string bytes = std::string(BinarySerializer::Magic) + '\x01';
    for (int level = 0; level < 100; ++level) {
      bytes += static_cast<char>(BinaryTag::List);
      bytes += '\x01';
    }
    return bytes + static_cast<char>(BinaryTag::Null);
  }();
  struct Case {
    std::string name;
    std::string bytes;
  };
  // Each case breaks one rule. The text case announces 16 bytes and supplies 3; its literal is
  // split because "abc" would otherwise be read as more digits of the hex escape.
  const std::vector<Case> cases = {
      {"no magic", "XYZ" + good.substr(3)},
      {"later version", good.substr(0, 3) + '\x02' + good.substr(4)},
      {"cut short", good.substr(0, good.size() - 3)},
      {"trailing bytes", good + '\x00'},
      {"unknown tag", std::string(BinarySerializer::Magic) + "\x01\x7f"},
      {"count past the end", std::string(BinarySerializer::Magic) + "\x01\x0e\xff\xff\xff\x0f"},
      {"text past the end", std::string(BinarySerializer::Magic) + "\x01\x0d\x10" + "abc"},
      {"too deep", deep},
  };
  for (const Case& damaged : cases) {
    EXPECT_THROW(BinarySerializer::Decode(damaged.bytes), SerializationError) << damaged.name;
  }

  // From here on the bytes decode properly and the refusal comes from fitting the tree to the
  // type: text cannot fill a number.
  BinaryValue wrongKind = BinaryValue::Object("Tests.StoredSample");
  wrongKind.AddMember("count", BinaryValue::OfText("three"));
  EXPECT_THROW(
      BinarySerializer::Deserialize<StoredSample>(BinarySerializer::ToText(BinarySerializer::Encode(wrongKind))),
      SerializationError);
  BinaryValue tooLarge = BinaryValue::Object("Tests.StoredSample");
  // 2 to the 40th is 1,099,511,627,776, far beyond 32 bits, and must be refused, not cut down. The
  // braces make the shift itself run in 64 bits.
  tooLarge.AddMember("count", BinaryValue::OfInteger(BinaryTag::Int64, std::int64_t{1} << 40));
  EXPECT_THROW(
      BinarySerializer::Deserialize<StoredSample>(BinarySerializer::ToText(BinarySerializer::Encode(tooLarge))),
      SerializationError);
  // A record without its property is refused, unlike a sample, whose missing members keep their
  // defaults.
  EXPECT_THROW(BinaryDataSerializer().DeserializeRecord(BinarySerializer::ToText(
                   BinarySerializer::Encode(BinaryValue::Object(std::string(PropertyData::StoredTypeName))))),
               SerializationError);
}

TEST_F(BinarySerializerTest, ThreadedWritingDeliversTheSameTextOnTheMainThread) {
  // The callback is handed to the main thread, so this thread has to be declared as such first.
  ThreadUtility::SetMainThreadId();
  StoredSample sample = Sample();
  // Reads the sample on this thread, so the writing thread works on the tree and never touches the
  // object.
  BinaryValue tree = BinarySerializer::ToTree(Tavrin::TypeOf<StoredSample>(), &sample);
  // Changes after the tree was taken do not reach the bytes.
  sample.count = 99;
  std::optional<std::string> delivered;
  bool onMainThread = false;
  // Captures local variables by reference, so the callback must run before the test ends.
  BinarySerializer::SerializeTreeToStringAsync(std::move(tree), [&](std::optional<std::string> text, std::string) {
    delivered = std::move(text);
    onMainThread = ThreadUtility::IsMainThread();
  });
  // After this the writing is finished but the callback is still queued, hence nothing has been
  // delivered. It runs when the main thread asks for its waiting callbacks, and the text then
  // holds the count 3, not 99.
  BinarySerializer::WaitForThreads();
  EXPECT_FALSE(delivered);
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(delivered, BinarySerializer::SerializeToString(Sample()));
  EXPECT_TRUE(onMainThread);
}

}  // namespace
}  // namespace Ombrel
