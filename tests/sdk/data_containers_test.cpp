/*
 * Exercises saving, loading and deleting of records through two kinds of container, one that
 * stores records in chunks split by tag and one that stores each record under its own key, both
 * over the fixture's preferences. Tests usually write through one container and read back through
 * a newly made one, so the checks see what reached storage and not what the first container still
 * holds in memory. Several tests also edit the stored entries directly, so they depend on the
 * exact names of the key list and the chunks.
 */
#include "sdk/data/data_containers.h"

#include "sdk/core/threads.h"
#include "sdk/data/data_container_utility.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

class DataContainersTest : public Testing::SdkTest {
 protected:
  // Container() finds formatters by name in types, so the registration has to be done before the
  // first container is made.
  DataContainersTest() {
    RegisterDataValueTypes();
    AddStorageTypes(types, store);
    ThreadUtility::SetMainThreadId();
  }

  // "Local" as shipped, or "Internal" as shipped.
  std::unique_ptr<DataContainer> Container(bool chunked, bool ignoreEmpty = false) {
    DataContainerConfiguration configuration = chunked ? DefaultLocalContainer() : DefaultInternalContainer();
    // The last entry of the history is the definition in use, so the history must not be empty. It
    // is copied, which lets ignoreEmpty be changed for one container alone.
    DataContainerDefinition definition = configuration.dataContainerDefinitionHistory.back();
    definition.ignoreEmptyPropertiesWhenLoading = ignoreEmpty;
    auto container = DataContainerUtility::CreateDataContainer(types, definition.formatterTypeName);
    // A failed setup is reported but does not stop the helper, because an ASSERT cannot be used in
    // a function that returns a value.
    EXPECT_TRUE(container->SetupProvider(configuration.uniqueDataIdentifier, "", &definition));
    container->Initialize(false, nullptr);
    return container;
  }

  template <typename T>
  static PropertyDataPointer Record(std::string key, T value, std::string tag = {}) {
    auto record = std::make_shared<PropertyData>();
    record->Key = std::move(key);
    record->LoadingTag = std::move(tag);
    record->SetProperty(std::make_shared<DataSmartProperty<T>>(std::move(value)));
    return record;
  }

  static PropertyDataMap Map(std::initializer_list<PropertyDataPointer> records) {
    PropertyDataMap map;
    // Of two records with the same key, the later one in the list wins. Pointers must not be null,
    // since the key is read from the record itself.
    for (const PropertyDataPointer& record : records) {
      map.insert_or_assign(record->Key, record);
    }
    return map;
  }

  // Works only for saves that answer before SaveAll returns: the callback writes to a local of
  // this function. A save that stays silent fails the expectation and comes back as a failed
  // result. Saves that answer later must call SaveAll directly, as the snapshot test does.
  static DataOperationResult Save(DataContainer& container, PropertyDataMap records, bool force = true) {
    std::optional<DataOperationResult> answer;
    container.SaveAll(std::move(records), force, [&](const DataOperationResult& result) { answer = result; });
    EXPECT_TRUE(answer);
    return answer.value_or(DataOperationResult(false));
  }

  // The keys that a fresh container of the same kind reads back.
  std::vector<std::string> StoredKeys(bool chunked) {
    PropertyDataMap read;
    // The load result is ignored, so a partial load still yields the keys it got. The order is
    // that of the map, which is why callers with several keys compare without order.
    Container(chunked)->TryLoadAll(read, nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, record] : read) {
      keys.push_back(key);
    }
    return keys;
  }

  // Declared before types, which is given this store in the constructor, so that types is
  // destroyed first.
  PreferencesStore store{preferences};
  DataTypes types;
};

TEST_F(DataContainersTest, EmptyStoredValuesAreInvalidUnlessIgnored) {
  preferences.SetString("dict_formatter_meta_-1", "good;empty");
  auto writer = Container(false);
  ASSERT_EQ(Save(*writer, Map({Record<int>("good", 5)})).IsSuccess(), true);
  // Set again after the save, so that the list names "empty" whatever the save wrote there.
  preferences.SetString("dict_formatter_meta_-1", "good;empty");
  preferences.SetString("empty", "");

  PropertyDataMap read;
  // Both loads fill the same map, so the size check below also proves that the failed load left no
  // record for "empty" behind.
  EXPECT_FALSE(Container(false)->TryLoadAll(read, nullptr));
  EXPECT_TRUE(Container(false, true)->TryLoadAll(read, nullptr));
  EXPECT_EQ(read.size(), 1U);
  EXPECT_TRUE(read.contains("good"));
}

// The three records land in three chunks: untagged, A and B. Only A is damaged, yet "b" is missing
// too, because the load ends at the first bad chunk and does not go on to the intact one after it.
TEST_F(DataContainersTest, ACorruptTagStopsTheLoadAfterTheTagsBeforeIt) {
  auto container = Container(true);
  Save(*container, Map({Record<int>("untagged", 1), Record<int>("a", 2, "A"), Record<int>("b", 3, "B")}));
  // Spaces and the exclamation mark are outside the base64 alphabet, so decoding has to fail.
  preferences.SetString("chunk_0_0__A", "not base64 at all!");

  PropertyDataMap read;
  std::vector<std::string> handled;
  const bool valid =
      Container(true)->TryLoadAll(read, [&](const std::string& error, const std::function<void(bool)>& respond) {
        handled.push_back(error);
        respond(true);
      });
  EXPECT_FALSE(valid);
  EXPECT_EQ(handled.size(), 1U);
  EXPECT_TRUE(read.contains("untagged"));
  EXPECT_FALSE(read.contains("b"));
  EXPECT_TRUE(logged.Contains("Saved invalid data dump at '"));
  const auto dumps = Tavrin::RealFileSystem().List(DataFile("DataContainerDump"));
  // Has to be an ASSERT, as the next check reads the first element.
  ASSERT_EQ(dumps.size(), 1U);
  EXPECT_THAT(dumps[0],
              testing::MatchesRegex(
                  R"(StringSerializedDataContainer_[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.txt)"));
}

TEST_F(DataContainersTest, WritesKeepOrDropRecordsAsAsked) {
  for (const bool chunked : {true, false}) {
    auto writer = Container(chunked);
    Save(*writer, Map({Record<int>("one", 1), Record<int>("two", 2, "T")}));

    // A container that never loaded loads before it writes, so that the other records survive.
    auto fresh = Container(chunked);
    std::optional<DataOperationResult> saved;
    fresh->SaveProperty(Record<int>("three", 3), true,
                        [&](const PropertyDataPointer&, const DataOperationResult& result) { saved = result; });
    ASSERT_TRUE(saved && saved->IsSuccess());
    EXPECT_THAT(StoredKeys(chunked), testing::UnorderedElementsAre("one", "two", "three")) << chunked;

    auto deleting = Container(chunked);
    PropertyDataMap loaded;
    deleting->TryLoadAll(loaded, nullptr);
    std::optional<DataOperationResult> deleted;
    // One missing key rejects the whole request: "one" exists but is still stored afterwards. The
    // single delete below then removes it.
    deleting->DeleteProperties({"one", "missing"}, true, [&](const DataOperationResult& result) { deleted = result; });
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->Code(), DataErrorCodes::PropertyNotFound);
    EXPECT_THAT(StoredKeys(chunked), testing::UnorderedElementsAre("one", "two", "three"));
    deleting->DeleteProperty("one", true, nullptr);
    EXPECT_THAT(StoredKeys(chunked), testing::UnorderedElementsAre("two", "three")) << chunked;
    // Without this the second pass would start with the first pass's entries still in the
    // preferences.
    preferences.DeleteAll();
  }
}

// An empty map is a valid save that means "keep nothing". The tagged chunk has to go as well,
// although no record in the new map mentions tag T.
TEST_F(DataContainersTest, SavingNothingRemovesEveryChunkAndTheKeyList) {
  auto container = Container(true);
  Save(*container, Map({Record<int>("one", 1), Record<int>("two", 2, "T")}));
  EXPECT_TRUE(Save(*container, {}).IsSuccess());
  EXPECT_FALSE(preferences.HasKey("dict_formatter_meta_0"));
  EXPECT_FALSE(preferences.HasKey("chunk_0_0"));
  EXPECT_FALSE(preferences.HasKey("chunk_0_0__T"));
}

TEST_F(DataContainersTest, ATagThatCannotBeSerializedWritesNothing) {
  auto container = Container(true);
  Save(*container, Map({Record<int>("one", 1)}));
  // No property is ever set on this record, which is what makes its tag fail to serialize.
  auto broken = std::make_shared<PropertyData>();
  broken->Key = "broken";
  broken->LoadingTag = "Bad";
  const DataOperationResult result = Save(*container, Map({Record<int>("one", 2), broken}));
  EXPECT_EQ(result.Code(), DataErrorCodes::SerializationError);
  EXPECT_THAT(std::string(result.Details()), testing::StartsWith("Failed serialization for tag: 'Bad' with error: "));
  EXPECT_EQ(std::ranges::count(result.Details(), '\n'), 1);
  // Still 1 and not 2: the untagged chunk could be serialized, but one failing tag holds back the
  // entire save.
  EXPECT_EQ(Container(true)->GetPropertyValue<int>("one"), 1);
}

TEST_F(DataContainersTest, AJsonContainerWarnsThatItCannotSerializeOnAThread) {
  auto container = Container(false);
  container->SerializeOnThread = true;
  // Not forced, yet Save still requires its answer within the call, so the container must fall
  // back to serializing at once. The warning is expected twice, once for each of the two records.
  Save(*container, Map({Record<int>("a", 1), Record<int>("b", 2)}), false);
  const auto lines = logged.Take();
  EXPECT_EQ(std::ranges::count(lines, std::string("Serialization on thread is not supported by "
                                                  "'Ombrel.Data.Serialization.JsonDataSerializer' serializer.")),
            2);
  EXPECT_EQ(Container(false)->GetPropertyValue<int>("b"), 2);
}

TEST_F(DataContainersTest, AnOlderSnapshotFromItsThreadNeverOverwritesANewerOne) {
  auto container = Container(true);
  container->SerializeOnThread = true;
  const PropertyDataPointer record = Record<std::string>("language", "English");
  // Filled only when the awaiting callbacks are invoked, so it must outlive the unforced save.
  // This is why the Save helper is not used here.
  std::optional<DataOperationResult> threaded;
  container->SaveAll(Map({record}), false, [&](const DataOperationResult& result) { threaded = result; });

  // The quit save runs at once, while the first snapshot is still being written.
  static_cast<SmartProperty<std::string>&>(dynamic_cast<DataSmartProperty<std::string>&>(*record->Property()))
      .SetValue("German");
  EXPECT_TRUE(Save(*container, Map({record}), true).IsSuccess());
  // The order matters: the thread has to finish before its callback can be waiting to be invoked.
  // Swapped, threaded could still be empty at the ASSERT.
  BinarySerializer::WaitForThreads();
  ThreadUtility::InvokeAwaitingCallbacks();

  ASSERT_TRUE(threaded);
  // The overtaken save still reports success, although the stored value is the newer "German".
  EXPECT_TRUE(threaded->IsSuccess());
  EXPECT_EQ(Container(true)->GetPropertyValue<std::string>("language"), "German");
}

TEST_F(DataContainersTest, DeleteAllLeavesNothingForTheNextWriteToBringBack) {
  auto container = Container(true);
  Save(*container, Map({Record<int>("one", 1), Record<int>("two", 2)}));
  PropertyDataMap loaded;
  // Loading first gives the container its own copy of both records, which a later write could put
  // back if DeleteAll cleared only the storage.
  container->TryLoadAll(loaded, nullptr);
  bool cleared = false;
  container->DeleteAll([&](const DataOperationResult& result) { cleared = result.IsSuccess(); });
  EXPECT_TRUE(cleared);
  container->SaveProperty(Record<int>("three", 3), true, nullptr);
  EXPECT_THAT(StoredKeys(true), testing::ElementsAre("three"));
}

TEST_F(DataContainersTest, AConfiguredContainerIsMadeOverTheGivenProviderAndAnUnknownOneIsNot) {
  ASSERT_TRUE(Save(*Container(true), Map({Record<int>("coins", 4)})).IsSuccess());
  ForgetAllDataContainers();
  auto node = std::make_shared<DataConfigNode>();
  DataContainerConfiguration broken = DefaultLocalContainer();
  broken.key = "Broken";
  // Only the formatter name is spoiled, and it matches no registered type, so the key is found but
  // creation fails.
  broken.dataContainerDefinitionHistory.back().formatterTypeName = "Nowhere.Formatter";
  node->dataContainers.push_back(broken);
  // Makes a new provider for each call, over the same store and with the identifier under which
  // the "coins" record is expected.
  const auto over = [&] {
    auto provider = std::make_shared<PlayerPrefsDataProvider>(store);
    provider->SetDataIdentifier("0");
    return provider;
  };

  // The test adds only "Broken" to the node, so "Local" has to come with a newly made
  // DataConfigNode.
  const std::shared_ptr<IReadonlyDataContainer> local =
      DataContainerUtility::CreateAndSetupDataContainer(types, node, "Local", over());
  ASSERT_NE(local, nullptr);
  std::optional<DataOperationResult> started;
  local->Initialize([&](const DataOperationResult& result) { started = result; });
  ASSERT_TRUE(started && started->IsSuccess());
  EXPECT_EQ(local->GetPropertyValue<int>("coins"), 4);

  // Both failures return null and differ only in the log: here the key is unknown, while below the
  // configuration exists but cannot be turned into a container.
  EXPECT_EQ(DataContainerUtility::CreateAndSetupDataContainer(types, node, "Nowhere", over()), nullptr);
  EXPECT_TRUE(logged.Contains("Data Container Config with key 'Nowhere' not found."));
  EXPECT_EQ(DataContainerUtility::CreateAndSetupDataContainer(types, node, "Broken", over()), nullptr);
  EXPECT_TRUE(logged.Contains("Could not create data container from provided config."));
  ForgetAllDataContainers();
}

}  // namespace
}  // namespace Ombrel
