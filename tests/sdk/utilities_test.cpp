/*
 * Checks the SDK's core helpers: identifiers, text, dependency sorting, JSON with class names,
 * type lookup, plugin records, module and platform data, localized links and work handed to the
 * main thread. Much of what is tested is static and lives as long as the process, such as the type
 * registry, the former names and the JSON field declarations. Tests therefore register the types
 * they need, clear former names before adding their own, and avoid relying on the state another
 * test left behind.
 */
#include "sdk/core/utilities.h"

#include <future>

#include "base/file_system.h"
#include "base/paths.h"
#include "sdk/core/exceptions.h"
#include "sdk/core/metadata.h"
#include "sdk/core/module_info.h"
#include "sdk/core/plugin_records.h"
#include "sdk/core/reflection.h"
#include "sdk/core/threads.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using UtilitiesTest = Testing::SdkTest;

TEST(SimpleGuid, CountsUpInItsAlphabet) {
  // The alphabet runs 0-9, A-Z, a-z, so "9" is followed by "A" and "Z" by "a". The last character
  // carries to the left, "0z" to "10". When every place is full the text grows by one and restarts
  // at zeros: "zz" gives "000", not "100", because "0" is a full symbol here and leading zeros
  // count.
  for (const auto& [previous, next] : std::vector<std::pair<std::string, std::string>>{
           {"", "0"}, {"0", "1"}, {"9", "A"}, {"Z", "a"}, {"0z", "10"}, {"zz", "000"}}) {
    EXPECT_EQ(SimpleGuid::NextGuid(previous), next) << previous;
  }
  // Nothing of length 2 follows "zz", so a fixed length throws where NextGuid would grow. A
  // previous value shorter than the wanted length starts that length from its first value.
  EXPECT_THROW(SimpleGuid::NextGuidOfLength("zz", 2), std::length_error);
  EXPECT_EQ(SimpleGuid::NextGuidOfLength("1", 3), "000");
  EXPECT_EQ(SimpleGuid::NewGuid(12).size(), 12u);
}

TEST(TextCase, FollowsTheFormat) {
  EXPECT_EQ(TextUtility::ToCase("hELLO wORLD", TextCaseFormat::TitleCase), "Hello World");
  // Sentence case also trims the ends and lowers the rest of each sentence, so the capital returns
  // only after a full stop.
  EXPECT_EQ(TextUtility::ToCase("  fIRST one. sECOND ONE.  ", TextCaseFormat::SentenceCase), "First one. Second one.");
  // Changing case can change the length: six letters become seven. The language matters too, as
  // Turkish lowers "I" to a dotless letter.
  EXPECT_EQ(TextUtility::ToCase("straße", TextCaseFormat::UpperCase), "STRASSE");
  EXPECT_EQ(TextUtility::ToCase("I", TextCaseFormat::LowerCase, "tr-TR"), "ı");
  EXPECT_EQ(TextUtility::RemoveWhitespaces(" a b\tc\n"), "abc");
  // The limit counts characters, not bytes: the three kept here take four bytes in UTF-8.
  EXPECT_EQ(TextUtility::Truncate("ñandú", 3), "ñan");
}

TEST(TextCase, CountsAndCutsInSixteenBitUnitsBetweenCharacters) {
  // "ñ" is two bytes and one unit; "😀" four bytes and two units.
  EXPECT_EQ(TextUtility::Utf16Length("añ😀"), 4u);
  // Three units would end in the middle of the emoji's pair, so the cut falls back to two units,
  // which is three bytes. A limit beyond the end, such as 9, gives the whole text.
  for (const auto& [units, prefix] : std::vector<std::pair<std::size_t, std::string_view>>{
           {0, ""}, {1, "a"}, {2, "añ"}, {3, "añ"}, {4, "añ😀"}, {9, "añ😀"}}) {
    EXPECT_EQ(std::string_view("añ😀").substr(0, TextUtility::Utf16PrefixSize("añ😀", units)), prefix) << units;
  }
}

TEST(TopologicalSort, PlacesDependenciesFirstAndFindsCycles) {
  // Here "a" and "b" need each other, while "c" needs "d" and closes no cycle.
  const std::map<char, std::vector<char>> needs{{'a', {'b'}}, {'b', {'a'}}, {'c', {'d'}}, {'d', {}}};
  const auto dependencies = [&](char item) { return needs.at(item); };
  const auto name = [](char item) { return std::string(1, item); };
  EXPECT_EQ(TopologicalSort<char>({'c'}, dependencies, true, name), (std::vector<char>{'d', 'c'}));
  EXPECT_THROW(TopologicalSort<char>({'a'}, dependencies, true, name), std::logic_error);
  // With the cycle check off, the way back to an item already being visited is skipped: "a" leads
  // to "b", whose need for "a" is passed over, so "b" is placed first and "a" after it.
  EXPECT_EQ(TopologicalSort<char>({'a'}, dependencies, false, name), (std::vector<char>{'b', 'a'}));
}

struct Shape {
  // Makes Shape polymorphic, which the dynamic casts below need in order to compile, and lets a
  // Circle be destroyed through a pointer to Shape.
  virtual ~Shape() = default;
  std::string name;
};
BOOST_DESCRIBE_STRUCT(Shape, (), (name))

struct Circle final : Shape {
  double radius = 0;
};
// The base goes in the second argument; that is how the inherited name is reached when a Circle is
// described.
BOOST_DESCRIBE_STRUCT(Circle, (Shape), (radius))

// Counts its constructions, so that a test sees whether outside JSON made one.
struct Unrelated {
  Unrelated() { ++Created; }
  static inline int Created = 0;
  int size = 0;
};
BOOST_DESCRIBE_STRUCT(Unrelated, (), (size))

struct Drawing {
  // Declared as the base, so the JSON has to name the class that is really held; otherwise a
  // reader could not tell a Circle from another Shape.
  std::shared_ptr<Shape> shape;
};
BOOST_DESCRIBE_STRUCT(Drawing, (), (shape))

TEST_F(UtilitiesTest, RecordsNameTheirClassAndOnlyKindsOfTheDeclaredOneAreAccepted) {
  Tavrin::TypeRegistry::Global().Add<Circle, Shape>("Ombrel.Tests.Circle");
  Tavrin::TypeRegistry::Global().Add<Unrelated>("Ombrel.Tests.Unrelated");
  // The former names are static, so names that other tests added would still be in force here.
  ReflectionUtility::ForgetFormerNames();
  ReflectionUtility::AddFormerTypeName("Ombrel.Tests.Circle", "Old.Round");

  Drawing drawing{std::make_shared<Circle>()};
  const std::string text = Json::SerializeToString(drawing);
  EXPECT_NE(text.find(R"("core_InstanceType":"Ombrel.Tests.Circle")"), std::string::npos) << text;
  // The tag combines two things to be resolved: a name the class no longer has, and assembly
  // details after it that must be ignored. The radius proves that a real Circle was filled.
  const auto read = Json::DeserializeFromString<Drawing>(
      R"({"shape":{"name":"c","radius":2,"core_InstanceType":"Old.Round, Game, Version=1.0.0.0, Culture=neutral"}})");
  ASSERT_TRUE(read && std::dynamic_pointer_cast<Circle>(read->shape));
  EXPECT_EQ(std::dynamic_pointer_cast<Circle>(read->shape)->radius, 2);

  const auto refused =
      Json::DeserializeFromString<Drawing>(R"({"shape":{"size":1,"core_InstanceType":"Ombrel.Tests.Unrelated"}})");
  // Either outcome is accepted, no Drawing at all or one without a shape; what counts is that no
  // Unrelated was constructed on the way.
  EXPECT_TRUE(!refused || !refused->shape);
  EXPECT_EQ(Unrelated::Created, 0) << "a class outside the declared one is never made";
  // Text that is not JSON gives an empty optional and a log line instead of an exception.
  EXPECT_FALSE(Json::DeserializeFromString<Drawing>("[[[").has_value());
  EXPECT_TRUE(logged.Contains("Can't deserialize as object"));

  // The registry is the process's: other kinds of Shape may have been added by then, but never an unrelated class.
  std::vector<std::string> kinds;
  for (const auto* kind : ReflectionUtility::GetInheritingTypes(typeid(Shape))) {
    kinds.push_back(kind->Name);
  }
  EXPECT_NE(std::ranges::find(kinds, "Ombrel.Tests.Circle"), kinds.end());
  EXPECT_EQ(std::ranges::find(kinds, "Ombrel.Tests.Unrelated"), kinds.end());
  // The assembly name after the first comma stays; version, culture and key token go.
  EXPECT_EQ(ReflectionUtility::StripAssemblyFullyQualifiedTypeName(
                "A.B, Unit, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null"),
            "A.B, Unit");
}

struct Square final : Shape {
  double side = 0;
};
BOOST_DESCRIBE_STRUCT(Square, (Shape), (side))

enum class Mood { Calm, Angry };
BOOST_DESCRIBE_ENUM(Mood, Calm, Angry)

struct Reading {
  std::int32_t count = 0;
  bool on = false;
  // The two Mood fields hold the same kind of value but are declared differently below: mood is
  // written as its number, shown as its name.
  Mood mood = Mood::Calm;
  Mood shown = Mood::Calm;
  // The default is not zero, so that a test can tell a field left alone from one that was reset.
  std::int32_t plain = 7;
  std::string note;
  Tavrin::DateTime at;
  // A date cannot be a dictionary key in this JSON, so the whole map is written as null and the
  // reason logged.
  std::map<Tavrin::DateTime, std::int32_t> byDate;
};
BOOST_DESCRIBE_STRUCT(Reading, (), (count, on, mood, shown, plain, note, at, byDate))

TEST_F(UtilitiesTest, FieldsAreWrittenUnderTheirAliasesAndQuotedAsDeclaredAndReadOneByOne) {
  // Options are kept per type and not per call, so they stay in force until ForgetDeclarations at
  // the end of the test. Fields without an entry keep their own name and their unquoted form.
  Json::DeclareFieldOptions(typeid(Reading), {{.Field = "count", .Alias = "Count", .AsString = true},
                                              {.Field = "on", .AsString = true},
                                              {.Field = "shown", .AsString = true}});
  // The extra 250 milliseconds are there to be lost: dates are written to the second, so the value
  // read back below has none.
  const Tavrin::DateTime at = Tavrin::DateTime::FromDate(2027, 1, 4, 12, 30, 5).AddMilliseconds(250);
  const Reading written{
      .count = 3, .on = true, .mood = Mood::Angry, .shown = Mood::Angry, .note = "n", .at = at, .byDate = {{at, 1}}};
  EXPECT_EQ(Json::SerializeToString(written),
            R"({"Count":"3","on":"true","mood":1,"shown":"Angry","plain":7,"note":"n","at":"2027-01-04T12:30:05",)"
            R"("byDate":null})");
  EXPECT_TRUE(logged.Contains("Type DateTime can't be used as a key in serialized dictionary!"));

  // Reading is more lenient than writing. A boolean may have spaces and capitals, and an enum is
  // accepted by name or number whichever way it is declared. A value that does not parse costs
  // just its own field: "plain" keeps its 7 while the others are still read.
  const auto read = Json::DeserializeFromString<Reading>(
      R"({"Count":"4","on":" TRUE","mood":"Angry","shown":1,"plain":"x","note":null,"at":"2027-01-04T12:30:05"})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->count, 4);
  EXPECT_TRUE(read->on);
  EXPECT_EQ(read->mood, Mood::Angry);
  EXPECT_EQ(read->shown, Mood::Angry);
  EXPECT_EQ(read->plain, 7);
  EXPECT_EQ(read->note, "");
  EXPECT_EQ(read->at, Tavrin::DateTime::FromDate(2027, 1, 4, 12, 30, 5));
  EXPECT_TRUE(logged.Contains("Can't parse and match type for field: plain with value 'x'"));
  // By default a null leaves a string empty; this treatment turns it into the four letters "null".
  EXPECT_EQ(Json::DeserializeFromString<Reading>(R"({"note":null})", Json::StringNullTreatment::NullToString)->note,
            "null");
  Json::ForgetDeclarations();
}

TEST_F(UtilitiesTest, FormerNamesResolveAsArrayElementsAndGenericArguments) {
  Tavrin::TypeRegistry::Global().Add<Circle, Shape>("Ombrel.Tests.Circle");
  Tavrin::TypeRegistry::Global().Add<Square, Shape>("Ombrel.Tests.Square");
  Tavrin::TypeRegistry::Global().Add<Shape>("Ombrel.Tests.Shape");
  ReflectionUtility::ForgetFormerNames();
  // The current name may be given with its assembly and version; the lookups below return it
  // without them.
  ReflectionUtility::AddFormerTypeName("Ombrel.Tests.Circle, Game, Version=1.0.0.0", "Old.Round");

  EXPECT_EQ(ReflectionUtility::TryGetFormerType("Old.Round[]"), "Ombrel.Tests.Circle[]");
  // Each generic argument is resolved by itself, so just the first changes. The result is put
  // together anew, which is why the space after the comma is gone.
  EXPECT_EQ(ReflectionUtility::TryGetFormerType("Ombrel.Tests.Pair<Old.Round, Ombrel.Tests.Square>"),
            "Ombrel.Tests.Pair<Ombrel.Tests.Circle,Ombrel.Tests.Square>");
  EXPECT_EQ(ReflectionUtility::TryGetFormerType("Ombrel.SmartProperty", "Core"), "Ombrel.SmartProperty");
  // The type is registered, but it has no former name, so there is nothing to translate.
  // GetTypeIncludingFormerNames is the call that covers both current and former names.
  EXPECT_EQ(ReflectionUtility::TryGetFormerType("Ombrel.Tests.Square"), std::nullopt);
  ASSERT_NE(ReflectionUtility::GetTypeIncludingFormerNames("Old.Round, Unit, Version=2.0.0.0"), nullptr);
  EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Old.Round")->Name, "Ombrel.Tests.Circle");

  Exceptions::Initialize(nullptr);
  // An unknown generic usually resolves to null. The form with a backtick and double brackets does
  // so only when an assembly follows the brackets; without one it throws.
  EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Ombrel.Tests.Nothing<int>"), nullptr);
  EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Ombrel.Tests.Nothing`1[[System.Int32, mscorlib]], Unit"),
            nullptr);
  EXPECT_THROW(ReflectionUtility::GetTypeIncludingFormerNames("Ombrel.Tests.Nothing`1[[System.Int32, mscorlib]]"),
               std::invalid_argument);
  Exceptions::Deinitialize();

  const auto names = [](const std::vector<const Tavrin::RegisteredType*>& types) {
    std::vector<std::string> listed;
    for (const auto* type : types) {
      listed.push_back(type->Name);
    }
    return listed;
  };
  // The base itself is left out by default, and the exact list holds as long as no other test adds
  // a further kind of Shape to the registry.
  EXPECT_EQ(names(ReflectionUtility::GetInheritingTypes(typeid(Shape))),
            (std::vector<std::string>{"Ombrel.Tests.Circle", "Ombrel.Tests.Square"}));
  // Excluding what derives from Circle drops Circle too, not just its descendants. The base, when
  // asked for, comes last.
  EXPECT_EQ(names(ReflectionUtility::GetInheritingTypes(
                typeid(Shape), {.excludingDerivingFrom = {&typeid(Circle)}, .includeBaseType = true})),
            (std::vector<std::string>{"Ombrel.Tests.Square", "Ombrel.Tests.Shape"}));
}

TEST(PluginRecords, ALoginResultAndAPushAreReadByTheirStoredNames) {
  // No expiration time is given here, and the record is still read.
  const auto login = Tavrin::FromJson<FacebookLoginResult>(
      R"({"accessToken":{"tokenString":"token","userId":"user","permissions":["email","friends"]}})");
  EXPECT_EQ(login.accessToken.TokenString(), "token");
  EXPECT_EQ(login.accessToken.UserId(), "user");
  EXPECT_EQ(login.accessToken.Permissions(), (std::vector<std::string>{"email", "friends"}));
  const FacebookAccessToken issued("t", "u", Tavrin::DateTime::FromDate(2027, 1, 4, 12, 0, 0), {"email"});
  // The expiration time has to survive being written and read again.
  EXPECT_EQ(Tavrin::FromJson<FacebookAccessToken>(Tavrin::ToJson(issued)).ExpirationTime(), issued.ExpirationTime());

  // Both additionalData and when are kept as plain text: the braces are not parsed and "now" is
  // not turned into a date.
  const auto push = Tavrin::FromJson<Push>(R"({"text":"Hi","additionalData":"{}","when":"now","type":"local"})");
  EXPECT_EQ(push.text, "Hi");
  EXPECT_EQ(push.additionalData, "{}");
  EXPECT_EQ(push.when, "now");
  EXPECT_EQ(push.type, "local");
}

TEST_F(UtilitiesTest, ReadsTheShippedModulesAndPlatform) {
  CoreModuleInfo::Setup(Tavrin::GeneratedFolder());
  EXPECT_TRUE(CoreModuleInfo::HasKey("com.ombrel.core"));
  EXPECT_FALSE(CoreModuleInfo::HasKey("com.ombrel.nothing"));
  EXPECT_EQ(Platform::Current(), Platform::Linux);
  EXPECT_EQ(Platform::GetPlatformName(5), "WSAPlayer");
  EXPECT_EQ(Platform::GetPlatformName(6), "Unknown");

  // The part before the slash gives the numbers and the part after it the stream. Without a slash
  // there is no stream, and text that holds no numbers gives zeros instead of failing.
  const CoreModuleData stable{.version = "1.4.0/stable"};
  EXPECT_EQ(stable.Version(), (std::vector<int>{1, 4, 0}));
  EXPECT_EQ(stable.Stream(), "stable");
  EXPECT_EQ(CoreModuleData{.version = "1.4.0"}.Stream(), std::nullopt);
  EXPECT_EQ(CoreModuleData{.version = "abc"}.Version(), (std::vector<int>{0, 0, 0}));

  // Pointing the setup at an empty folder drops the modules read before, and the platform as well:
  // it was Linux a moment ago.
  CoreModuleInfo::Setup(folder.Path());
  EXPECT_FALSE(CoreModuleInfo::HasKey("com.ombrel.core"));
  EXPECT_EQ(Platform::Current(), Platform::MissingPlatformFile);
  // A missing file is looked for again; one that was read is kept until it is reloaded.
  std::filesystem::create_directories((folder.Path() / Platform::PlatformFileResourcePath).parent_path());
  Tavrin::RealFileSystem().Write(folder.Path() / Platform::PlatformFileResourcePath, "3");
  EXPECT_EQ(Platform::CurrentPlatformName(), "Android");
  // Goes unnoticed at first because "3" was already read. After the reload the unreadable content
  // gives Unknown, which is kept apart from the result for a missing file.
  Tavrin::RealFileSystem().Write(folder.Path() / Platform::PlatformFileResourcePath, "x");
  EXPECT_EQ(Platform::Current(), Platform::Android);
  Platform::ReloadCurrentPlatformFile();
  EXPECT_EQ(Platform::Current(), Platform::Unknown);

  EXPECT_EQ(Platform::AllPlatforms.size(), 16U);
  EXPECT_EQ(Platform::AllPlatforms[2], Platform::Amazon);
  EXPECT_EQ(Platform::AllPlatforms[3], Platform::Android);
  EXPECT_EQ(Platform::AllPlatforms.back(), Platform::XboxSeries);
  // Two names for one value, so comparing against either gives the same answer.
  EXPECT_EQ(Platform::Windows, Platform::WSAPlayer);
}

TEST_F(UtilitiesTest, LinksFollowTheDeviceLanguage) {
  // The configuration has to be in place before Core::Setup. Automatic initialization is off, so
  // the test starts the metadata service itself, once per language.
  Ship(R"({"servicesFacade":{"initializeCoreAutomatically":false},"core_applicationMetadata":{)"
       R"("privacyPolicyUrl":"https://example.org/privacy","localizedUrls":[{"isoLanguageCode":"fr",)"
       R"("privacyPolicyUrl":"https://example.org/fr/privacy"}]}})");
  Core::Setup({});
  // "FR" finds the entry for "fr", so case does not matter; "de" has no entry and falls back to
  // the general link.
  for (const auto& [language, link] : std::vector<std::pair<std::string, std::string>>{
           {"FR", "https://example.org/fr/privacy"}, {"de", "https://example.org/privacy"}}) {
    SystemLocaleProvider::Initialize(language, "CH");
    ApplicationMetadataService metadata("com.example.game");
    metadata.Initialize();
    EXPECT_EQ(metadata.GetPrivacyPolicyUrl(), link);
    EXPECT_EQ(metadata.GetPrivacyPolicyUrl(true), link + "?layout=mobile");
    // No terms link is configured, so the layout query stands alone.
    EXPECT_EQ(metadata.GetTermsOfServiceUrl(true), "?layout=mobile");
  }
  // The locale is static as well and keeps the last round's language.
  EXPECT_EQ(SystemLocaleProvider::CultureInfo(), "de-CH");
  EXPECT_EQ(SystemLocaleProvider::RegionInfo(), "CH");

  ApplicationMetadataConfigNode node;
  // The return value says whether anything changed: a new node is current, while one holding a
  // former endpoint is moved to the default.
  EXPECT_FALSE(node.UpgradeVersion());
  node.advertisingAttributionReportEndpoint = ApplicationMetadataConfigNode::FormerAttributionReportEndpoints[1];
  EXPECT_TRUE(node.UpgradeVersion());
  EXPECT_EQ(node.advertisingAttributionReportEndpoint, ApplicationMetadataConfigNode::DefaultAttributionReportEndpoint);
  // The build's values are not taken from the configuration.
  const auto read = Config(*Json::GetPropertyTreeFromJson(R"({"core_applicationMetadata":{"appStoreId":"x"}})"))
                        .GetConfigNode<ApplicationMetadataConfigNode>();
  EXPECT_EQ(read->appStoreId, "");
}

TEST_F(UtilitiesTest, WorkFromOtherThreadsWaitsForThePump) {
  ThreadUtility::SetMainThreadId();
  std::vector<std::string> ran;
  ThreadUtility::ExecuteOnMainThread([&] { ran.push_back("at once"); });
  // Holds the worker back until RunMethodInThread has returned, so its callbacks cannot be queued
  // earlier.
  std::promise<void> release;
  std::promise<void> ended;
  // The handle is dropped while the work still waits: the caller must not wait for the thread.
  ThreadUtility::RunMethodInThread(
      "Worker",
      [waiting = release.get_future().share()] {
        waiting.wait();
        ThreadUtility::ExecuteOnMainThread([] {});
        // The exception is caught and logged as the thread's result, and the callback for the end
        // still runs.
        throw std::runtime_error("broken");
      },
      [&] {
        // Runs on the worker as well, which is why the entry is queued and not run at once. It is
        // queued before the promise is set, so when the wait below returns the entry is certain to
        // be there.
        ThreadUtility::ExecuteOnMainThread([&] { ran.push_back("queued"); });
        ended.set_value();
      });
  release.set_value();
  ended.get_future().wait();
  // The worker is finished by now, yet its entry has not run: queued work runs on the thread that
  // pumps, so the vector needs no lock.
  EXPECT_EQ(ran, (std::vector<std::string>{"at once"}));
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran, (std::vector<std::string>{"at once", "queued"}));
  EXPECT_TRUE(logged.Contains("[Thread / Worker] Result: Unexpected error"));
}

}  // namespace
}  // namespace Ombrel
