#include "sdk/data/data_conflicts.h"

#include <list>

#include "sdk/core/threads.h"
#include "sdk/data/data_service.h"
#include "sdk/data/data_string_container.h"
#include "sdk/data/property_tree_json.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;

std::vector<std::string> KeysOf(const DataConflict& conflict) {
  std::vector<std::string> keys;
  for (const auto& [key, containerConflict] : conflict.DataContainersConflicts) {
    keys.push_back(key);
  }
  return keys;
}

constexpr std::string_view ConflictingProviderName = "Test.ConflictingProvider";

// "Local" starts the containers of a conflict before it is signalled, "Cloud" leaves that to the handler.
constexpr std::string_view TwoConflictingContainers = R"({"data": {"dataContainers": [
  {"key": "Local", "uniqueDataIdentifier": "0", "savingMode": 0, "serializeOnThread": false,
   "initializeConflictingContainers": true,
   "dataContainerDefinitionHistory": [{"providerTypeName": "Test.ConflictingProvider",
     "formatterTypeName": "Ombrel.Data.StringContainerToDictionaryProviderFormatter"}]},
  {"key": "Cloud", "uniqueDataIdentifier": "1", "savingMode": 1, "serializeOnThread": false,
   "dataContainerDefinitionHistory": [{"providerTypeName": "Test.ConflictingProvider",
     "formatterTypeName": "Ombrel.Data.StringContainerToDictionaryProviderFormatter"}]}]}})";

// A provider over the preferences that can report a conflict, as a provider with a second copy of its data would.
class ConflictingProvider final : public IDataProvider {
 public:
  explicit ConflictingProvider(IKeyValueStore& store) : inner(store) {}

  bool FailsToStart = false;

  bool IsInitialized() const override { return inner.IsInitialized(); }
  bool IsAvailable() const override { return true; }
  const std::shared_ptr<DictionaryProviderFormatter>& FormatterObject() const override {
    return inner.FormatterObject();
  }
  void SetFormatterObject(std::shared_ptr<DictionaryProviderFormatter> formatter) override {
    inner.SetFormatterObject(std::move(formatter));
  }
  const std::string& DataIdentifier() const override { return inner.DataIdentifier(); }
  void SetDataIdentifier(std::string identifier) override { inner.SetDataIdentifier(std::move(identifier)); }
  const std::string& ProfileIdentifier() const override { return inner.ProfileIdentifier(); }
  void SetProfileIdentifier(std::string identifier) override { inner.SetProfileIdentifier(std::move(identifier)); }
  SerializationFormat Format() const override { return inner.Format(); }
  void SetFormat(SerializationFormat format) override { inner.SetFormat(format); }
  void Initialize(bool readOnly, const DataCallback& callback) override {
    if (FailsToStart) {
      Answer(callback, DataOperationResult::Failure(DataErrorCodes::InitializationFailed));
      return;
    }
    inner.Initialize(readOnly, callback);
  }
  void Deinitialize() override { inner.Deinitialize(); }
  void IsProfileEmpty(const std::string& profileIdentifier, const std::function<void(bool, bool)>& callback) override {
    inner.IsProfileEmpty(profileIdentifier, callback);
  }
  void DeleteProfileData(const std::string& profileIdentifier, const DataCallback& callback) override {
    inner.DeleteProfileData(profileIdentifier, callback);
  }
  void LoadAll() override { inner.LoadAll(); }
  void Load(const std::string& key) override { inner.Load(key); }
  void CanSave(const DataCallback& callback) override { inner.CanSave(callback); }
  void SaveAll(const DataCallback& callback) override { inner.SaveAll(callback); }
  void SaveProperties(const std::vector<std::string>& keys, const DataCallback& callback) override {
    inner.SaveProperties(keys, callback);
  }
  void SaveProperty(const std::string& key, const DataCallback& callback) override {
    inner.SaveProperty(key, callback);
  }
  void DeleteAll(const DataCallback& callback) override { inner.DeleteAll(callback); }

 private:
  PlayerPrefsDataProvider inner;
};

class DataConflictsTest : public Testing::SdkTest {
 protected:
  DataConflictsTest() {
    ThreadUtility::SetMainThreadId();
    frameHost->Initialize();
  }
  ~DataConflictsTest() override {
    service.reset();
    frameHost->Deinitialize();
  }

  DataService& Start(std::string_view configuration = TwoConflictingContainers) {
    ForgetAllDataContainers();
    service.reset();
    providers.clear();
    config = std::make_shared<Config>(*Json::GetPropertyTreeFromJson(configuration));
    service = std::make_shared<DataService>(DataService::Host{.Store = std::make_shared<PreferencesStore>(preferences),
                                                              .FrameHost = [this] { return frameHost; },
                                                              .Configuration = [this] { return config; }});
    service->Types().AddProvider(std::string(ConflictingProviderName), [this] {
      auto created = std::make_unique<ConflictingProvider>(store);
      providers[created.get()] = created.get();
      return created;
    });
    service->Initialize();
    EXPECT_TRUE(service->IsInitialized());
    return *service;
  }

  ConflictingProvider& ProviderOf(const std::string& key) { return *providers.at(service->GetDataProvider(key)); }

  // Writes these values as the whole content of the container with this data identifier, as another program would.
  void WriteAll(IKeyValueStore& into, const std::string& dataIdentifier,
                const std::vector<std::pair<std::string, int>>& values) {
    StringSerializedDataContainer writer(service->Types());
    auto provider = std::make_shared<PlayerPrefsDataProvider>(into);
    provider->SetDataIdentifier(dataIdentifier);
    EXPECT_TRUE(writer.SetupProvider(provider, std::string(DataTypeNames::StringContainerFormatter),
                                     std::string(DataTypeNames::BinaryDataSerializer)));
    writer.Initialize(false, nullptr);
    PropertyDataMap records;
    for (const auto& [key, value] : values) {
      auto record = std::make_shared<PropertyData>();
      record->Key = key;
      record->SetProperty(std::make_shared<DataSmartProperty<int>>(value));
      records.insert_or_assign(key, record);
    }
    writer.SaveAll(records, true, nullptr);
  }

  // Another copy of a container's data, holding these coins.
  std::shared_ptr<ConflictingProvider> OtherCopy(const std::string& dataIdentifier, int coins) {
    Tavrin::Preferences& other = otherPreferences.emplace_back();
    IKeyValueStore& otherStore = otherStores.emplace_back(other);
    WriteAll(otherStore, dataIdentifier, {{"coins", coins}});
    auto copy = std::make_shared<ConflictingProvider>(otherStore);
    copy->SetDataIdentifier(dataIdentifier);
    return copy;
  }

  // The provider of `key` checks and finds the other copy; each answer is recorded and applied at once, a failure
  // with `error`.
  void ReportConflict(const std::string& key, std::shared_ptr<ConflictingProvider> otherCopy,
                      std::string error = "it failed", bool check = true) {
    ConflictingProvider& provider = ProviderOf(key);
    ConflictingDataProvidersMap alternatives;
    alternatives.insert_or_assign("",
                                  ConflictingDataProviders{.CurrentDataProvider = std::shared_ptr<IDataProvider>(
                                                               service->GetDataProvider(key), [](IDataProvider*) {}),
                                                           .AlternativeDataProvider = std::move(otherCopy)});
    const auto answer = [this, &provider, key](std::string choice, std::string failure) {
      return [this, &provider, key, choice, failure] {
        answers.push_back(key + " " + choice);
        provider.DataConflictResolutionFinished.Raise(!failure.empty(), failure);
      };
    };
    if (check) {
      provider.WillCheckDataConflict.Raise();
    }
    provider.DataUpdateConflict.Raise(alternatives, answer("current", ""), answer("alternative", ""),
                                      answer("failed", error));
    if (check) {
      provider.DataConflictChecked.Raise();
    }
  }

  void Subscribe(DataService& data) {
    conflictSubscription = data.DataConflict.Subscribe(
        [this](const std::shared_ptr<DataConflict>& conflict) { conflicts.push_back(conflict); });
    finishedSubscription = data.DataConflictResolutionFinished.Subscribe(
        [this](const std::shared_ptr<DataConflictResolutionStatus>& status) { finished.push_back(status); });
  }

  Tavrin::FrameLoop loop;
  std::shared_ptr<FrameHostService> frameHost = std::make_shared<FrameHostService>(loop);
  std::shared_ptr<Config> config;
  PreferencesStore store{preferences};
  std::list<Tavrin::Preferences> otherPreferences;
  std::list<PreferencesStore> otherStores;
  std::shared_ptr<DataService> service;
  std::map<IDataProvider*, ConflictingProvider*> providers;
  std::vector<std::string> answers;
  std::vector<std::shared_ptr<DataConflict>> conflicts;
  std::vector<std::shared_ptr<DataConflictResolutionStatus>> finished;
  Tavrin::Subscription conflictSubscription;
  Tavrin::Subscription finishedSubscription;
};

TEST_F(DataConflictsTest, EachChoiceReachesTheProviderAndEndsTheResolution) {
  struct Case {
    std::function<void(DataConflict&)> choose;
    std::string answer;
    bool successful;
  };
  const std::vector<Case> cases = {
      {[](DataConflict& conflict) { conflict.UseCurrentData(); }, "Local current", true},
      {[](DataConflict& conflict) { conflict.UseAlternativeData(); }, "Local alternative", true},
      {[](DataConflict& conflict) { conflict.ConflictResolutionFailed(); }, "Local failed", false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.answer);
    preferences.DeleteAll();
    DataService& data = Start();
    data.GetProperty<int>("coins", 0, "Local")->SetValue(3);
    data.SaveAll(nullptr, true);
    Subscribe(data);
    answers.clear();
    conflicts.clear();
    finished.clear();
    ReportConflict("Local", OtherCopy("0", 7));
    ASSERT_EQ(conflicts.size(), 1U);
    EXPECT_TRUE(data.IsResolvingConflict());
    DataConflict& conflict = *conflicts[0];
    EXPECT_THAT(KeysOf(conflict), ElementsAre("Local"));
    // "Local" starts both sides before the conflict is handed over.
    IReadonlyDataContainer* current = conflict.GetCurrentReadOnlyDataContainer("Local");
    IReadonlyDataContainer* alternative = conflict.GetAlternativeReadOnlyDataContainer("Local", "DefaultProfile");
    ASSERT_TRUE(current && alternative);
    EXPECT_TRUE(alternative->IsInitialized());
    EXPECT_EQ(current->GetPropertyValue<int>("coins"), 3);
    EXPECT_EQ(alternative->GetPropertyValue<int>("coins"), 7);

    each.choose(conflict);
    conflict.UseCurrentData();
    EXPECT_THAT(answers, ElementsAre(each.answer));
    EXPECT_TRUE(conflict.IsResolved());
    ASSERT_EQ(finished.size(), 1U);
    EXPECT_EQ(finished[0]->IsSuccessful(), each.successful);
    EXPECT_EQ(finished[0]->IsDataContainerConflictResolutionSuccessful("Local"), each.successful);
    EXPECT_EQ(finished[0]->IsCoreRestartRequired(), !each.successful);
    EXPECT_FALSE(data.IsResolvingConflict());
    EXPECT_TRUE(
        logged.Contains("DataContainerControllerOnDataConflictResolutionFinished status object updated. "
                        "Resolution status is '1/1'."));
  }
}

TEST_F(DataConflictsTest, TwoContainersAreHandedOverTogetherAndResolvedInTurn) {
  DataService& data = Start();
  Subscribe(data);
  ConflictingProvider& cloud = ProviderOf("Cloud");
  cloud.WillCheckDataConflict.Raise();
  ReportConflict("Local", OtherCopy("0", 1));
  EXPECT_TRUE(conflicts.empty());
  // A second report of one container before the signal takes the place of the first.
  ReportConflict("Cloud", OtherCopy("1", 2), "", false);
  ReportConflict("Cloud", OtherCopy("1", 5), "", false);
  EXPECT_TRUE(conflicts.empty());
  cloud.DataConflictChecked.Raise();
  ASSERT_EQ(conflicts.size(), 1U);
  DataConflict& conflict = *conflicts[0];
  EXPECT_THAT(KeysOf(conflict), ElementsAre("Local", "Cloud"));
  // "Cloud" leaves its other copy to be started by whoever reads it.
  IReadonlyDataContainer* cloudCopy = conflict.GetAlternativeReadOnlyDataContainer("Cloud");
  ASSERT_TRUE(cloudCopy);
  EXPECT_FALSE(cloudCopy->IsInitialized());
  cloudCopy->Initialize(nullptr);
  EXPECT_EQ(cloudCopy->GetPropertyValue<int>("coins"), 5);

  const DataContainerConflict& local = **conflict.DataContainersConflicts.Find("Local");
  EXPECT_TRUE(local.ProfileConflictExists("DefaultProfile"));
  EXPECT_FALSE(local.ProfileConflictExists("Elsewhere"));
  EXPECT_EQ(local.GetCurrentReadOnlyDataContainer("Elsewhere"), nullptr);
  EXPECT_EQ(conflict.GetCurrentReadOnlyDataContainer("Nowhere"), nullptr);
  EXPECT_TRUE(logged.Contains("Profile with id 'Elsewhere' not found. Unable to get container."));

  (*conflict.DataContainersConflicts.Find("Local"))->UseCurrentData();
  EXPECT_TRUE(data.IsResolvingConflict());
  EXPECT_FALSE(conflict.IsResolved());
  EXPECT_TRUE(finished.empty());
  conflict.UseAlternativeData();
  EXPECT_THAT(answers, ElementsAre("Local current", "Cloud alternative"));
  ASSERT_EQ(finished.size(), 1U);
  EXPECT_TRUE(finished[0]->IsSuccessful());
  EXPECT_THAT(finished[0]->ConflictingDataContainersKeys(), ElementsAre("Local", "Cloud"));
  EXPECT_FALSE(data.IsResolvingConflict());
  EXPECT_TRUE(
      logged.Contains("DataContainerControllerOnDataConflictResolutionFinished called for data container "
                      "'Cloud' with error = ''"));
  EXPECT_TRUE(logged.Contains("Resolution status is '1/2'."));
}

TEST_F(DataConflictsTest, AFailedReportOrAFailedStartEndsTheResolutionUnsuccessfully) {
  DataService& data = Start();
  Subscribe(data);
  ReportConflict("Local", OtherCopy("0", 1));
  ASSERT_EQ(conflicts.size(), 1U);
  conflicts[0]->UseCurrentData();
  ReportConflict("Cloud", OtherCopy("1", 1), "no room");
  ASSERT_EQ(conflicts.size(), 2U);
  conflicts[1]->ConflictResolutionFailed();
  ASSERT_EQ(finished.size(), 2U);
  EXPECT_TRUE(finished[0]->IsSuccessful());
  EXPECT_FALSE(finished[1]->IsSuccessful());
  EXPECT_EQ(finished[1]->GetDataContainerConflictResolutionError("Cloud"), "no room");
  EXPECT_TRUE(finished[1]->IsCoreRestartRequired());

  // A report with no resolution under way is dropped.
  ProviderOf("Local").DataConflictResolutionFinished.Raise(false, "");
  EXPECT_TRUE(
      logged.Contains("DataContainerControllerOnDataConflictResolutionFinished status object is null. This "
                      "should never happen"));
  EXPECT_EQ(finished.size(), 2U);

  // An other copy that cannot start fails the conflict before it reaches the application.
  auto broken = OtherCopy("0", 1);
  broken->FailsToStart = true;
  ReportConflict("Local", broken);
  EXPECT_EQ(conflicts.size(), 2U);
  EXPECT_TRUE(logged.Contains("Failed to initialize container during conflict resolution."));
  EXPECT_EQ(answers.back(), "Local failed");
  ASSERT_EQ(finished.size(), 3U);
  EXPECT_FALSE(finished[2]->IsSuccessful());
}

TEST_F(DataConflictsTest, TheLegacyHandlerGetsTheCurrentProfilesSides) {
  DataService& data = Start();
  std::vector<std::string> called;
  const Tavrin::Subscription legacy = data.DataConflictLegacy.Subscribe(
      [&](const std::string& key, IReadonlyDataContainer* current, IReadonlyDataContainer* alternative,
          const ConflictAnswer&, const ConflictAnswer& useAlternative) {
        called.push_back(key + " " + std::to_string(alternative->GetPropertyValue<int>("coins")));
        EXPECT_TRUE(current && current->IsInitialized());
        useAlternative();
      });
  ReportConflict("Cloud", OtherCopy("1", 4));
  EXPECT_THAT(called, ElementsAre("Cloud 4"));
  EXPECT_THAT(answers, ElementsAre("Cloud alternative"));
  EXPECT_TRUE(logged.Contains("SignalDataConflictLegacy initialize '1' before signaling DataConflictLegacy."));
  EXPECT_TRUE(logged.Contains("SignalDataConflictLegacy initialize result is 'True'."));
  // Nobody listens to the conflict itself nor to its outcome.
  EXPECT_TRUE(
      logged.Contains("DataService SignalPendingDataConflict Data Conflict occured, but DataConflict event is "
                      "not subscribed to. This will cause unexpected behaviour of data. Make sure you "
                      "subscribe to DataConflict event at initialization."));
  EXPECT_TRUE(
      logged.Contains("DataService DataContainerControllerOnDataConflictResolutionFinished Data Conflict "
                      "occured, but DataConflictResolutionFinished event is not subscribed to."));
}

TEST_F(DataConflictsTest, TheLegacyHandlerStaysOutOfProjectsWithSeveralProfiles) {
  DataService& data = Start(R"({"data": {"profiles": [{"key": "First", "uniqueIdentifier": "one"},
    {"key": "Second", "uniqueIdentifier": "two"}], "dataContainers": [
    {"key": "Local", "uniqueDataIdentifier": "0", "savingMode": 0, "serializeOnThread": false,
     "dataContainerDefinitionHistory": [{"providerTypeName": "Test.ConflictingProvider", "enableProfileSupport": true,
       "formatterTypeName": "Ombrel.Data.StringContainerToDictionaryProviderFormatter"}]}]}})");
  Subscribe(data);
  int called = 0;
  const Tavrin::Subscription legacy =
      data.DataConflictLegacy.Subscribe([&](const std::string&, IReadonlyDataContainer*, IReadonlyDataContainer*,
                                            const ConflictAnswer&, const ConflictAnswer&) { ++called; });
  // Only the profile that is not in use has another copy.
  ConflictingProvider& provider = ProviderOf("Local");
  ConflictingDataProvidersMap alternatives;
  alternatives.insert_or_assign("two", ConflictingDataProviders{.AlternativeDataProvider = OtherCopy("0", 1)});
  provider.WillCheckDataConflict.Raise();
  provider.DataUpdateConflict.Raise(alternatives, nullptr, nullptr, nullptr);
  provider.DataConflictChecked.Raise();
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(logged.Contains("Unable to create instance of 'StringSerializedDataContainer'."));
  EXPECT_TRUE(
      logged.Contains("Unable to resolve conflict. DataConflictLegacy does not support projects with multiple "
                      "profiles. Use DataConflict instead."));
  ASSERT_EQ(conflicts.size(), 1U);
  EXPECT_NE(conflicts[0]->GetAlternativeReadOnlyDataContainer("Local", "Second"), nullptr);
  EXPECT_EQ(conflicts[0]->GetCurrentReadOnlyDataContainer("Local", "Second"), nullptr);
}

TEST_F(DataConflictsTest, DataChangedOutsideTheGameIsReadAgain) {
  DataService& data = Start();
  auto coins = data.GetProperty<int>("coins", 0, "Local");
  auto gems = data.GetProperty<int>("gems", 0, "Local");
  coins->SetValue(3);
  gems->SetValue(1);
  data.SaveAll(nullptr, true);

  // The provider takes in the changed data before it reports it.
  WriteAll(store, "0", {{"coins", 5}, {"gems", 8}});
  ProviderOf("Local").LoadAll();
  ProviderOf("Local").DataUpdated.Raise();
  EXPECT_EQ(data.GetProperty<int>("coins", 0, "Local")->Value(), 5);
  EXPECT_EQ(data.GetProperty<int>("gems", 0, "Local")->Value(), 8);

  // One property changed: it is read again, not answered from what the whole load had read.
  WriteAll(store, "0", {{"coins", 9}, {"gems", 8}});
  ProviderOf("Local").LoadAll();
  ProviderOf("Local").PropertyDataUpdated.Raise("coins");
  EXPECT_EQ(data.GetProperty<int>("coins", 0, "Local")->Value(), 9);
  EXPECT_TRUE(logged.Contains("Set Property data 'coins' in Data Container 'Local'"));
  EXPECT_TRUE(data.IsDataFormatCorrect("Local"));
}

TEST_F(DataConflictsTest, AnUnreadableOutsideChangeMarksTheContainerCorrupted) {
  DataService& data = Start();
  data.GetProperty<int>("coins", 0, "Local")->SetValue(3);
  data.SaveAll(nullptr, true);

  ProviderOf("Local").PropertyDataUpdated.Raise("missing");
  EXPECT_TRUE(logged.Contains(
      "Unable to load data of property 'missing' from container 'Local'. Marking container as corrupted."));
  EXPECT_FALSE(data.IsDataFormatCorrect("Local"));
  EXPECT_TRUE(data.IsDataFormatCorrect("Cloud"));
  EXPECT_EQ(data.GetProperty<int>("coins", 0, "Local")->Value(), 3);
}

TEST_F(DataConflictsTest, AProviderSavesAPropertyByKey) {
  DataService& data = Start();
  data.GetProperty<int>("coins", 0, "Local")->SetValue(6);
  DataContainerController& controller = *data.Containers().Find("Local");
  std::vector<std::pair<std::string, std::string>> answered;
  const auto record = [&](const std::string& key, const DataOperationResult& result) {
    answered.emplace_back(key, result.IsSuccess() ? "" : result.ErrorCode().value_or("?"));
  };
  controller.SaveProperty("coins", record);
  controller.SaveProperty("missing", record);
  EXPECT_THAT(answered, ElementsAre(std::pair<std::string, std::string>("coins", ""),
                                    std::pair<std::string, std::string>("missing", "property_not_found")));

  Start();
  EXPECT_EQ(service->GetProperty<int>("coins", 0, "Local")->Value(), 6);
}

}  // namespace
}  // namespace Ombrel
