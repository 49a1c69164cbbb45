#include "sdk/core/utilities.h"

#include "base/paths.h"
#include "sdk/core/metadata.h"
#include "sdk/core/module_info.h"
#include "sdk/core/reflection.h"
#include "sdk/core/threads.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using UtilitiesTest = Testing::SdkTest;

TEST(SimpleGuid, CountsUpInItsAlphabet) {
  for (const auto& [previous, next] : std::vector<std::pair<std::string, std::string>>{
           {"", "0"}, {"0", "1"}, {"9", "A"}, {"Z", "a"}, {"0z", "10"}, {"zz", "000"}}) {
    EXPECT_EQ(SimpleGuid::NextGuid(previous), next) << previous;
  }
  EXPECT_THROW(SimpleGuid::NextGuidOfLength("zz", 2), std::length_error);
  EXPECT_EQ(SimpleGuid::NextGuidOfLength("1", 3), "000");
  EXPECT_EQ(SimpleGuid::NewGuid(12).size(), 12u);
}

TEST(TextCase, FollowsTheFormat) {
  EXPECT_EQ(TextUtility::ToCase("hELLO wORLD", TextCaseFormat::TitleCase), "Hello World");
  EXPECT_EQ(TextUtility::ToCase("  fIRST one. sECOND ONE.  ", TextCaseFormat::SentenceCase), "First one. Second one.");
  EXPECT_EQ(TextUtility::ToCase("straße", TextCaseFormat::UpperCase), "STRASSE");
  EXPECT_EQ(TextUtility::ToCase("I", TextCaseFormat::LowerCase, "tr-TR"), "ı");
  EXPECT_EQ(TextUtility::RemoveWhitespaces(" a b\tc\n"), "abc");
  EXPECT_EQ(TextUtility::Truncate("ñandú", 3), "ñan");
}

TEST(TopologicalSort, PlacesDependenciesFirstAndFindsCycles) {
  const std::map<char, std::vector<char>> needs{{'a', {'b'}}, {'b', {'a'}}, {'c', {'d'}}, {'d', {}}};
  const auto dependencies = [&](char item) { return needs.at(item); };
  const auto name = [](char item) { return std::string(1, item); };
  EXPECT_EQ(TopologicalSort<char>({'c'}, dependencies, true, name), (std::vector<char>{'d', 'c'}));
  EXPECT_THROW(TopologicalSort<char>({'a'}, dependencies, true, name), std::logic_error);
  EXPECT_EQ(TopologicalSort<char>({'a'}, dependencies, false, name), (std::vector<char>{'b', 'a'}));
}

struct Shape {
  virtual ~Shape() = default;
  std::string name;
};
BOOST_DESCRIBE_STRUCT(Shape, (), (name))

struct Circle final : Shape {
  double radius = 0;
};
BOOST_DESCRIBE_STRUCT(Circle, (Shape), (radius))

// Counts its constructions, so that a test sees whether outside JSON made one.
struct Unrelated {
  Unrelated() { ++Created; }
  static inline int Created = 0;
  int size = 0;
};
BOOST_DESCRIBE_STRUCT(Unrelated, (), (size))

struct Drawing {
  std::shared_ptr<Shape> shape;
};
BOOST_DESCRIBE_STRUCT(Drawing, (), (shape))

TEST_F(UtilitiesTest, RecordsNameTheirClassAndOnlyKindsOfTheDeclaredOneAreAccepted) {
  Tavrin::TypeRegistry::Global().Add<Circle, Shape>("Ombrel.Tests.Circle");
  Tavrin::TypeRegistry::Global().Add<Unrelated>("Ombrel.Tests.Unrelated");
  ReflectionUtility::ForgetFormerNames();
  ReflectionUtility::AddFormerTypeName("Ombrel.Tests.Circle", "Old.Round");

  Drawing drawing{std::make_shared<Circle>()};
  const std::string text = Json::SerializeToString(drawing);
  EXPECT_NE(text.find(R"("core_InstanceType":"Ombrel.Tests.Circle")"), std::string::npos) << text;
  const auto read = Json::DeserializeFromString<Drawing>(
      R"({"shape":{"name":"c","radius":2,"core_InstanceType":"Old.Round, Game, Version=1.0.0.0, Culture=neutral"}})");
  ASSERT_TRUE(read && std::dynamic_pointer_cast<Circle>(read->shape));
  EXPECT_EQ(std::dynamic_pointer_cast<Circle>(read->shape)->radius, 2);

  const auto refused =
      Json::DeserializeFromString<Drawing>(R"({"shape":{"size":1,"core_InstanceType":"Ombrel.Tests.Unrelated"}})");
  EXPECT_TRUE(!refused || !refused->shape);
  EXPECT_EQ(Unrelated::Created, 0) << "a class outside the declared one is never made";
  EXPECT_FALSE(Json::DeserializeFromString<Drawing>("[[[").has_value());
  EXPECT_TRUE(logged.Contains("Can't deserialize as object"));

  const auto kinds = ReflectionUtility::GetInheritingTypes(typeid(Shape));
  ASSERT_EQ(kinds.size(), 1u);
  EXPECT_EQ(kinds.front()->Name, "Ombrel.Tests.Circle");
  EXPECT_EQ(ReflectionUtility::StripAssemblyFullyQualifiedTypeName(
                "A.B, Unit, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null"),
            "A.B, Unit");
}

TEST_F(UtilitiesTest, ReadsTheShippedModulesAndPlatform) {
  CoreModuleInfo::Setup(Tavrin::GeneratedFolder());
  EXPECT_TRUE(CoreModuleInfo::HasKey("com.ombrel.core"));
  EXPECT_FALSE(CoreModuleInfo::HasKey("com.ombrel.nothing"));
  EXPECT_EQ(Platform::Current(), Platform::Linux);
  EXPECT_EQ(Platform::GetPlatformName(5), "WSAPlayer");
  EXPECT_EQ(Platform::GetPlatformName(6), "Unknown");

  const CoreModuleData stable{.version = "1.4.0/stable"};
  EXPECT_EQ(stable.Version(), (std::vector<int>{1, 4, 0}));
  EXPECT_EQ(stable.Stream(), "stable");
  EXPECT_EQ(CoreModuleData{.version = "1.4.0"}.Stream(), std::nullopt);
  EXPECT_EQ(CoreModuleData{.version = "abc"}.Version(), (std::vector<int>{0, 0, 0}));

  CoreModuleInfo::Setup(folder.Path());
  EXPECT_FALSE(CoreModuleInfo::HasKey("com.ombrel.core"));
  EXPECT_EQ(Platform::Current(), Platform::MissingPlatformFile);
}

TEST_F(UtilitiesTest, LinksFollowTheDeviceLanguage) {
  Ship(R"({"servicesFacade":{"initializeCoreAutomatically":false},"core_applicationMetadata":{)"
       R"("privacyPolicyUrl":"https://example.org/privacy","localizedUrls":[{"isoLanguageCode":"fr",)"
       R"("privacyPolicyUrl":"https://example.org/fr/privacy"}]}})");
  Core::Setup({});
  for (const auto& [language, link] : std::vector<std::pair<std::string, std::string>>{
           {"FR", "https://example.org/fr/privacy"}, {"de", "https://example.org/privacy"}}) {
    ApplicationMetadataService metadata("com.example.game", language);
    metadata.Initialize();
    EXPECT_EQ(metadata.GetPrivacyPolicyUrl(), link);
    EXPECT_EQ(metadata.GetPrivacyPolicyUrl(true), link + "?layout=mobile");
    EXPECT_EQ(metadata.GetTermsOfServiceUrl(true), "?layout=mobile");
  }
}

TEST_F(UtilitiesTest, WorkFromOtherThreadsWaitsForThePump) {
  ThreadUtility::SetMainThreadId();
  std::vector<std::string> ran;
  ThreadUtility::ExecuteOnMainThread([&] { ran.push_back("at once"); });
  {
    auto worker = ThreadUtility::RunMethodInThread(
        "Worker",
        [] {
          ThreadUtility::ExecuteOnMainThread([] {});
          throw std::runtime_error("broken");
        },
        [&] { ThreadUtility::ExecuteOnMainThread([&] { ran.push_back("queued"); }); });
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"at once"}));
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran, (std::vector<std::string>{"at once", "queued"}));
  EXPECT_TRUE(logged.Contains("[Thread / Worker] Result: Unexpected error"));
}

}  // namespace
}  // namespace Ombrel
