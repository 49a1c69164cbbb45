/*
 * Runs the data service against the fixture's preferences and checks what it stores, answers, logs
 * and refuses. Start builds a service over those same preferences, so a second Start in one test
 * plays the next run of the game and shows what really reached the store. Answers are caught in
 * optionals or lists by callbacks, which come either before the call returns or after Settle,
 * depending on whether the container serializes on a thread. Batching windows advance with Frames.
 * Keys such as "chunk_0_0" are read or planted directly where a test is about the stored layout
 * itself.
 */
#include "sdk/data/data_service.h"

#include "sdk/core/threads.h"
#include "sdk/data/property_tree_json.h"
#include "sdk_fixture.h"
#include "support/reported_errors.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// "Local" and "Cloud" in the chunked layout, "Never" only when started by hand, and the internal container.
constexpr std::string_view TwoContainers = R"({"data": {"dataContainers": [
  {"key": "Local", "uniqueDataIdentifier": "0", "savingMode": 0, "serializeOnThread": false,
   "dataContainerDefinitionHistory": [{"providerTypeName": "Ombrel.Data.PlayerPrefsDataProvider",
     "formatterTypeName": "Ombrel.Data.StringContainerToDictionaryProviderFormatter"}]},
  {"key": "Cloud", "uniqueDataIdentifier": "1", "savingMode": 1, "serializeOnThread": false,
   "dataContainerDefinitionHistory": [{"providerTypeName": "Ombrel.Data.PlayerPrefsDataProvider",
     "formatterTypeName": "Ombrel.Data.StringContainerToDictionaryProviderFormatter"}]},
  {"key": "Never", "uniqueDataIdentifier": "2", "initializeAutomatically": false, "savingMode": 2,
   "dataContainerDefinitionHistory": [{"providerTypeName": "Ombrel.Data.PlayerPrefsDataProvider",
     "formatterTypeName": "Ombrel.Data.StringContainerToDictionaryProviderFormatter"}]}]}})";

// Doubles a whole number.
class Doubling final : public ISmartPropertyConverter {
 public:
  // Hands back a new property and leaves the given one as it was. The cast is to a reference, so a
  // property of another type throws std::bad_cast instead of being passed on unconverted.
  std::shared_ptr<ISmartProperty> ConvertSmartProperty(const std::shared_ptr<ISmartProperty>& value) override {
    return std::make_shared<DataSmartProperty<int>>(dynamic_cast<SmartProperty<int>&>(*value).Value() * 2);
  }
};

// Holds one frame host for the whole test and one service at a time. The preferences come from the
// base fixture and survive each Start, which is what lets a test play several runs.
class DataServiceTest : public Testing::SdkTest {
 protected:
  DataServiceTest() {
    // The test's own thread has to count as the main one, because Settle runs the waiting
    // callbacks from it.
    ThreadUtility::SetMainThreadId();
    frameHost->Initialize();
  }
  ~DataServiceTest() override {
    // The service goes while the frame host is still initialized. Left to the member destructors,
    // it would outlive the Deinitialize call below.
    service.reset();
    frameHost->Deinitialize();
  }

  // A service as a new run of the game starts it.
  DataService& Start(std::string_view configuration = "{}",
                     const std::function<void(DataService&)>& prepare = nullptr) {
    // Drops the containers of an earlier service, so that the new one gets its values from the
    // preferences and not from what the last run held in memory.
    ForgetAllDataContainers();
    // The parse result is dereferenced unchecked, so a test must pass well-formed JSON.
    config = std::make_shared<Config>(*Json::GetPropertyTreeFromJson(configuration));
    // The assignment lets go of the previous service, so a reference returned by an earlier Start
    // must not be used after this point. The callbacks read the fixture's members when they are
    // called, not when the host is filled in. RestartLibrary counts the request and answers at
    // once without building a service; a test that wants the next run calls Start itself.
    service = std::make_shared<DataService>(DataService::Host{.Store = std::make_shared<PreferencesStore>(preferences),
                                                              .FrameHost = [this] { return frameHost; },
                                                              .Configuration = [this] { return config; },
                                                              .RestartLibrary =
                                                                  [this](std::function<void()> done) {
                                                                    ++restarts;
                                                                    if (done) {
                                                                      done();
                                                                    }
                                                                  }});
    if (prepare) {
      // Runs between construction and Initialize, because loading stored data already needs
      // whatever is registered here, such as the converters.
      prepare(*service);
    }
    service->Initialize();
    // An EXPECT, since a fatal ASSERT only compiles in a function that returns void, and this one
    // returns the service.
    EXPECT_TRUE(service->IsInitialized());
    return *service;
  }

  // Lets the writes that serialize on threads of their own finish.
  static void Settle() {
    // Threads first, callbacks second: a thread that is still working could queue its answer after
    // the queue had been emptied, and the test would miss it.
    BinarySerializer::WaitForThreads();
    ThreadUtility::InvokeAwaitingCallbacks();
  }

  // Time moves only by what is passed here. With the default step, 3 frames are 0.06 s and 6
  // frames are 0.12 s, which puts them on either side of a window of 0.1 s.
  void Frames(int count, double seconds = 0.02) {
    for (int frame = 0; frame < count; ++frame) {
      loop.RunFrame(Tavrin::TimeSpan::FromSeconds(seconds));
    }
  }

  // The container saves, in order.
  std::vector<std::string> WatchSaves() {
    saved.clear();
    // The subscription belongs to the current service, so a test calls this again after a Start
    // whose saves it wants to see. A key is recorded when the save is announced, which also
    // happens for a container that then fails to save.
    watching = service->Saves().WillSaveContainer.Subscribe([this](const std::string& key) { saved.push_back(key); });
    return saved;
  }

  Tavrin::FrameLoop loop;
  // Declared after the loop because its initializer takes the loop by reference, and members are
  // initialized in the order of declaration.
  std::shared_ptr<FrameHostService> frameHost = std::make_shared<FrameHostService>(loop);
  std::shared_ptr<Config> config;
  std::shared_ptr<DataService> service;
  // Counts over the whole test; Start does not reset it.
  int restarts = 0;
  std::vector<std::string> saved;
  // Declared last and so destroyed first, before the list its handler writes to.
  Tavrin::Subscription watching;
};

// Uses the built-in configuration: with "{}" the containers "Local" and "Internal" exist without
// being named.
TEST_F(DataServiceTest, WhatOneRunSavesTheNextRunLoads) {
  DataService& data = Start();
  EXPECT_EQ(data.CurrentProfileKey(), "DefaultProfile");
  EXPECT_THAT(data.GetProfilesKeys(), ElementsAre("DefaultProfile"));
  EXPECT_EQ(data.DefaultLocalContainerKey(), "Local");
  EXPECT_EQ(data.InternalContainerKey(), "Internal");
  data.GetProperty<int>("coins", 0, "Local")->SetValue(12);
  // The last argument is a tag. Properties with a tag are stored as a text apart from the others
  // of the same container, which is the "__Player" chunk checked below.
  data.GetProperty<std::string>("name", "", "Local", "Player")->SetValue("Ada");
  std::optional<DataOperationResult> answer;
  data.SaveAll([&](const DataOperationResult& result) { answer = result; });
  // "Local" serializes on a thread of its own: the answer comes on the main thread.
  EXPECT_FALSE(answer);
  // Without this the answer would still be missing and the second run could start before the data
  // is written.
  Settle();
  ASSERT_TRUE(answer && answer->IsSuccess());
  // The key is built from the container's identifier 0, the chunk index 0 and, after two
  // underscores, the tag.
  EXPECT_THAT(preferences.GetString("dict_formatter_meta_0"), HasSubstr("chunk_0_0__Player"));

  DataService& next = Start();
  EXPECT_EQ(next.GetProperty<int>("coins", 0, "Local")->Value(), 12);
  EXPECT_EQ(next.GetProperty<std::string>("name", "", "Local", "Player")->Value(), "Ada");
  // A key has one type. Asking for the stored whole number as text gives null and a log line
  // rather than an exception, so callers have to check the pointer when types may differ.
  EXPECT_EQ(next.GetProperty<std::string>("coins", "", "Local"), nullptr);
  EXPECT_TRUE(logged.Contains("Property with Key 'coins' was already created with different type"));
}

TEST_F(DataServiceTest, EverySaveAndDeleteBeforeTheStartIsRefused) {
  ForgetAllDataContainers();
  // Built here and not through Start, which would initialize it. The host gets no configuration,
  // so the refusals below must come before one is asked for.
  DataService data(
      {.Store = std::make_shared<PreferencesStore>(preferences), .FrameHost = [this] { return frameHost; }});
  // The codes are compared in order right after the calls, with no Settle, so each refusal has to
  // be answered before its call returns.
  std::vector<std::string> codes;
  const DataCallback collect = [&](const DataOperationResult& result) { codes.emplace_back(result.Code()); };
  const KeyedDataCallback keyed = [&](const std::string&, const DataOperationResult& result) {
    codes.emplace_back(result.Code());
  };
  data.SaveAll(collect);
  data.Save("Local", keyed);
  data.SaveProperty("coins", keyed);
  data.DeleteProperty("coins", collect);
  data.DeleteProperties({"coins"}, collect);
  data.CanSave("Local", keyed);
  data.InitializeDataContainer("Local", collect);
  // Seven calls give seven codes. Only the request to initialize a container has a code of its
  // own; saves, deletes and the CanSave question share one.
  EXPECT_THAT(codes, ElementsAre("cannot_save_data", "cannot_save_data", "cannot_save_data", "cannot_save_data",
                                 "cannot_save_data", "cannot_save_data", "initialization_failed"));
  // A refusal must leave the store alone, otherwise an early save could replace good data with an
  // empty container.
  EXPECT_TRUE(preferences.GetString("dict_formatter_meta_0").empty());
}

TEST_F(DataServiceTest, DeletesGoOnlyOnceTheirContainerSaved) {
  // Plants a key list that names one chunk and a chunk that cannot be loaded, so "Local" comes up
  // damaged while "Cloud" starts normally.
  preferences.SetString("dict_formatter_meta_0", "chunk_0_0");
  preferences.SetString("chunk_0_0", "broken");
  DataService& data = Start(TwoContainers);
  // Created before "local" on purpose: the order of registration decides which container saves
  // first in the second delete.
  data.GetProperty<int>("cloud", 2, "Cloud");
  data.GetProperty<int>("local", 1, "Local");
  EXPECT_FALSE(data.IsDataFormatCorrect("Local"));

  std::optional<DataOperationResult> twice;
  // Naming a key twice fails the request as a whole and deletes nothing. The next call still finds
  // "local", or it would answer property_not_found as well.
  data.DeleteProperties({"local", "local"}, [&](const DataOperationResult& result) { twice = result; });
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->Code(), "property_not_found");

  // "Local" cannot save: its stored data was damaged. "Cloud", registered first, saves first and loses its property.
  std::optional<DataOperationResult> both;
  data.DeleteProperties({"cloud", "local"}, [&](const DataOperationResult& result) { both = result; });
  ASSERT_TRUE(both);
  // One failing container fails the combined answer, yet "cloud" is gone by then. A failed answer
  // therefore does not mean that nothing was deleted.
  EXPECT_EQ(both->Code(), "cannot_save_data");
  EXPECT_FALSE(data.ContainsPropertyKey("cloud"));
  EXPECT_TRUE(data.ContainsPropertyKey("local"));
  // Checked in the container too, because the property set and the container each keep their own
  // record of a property.
  EXPECT_TRUE(data.Containers().Find("Local")->GetContainerProperties().contains("local"));
}

TEST_F(DataServiceTest, ADamagedContainerIsMarkedDumpedAndRefusesSaves) {
  preferences.SetString("dict_formatter_meta_0", "chunk_0_0");
  preferences.SetString("chunk_0_0", "AAAA");
  // Has to exist before Start, since the error is reported while the containers load.
  Tavrin::Testing::ReportedErrors errors;
  DataService& data = Start();
  EXPECT_FALSE(data.IsDataFormatCorrect("Local"));
  EXPECT_FALSE(data.IsContainerInitialized("Local"));
  // Damage stays with its container: the internal one loads, and Start has already checked that
  // the service as a whole is initialized.
  EXPECT_TRUE(data.IsContainerInitialized("Internal"));
  const auto reported = errors.Take();
  EXPECT_TRUE(std::ranges::any_of(reported, [](const std::string& line) {
    return line.find("Unable to load data from container 'Local'. Marking container as corrupted.") !=
           std::string::npos;
  }));
  // One entry in the dump folder for the one damaged container.
  EXPECT_EQ(Tavrin::RealFileSystem().List(DataFile("DataContainerDump")).size(), 1U);
  std::optional<DataOperationResult> answer;
  data.Save("Local", [&](const std::string&, const DataOperationResult& result) { answer = result; });
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Code(), "cannot_save_data");
  // The refused save leaves the stored text exactly as it was. Writing here would replace the
  // damaged data with an empty container.
  EXPECT_EQ(preferences.GetString("chunk_0_0"), "AAAA");
}

TEST_F(DataServiceTest, ClearingAnswersOnceAndMayBeSwitchedOff) {
  DataService& data = Start(TwoContainers);
  data.GetProperty<int>("local", 1, "Local");
  std::vector<DataOperationResult> answers;
  // "Never" was not started and cannot be cleared, so the answer is a failure even though the
  // other containers were emptied. The callback still runs once, not once per container.
  data.ClearAll([&](const DataOperationResult& result) { answers.push_back(result); });
  ASSERT_EQ(answers.size(), 1U);
  EXPECT_EQ(answers[0].Code(), "combined_operation_failed");
  EXPECT_THAT(std::string(answers[0].Details()), testing::StartsWith("Failed to delete properties containers:\n"));
  EXPECT_THAT(std::string(answers[0].Details()), HasSubstr("'Never'"));
  // The details name only the containers that failed. "Local" was cleared, which the missing
  // property confirms.
  EXPECT_THAT(std::string(answers[0].Details()), testing::Not(HasSubstr("'Local'")));
  EXPECT_FALSE(data.ContainsPropertyKey("local"));

  DataService& locked = Start(R"({"data": {"allowClear": false}})");
  locked.GetProperty<int>("kept", 1);
  std::optional<bool> cleared;
  // With clearing switched off the answer is false and the data stays, but the library is
  // restarted all the same. The count is 1 over the whole test, so the ClearAll above asked for no
  // restart.
  locked.ClearAllAndReinitialize([&](bool success) { cleared = success; });
  EXPECT_EQ(cleared, false);
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(locked.ContainsPropertyKey("kept"));
}

TEST_F(DataServiceTest, BatchedRequestsOfOneWindowSaveOnceAndAnImmediateOneCutsTheWindowShort) {
  DataService& data = Start(R"({"data": {"dataContainers": [{"key": "Local", "uniqueDataIdentifier": "0",
    "enableSaveBatching": true, "saveBatchingDuration": 0.1, "serializeOnThread": false,
    "dataContainerDefinitionHistory": [{"providerTypeName": "Ombrel.Data.PlayerPrefsDataProvider",
      "formatterTypeName": "Ombrel.Data.StringContainerToDictionaryProviderFormatter"}]}]}})");
  data.GetProperty<int>("coins", 3, "Local");
  WatchSaves();
  std::vector<std::string> answered;
  const KeyedDataCallback answer = [&](const std::string& key, const DataOperationResult& result) {
    answered.push_back(key + (result.IsSuccess() ? " saved" : " failed"));
  };
  // All three requests fall into one window of 0.1 s, the last one for a single property of the
  // same container.
  data.Save("Local", answer);
  data.Save("Local", answer);
  data.SaveProperty("coins", answer);
  // 3 frames of 0.02 s make 0.06 s, so the window is still open. The next 3 bring it to 0.12 s and
  // the save goes out.
  Frames(3);
  EXPECT_TRUE(saved.empty());
  Frames(3);
  EXPECT_THAT(saved, ElementsAre("Local"));
  // One save answers all three callers. The property's caller is answered before the container's
  // callers, although it asked last.
  EXPECT_THAT(answered, ElementsAre("coins saved", "Local saved", "Local saved"));

  answered.clear();
  data.Save("Local", answer);
  // The last argument asks for an immediate save. It takes the waiting request along, so both
  // callers are answered by one save and before this call returns.
  data.Save("Local", answer, true);
  EXPECT_THAT(saved, ElementsAre("Local", "Local"));
  EXPECT_THAT(answered, ElementsAre("Local saved", "Local saved"));
  // 0.2 s is twice the window. If the window cut short had stayed open, it would save a third time
  // here.
  Frames(10);
  EXPECT_EQ(saved.size(), 2U);
}

TEST_F(DataServiceTest, AWindowWhoseSaveThrowsLogsItAndTheNextWindowSavesAgain) {
  DataService& data = Start(R"({"data": {"dataContainers": [{"key": "Local", "uniqueDataIdentifier": "0",
    "enableSaveBatching": true, "saveBatchingDuration": 0.05, "serializeOnThread": false,
    "dataContainerDefinitionHistory": [{"providerTypeName": "Ombrel.Data.PlayerPrefsDataProvider",
      "formatterTypeName": "Ombrel.Data.StringContainerToDictionaryProviderFormatter"}]}]}})");
  data.GetProperty<int>("coins", 3, "Local");
  WatchSaves();
  // The exception comes out of the caller's own callback, which runs after the save was announced.
  // It must not escape through the frame loop, so it ends up in the log.
  data.Save("Local", [](const std::string& /*key*/, const DataOperationResult& /*result*/) {
    throw std::runtime_error("the caller went away");
  });
  // 5 frames make 0.1 s, well past the window of 0.05 s.
  Frames(5);
  EXPECT_THAT(saved, ElementsAre("Local"));
  EXPECT_TRUE(logged.Contains("Exception while starting data save batch:\nthe caller went away"));

  data.Save("Local");
  Frames(5);
  EXPECT_THAT(saved, ElementsAre("Local", "Local")) << "the failed window is closed, so the next one opens";
}

TEST_F(DataServiceTest, AMovedPropertyIsWrittenToItsNewContainerBeforeItLeavesTheOld) {
  DataService& first = Start(TwoContainers);
  first.GetProperty<int>("gems", 7, "Local");
  // No Settle is needed: the containers that are started here have serializeOnThread off, so their
  // data is written when the call returns.
  first.SaveAll();

  DataService& data = Start(TwoContainers);
  WatchSaves();
  std::optional<DataOperationResult> answer;
  data.MoveProperties("Local", "Cloud", [&](const DataOperationResult& result) { answer = result; });
  ASSERT_TRUE(answer && answer->IsSuccess());
  // The new container is written first. Between the two saves the property is stored twice, which
  // loses nothing; in the other order, a run that ended in between would leave it stored nowhere.
  EXPECT_THAT(saved, ElementsAre("Cloud", "Local"));
  EXPECT_FALSE(data.Containers().Find("Local")->GetContainerProperties().contains("gems"));

  DataService& next = Start(TwoContainers);
  EXPECT_EQ(next.GetProperty<int>("gems", 0, "Cloud")->Value(), 7);
  // Also shows that the old container really was written without the property, as a leftover copy
  // would be found in two containers at this start.
  EXPECT_FALSE(logged.Contains("from two different data containers"));
}

TEST_F(DataServiceTest, APropertyOfNoContainerFailsItsGroupAloneAndIsLetGo) {
  DataService& data = Start(TwoContainers);
  data.GetProperty<int>("gems", 7, "Local");
  // A property can be created for a container that is not configured. The trouble only shows when
  // it has to be saved.
  data.GetProperty<int>("stray", 1, "Nowhere");
  std::vector<std::pair<std::string, std::string>> finished;
  const Tavrin::Subscription watched =
      data.Saves().SavingPropertyFinished.Subscribe([&](const std::string& key, const DataOperationResult& result) {
        finished.emplace_back(key, std::string(result.Code()));
      });
  // SavePropertiesExplicit takes the property data and not the keys, so both are looked up first.
  const PropertyDataPointer gems = data.PropertySet().GetPropertyData("gems");
  const PropertyDataPointer stray = data.PropertySet().GetPropertyData("stray");
  std::optional<DataOperationResult> answer;
  // The properties are saved in groups by container. "gems" goes with "Local", while "stray" has
  // no container to go with and fails by itself, which makes the combined answer a failure.
  data.Saves().SavePropertiesExplicit({gems, stray}, false,
                                      [&](const DataOperationResult& result) { answer = result; });
  Settle();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Code(), "combined_operation_failed");
  EXPECT_THAT(std::string(answer->Details()), testing::HasSubstr("Data container with key '' does not exist."));
  // Each property is reported once with its own code, empty for success. The order of the groups
  // is left open.
  EXPECT_THAT(finished,
              testing::UnorderedElementsAre(std::pair<std::string, std::string>("gems", ""),
                                            std::pair<std::string, std::string>("stray", "container_not_found")));
  // Both have to be released after the answer, the failed one too; otherwise it would count as
  // being saved for the rest of the run.
  EXPECT_FALSE(data.Saves().IsSavingProperty(*stray));
  EXPECT_FALSE(data.Saves().IsSavingProperty(*gems));

  DataService& next = Start(TwoContainers);
  EXPECT_EQ(next.GetProperty<int>("gems", 0, "Local")->Value(), 7) << "the group with a container saved";
}

TEST_F(DataServiceTest, APropertyMovedOrAskedForTowardsNoContainerStaysInItsStore) {
  DataService& first = Start(TwoContainers);
  first.GetProperty<int>("gems", 7, "Local");
  first.GetProperty<int>("coins", 3, "Local");
  first.SaveAll();
  // Both rounds start from the store written above, so the second one also relies on the first
  // having changed nothing in it.
  for (const bool move : {true, false}) {
    SCOPED_TRACE(move ? "moved" : "asked for");
    DataService& data = Start(TwoContainers);
    if (move) {
      std::optional<DataOperationResult> moved;
      // Moves everything "Local" holds, while the other branch sends only "gems" away. Both leave
      // a property that is bound for a container that does not exist.
      data.MoveProperties("Local", "Nowhere", [&](const DataOperationResult& result) { moved = result; });
      ASSERT_TRUE(moved);
      EXPECT_EQ(moved->Code(), "container_not_found");
    } else {
      data.GetProperty<int>("gems", 0, "Nowhere");
    }
    // Writing Local now would leave out what is on its way to a container that cannot take it.
    std::optional<DataOperationResult> saved;
    // "Local" itself is fine, yet its save is refused because of the property on its way out. The
    // local variable hides the fixture's list of the same name.
    data.Save("Local", [&](const std::string&, const DataOperationResult& result) { saved = result; });
    Settle();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Code(), "container_not_found");

    // Reads the store again: both values must still be those of the first run, including "coins",
    // which in the second round was not touched at all.
    DataService& next = Start(TwoContainers);
    EXPECT_EQ(next.GetProperty<int>("gems", 0, "Local")->Value(), 7);
    EXPECT_EQ(next.GetProperty<int>("coins", 0, "Local")->Value(), 3);
  }
}

TEST_F(DataServiceTest, PausesAndQuitsSaveMinimalContainersAndAggressiveOnesSaveEachChange) {
  DataService& data = Start(TwoContainers);
  const auto cloud = data.GetProperty<int>("cloud", 0, "Cloud");
  const auto local = data.GetProperty<int>("local", 0, "Local");
  WatchSaves();
  std::vector<std::string> properties;
  const auto propertySaves =
      data.Saves().WillSaveProperty.Subscribe([&](const std::string& key) { properties.push_back(key); });
  // "Local" has saving mode 0, so a change is only kept in memory until a pause, a quit or an
  // explicit save.
  local->SetValue(5);
  // Four assignments but three saves: the second 2 changes nothing, and a value that stays the
  // same is not saved again.
  for (int value : {1, 2, 2, 3}) {
    cloud->SetValue(value);
  }
  EXPECT_THAT(properties, ElementsAre("cloud", "cloud", "cloud"));
  // The saves of single properties do not count as container saves, so this list is still empty.
  EXPECT_TRUE(saved.empty());

  // False means the game comes back from a pause, which saves nothing.
  frameHost->ApplicationPause.Raise(false);
  EXPECT_TRUE(saved.empty());
  frameHost->ApplicationPause.Raise(true);
  frameHost->ApplicationQuit.Raise();
  // The pause and the quit each save both started containers. "Never" has saving mode 2 and is
  // left out.
  EXPECT_THAT(saved, ElementsAre("Local", "Cloud", "Local", "Cloud"));
  // The 5 was set after the last start and not saved by hand, so it can only have been stored by
  // the pause or the quit.
  EXPECT_EQ(Start(TwoContainers).GetProperty<int>("local", 0, "Local")->Value(), 5);
}

TEST_F(DataServiceTest, APatchOfOneFieldOfTheDefaultContainerKeepsItsKeyNowAndAtTheNextStart) {
  // As shipped: the node is in the tree, its containers come from its constructor.
  DataService& data = Start(R"({"data":{"defaultCloudDataContainerKey":"Local"}})");
  // Set while the container still has its shipped saving mode and before the subscription below,
  // so this change is not in the list.
  data.GetProperty<int>("coins", 0, "Local")->SetValue(4);
  std::vector<std::string> properties;
  auto propertySaves =
      data.Saves().WillSaveProperty.Subscribe([&](const std::string& key) { properties.push_back(key); });

  // The second element makes the list grow, which moves the first while the service holds it.
  config->Update(*Json::GetPropertyTreeFromJson(R"({"data":{"dataContainers":[{"savingMode":1},{"key":"Extra"}]}})"));
  const auto node = config->GetConfigNode<DataConfigNode>();
  ASSERT_EQ(node->dataContainers.size(), 2U);
  EXPECT_EQ(node->dataContainers[0].key, "Local");
  EXPECT_EQ(node->dataContainers[0].uniqueDataIdentifier, "0");
  EXPECT_EQ(node->dataContainers[0].savingMode, SavingMode::Aggresive);
  EXPECT_EQ(node->dataContainers[0].dataContainerDefinitionHistory.size(), 1U);
  // The new saving mode has to work on the running service: this one change is now saved without a
  // request.
  data.GetProperty<int>("coins", 0, "Local")->SetValue(5);
  // The default "Local" serializes on a thread, so the write has to finish before the next start
  // reads the store.
  Settle();
  EXPECT_THAT(properties, ElementsAre("coins"));

  // The stored patch is merged into the shipped tree, which has no containers of its own.
  propertySaves = {};
  DataService& next = Start(R"({"data":{"defaultCloudDataContainerKey":"Local","dataContainers":[{"savingMode":1}]}})");
  EXPECT_EQ(next.DefaultLocalContainerKey(), "Local");
  // Nothing in this test calls SaveAll, so finding 5 here proves that the save triggered by the
  // change reached the store.
  EXPECT_EQ(next.GetProperty<int>("coins", 0, "Local")->Value(), 5);
}

TEST_F(DataServiceTest, AConfigurationOfTheFirstLayoutNamesItsSerializersAtTheStart) {
  // Version 0 gives the serializer as a number, and the definition has no serializer type name.
  // Start has to fill in the name before the containers are built from it.
  Start(R"({"data": {"version": 0, "dataContainers": [
    {"key": "Local", "uniqueDataIdentifier": "0", "serializeOnThread": false,
     "dataContainerDefinitionHistory": [{"providerTypeName": "Ombrel.Data.PlayerPrefsDataProvider",
       "serializationFormat": 1,
       "formatterTypeName": "Ombrel.Data.StringContainerToDictionaryProviderFormatter"}]}]}})");

  const auto node = config->GetConfigNode<DataConfigNode>();
  EXPECT_EQ(node->version, DataConfigNode::CurrentVersion);
  const DataContainerDefinition& definition = node->dataContainers[0].dataContainerDefinitionHistory[0];
  EXPECT_EQ(definition.providerTypeName, DataTypeNames::PlayerPrefsDataProvider);
  EXPECT_EQ(definition.dataSerializerTypeName, DataTypeNames::JsonDataSerializer);
  EXPECT_TRUE(
      logged.Contains("Found current format to be JSON. Changing serializer type to "
                      "'Ombrel.Data.Serialization.JsonDataSerializer'"));
  // The upgrade already ran during Start, so a second one finds nothing to do and says so.
  EXPECT_FALSE(node->UpgradeVersion());
}

TEST_F(DataServiceTest, ProfilesKeepTheirOwnDataAndASwitchRestartsTheLibrary) {
  constexpr std::string_view profiles =
      R"({"data": {"profiles": [{"key": "First", "uniqueIdentifier": ""}, {"key": "Second", "uniqueIdentifier": "s"}]}})";
  DataService& data = Start(profiles);
  data.GetProperty<int>("level", 0, "Local")->SetValue(4);
  data.SaveAll();
  Settle();
  // Asking for the profile already in use is only logged. A restart here would interrupt the game
  // for nothing.
  data.SwitchProfile("First");
  EXPECT_TRUE(logged.Contains("Profile already set to 'First'"));
  EXPECT_EQ(restarts, 0);
  data.SwitchProfile("Second");
  EXPECT_EQ(restarts, 1);

  DataService& second = Start(profiles);
  // The switch itself changes nothing in the running service; the choice is stored, and the next
  // start picks it up.
  EXPECT_EQ(second.CurrentProfileKey(), "Second");
  // The 4 was saved under "First", so the second profile sees only the default.
  EXPECT_EQ(second.GetProperty<int>("level", 0, "Local")->Value(), 0);
  std::optional<ProfileState> first;
  second.GetProfileState("First", [&](bool, ProfileState state) { first = state; });
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->IsEmpty);
  std::optional<ProfileState> unknown;
  second.GetProfileState("Third", [&](bool, ProfileState state) { unknown = state; });
  // An unknown profile is answered too, and as not empty. IsEmpty being false is therefore no
  // proof that the profile exists.
  EXPECT_FALSE(unknown->IsEmpty);

  // Clears a profile other than the current one, whose keys must go without touching those of
  // "Second".
  second.ClearProfileData("First");
  EXPECT_TRUE(preferences.GetString("dict_formatter_meta_0").empty());
  second.GetProperty<int>("level", 0, "Local")->SetValue(9);
  second.SaveAll();
  Settle();
  // The keys of "Second" carry its identifier and "#" in front, while the names inside the list do
  // not.
  EXPECT_EQ(preferences.GetString("s#dict_formatter_meta_0"), "chunk_0_0");
  // The internal container keeps no profile's data of its own, so clearing one leaves the current profile known.
  EXPECT_EQ(Start(profiles).CurrentProfileKey(), "Second");
}

TEST_F(DataServiceTest, DataOfAnOlderLayoutMovesToTheCurrentOneAndOldValuesAreConverted) {
  // Stored by a build whose "Local" kept one text per property, before "coins" had converters.
  preferences.SetString("dict_formatter_meta_0", "coins;gems");
  preferences.SetString(
      "coins", R"({"property":{"core_InstanceType":"Ombrel.SmartProperty<int>","storedValue":5},"version":0})");
  preferences.SetString(
      "gems", R"({"property":{"core_InstanceType":"Ombrel.SmartProperty<int>","storedValue":3},"version":1})");
  // The history runs from the oldest layout to the current one. Data is read with the definition
  // that fits it and written with the last.
  constexpr std::string_view history = R"({"data": {"dataContainers": [{"key": "Local", "uniqueDataIdentifier": "0",
    "serializeOnThread": false,
    "propertiesDefinitions": [{"key": "coins", "converters": ["Tests.Doubling", "Tests.Doubling"]},
                              {"key": "gems", "converters": ["Tests.Doubling", "Tests.Doubling", "Tests.Missing"]}],
    "dataContainerDefinitionHistory": [
      {"providerTypeName": "Ombrel.Data.PlayerPrefsDataProvider",
       "formatterTypeName": "Ombrel.Data.DictionaryContainerFormatter",
       "dataSerializerTypeName": "Ombrel.Data.Serialization.JsonDataSerializer"},
      {"providerTypeName": "Ombrel.Data.PlayerPrefsDataProvider",
       "formatterTypeName": "Ombrel.Data.StringContainerToDictionaryProviderFormatter"}]}]}})";
  const auto converters = [](DataService& data) {
    // Registers one of the two converter names used above. "Tests.Missing" stays unknown on
    // purpose.
    data.Types().AddConverter("Tests.Doubling", [] { return std::make_unique<Doubling>(); });
  };
  DataService& data = Start(history, converters);
  EXPECT_TRUE(data.IsDataFormatCorrect("Local"));
  // Stored at version 0 with two converters listed, so both run: 5 becomes 10, then 20. The
  // version is then 2, which keeps the next start from doubling again.
  EXPECT_EQ(data.GetProperty<int>("coins", 0, "Local")->Value(), 20);
  EXPECT_EQ(data.Containers().Find("Local")->GetContainerProperties().at("coins")->version, 2U);
  // One converter that cannot be created stops the whole conversion: the value stays 3, without
  // even the doubling that could have been done.
  EXPECT_EQ(data.GetProperty<int>("gems", 0, "Local")->Value(), 3);
  EXPECT_TRUE(
      logged.Contains("Unable to create converter 'Tests.Missing'. Data of property 'gems' will not be updated"));
  // The move is finished during the start: the list names a chunk and the old entry of "coins" is
  // deleted, so no later start can read the old data again.
  EXPECT_EQ(preferences.GetString("dict_formatter_meta_0"), "chunk_0_0");
  EXPECT_FALSE(preferences.HasKey("coins"));
  // An older layout is not damage, so nothing is dumped.
  EXPECT_FALSE(std::filesystem::exists(DataFile("DataContainerDump")));
}

TEST_F(DataServiceTest, SavingAllLeavesTheInternalContainerOutAndNamesEachFailure) {
  DataService& data = Start(TwoContainers);
  WatchSaves();
  std::optional<DataOperationResult> answer;
  data.SaveAll([&](const DataOperationResult& result) { answer = result; });
  ASSERT_TRUE(answer);
  // "Never" is announced like the others before it is refused, and the internal container is
  // absent from the list.
  EXPECT_THAT(saved, ElementsAre("Local", "Cloud", "Never"));
  EXPECT_EQ(answer->Code(), "combined_operation_failed");
  // The details are compared as a whole, down to the final line break, so a change to the wording
  // of any part shows up here.
  EXPECT_EQ(
      answer->Details(),
      "Save containers failed with details:\nSaving container 'Never' failed with error 'cannot_save_data'. Error "
      "details: Trying to save data container 'Never' before it is initialized..\n");

  // An empty list is not the same as a missing one: no default containers are put in, and only the
  // internal one is left. Saving nothing then counts as success.
  DataService& internalOnly = Start(R"({"data": {"dataContainers": []}})");
  std::optional<DataOperationResult> empty;
  internalOnly.SaveAll([&](const DataOperationResult& result) { empty = result; });
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->IsSuccess());
}

TEST_F(DataServiceTest, TheFrameBatcherWaitsInRealTimeAndAnUnknownBatcherStopsTheStart) {
  DataService& data = Start(R"({"data": {"saveRequestBatcherTypeName": "FrameSaveRequestBatcher",
    "dataContainers": [{"key": "Local", "uniqueDataIdentifier": "0", "enableSaveBatching": true,
    "saveBatchingDuration": 0.05, "serializeOnThread": false,
    "dataContainerDefinitionHistory": [{"providerTypeName": "Ombrel.Data.PlayerPrefsDataProvider",
      "formatterTypeName": "Ombrel.Data.StringContainerToDictionaryProviderFormatter"}]}]}})");
  WatchSaves();
  data.Save("Local");
  // 2 frames make 0.04 s, just short of the window of 0.05 s; 2 more make 0.08 s and the save goes
  // out.
  Frames(2);
  EXPECT_TRUE(saved.empty());
  Frames(2);
  EXPECT_THAT(saved, ElementsAre("Local"));

  ForgetAllDataContainers();
  config = std::make_shared<Config>(
      *Json::GetPropertyTreeFromJson(R"({"data": {"saveRequestBatcherTypeName": "NoSuchBatcher"}})"));
  // Built by hand because Start expects the service to be initialized afterwards.
  DataService refused({.Store = std::make_shared<PreferencesStore>(preferences),
                       .FrameHost = [this] { return frameHost; },
                       .Configuration = [this] { return config; }});
  // Reported through the exception policy: thrown, or logged where the policy does not throw.
  std::string reported;
  try {
    refused.Initialize();
  } catch (const std::runtime_error& error) {
    reported = error.what();
  }
  EXPECT_FALSE(refused.IsInitialized());
  // Either way of reporting is accepted, but the message has to name the missing type, and the
  // service must stay uninitialized in both cases.
  EXPECT_TRUE(reported == "Could not find type 'NoSuchBatcher'." ||
              logged.Contains("Could not find type 'NoSuchBatcher'."));
}

}  // namespace
}  // namespace Ombrel
