/*
 * Runs the text and localization layer against one small in-memory configuration and checks the
 * strings, events, stored preference and log lines that come out. The fixture ships that
 * configuration, restarts the core with a single localization service and puts a texts object on
 * top, so a language chosen through either object or through the static commands shows up in the
 * same service. Later tests go below the texts object, to the service itself, to localized text
 * objects and to font checks. Expected values are worked out from the configuration, so an edit
 * there can shift them.
 */
#include "sdk/texts/texts.h"

#include "sdk/core/exceptions.h"
#include "sdk/data/property_tree_json.h"
#include "sdk/texts/localized_label.h"
#include "sdk/texts/localized_text.h"
#include "sdk_fixture.h"

namespace Tavrin {
namespace {

using Ombrel::Core;
using Ombrel::LocalizationService;

// Language names are capitalised while the translation tables use lower case, and the tests look
// up both spellings. Hebrew has no table and Klingon is marked unsupported, which gives the
// language list and the refusal checks their edge cases. English holds nine texts, a number one
// test counts.
constexpr std::string_view Configuration = R"({
  "servicesFacade": {"initializeCoreAutomatically": false},
  "localization": {
    "defaultLanguage": "English",
    "languages": [{"name": "English", "cultureInfoName": "en-US"}, {"name": "German"},
                  {"name": "Hebrew", "rightToLeft": true}, {"name": "Klingon", "isSupported": false}],
    "languageTranslationsCollection": {
      "english": {"UI/Time/Shorts/Days": "d", "UI/Time/Shorts/Hours": "h", "UI/Time/Shorts/Minutes": "m",
                  "UI/Time/Shorts/Seconds": "s", "UI/Time/Singular/Day": "day", "UI/Time/Plural/Day": "days",
                  "Greeting": "Hello {name}, {0} and {1} of {2}", "Count": "{0} trains", "Two": "{0} and {1}"},
      "german": {"Greeting": "Hallo {name}"}
    }
  }
})";

// The service is declared before the texts object built on it, so on destruction the texts object
// goes first.
class TextsTest : public Ombrel::Testing::SdkTest {
 protected:
  TextsTest() {
    Ship(Configuration);
    StartWith("");
  }

  // Can be called again within a test to start over with another system language: the reset comes
  // first, then setup and initialization, and both members are replaced. Pointers taken from the
  // earlier service should not be used afterwards.
  void StartWith(std::string systemLanguage) {
    Core::Reset();
    Ombrel::ServiceCatalog catalog;
    // The factory captures the language by value, so it doesn't depend on this function's
    // parameter when the core calls it. An empty language leaves the choice to the configured
    // default, English.
    catalog.Services = {{.ClassName = "Ombrel.Localization.LocalizationService",
                         .Create = [systemLanguage] { return std::make_shared<LocalizationService>(systemLanguage); },
                         .RequiredServices = std::vector<std::string>{}}};
    Core::Setup(catalog);
    Core::Initialize();
    localization = Core::GetService<LocalizationService>();
    texts = std::make_unique<TextsApi>(*localization, preferences);
    texts->Load().Result();
  }

  std::shared_ptr<LocalizationService> localization;
  std::unique_ptr<TextsApi> texts;
};

TEST_F(TextsTest, FillsNamedAndPositionalParameters) {
  const std::vector<TextParameter> named{{"name", "Ada"}};
  // The explicit span picks between the named and the positional overload. Each fills only its own
  // kind of placeholder and leaves the rest as written, so with two values {2} stays in the text.
  EXPECT_EQ(texts->GetText("Greeting", std::span<const TextParameter>(named)), "Hello Ada, {0} and {1} of {2}");
  const std::vector<std::string> values{"one", "two"};
  EXPECT_EQ(texts->GetText("Greeting", std::span<const std::string>(values)), "Hello {name}, one and two of {2}");
  // A missing key comes back as the key itself wrapped in colour markup, and is logged as well.
  EXPECT_EQ(texts->GetText("Missing"), "<color=#FF0099>Missing</color>");
  EXPECT_TRUE(logged.Contains("Localized string not found: Missing"));
}

TEST_F(TextsTest, WritesTimeSpansByTheirLargestParts) {
  struct Case {
    TimeSpan Span;
    std::string_view Short, Full;
  };
  const auto time = [](int days, int hours, int minutes, int seconds) {
    return TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes) +
           TimeSpan::FromSeconds(seconds);
  };
  // At most two neighbouring units are written. Two days and five minutes gives "2d", because the
  // hours between them are zero and the minutes are dropped. The full form differs only for whole
  // days, where it uses the singular or plural word.
  for (const Case& sample : {Case{time(1, 0, 0, 0), "1d", "1 day"}, Case{time(2, 0, 5, 0), "2d", "2 days"},
                             Case{time(2, 5, 0, 0), "2d 5h", "2d 5h"}, Case{time(0, 1, 0, 0), "1h", "1h"},
                             Case{time(0, 1, 30, 0), "1h 30m", "1h 30m"}, Case{time(0, 0, 5, 0), "5m", "5m"},
                             Case{time(0, 0, 5, 7), "5m 7s", "5m 7s"}, Case{time(0, 0, 0, 59), "59s", "59s"},
                             Case{-time(0, 0, 2, 3), "-3s", "-3s"}}) {
    EXPECT_EQ(texts->FormatTime(sample.Span), sample.Short) << sample.Span.ToString();
    EXPECT_EQ(texts->FormatTimeFull(sample.Span), sample.Full) << sample.Span.ToString();
  }
}

TEST_F(TextsTest, SelectingALanguageStoresItAndTellsOnceInOrder) {
  std::vector<std::string> events;
  const auto changed = texts->OnLanguageChanged.Subscribe([&] { events.push_back("changed"); });
  const auto after = texts->OnAfterLanguageChanged.Subscribe([&] { events.push_back("after"); });

  texts->SelectUserLanguage("german").Result();
  EXPECT_THAT(events, testing::ElementsAre("changed", "after"));
  // The preference keeps the spelling that was passed in, while the active language carries the
  // configured name "German".
  EXPECT_EQ(preferences.GetString(TextsApi::LanguagePreferenceKey), "german");
  EXPECT_EQ(localization->ActiveLanguage()->name, "German");
  const std::vector<TextParameter> named{{"name", "Ada"}};
  EXPECT_EQ(texts->GetText("Greeting", std::span<const TextParameter>(named)), "Hallo Ada");

  // Selecting the current language again raises neither event, so the count stays at two.
  texts->SelectUserLanguage("german").Result();
  EXPECT_EQ(events.size(), 2u);

  // An unknown or unsupported name is refused before anything changes.
  for (const std::string name : {"Elvish", "Klingon"}) {
    texts->SelectUserLanguage(name).Result();
    EXPECT_EQ(texts->LanguageName(), "german");
    EXPECT_EQ(localization->ActiveLanguage()->name, "German");
    EXPECT_EQ(preferences.GetString(TextsApi::LanguagePreferenceKey), "german");
  }
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(TextsTest, StartsInTheSystemLanguageWhenTheConfigurationHasIt) {
  StartWith("German");
  EXPECT_EQ(localization->ActiveLanguage()->name, "German");
  StartWith("Elvish");
  // A system language that isn't configured falls back to the default.
  EXPECT_EQ(localization->ActiveLanguage()->name, "English");
  EXPECT_EQ(localization->GetAllLanguageNames(), (std::vector<std::string>{"English", "German", "Hebrew"}));
}

TEST_F(TextsTest, MarksTextThatBeginsRightToLeft) {
  // The mark U+200F is put in front only when the text begins right to left. A Hebrew letter
  // further on leaves the string unchanged, though the any-character check still finds it.
  EXPECT_EQ(localization->ApplyBiDi("\u05E9\u05DC\u05D5\u05DD 12"), "\u200F\u05E9\u05DC\u05D5\u05DD 12");
  EXPECT_EQ(localization->ApplyBiDi("abc \u05E9"), "abc \u05E9");
  EXPECT_TRUE(Ombrel::TextUtility::IsAnyCharacterRightToLeft("abc \u05E9"));
  EXPECT_FALSE(Ombrel::TextUtility::IsAnyCharacterRightToLeft("abc 123"));

  // Bytes that are not UTF-8 are reported, with their dump, and count as no right-to-left text.
  try {
    // D7 opens a two-byte sequence, and here the second byte is absent.
    Ombrel::TextUtility::IsAnyCharacterRightToLeft("a\xD7");
    ADD_FAILURE();
  } catch (const std::invalid_argument& error) {
    EXPECT_THAT(error.what(), testing::StartsWith("Exception in Right-To-Left text validation.\nOriginal string:\na\xD7"
                                                  "\nHex string dump:\n61 D7\nInner exception:\n"));
  }
  Ombrel::Exceptions::Initialize(Ombrel::Json::GetPropertyTreeFromJson(R"({"throwExceptions":"false"})"));
  // With throwing turned off, the stray D7 makes the whole string count as not right-to-left, even
  // though the valid bytes D7 A9 after it encode a Hebrew letter.
  EXPECT_FALSE(Ombrel::TextUtility::IsAnyCharacterRightToLeft("a\xD7 \xD7\xA9"));
  Ombrel::Exceptions::Initialize(nullptr);
}

TEST_F(TextsTest, ALocalizedTextFollowsItsParametersAndBatches) {
  Ombrel::LocalizedText text({.localizedStringKey = "Count"});
  int updates = 0;
  const auto counting = text.ValueUpdated.Subscribe([&] { ++updates; });

  text.SetRawStringParameter(0, "5");
  EXPECT_EQ(text.Value(), "5 trains");

  // The new text needs two parameters and only one is set, so the placeholders stay unfilled and
  // the mismatch is logged.
  text.SetLocalizedStringKey("Two");
  EXPECT_EQ(text.Value(), "{0} and {1}");
  EXPECT_TRUE(logged.Contains("Incorrect parameters count (1) in LocalizedText using localized string key \"Two\""));

  updates = 0;
  // Three edits inside the batch give one update at its end. Parameter 0 changes from "5" to "a",
  // and "{1}{0}" then yields "ba".
  text.BeginBatchEdit();
  text.SetRawStringParameter(1, "b");
  text.SetRawStringParameter(0, "a");
  text.SetRawString("{1}{0}");
  text.EndBatchEdit();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(text.Value(), "ba");

  // The last argument supplies null, and the value is then the bare key. Setting index 2 on an
  // empty list pads the slots before it with empty strings.
  Ombrel::LocalizedText offline({.localizedStringKey = "Count"}, {}, [] { return nullptr; });
  offline.SetRawStringParameter(2, "x");
  EXPECT_EQ(offline.Value(), "Count");
  EXPECT_EQ(offline.Parameters(), (std::vector<std::string>{"", "", "x"}));
}

}  // namespace
}  // namespace Tavrin

namespace Tavrin {
namespace {

TEST_F(TextsTest, TextsAndFontsAreFoundByTheLanguagesName) {
  Ombrel::ILocalizationService& service = *localization;
  EXPECT_EQ(service.GetString("Greeting", std::string_view("german")), "Hallo {name}");
  std::string text;
  EXPECT_FALSE(service.TryGetString("Greeting", std::string_view("Elvish"), text));
  // On failure the output receives the key, not an empty string.
  EXPECT_EQ(text, "Greeting");
  const std::vector<std::string> values{"one", "two"};
  EXPECT_TRUE(service.TryGetStringFormat("Two", text, values));
  EXPECT_EQ(text, "one and two");
  EXPECT_FALSE(service.TryGetStringFormat("Absent", text, values));
  EXPECT_EQ(text, "Absent");
  EXPECT_EQ(service.GetAllLocales("German"), (std::vector<std::string>{"Hallo {name}"}));
  EXPECT_EQ(service.GetAllLocales().size(), 9u);
  // German's only text starts with H, so a font without that letter fails.
  EXPECT_FALSE(service.ValidateFont("Thin", [](char32_t code) { return code != U'H'; }, "German"));

  Ombrel::LanguageParam german;
  german.language = "German";
  // The static commands take no service argument, yet the change is visible in the fixture's
  // service. The obsolete variant does the same and also logs a notice.
  Ombrel::LocalizationCommands::SetActiveLanguage(german);
  EXPECT_EQ(localization->ActiveLanguage()->name, "German");
  german.language = "English";
  Ombrel::LocaleCommands::SetActiveLanguage(german);
  EXPECT_EQ(localization->ActiveLanguage()->name, "English");
  EXPECT_TRUE(logged.Contains(
      "LocaleCommands is obsolete and will be removed in the future. Use LocalizationCommands instead."));
}

TEST_F(TextsTest, AFontMustDrawEveryCharacterButThePlaceholders) {
  const Ombrel::Language* english = localization->GetLanguage("English");
  std::string asked;
  // Records the characters the check asks about and refuses braces, so the check passes only if
  // placeholders such as {0} are skipped whole.
  const auto latin = [&](char32_t code) {
    asked += static_cast<char>(code);
    return code < 0x80 && code != U'{' && code != U'}';
  };
  EXPECT_TRUE(localization->FontSupportsLanguage("Lato", latin, english));
  EXPECT_EQ(asked.find('0'), std::string::npos);
  // This font draws nothing but still passes, because the earlier verdict for the same font name
  // and language is reused. The failing case below therefore needs another name.
  EXPECT_TRUE(localization->FontSupportsLanguage("Lato", [](char32_t) { return false; }, english));

  const auto noLetterD = [](char32_t code) { return code != U'd'; };
  EXPECT_FALSE(localization->FontSupportsLanguage("Thin", noLetterD, english));
  EXPECT_TRUE(logged.Contains("Unsupported character 'd' (100) in text \"d\""));

  EXPECT_THROW(localization->FontSupportsLanguage("Lato", latin, nullptr), std::invalid_argument);
  try {
    // Lato already has a good verdict for English, yet a null font still throws, so the argument
    // is checked before that verdict is used.
    localization->FontSupportsLanguage("Lato", nullptr, english);
    ADD_FAILURE() << "a missing font is refused";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Font to validate cannot be null");
  }
}

}  // namespace
}  // namespace Tavrin
