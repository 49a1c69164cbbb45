/*
 * Checks the property objects and the registry that hands them out: the order of change events,
 * untyped access, and how a key gets its container, type and tag. Properties are created on
 * request through GetProperty, while values from storage are imitated by passing hand-made records
 * to SetPropertyData. Where a request conflicts with an earlier one, the tests check both the
 * state that remains and the logged message.
 */
#include "sdk/data/data_properties.h"

#include "sdk_fixture.h"

namespace Ombrel {
namespace {

// Each test starts with a registry in which "pinned" is tied to the internal container. Containers
// are forgotten before and after, as that state lives outside the fixture and would carry over
// between tests.
class DataPropertiesTest : public Testing::SdkTest {
 protected:
  DataPropertiesTest() {
    RegisterDataValueTypes();
    ForgetAllDataContainers();
    auto node = std::make_shared<DataConfigNode>();
    // Must precede Initialize, which is handed the node with its definitions in place.
    node->internalDataContainer->propertiesDefinitions.push_back({.key = "pinned"});
    properties.Initialize(node);
  }
  ~DataPropertiesTest() override { ForgetAllDataContainers(); }

  // A value as a container hands it over after loading.
  static PropertyDataPointer Loaded(const std::string& key, int value, const std::string& container) {
    auto record = std::make_shared<PropertyData>();
    record->Key = key;
    // Marks where the value came from. A later request naming another container is then treated as
    // a move and not as a conflict.
    record->LoadingDataContainerKey = container;
    record->SetProperty(std::make_shared<DataSmartProperty<int>>(value));
    return record;
  }

  Properties properties;
};

// Notes the hook's turn among the events.
class HookedProperty final : public SmartProperty<std::string> {
 public:
  // Keeps a reference, so the vector must outlive the property.
  explicit HookedProperty(std::vector<std::string>& told) : told(told) {}

 protected:
  void ValueChange() override { told.emplace_back("hook"); }

 private:
  std::vector<std::string>& told;
};

TEST_F(DataPropertiesTest, AChangeRunsTheHookThenTheTypedEventsThenTheUntypedOneWithTheProperty) {
  std::vector<std::string> told;
  HookedProperty hooked(told);
  auto hookedChange = hooked.ValueChanged.Subscribe([&](const std::string&) { told.emplace_back("hooked"); });
  hooked.SetValue("a");
  EXPECT_EQ(told, (std::vector<std::string>{"hook", "hooked"}));

  told.clear();
  DataSmartProperty<std::string> property;
  // Both bases have an event called ValueChanged, so the test picks one through a reference of the
  // matching type.
  ISmartProperty& untyped = property;
  SmartProperty<std::string>& typed = property;
  auto changed = typed.ValueChanged.Subscribe([&](const std::string& value) { told.push_back("to " + value); });
  auto changedFrom = typed.ValueChangedFrom.Subscribe(
      [&](const std::string& value, const std::string& previous) { told.push_back(previous + " > " + value); });
  // Comparing addresses proves that the event passes the property itself and not a copy.
  auto any = untyped.ValueChanged.Subscribe(
      [&](const ISmartProperty& sender) { told.push_back(&sender == &untyped ? "untyped" : "another"); });

  property.SetValue("a");
  // Sets the value it already has, which must raise nothing: three entries are expected, not six.
  property.SetValue("a");
  EXPECT_EQ(told, (std::vector<std::string>{"to a", " > a", "untyped"}));
  EXPECT_EQ(untyped.ToString(), "a");
  EXPECT_EQ(std::any_cast<std::string>(untyped.ContentObject()), "a");
}

TEST_F(DataPropertiesTest, TheUntypedValueTakesNoneAsTheDefaultAndRefusesAnotherType) {
  DataSmartProperty<int> number(4);
  int changes = 0;
  // Two changes are expected in all: 4 to 7, then 7 to 0 by the empty any. The refused string
  // throws without raising the event.
  auto counting = number.ISmartProperty::ValueChanged.Subscribe([&](const ISmartProperty&) { ++changes; });
  number.SetUntypedValue(7);
  EXPECT_EQ(std::any_cast<int>(number.UntypedValue()), 7);
  number.SetUntypedValue(std::any());
  EXPECT_EQ(number.Value(), 0);
  EXPECT_THROW(number.SetUntypedValue(std::string("7")), std::bad_any_cast);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(DataSmartProperty<std::optional<int>>().ToString(), "null");
  // The name the values were stored under before.
  EXPECT_NE(CreateSmartProperty("Ombrel.SmartProperty<int>, Core"), nullptr);
}

TEST_F(DataPropertiesTest, APropertyGoesWhereTheConfigurationPinsItOrWhereItWasAskedFor) {
  // The configuration outranks the caller: the request for "Local" is logged and overruled, but
  // the property is still created.
  properties.GetProperty<int>("pinned", 1, std::string("Local"));
  EXPECT_EQ(properties.GetPropertyData("pinned")->CurrentDataContainerKey(), "Internal");
  EXPECT_TRUE(
      logged.Contains("Trying to get property 'pinned' from container 'Local', but it is configured in Data "
                      "Config with container 'Internal'. Container 'Internal' will be used for this property."));

  properties.GetProperty<int>("stray", 1, std::string("Nowhere"));
  EXPECT_EQ(properties.GetPropertyData("stray")->CurrentDataContainerKey(), "");
  EXPECT_TRUE(
      logged.Contains("Attempting to GetProperty 'stray' from data container 'Nowhere', but 'Nowhere' is not "
                      "valid data container. Property will not be saved."));
  // The property had no container so far, so the first valid request assigns one. This does not
  // count as a move, and MovedProperties stays empty.
  properties.GetProperty<int>("stray", 1, std::string("Local"));
  EXPECT_EQ(properties.GetPropertyData("stray")->CurrentDataContainerKey(), "Local");
  EXPECT_TRUE(properties.MovedProperties.empty());

  // Now "Local" is taken by an earlier request, not by a loaded value, so the second container is
  // refused and the first one stays.
  properties.GetProperty<int>("stray", 1, std::string("Internal"));
  EXPECT_TRUE(
      logged.Contains("You are trying to access property 'stray' from two different data containers: 'Local' "
                      "and 'Internal'."));
  EXPECT_EQ(properties.GetPropertyData("stray")->CurrentDataContainerKey(), "Local");
}

TEST_F(DataPropertiesTest, AValueLoadedFromOneContainerAndAskedForInAnotherIsMovedOnce) {
  properties.SetPropertyData(Loaded("gems", 4, "Local"));
  const auto gems = properties.GetProperty<int>("gems", 0, std::string("Internal"));
  // The repeated request finds the property already in "Internal", so MovedProperties still holds
  // one entry.
  properties.GetProperty<int>("gems", 0, std::string("Internal"));
  EXPECT_EQ(gems->Value(), 4);
  ASSERT_EQ(properties.MovedProperties.size(), 1U);
  EXPECT_TRUE(
      logged.Contains("Changing container for property 'gems' from 'Local' to 'Internal' based on request "
                      "change."));
  // A move concerns both ends: the container that loses the value and the one that gains it.
  EXPECT_TRUE(properties.WasPropertyMovedToOrFromContainer("Local"));
  EXPECT_TRUE(properties.WasPropertyMovedToOrFromContainer("Internal"));

  // A later load keeps the object that callers hold.
  properties.SetPropertyData(Loaded("gems", 9, "Internal"));
  // The same pointer comes back and its value goes from 4 to 9, so code that kept the property
  // from before the load sees the new value.
  EXPECT_EQ(properties.GetProperty<int>("gems", 0, std::string("Internal")), gems);
  EXPECT_EQ(gems->Value(), 9);
}

TEST_F(DataPropertiesTest, TypesAndTagsStayAsFirstAsked) {
  properties.GetProperty<int>("coins", 3);
  // Asking with another type yields null, so callers must check the result. The existing property
  // and its value 3 are untouched.
  EXPECT_EQ(properties.GetProperty<std::string>("coins"), nullptr);
  EXPECT_TRUE(
      logged.Contains("Property with Key 'coins' was already created with different type "
                      "'Ombrel.SmartProperty<int>'."));
  EXPECT_EQ(properties.GetProperty<int>("coins")->Value(), 3);

  // Neither the new default of 0 nor the tag "Shop" replaces what the first request set.
  properties.GetProperty<int>("coins", 0, std::string("Local"), "Shop");
  EXPECT_TRUE(logged.Contains("You are trying to access property 'coins' with two different tags: '' and 'Shop'."));
  EXPECT_EQ(properties.GetPropertyData("coins")->Tag(), "");

  EXPECT_THROW(properties.GetUntypedProperty("odd", "Ombrel.SmartProperty<nothing>", std::string("Local")),
               std::runtime_error);
  // A request that throws must leave no entry behind, or the key would be blocked for a correct
  // request later.
  EXPECT_FALSE(properties.ContainsPropertyKey("odd"));
  const DataSmartProperty<std::string> text("seven");
  // The type name is valid this time, but the default holds a string where an int is needed.
  EXPECT_THROW(properties.GetUntypedProperty("even", "Ombrel.SmartProperty<int>", std::string("Local"), "", &text),
               std::runtime_error);
  EXPECT_FALSE(properties.ContainsPropertyKey("even"));
  const DataSmartProperty<int> seven(7);
  // Succeeds under the key that failed just before, and takes its starting value 7 from the given
  // default.
  const auto even =
      properties.GetUntypedProperty("even", "Ombrel.SmartProperty<int>", std::string("Local"), "", &seven);
  ASSERT_NE(even, nullptr);
  EXPECT_EQ(even->ValueText(), "7");
}

TEST_F(DataPropertiesTest, RemovingTellsOnlyWhatWasThereAndProfilesDefaultToOne) {
  int removed = 0;
  const auto counting = properties.PropertyRemoved.Subscribe([&](const PropertyDataPointer&) { ++removed; });
  // A temporary property is registered like others but belongs to no container.
  properties.GetTemporaryProperty<int>("scratch", 1);
  EXPECT_EQ(properties.GetPropertyData("scratch")->CurrentDataContainerKey(), "");
  // Removing an unknown key returns false and raises no event, so the count ends at 1 after both
  // calls.
  EXPECT_FALSE(properties.RemoveProperty("absent"));
  EXPECT_TRUE(properties.RemoveProperty("scratch"));
  EXPECT_EQ(removed, 1);

  Profiles profiles;
  // Even with nothing to start from there is one profile, so code that looks up a profile finds an
  // entry.
  profiles.Initialize({});
  EXPECT_THAT(profiles.GetProfilesKeys(), testing::ElementsAre("DefaultProfile"));
  EXPECT_TRUE(profiles.ProfileExistsByIdentifier(""));
}

}  // namespace
}  // namespace Ombrel
