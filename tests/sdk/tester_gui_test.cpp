/*
 * Runs the tester overlay without a window. Most tests write a configuration, start the library
 * with the overlay's service, and call Show, which makes the service bind to a RecordingDocument;
 * the document fills one recording factory per section, and the tests press, switch and slide the
 * elements found there. Effects are read from the stored preferences, the log, the console panel
 * or the scene. Each Show after a Hide fills the sections anew, so elements found earlier belong
 * to a tree that is gone. The console lists, the filters and the corner sequence are also tested
 * on their own, with no library started.
 */
#include "sdk/tester/tester_gui.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/behaviour_types.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/module_info.h"
#include "sdk/core/threads.h"
#include "sdk/tester/recording_element_factory.h"
#include "sdk/tester/tester_builtin_foldouts.h"
#include "sdk/tester/tester_console.h"
#include "sdk/tester/tester_inspector.h"
#include "sdk/tester/tester_launcher.h"
#include "sdk/tester/tester_log_foldout.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Lines come back without their line ends. A file that can't be opened gives an empty list and no
// error, so a caller that takes the last line must check for that first.
std::vector<std::string> LinesOf(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Stands in for the window: shows when asked and builds every section into a recording factory.
class RecordingDocument final : public ITesterDocument {
 public:
  bool ShowDocument() override {
    // A refusal leaves `shown` as it was and only reports false, so a test can tell a refused call
    // from a hidden document.
    shown = refuses ? shown : true;
    return !refuses;
  }
  void HideDocument() override { shown = false; }
  void Bind(TesterGUIService& service) override {
    ++binds;
    // Sections are thrown away and filled again at each bind, while the foldouts stay the
    // service's own. A reference from Section() dies here, so tests must fetch it again after
    // another Show. Holding the factories by pointer keeps them in place while the vector grows.
    sections.clear();
    for (const auto& foldout : service.Foldouts()) {
      auto& factory = sections.emplace_back(std::make_unique<RecordingElementFactory>());
      foldout->FillContent(*factory);
    }
  }
  void DisplayStatus(const std::string& message) override { statuses.push_back(message); }

  RecordingElementFactory& Section(std::size_t index) { return *sections.at(index); }

  bool refuses = false;
  bool shown = false;
  int binds = 0;
  std::vector<std::string> statuses;
  std::vector<std::unique_ptr<RecordingElementFactory>> sections;
};

// Holds what the service works with: the frame loop, and the document that stands for the window.
// The library is global state, so each test must leave it reset for the next.
class TesterGUITest : public Testing::SdkTest {
 protected:
  TesterGUITest() { ThreadUtility::SetMainThreadId(); }

  // A destructor's body runs before the members are destroyed, so the library is taken down while
  // `document` and `loop`, which were handed to it by address, still exist.
  ~TesterGUITest() override { Core::Reset(); }

  // Starts the library with the overlay's service alone, over these sections; with frames, the frame host over
  // `loop` too.
  std::shared_ptr<TesterGUIService> Start(const std::vector<TesterFoldoutType>* types = nullptr,
                                          std::string_view configuration = "{}", bool frames = false) {
    // The configuration has to be in place before the library starts, because the start already
    // acts on it.
    Ship(configuration);
    ServiceCatalog catalog;
    if (frames) {
      catalog.Services.push_back(Testing::FrameHostOver(loop));
    }
    // `types` is captured as a pointer and not copied. A test that passes its own list must keep
    // that list alive as long as the service.
    catalog.Services.push_back(
        {.ClassName = std::string(TesterGUIService::ClassName),
         .Identity = std::string(TesterGUIService::Identity),
         .Create = [this, types] { return std::make_shared<TesterGUIService>(preferences, types); },
         .RequiredServices = std::vector<std::string>{}});
    Core::Setup(std::move(catalog));
    Core::Initialize();
    auto service = FindTesterGUIService();
    // The document arrives only after the start is complete. An overlay that was left open can't
    // show before this call, and opens during it.
    service->SetDocument(&document);
    return service;
  }

  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
      // Each frame moves time on by 100 ms, so Frames(10) is one second for anything that is
      // timed.
      loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(100));
    }
  }

  Tavrin::FrameLoop loop;
  RecordingDocument document;
};

TEST_F(TesterGUITest, ShowsAtStartOnlyAsTheGeneralSettingsAndTheRememberedStateSay) {
  struct Case {
    const char* name;
    bool show;
    bool disable;
    bool remember;
    std::optional<int> stored;
    bool expected;
  };
  // The columns are show, disable and remember, then the stored state. A stored 1 counts only when
  // remembering is on, and `disable` beats both the stored state and the wish to show.
  const Case cases[] = {
      {"nothing stored", false, false, true, std::nullopt, false},
      {"left open", false, false, true, 1, true},
      {"left closed", false, false, true, 0, false},
      {"not remembered", false, false, false, 1, false},
      {"asked to show", true, false, true, std::nullopt, true},
      {"switched off wins", true, true, true, 1, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    // A fresh store for each case, so that one case's stored state can't leak into the next.
    Tavrin::Preferences stored;
    if (each.stored) {
      stored.SetInt(TesterGUIConfigNode::VisibilityPrefsKey, *each.stored);
    }
    TesterGUIConfigNode node;
    node.generalConfiguration = {each.show, each.disable, each.remember};
    EXPECT_EQ(node.ShouldShowOnStart(stored), each.expected);
  }
}

TEST_F(TesterGUITest, ANodeMissingFromTheConfigurationGivesTheShippedDefaults) {
  // The node names a single field of `console`. Its neighbours and the other groups must still get
  // their defaults, so defaults are filled in field by field and not by whole node.
  Ship(R"({"TesterGUIConfigNode":{"console":{"bufferLength":10}}})");
  Core::Setup({});
  Core::Initialize();
  const auto node = TesterConfig();
  EXPECT_EQ(node->console.bufferLength, 10);
  EXPECT_EQ(node->console.bufferRemoveChunk, 100);
  EXPECT_THAT(node->launcherConfiguration.sequence,
              ElementsAre(ScreenCorner::BottomLeft, ScreenCorner::BottomRight, ScreenCorner::TopRight,
                          ScreenCorner::TopLeft, ScreenCorner::BottomRight));
  EXPECT_FLOAT_EQ(node->launcherConfiguration.cornerSize, 0.2F);
  EXPECT_FLOAT_EQ(node->displayConfiguration.backgroundOpacity, 0.7F);
  EXPECT_EQ(node->console.colorFilters.size(), 5U);
  EXPECT_EQ(node->console.colorFilters[4].filterString, "the");
  EXPECT_FALSE(node->console.colorFilters[4].enabled);
}

TEST_F(TesterGUITest, AnOlderTreesNamesCountWhereThePresentOnesAreMissing) {
  // Both a group, "display", and a single field, "CornerSize", are given under their older names
  // here.
  Start(nullptr, R"({"TesterGUIConfigNode":{"display":{"backgroundOpacity":0.25},
                                            "launcherConfiguration":{"CornerSize":0.3}}})");
  EXPECT_FLOAT_EQ(TesterConfig()->displayConfiguration.backgroundOpacity, 0.25F);
  EXPECT_FLOAT_EQ(TesterConfig()->launcherConfiguration.cornerSize, 0.3F);
  Restart();
  // With both spellings present the current one wins, whatever order they come in: 0.5 over 0.25,
  // and 0.1 over 0.3.
  Start(nullptr, R"({"TesterGUIConfigNode":{"display":{"backgroundOpacity":0.25},
                                            "displayConfiguration":{"backgroundOpacity":0.5},
                                            "launcherConfiguration":{"CornerSize":0.3,"cornerSize":0.1}}})");
  EXPECT_FLOAT_EQ(TesterConfig()->displayConfiguration.backgroundOpacity, 0.5F);
  EXPECT_FLOAT_EQ(TesterConfig()->launcherConfiguration.cornerSize, 0.1F);
}

TEST_F(TesterGUITest, StoredParametersReadTheirTextAndWriteOnlyChanges) {
  // The key is the prefix "TesterGuiPrefs_" followed by the parameter's name, and numbers are
  // stored as text. The 160 passed below is only a fallback for a missing or unreadable value.
  preferences.SetString("TesterGuiPrefs_TESTERGUI_DPI", "200");
  EXPECT_FLOAT_EQ(FloatParam(preferences, "TESTERGUI_DPI", 160).Value(), 200);

  // Text that is no number gives the fallback and a log entry, and no exception reaches the
  // caller.
  preferences.SetString("TesterGuiPrefs_TESTERGUI_DPI", "lots");
  EXPECT_FLOAT_EQ(FloatParam(preferences, "TESTERGUI_DPI", 160).Value(), 160);
  EXPECT_TRUE(
      logged.Contains("[TesterGUI:PrefsParam] Failed to parse stored value for key "
                      "TesterGuiPrefs_TESTERGUI_DPI=lots with exception"));
  EXPECT_TRUE(logged.Contains("will dissapear when new values are serialized"));

  BoolParam flag(preferences, "Line numbers");
  EXPECT_FALSE(flag.Value());
  int changes = 0;
  auto heard = flag.OnChanged.Subscribe([&] { ++changes; });
  flag.SetValue(true);
  // Writing past the parameter shows whether the next call touches the store. The value is already
  // true, so setting it again neither writes nor raises OnChanged, and "untouched" survives.
  preferences.SetString(flag.Key(), "untouched");
  flag.SetValue(true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(preferences.GetString(flag.Key()), "untouched");
  flag.SetValue(false);
  EXPECT_EQ(preferences.GetString(flag.Key()), "False");
  // The stored "False" beats the default of true given here, so a default matters only until the
  // first change.
  EXPECT_TRUE(BoolParam(preferences, "Line numbers", true).HasValue());
  EXPECT_FALSE(BoolParam(preferences, "Line numbers", true).Value());
}

// The second form of a stored value reads the store at every ask and writes at every set, also an unchanged value.
TEST_F(TesterGUITest, TheSecondFormOfStoredValueReadsAndWritesTheStoreEachTime) {
  // This form has its own prefix, "PrefsParam_", so it doesn't share a key with the parameters
  // tested above even under the same name.
  PrefsParamPrefs<float> scale(preferences, "Scale", 1.5F);
  EXPECT_EQ(scale.Key(), "PrefsParam_Scale");
  EXPECT_FALSE(scale.IsSet());
  EXPECT_FLOAT_EQ(scale.Value(), 1.5F);
  int changes = 0;
  auto heard = scale.OnChanged.Subscribe([&] { ++changes; });
  scale.SetValue(2);
  // The same value again still writes and still raises OnChanged, hence two changes, where the
  // other form would count one.
  scale.SetValue(2);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(logged.Contains("Writing PrefsParam_Scale = 2"));
  EXPECT_TRUE(scale.HasValue());
  preferences.SetString(scale.Key(), "0.25");
  EXPECT_FLOAT_EQ(scale.Value(), 0.25F) << "read again at each ask";
  EXPECT_TRUE(logged.Contains("returning Value 0.25"));
  preferences.SetString(scale.Key(), "lots");
  // Unreadable text gives the default 1.5, not the 0.25 that was read just before.
  EXPECT_FLOAT_EQ(scale.Value(), 1.5F);
}

// A toggle kept by its own name starts from what is stored under it and stores each switch.
TEST_F(TesterGUITest, APrefsToggleStartsFromItsStoredValueAndStoresEachSwitch) {
  Start();
  RecordingElementFactory factory;
  PrefsToggle(factory, "Show grid", true);
  EXPECT_TRUE(factory.Find(RecordedElement::Kind::Toggle, "Show grid")->On);
  ASSERT_TRUE(factory.Switch("Show grid", false));
  EXPECT_EQ(preferences.GetString("TesterGuiPrefs_Show grid"), "False");
  RecordingElementFactory again;
  // The default passed is true again, but the "False" stored by the switch above decides.
  PrefsToggle(again, "Show grid", true);
  EXPECT_FALSE(again.Find(RecordedElement::Kind::Toggle, "Show grid")->On);
}

// The application's facts name the store that installed it only when it reports one, after the platform.
TEST_F(TesterGUITest, TheApplicationsFactsNameTheStoreThatInstalledItWhenItSays) {
  const auto service = Start();
  for (const std::string installer : {"com.android.vending", ""}) {
    service->SetApplication({.CompanyName = "Lumex", .InstallerName = installer});
    RecordingElementFactory factory;
    FillBasicAppInfo(factory);
    const std::vector<std::string> texts = factory.Texts();
    // Rows are checked by their distance from the platform row, so facts added before it don't
    // disturb the test. With an installer the company stands two rows on, without one it follows
    // directly.
    const auto platform = std::ranges::find_if(texts, [](const auto& text) { return text.starts_with("Platform: "); });
    ASSERT_NE(platform, texts.end());
    ASSERT_NE(platform + 1, texts.end());
    if (installer.empty()) {
      EXPECT_EQ(platform[1], "Company name: Lumex");
      EXPECT_FALSE(std::ranges::any_of(texts, [](const auto& text) { return text.starts_with("Installer: "); }));
    } else {
      EXPECT_EQ(platform[1], "Installer: " + installer);
      EXPECT_EQ(platform[2], "Company name: Lumex");
    }
  }
}

// One type is declared under several class names below. All of them share this title, which lets a
// test tell matching by class name from matching by title.
struct Named final : ITesterGUIFoldout {
  std::string Name() const override { return "Shown title"; }
  void FillContent(IElementFactory& factory) override { AddLabel(factory, "made"); }
};

struct Throwing final : ITesterGUIFoldout {
  // Failing in the constructor makes the creation itself fail, so the service has no object to
  // list.
  Throwing() { throw std::runtime_error("no way"); }
  std::string Name() const override { return "never"; }
  void FillContent(IElementFactory&) override {}
};

// Counts what the service tells it of its start and stop.
struct Started final : ITesterGUIFoldout, IStartOnTesterGUIServiceInitialize {
  // The service creates the section itself, so the test has no object to ask and reads this shared
  // list instead. It outlives a test and has to be cleared before use.
  static inline std::vector<std::string> heard;
  std::string Name() const override { return "Started"; }
  void FillContent(IElementFactory& factory) override {
    heard.emplace_back("fill");
    AddLabel(factory, "made");
  }
  void OnInitialize() override { heard.emplace_back("initialize"); }
  void OnDeinitialize() override { heard.emplace_back("deinitialize"); }
};

TEST_F(TesterGUITest, ASectionHearsOnceThatItWasCreatedAndThenThatTheLibraryStops) {
  Started::heard.clear();
  const std::vector<TesterFoldoutType> types = {DeclareFoldout<Started>("Started")};
  const auto service = Start(&types);
  // Starting the library creates no section; the first Show does. The second Show fills the same
  // object again without another "initialize".
  EXPECT_TRUE(Started::heard.empty());
  service->Show();
  service->Hide();
  service->Show();
  Core::Deinitialize();
  EXPECT_THAT(Started::heard, ElementsAre("initialize", "fill", "fill", "deinitialize"));
}

TEST_F(TesterGUITest, SectionsAreCreatedOnceInTheInvariantOrderAsTheConfigurationAllows) {
  // A second argument of false means off unless the configuration says otherwise. "Enabled" is
  // switched on by its class name. "ByTitle" stays off although its title is listed as enabled,
  // because the configuration is matched against class names only.
  const std::vector<TesterFoldoutType> types = {
      DeclareFoldout<Named>("Zeta"),           DeclareFoldout<Named>("Hidden", false),
      DeclareFoldout<Named>("Enabled", false), DeclareFoldout<Named>("alpha"),
      DeclareFoldout<Named>("Alpha"),          DeclareFoldout<Throwing>("Broken"),
      DeclareFoldout<Named>("ByTitle", false),
  };
  const auto service = Start(&types, R"({"TesterGUIConfigNode":{"enabledStatusConfiguration":{"foldoutStatus":[
      {"foldoutName":"Enabled","enabled":true},{"foldoutName":"Shown title","enabled":true},
      {"foldoutName":"Zeta","enabled":true}]}}})");
  service->Show();
  ASSERT_TRUE(service->IsVisible());
  // alpha, Alpha, Enabled, Zeta: lower case first where only the case differs; Broken failed, two are off.
  EXPECT_EQ(service->Foldouts().size(), 4U);
  EXPECT_TRUE(logged.Contains("[TesterGUIService] Error while  creating foldout of type Broken: no way."));
  EXPECT_TRUE(
      logged.Contains("[TesterGUI] not displaying 2 foldouts (ByTitle,  Hidden) as they were disabled in "
                      "ConfigNode."));
  EXPECT_THAT(document.statuses, ElementsAre("TesterGUI started with 4 foldouts."));

  const auto* first = service->Foldouts().front().get();
  service->Hide();
  service->Show();
  // The same object after hiding and showing: sections keep their own state between showings, and
  // only their elements are made anew.
  EXPECT_EQ(service->Foldouts().front().get(), first);
  EXPECT_EQ(document.binds, 2);
}

TEST_F(TesterGUITest, ShowAndHideRememberTheStateUnlessTheLibraryStops) {
  const std::vector<TesterFoldoutType> none;
  const auto service = Start(&none);
  int changes = 0;
  auto heard = service->OnVisibilityChanged.Subscribe([&](bool) { ++changes; });

  // Hiding an overlay that isn't shown changes nothing, so no state is stored. The second Show
  // below is likewise without effect and binds no second time.
  service->Hide();
  EXPECT_FALSE(preferences.HasKey(TesterGUIConfigNode::VisibilityPrefsKey));
  service->Show();
  service->Show();
  EXPECT_EQ(document.binds, 1);
  EXPECT_EQ(preferences.GetInt(TesterGUIConfigNode::VisibilityPrefsKey), 1);
  service->Hide();
  EXPECT_FALSE(document.shown);
  EXPECT_EQ(preferences.GetInt(TesterGUIConfigNode::VisibilityPrefsKey), 0);
  service->Show();
  // Show, Hide and Show are the three real changes; the calls that found the overlay already in
  // that state raised nothing.
  EXPECT_EQ(changes, 3);

  // Stopping the library hides the overlay but keeps the stored 1, so that an overlay open at the
  // end opens again in the next run.
  Core::Deinitialize();
  EXPECT_FALSE(service->IsVisible());
  EXPECT_EQ(preferences.GetInt(TesterGUIConfigNode::VisibilityPrefsKey), 1);
}

TEST_F(TesterGUITest, AnOverlayLeftOpenOpensOnceTheWindowHasItsDocument) {
  // Stored before the start, as an earlier run would have left it. The service then shows without
  // any call to Show from the test.
  preferences.SetInt(TesterGUIConfigNode::VisibilityPrefsKey, 1);
  const std::vector<TesterFoldoutType> none;
  const auto service = Start(&none);
  EXPECT_TRUE(service->IsVisible());
  EXPECT_EQ(document.binds, 1);
  EXPECT_FALSE(logged.Contains("Could not show"));
}

TEST_F(TesterGUITest, ADocumentThatCannotShowLeavesTheServiceHidden) {
  const std::vector<TesterFoldoutType> none;
  const auto service = Start(&none);
  // When the document refuses, the state isn't stored either. A failed attempt therefore can't
  // make the next start try to open the overlay.
  document.refuses = true;
  service->Show();
  EXPECT_FALSE(service->IsVisible());
  EXPECT_TRUE(logged.Contains("[TesterGUI] Could not show UI Document."));
  EXPECT_FALSE(preferences.HasKey(TesterGUIConfigNode::VisibilityPrefsKey));
}

ConsoleMessage Line(std::string text, EngineLogType type = EngineLogType::Log, std::int32_t number = 1) {
  ConsoleMessage message(text, {}, type);
  message.sequenceNumber = number;
  return message;
}

TEST(TesterConsole, ListsDropTheirOldestLinesAChunkAtATime) {
  MessageList live(3000, 100);
  for (int number = 1; number <= 3100; ++number) {
    live.Add(Line("line", EngineLogType::Log, number));
  }
  EXPECT_EQ(live.Count(), 3100U);
  live.Add(Line("line", EngineLogType::Log, 3101));
  EXPECT_EQ(live.Count(), 3001U);
  EXPECT_EQ(live[0].sequenceNumber, 101);

  // A chunk of 0 turns dropping off, so the list grows past its limit of 2.
  MessageList noChunk(2, 0);
  for (int number = 1; number <= 5; ++number) {
    noChunk.Add(Line("line"));
  }
  EXPECT_EQ(noChunk.Count(), 5U);

  // Lines taken from a file carry no numbers of their own and are numbered from 1 by position.
  const MessageList file(std::vector<std::string>{"a", "b"});
  EXPECT_EQ(file[1].sequenceNumber, 2);
  EXPECT_EQ(file[1].message, "b");
}

TEST(TesterConsole, OnlyAnExceptionKeepsItsTrace) {
  EXPECT_EQ(ConsoleMessage("boom", "at here", EngineLogType::Exception).message, "boom\nat here");
  // An empty trace adds no line break after the message.
  EXPECT_EQ(ConsoleMessage("boom", "", EngineLogType::Exception).message, "boom");
  EXPECT_EQ(ConsoleMessage("oops", "at here", EngineLogType::Error).message, "oops");
}

TEST(TesterConsole, RowsAreCutZoomedAndNumbered) {
  std::string long301;
  // A running alphabet makes a cut at the wrong place visible; one repeated letter would compare
  // equal wherever the cut fell.
  for (int index = 0; index < 301; ++index) {
    long301 += static_cast<char>('a' + index % 26);
  }
  ConsoleLineHandlerConfiguration config;
  const auto message = Line(long301, EngineLogType::Log, 7);
  // One character over the default limit of 300 is enough to cut the line and add the suffix. A
  // limit of -1, set next, turns cutting off.
  EXPECT_EQ(ConsoleLineText(message, config), long301.substr(0, 300) + " (log trimmed)");
  config.maxMessageLen = -1;
  EXPECT_EQ(ConsoleLineText(message, config), long301);

  config.useMessageZoom = true;
  EXPECT_EQ(ConsoleLineText(message, config), "\u3016  " + long301.substr(20, 200) + " \u3017");
  // The zoom takes 200 characters from position 20. Five characters end before that, so only the
  // empty brackets remain, and no out of range error is raised.
  EXPECT_EQ(ConsoleLineText(Line("short"), config), "\u3016   \u3017");
  config.lineNumbers = true;
  config.useMessageZoom = false;
  EXPECT_EQ(ConsoleLineText(Line("x", EngineLogType::Log, 12), config), "12 x");
}

TEST(TesterConsole, RowsTakeTheColourOfTheirKindOrOfTheFirstMatchingColourFilter) {
  ConsoleLineHandlerConfiguration config;
  EXPECT_EQ(ConsoleLineColor(Line("w", EngineLogType::Warning), config), (TesterColor{1, 1, 0, 1}));
  EXPECT_EQ(ConsoleLineColor(Line("e", EngineLogType::Exception), config), (TesterColor{1, 0.2F, 0.4F, 1}));
  EXPECT_EQ(ConsoleLineColor(Line("a", EngineLogType::Assert), config), (TesterColor{1, 1, 1, 1}));

  config.enableColorFiltering = true;
  config.settings.colorFilters[1].enabled = true;
  config.settings.colorFilters[4].enabled = true;
  // The text matches both enabled filters, index 1 and index 4. The lower index decides, so the
  // order of the filters is their rank.
  EXPECT_EQ(ConsoleLineColor(Line("the Advertisements"), config), (TesterColor{0.6F, 0.4F, 0.8F, 1}));
  // "the" doesn't match "THE" while case counts, so the line keeps the colour of a plain log.
  // Ignoring case, set next, brings the filter's colour.
  EXPECT_EQ(ConsoleLineColor(Line("THE end"), config), (TesterColor{0.7F, 0.7F, 0.7F, 0.7F}));
  config.caseInsensitive = true;
  EXPECT_EQ(ConsoleLineColor(Line("THE end"), config), (TesterColor{0.6F, 0.7F, 0.4F, 1}));
}

TEST(TesterConsole, TheFilterPassesLinesHoldingAnyStringOrWithInvertNone) {
  struct Case {
    std::vector<std::string> strings;
    bool ignoreCase;
    bool invert;
    const char* line;
    bool passes;
  };
  // The last case is the special one. By an ordinary search an empty string is found in every
  // text, but here it matches nothing, so a blank entry can't let every line through.
  const Case cases[] = {
      {{"error", "Ads"}, false, false, "an Ads line", true},
      {{"error"}, false, false, "Error here", false},
      {{"error"}, true, false, "error here", true},
      {{"error"}, false, true, "an error", false},
      {{"error"}, false, true, "all fine", true},
      {{""}, false, false, "anything", false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.line);
    const ConsoleMessageFilter filter{each.strings, each.ignoreCase, each.invert};
    EXPECT_EQ(filter.ShouldDisplayMessage(Line(each.line)), each.passes);
  }
}

// Tests a panel of its own, fed by hand and not through a running service. The fixed clock makes
// the names of recorded files predictable.
class OutputPanelTest : public TesterGUITest {
 protected:
  OutputPanelTest() {
    panel.SetStatusDisplay([this](const std::string& message) { statuses.push_back(message); });
    panel.SetLocalTime([] { return Tavrin::DateTime::FromDate(2027, 1, 4, 9, 5, 7); });
  }

  void Log(const std::string& text, EngineLogType type = EngineLogType::Log) { panel.HandleLog(text, "trace", type); }

  OutputPanel panel{std::make_shared<TesterGUIConfigNode>()};
  std::vector<std::string> statuses;
};

TEST_F(OutputPanelTest, FiltersClearingAndCopyingActOnTheLiveLines) {
  Log("Ads shown");
  Log("an error", EngineLogType::Error);
  Log("all fine");
  // Set before the filters, which are brought to lower case when they are handed over: "ADS" is
  // reported as "ads". The empty entry is dropped and doesn't show in the status.
  panel.LineConfig().caseInsensitive = true;
  panel.SetFilters({"ADS", ""}, false);
  ASSERT_TRUE(panel.FiltersEnabled());
  EXPECT_EQ(panel.Shown().Count(), 1U);
  EXPECT_EQ(statuses.back(), "Filtered 1 vs 3 (ads)");
  // A new line is tested on arrival, so the filtered view grows without the filters being set
  // again.
  Log("more ads");
  EXPECT_EQ(panel.Shown().Count(), 2U);

  // An empty list means no filtering, even with invert on. All four lines are back, as the filter
  // only chose what to show and removed nothing.
  panel.SetFilters({}, true);
  EXPECT_FALSE(panel.FiltersEnabled());
  EXPECT_EQ(panel.Shown().Count(), 4U);
  EXPECT_EQ(statuses.back(), "Filters disabled. ");

  std::vector<std::string> copied;
  panel.SetClipboard([&](const std::string& text) { copied.push_back(text); });
  panel.Clear();
  // Copying an empty console still calls the clipboard, with an empty text.
  panel.CopyToClipboard();
  EXPECT_THAT(copied, ElementsAre(""));
  EXPECT_TRUE(logged.Contains("copied 0"));

  for (int index = 0; index < 29; ++index) {
    Log("line " + std::to_string(index));
  }
  EXPECT_FALSE(panel.ClearHalf());
  Log("the 30th");
  Log("the 31st");
  EXPECT_TRUE(panel.ClearHalf());
  EXPECT_EQ(panel.AllMessages().Count(), 16U);
  EXPECT_EQ(panel.AllMessages()[0].message, "line 15");
}

TEST_F(OutputPanelTest, ARecordingWritesItsLinesAndEndsAtQuit) {
  Log("held", EngineLogType::Exception);
  // `true` writes the lines already held before going on with new ones. The held exception takes
  // two lines in the file, its text and its trace.
  panel.StartRecordingLog(true);
  const auto path = *panel.RecordingPath();
  EXPECT_EQ(path.filename(), "Log 27-01-04 09-05-07.log");
  EXPECT_EQ(statuses.back(), "Wrote 1 messages to Log 27-01-04 09-05-07.log, will carry on writing");
  // A recording that is running is kept, and a second start is only reported in the status.
  panel.StartRecordingLog(false);
  EXPECT_EQ(statuses.back(), "Already in record");
  Log("caught", EngineLogType::Exception);
  panel.Finish();
  // Finishing twice must not write the closing line twice.
  panel.Finish();
  EXPECT_THAT(LinesOf(path), ElementsAre("held", "trace", "caught", "Log closed normally"));
  panel.StopRecordingLog();
  EXPECT_EQ(statuses.back(), "Was stopped already.");

  panel.LineConfig().caseInsensitive = false;
  panel.SetFilters({"trace"}, false);
  // An opened file replaces the live lines in the view and goes through the same filters. Its
  // lines are plain text, so even one from an exception has the type Log, and its number is its
  // position in the file.
  panel.OpenFile(path);
  EXPECT_FALSE(panel.LiveFeed());
  ASSERT_EQ(panel.Shown().Count(), 1U);
  EXPECT_EQ(panel.Shown()[0].type, EngineLogType::Log);
  EXPECT_EQ(panel.Shown()[0].sequenceNumber, 2);
  panel.SetFilters({}, false);
  EXPECT_EQ(panel.Shown().Count(), 4U);

  // A missing file is logged, and the view keeps the four lines of the file opened before.
  panel.OpenFile(path.parent_path() / "missing.log");
  EXPECT_TRUE(logged.Contains("File not found: "));
  EXPECT_EQ(panel.Shown().Count(), 4U);
  // The live lines were kept while the file was shown: the two exceptions "held" and "caught" are
  // there again.
  panel.StartLiveFeed();
  EXPECT_EQ(panel.Shown().Count(), 2U);
}

TEST_F(TesterGUITest, TheLogFilesSectionRecordsMarkersAndOffersToStopWhenBuiltAgainDuringARecording) {
  const std::vector<TesterFoldoutType> types = {DeclareFoldout<ConsoleLogReplayFoldout>("ConsoleLogReplayFoldout")};
  const auto service = Start(&types);
  service->Show();
  // A pointer, because the section has to be looked up again after each Show; the factory from the
  // showing before is destroyed by then.
  auto* section = &document.Section(0);
  EXPECT_FALSE(section->Press("Log a marker"));
  ASSERT_TRUE(section->Press("Record from now on"));
  const auto path = *service->Console().RecordingPath();
  EXPECT_EQ(path.filename().string().rfind("Partial ", 0), 0U);
  ASSERT_TRUE(section->Press("Log a marker"));

  service->Hide();
  service->Show();
  section = &document.Section(0);
  // Built during a recording, the section offers to stop it and not to start another.
  EXPECT_FALSE(section->Press("Record from now on"));
  ASSERT_TRUE(section->Press("Stop and back to live"));
  EXPECT_FALSE(service->Console().IsRecording());
  const auto lines = LinesOf(path);
  ASSERT_FALSE(lines.empty());
  // The marker is the last line, so stopping a recording adds no closing line, unlike finishing
  // the panel at quit.
  EXPECT_THAT(lines.back(), HasSubstr("[Manual log marker placed] "));

  service->Hide();
  service->Show();
  section = &document.Section(0);
  EXPECT_TRUE(section->Find(RecordedElement::Kind::SubFoldout, "Log files")->Expanded);
  EXPECT_THAT(section->Texts(), testing::Contains(path.filename().string()));
  EXPECT_THAT(section->Texts(), testing::Contains("Found 1 *.log files in " + OutputPanel::LogFolder().string()));
}

TEST_F(TesterGUITest, TheConsoleSectionSetsTheFiltersFromItsSwitches) {
  const std::vector<TesterFoldoutType> types = {DeclareFoldout<ConsoleFoldout>("ConsoleFoldout")};
  const auto service = Start(&types);
  auto& console = service->Console();
  service->Show();
  auto& section = document.Section(0);
  // Searches only inside "Text match". "Substring zoom" has a switch named "Enabled" too, so a
  // search over the whole section could hit the wrong one.
  RecordingElementFactory textMatch(section.Find(RecordedElement::Kind::SubFoldout, "Text match"));
  console.HandleLog("an error here", {}, EngineLogType::Log);
  console.HandleLog("all fine", {}, EngineLogType::Log);

  // The options count only once the section is on.
  EXPECT_FALSE(textMatch.Switch("error", false));
  ASSERT_TRUE(textMatch.Switch("Enabled", true));
  ASSERT_TRUE(console.FiltersEnabled());
  EXPECT_EQ(console.Shown().Count(), 1U);
  EXPECT_TRUE(console.FrameVisible());
  // Inverting applies to the current view at once: the line with "error" goes and the other one
  // comes.
  ASSERT_TRUE(section.Switch("Exclude (invert)", true));
  EXPECT_EQ(console.Shown()[0].message, "all fine");
  ASSERT_TRUE(textMatch.Switch("error", false));
  EXPECT_EQ(preferences.GetString("TesterGuiPrefs_errorPreconfigured Filters"), "False");

  ASSERT_TRUE(section.Switch("Line numbers", true));
  EXPECT_TRUE(console.LineConfig().lineNumbers);
  // One switch is stored under two keys, the name of the field and its label, and both have to
  // hold the new value.
  EXPECT_EQ(preferences.GetString("TesterGuiPrefs_lineNumbers"), "True");
  EXPECT_EQ(preferences.GetString("TesterGuiPrefs_Line numbers"), "True");

  // Built again, the filter starts off and the stored switches come back.
  service->Hide();
  service->Show();
  EXPECT_FALSE(console.FiltersEnabled());
  EXPECT_FALSE(document.Section(0).Find(RecordedElement::Kind::Toggle, "error")->On);
  EXPECT_TRUE(document.Section(0).Find(RecordedElement::Kind::Toggle, "Line numbers")->On);
}

TEST_F(TesterGUITest, ModuleVersionsShowTheirStreamUnlessItIsBeta) {
  // A version is read as number, slash, stream. Beta is left out as the usual case, a missing
  // stream leaves an empty place after the slash, and a text that is no version, "soon", reads as
  // 0.0.0.
  Tavrin::RealFileSystem().ReplaceAtomically(folder.Path() / "modules" / CoreModuleInfo::RelativeFilePath, R"([
      {"id":"ads","version":"2.1.0/release","displayName":"Ads"},
      {"id":"core","version":"3.0.1/beta","displayName":"Core"},
      {"id":"data","version":"1.2.3","displayName":"Data"},
      {"id":"odd","version":"soon","displayName":"Odd"}])");
  CoreModuleInfo::Setup(folder.Path() / "modules");
  const std::vector<TesterFoldoutType> types = {
      DeclareSection("ModuleInfoFoldout", "Core Module Versions", FillModuleInfo)};
  const auto service = Start(&types);
  std::vector<std::string> copied;
  // Replacing the hook catches the copied text in the test.
  service->Clipboard = [&](const std::string& text) { copied.push_back(text); };
  service->Show();
  auto& section = document.Section(0);
  EXPECT_THAT(section.Texts(), ElementsAre("Copy versions to clipboard", "Ads: ads 2.1.0 / release", "Core: core 3.0.1",
                                           "Data: data 1.2.3 / ", "Odd: odd 0.0.0 / "));
  ASSERT_TRUE(section.Press("Copy versions to clipboard"));
  EXPECT_THAT(copied, ElementsAre("Core Module Versions:\nAds : 2.1.0 / release\nCore : 3.0.1\nData : 1.2.3 / \n"
                                  "Odd : 0.0.0 / \n"));
  // The module list is global and would otherwise still be there for the tests that follow.
  CoreModuleInfo::Setup({});
}

TEST_F(TesterGUITest, CleanupActsOnlyOnConfirmation) {
  const std::vector<TesterFoldoutType> types = {DeclareSection("CleanupFoldout", "Cleanup", FillCleanup)};
  const auto service = Start(&types);
  int quits = 0;
  // The confirmed quit runs this hook, so the test process carries on and can count it.
  service->Quit = [&] { ++quits; };
  preferences.SetString("kept", "yes");
  service->Show();
  auto& section = document.Section(0);
  // Both confirmations have buttons named "Confirm" and "Cancel", so each needs a factory over its
  // own foldout for Press to hit the right one.
  RecordingElementFactory clearPreferences(section.Find(RecordedElement::Kind::SubFoldout, "Clear Preferences"));
  RecordingElementFactory quit(section.Find(RecordedElement::Kind::SubFoldout, "Quit"));
  ASSERT_TRUE(clearPreferences.Press("Cancel"));
  EXPECT_TRUE(preferences.HasKey("kept"));
  ASSERT_TRUE(clearPreferences.Press("Confirm"));
  EXPECT_FALSE(preferences.HasKey("kept"));
  EXPECT_THAT(*section.Results, ElementsAre("Deleted every preference"));
  ASSERT_TRUE(quit.Press("Confirm"));
  EXPECT_EQ(quits, 1);
}

std::shared_ptr<RecordedElement> Element(const TesterElementPtr& element) {
  return std::dynamic_pointer_cast<RecordedElement>(element);
}

// Gives a factory whose content is an open foldout, for tests in which the branch around an
// element has to count as open.
std::shared_ptr<RecordingElementFactory> OpenSection() {
  auto foldout = std::make_shared<RecordedElement>();
  foldout->Type = RecordedElement::Kind::SubFoldout;
  foldout->Expanded = true;
  return std::make_shared<RecordingElementFactory>(foldout);
}

TEST_F(TesterGUITest, StoredTogglesAndSlidersStartFromWhatAnEarlierRunStored) {
  Start();
  std::vector<bool> switched;
  RecordingElementFactory first;
  const auto sound = Element(first.GetToggle("Sound", "sound", [&](bool on) { switched.push_back(on); }, true));
  const auto volume = Element(first.GetSlider("Volume", "volume", 0.25F, nullptr));
  // The Get calls only make the elements. Switch and Slide find an element by its text within the
  // factory, so it has to be added first.
  first.Add(sound);
  first.Add(volume);
  EXPECT_TRUE(sound->On);
  EXPECT_FLOAT_EQ(volume->Number, 0.25F);
  // Showing a default stores nothing, so the default can still change for whoever never touched
  // the toggle.
  EXPECT_FALSE(preferences.HasKey("TesterGuiPrefs_sound"));
  ASSERT_TRUE(first.Switch("Sound", false));
  ASSERT_TRUE(first.Slide("Volume", 0.75F));
  EXPECT_THAT(switched, ElementsAre(false));
  EXPECT_EQ(preferences.GetString("TesterGuiPrefs_sound"), "False");
  EXPECT_EQ(preferences.GetString("TesterGuiPrefs_volume"), "0.75");

  // The library is started anew while the stored values stay, as between two runs of the
  // application. The defaults passed below are the same as before and lose to what was stored.
  Restart();
  Start();
  RecordingElementFactory later;
  EXPECT_FALSE(Element(later.GetToggle("Sound", "sound", nullptr, true))->On);
  EXPECT_FLOAT_EQ(Element(later.GetSlider("Volume", "volume", 0.25F, nullptr))->Number, 0.75F);
}

TEST_F(TesterGUITest, PeriodicWorkRunsOnlyWhileTheOverlayShowsAndItsBranchIsOpen) {
  const std::vector<TesterFoldoutType> none;
  const auto service = Start(&none, "{}", true);
  const auto section = OpenSection();
  const auto group = AddSubFactory(*section, "Group");
  const auto row = AddRow(*group, "Row");
  int anywhere = 0;
  int grouped = 0;
  int rowed = 0;
  // Without the last argument the work runs whenever the overlay shows; with `true` it also needs
  // its factory's branch to be open. The group starts closed, and a row never counts as open.
  ExecuteEvery(*section, [&] { ++anywhere; }, 250);
  ExecuteEvery(*group, [&] { ++grouped; }, 250, true);
  ExecuteEvery(*row, [&] { ++rowed; }, 250, true);

  Frames(10);
  EXPECT_EQ(anywhere, 0);
  service->Show();
  Frames(10);
  // A second holds four periods of 250 ms, but frames fall only every 100 ms, so the test asks for
  // at least three and not for an exact count.
  EXPECT_GE(anywhere, 3);
  EXPECT_EQ(grouped, 0);
  group->SetExpanded(true);
  Frames(10);
  EXPECT_GE(grouped, 3);
  EXPECT_EQ(rowed, 0);
}

TEST_F(TesterGUITest, ALogBrightensWhenALineArrivesWhileItsSectionIsOpen) {
  const std::vector<TesterFoldoutType> none;
  Start(&none, "{}", true);
  // Three frames of 100 ms pass before anything is logged, which gives the 0.30s in the stamp
  // below.
  Frames(3);
  auto closed = std::make_shared<RecordingElementFactory>();
  const auto group = AddSubFactory(*closed, "Closed");
  const auto hidden = AddLogFoldout(*group, "Hidden");
  // The group around the log is closed, so nobody could see the line arrive and the log stays dim.
  hidden->Log("unseen");
  EXPECT_FLOAT_EQ(Element(hidden->GetVisualElement())->Opacity, LogFoldout::DimOpacity);
  // Its time stamp is the real time since the start.
  EXPECT_EQ(Element(hidden->GetVisualElement())->Children.at(0)->Text, "0.30s");

  const auto section = OpenSection();
  const auto log = AddLogFoldout(*section, "Seen");
  log->Log("seen");
  auto& root = *Element(log->GetVisualElement());
  // Its own foldout may stay closed: its title still shows.
  EXPECT_FALSE(root.Expanded);
  EXPECT_FLOAT_EQ(root.Opacity, 1);
  Frames(2);
  // The glow fades by 0.6 a second, so a frame of 0.1 s takes 0.06 and two frames leave 0.88.
  EXPECT_NEAR(root.Opacity, 1 - 2 * 0.1F * 0.6F, 1e-4);
  // Ten more frames would carry it on down to 0.28; it stops at DimOpacity.
  Frames(10);
  EXPECT_FLOAT_EQ(root.Opacity, LogFoldout::DimOpacity);
}

TEST_F(TesterGUITest, TheConsoleSectionsCustomTextAndZoomFollowTheirControls) {
  preferences.SetString("TesterGuiPrefs_Custom Filter", "fine");
  // All preset options are stored as off, so that only the custom text can filter and the counts
  // below depend on nothing else.
  for (const auto& option : {"MarvikSelector", "Advertisements", "CrossPromotion", "Engine", "error"}) {
    preferences.SetString(std::string("TesterGuiPrefs_") + option + "Preconfigured Filters", "False");
  }
  const std::vector<TesterFoldoutType> types = {DeclareFoldout<ConsoleFoldout>("ConsoleFoldout")};
  const auto service = Start(&types);
  auto& console = service->Console();
  service->Show();
  auto& section = document.Section(0);
  RecordingElementFactory textMatch(section.Find(RecordedElement::Kind::SubFoldout, "Text match"));
  RecordingElementFactory zoom(section.Find(RecordedElement::Kind::SubFoldout, "Substring zoom"));
  console.HandleLog("an error here", {}, EngineLogType::Log);
  console.HandleLog("all fine", {}, EngineLogType::Log);
  console.HandleLog("something else", {}, EngineLogType::Log);

  // The stored text shows, but joins the filter only once its switch or the text changes.
  EXPECT_EQ(textMatch.Find(RecordedElement::Kind::TextField, "Custom:")->Entry, "fine");
  EXPECT_FALSE(textMatch.Switch("Use Custom Filter", true));
  ASSERT_TRUE(textMatch.Switch("Enabled", true));
  // Switching the section on with no string chosen leaves the filter off, and all lines stay
  // visible.
  EXPECT_FALSE(console.FiltersEnabled());
  ASSERT_TRUE(textMatch.Switch("Use Custom Filter", true));
  ASSERT_EQ(console.Shown().Count(), 1U);
  EXPECT_EQ(console.Shown()[0].message, "all fine");
  ASSERT_TRUE(textMatch.Type("Custom:", "else"));
  ASSERT_EQ(console.Shown().Count(), 1U);
  EXPECT_EQ(console.Shown()[0].message, "something else");
  EXPECT_EQ(preferences.GetString("TesterGuiPrefs_Custom Filter"), "else");
  // Clearing the text switches the custom filter off and drops it.
  ASSERT_TRUE(textMatch.Type("Custom:", ""));
  EXPECT_FALSE(textMatch.Find(RecordedElement::Kind::Toggle, "Use Custom Filter")->On);
  EXPECT_FALSE(console.FiltersEnabled());

  auto& lines = console.LineConfig();
  EXPECT_EQ(lines.zoomStart, 20);
  EXPECT_EQ(lines.zoomLength, 200);
  ASSERT_TRUE(zoom.Switch("Enabled", true));
  EXPECT_TRUE(lines.useMessageZoom);
  // The slider keeps 100.6 and that is what gets stored, while the console takes whole characters
  // and cuts it to 100.
  ASSERT_TRUE(zoom.Slide("\u3016    Start", 100.6F));
  EXPECT_EQ(lines.zoomStart, 100);
  // A length under ten past the start springs back there.
  ASSERT_TRUE(zoom.Slide("       Len    \u3017", 50));
  EXPECT_EQ(lines.zoomLength, 110);
  EXPECT_FLOAT_EQ(zoom.Find(RecordedElement::Kind::Slider, "       Len    \u3017")->Number, 110.6F);
  EXPECT_EQ(preferences.GetString("TesterGuiPrefs_zoomFrom"), "100.6");

  service->Hide();
  service->Show();
  // The zoom is off again after the section is rebuilt, but its start comes back from the stored
  // 100.6.
  EXPECT_FALSE(lines.useMessageZoom);
  EXPECT_EQ(lines.zoomStart, 100);
}

// A behaviour with a field of each kind that the inspector knows, and one it only shows.
struct Lamp final : Tavrin::Behaviour, ICustomParameter {
  float brightness = 0;
  std::int32_t bulbs = 2;
  bool lit = true;
  std::string colour = "amber";

  std::string ParameterName() const override { return "Brightness"; }
  float Value() const override { return brightness; }
  void SetValue(float value) override { brightness = value; }
  // The upper end becomes the maximum of the slider that the parameters section builds.
  glm::vec2 Range() const override { return {0, 5}; }
  void Flip() { lit = !lit; }
  // Not offered: it takes a value.
  void Dim(float by) { brightness -= by; }
};
// The inspector can only find members that are described here, so a new field or method has to be
// added to the list to appear. Dim is listed on purpose: it shows that a method taking a value
// gets no button.
BOOST_DESCRIBE_STRUCT(Lamp, (), (brightness, bulbs, lit, colour, Flip, Dim))

class LampPrefabs final : public Tavrin::IPrefabSource {
 public:
  LampPrefabs() { types.Add<Lamp>("Lamp"); }
  Tavrin::SceneObject& Instantiate(std::string_view, Tavrin::Scene&, Tavrin::SceneObject*) override {
    // These tests build their objects by hand; the source is there only to supply the behaviour
    // types, and a call to this method is an error.
    throw Tavrin::PrefabError("no prefabs here");
  }
  const Tavrin::BehaviourTypes* Types() const override { return &types; }

 private:
  Tavrin::BehaviourTypes types;
};

TEST_F(TesterGUITest, TheInspectorFillsAnObjectOnceItOpensAndCountsEachObjectsOwnChildren) {
  LampPrefabs prefabs;
  loop.SetPrefabSource(&prefabs);
  // Both sections are declared as off by default, so the configuration below has to switch them on
  // by class name.
  const std::vector<TesterFoldoutType> types = {DeclareFoldout<BasicInspectorFoldout>("BasicInspectorFoldout", false),
                                                DeclareFoldout<CustomParameters>("CustomParameters", false)};
  const auto service = Start(&types,
                             R"({"TesterGUIConfigNode": {"enabledStatusConfiguration": {"foldoutStatus": [
                                 {"foldoutName": "BasicInspectorFoldout", "enabled": true},
                                 {"foldoutName": "CustomParameters", "enabled": true}]}}})",
                             true);
  auto& street = loop.ActiveScene().CreateObject("Street");
  auto& post = street.CreateChild("Post");
  auto& lamp = post.AddBehaviour<Lamp>();
  post.CreateChild("Bulb").CreateChild("Filament");
  street.CreateChild("Bench");
  service->Show();
  ASSERT_EQ(service->Foldouts().size(), 2U);
  auto& inspector = document.Section(0);

  // The scene of the frame host's object and the game's own.
  const auto scene = inspector.Find(RecordedElement::Kind::SubFoldout, loop.ActiveScene().Name());
  ASSERT_NE(scene, nullptr);
  // The number counts direct children only: Post and Bench make 2. Post in turn shows 1 for Bulb,
  // with Filament below it left out.
  const auto streetFoldout = inspector.Find(RecordedElement::Kind::SubFoldout, "Street (2)");
  ASSERT_NE(streetFoldout, nullptr);
  EXPECT_TRUE(streetFoldout->Children.empty());
  // Opening fills the foldout, and opening it a second time must not fill it again, or each text
  // below would be listed twice.
  streetFoldout->SetExpanded(true);
  streetFoldout->SetExpanded(false);
  streetFoldout->SetExpanded(true);
  RecordingElementFactory shownStreet(streetFoldout);
  EXPECT_THAT(shownStreet.Texts(), ElementsAre("Street (2)", "Active:", "[Components on Street (0)]",
                                               "Children:", "- Post (1)", "- Bench (0)"));

  const auto postFoldout = shownStreet.Find(RecordedElement::Kind::SubFoldout, "- Post (1)");
  postFoldout->SetExpanded(true);
  RecordingElementFactory shownPost(postFoldout);
  EXPECT_THAT(shownPost.Texts(),
              ElementsAre("- Post (1)", "Active:", "[Components on Post (1)]", "[Lamp] (Component)", "brightness",
                          "bulbs", "lit", "colour: \"amber\"", "Flip", "Children:", "- Bulb (1)"));
  // A whole number field gets a slider as well, and the value is cut, not rounded: 0.9 becomes 0.
  ASSERT_TRUE(shownPost.Slide("bulbs", 0.9F));
  EXPECT_EQ(lamp.bulbs, 0);
  ASSERT_TRUE(shownPost.Switch("lit", false));
  EXPECT_FALSE(lamp.lit);
  ASSERT_TRUE(shownPost.Press("Flip"));
  EXPECT_TRUE(lamp.lit);
  ASSERT_TRUE(shownPost.Switch("Active:", false));
  EXPECT_FALSE(post.ActiveSelf());

  auto& parameters = document.Section(1);
  EXPECT_THAT(parameters.Texts(), ElementsAre("[Post] Brightness", ""));
  const auto slider = parameters.Find(RecordedElement::Kind::Slider, "");
  EXPECT_FLOAT_EQ(slider->Maximum, 5);
  // The slider has no text of its own, as its caption is a separate label, so it is found by the
  // empty string.
  ASSERT_TRUE(parameters.Slide("", 3));
  EXPECT_FLOAT_EQ(lamp.brightness, 3);

  // Without a parameter in the scenes the section is made but hidden.
  post.Destroy();
  // The destroyed object leaves the scene when a frame runs, so one has to pass before the section
  // is built again.
  Frames(1);
  service->Hide();
  service->Show();
  EXPECT_THAT(document.Section(1).Texts(),
              ElementsAre("No custom parameter listeners found \n Add ParameterReceiver to the scene"));
  EXPECT_FALSE(document.Section(1).Root().Visible);
}

// The default sequence on a 1000 x 2000 screen: corners reach 200 in from each side and 400 from top and bottom.
TEST(TesterLauncher, TheDefaultCornerPathOpensFromAnyPressAndAWrongCornerStartsOver) {
  const LauncherConfiguration defaults;
  CornerSequence corners(defaults, {1000, 2000});
  struct Case {
    glm::vec2 at;
    ScreenCorner corner;
  };
  // The corners are 0.2 of each side and include their edges: 200 still lies in the left corner
  // and 201 doesn't, and on the far side they begin at 800 and 1600.
  const Case regions[] = {{{200, 400}, ScreenCorner::BottomLeft},  {{201, 400}, ScreenCorner::None},
                          {{800, 1600}, ScreenCorner::TopRight},   {{200, 1600}, ScreenCorner::TopLeft},
                          {{800, 400}, ScreenCorner::BottomRight}, {{500, 1000}, ScreenCorner::None}};
  for (const auto& each : regions) {
    EXPECT_EQ(corners.CornerOf(each.at), each.corner) << each.at.x << ", " << each.at.y;
  }

  const glm::vec2 bottomLeft{50, 50};
  const glm::vec2 bottomRight{950, 50};
  const glm::vec2 topRight{950, 1950};
  const glm::vec2 topLeft{50, 1950};
  const glm::vec2 middle{500, 1000};
  const auto run = [&](std::vector<glm::vec2> path) {
    bool opened = false;
    for (const auto& point : path) {
      // Track stands first so that it runs for each point. The other way round, `||` would skip
      // the rest of the path once the sequence had opened.
      opened = corners.Track(point) || opened;
    }
    return opened;
  };
  corners.Reset();
  // Neither the middle of the screen nor staying in the same corner counts as a step or as a
  // mistake, so the finger may rest and cross between corners.
  EXPECT_TRUE(run({bottomLeft, middle, bottomRight, bottomRight, bottomRight, topRight, topLeft, middle, bottomRight}));
  corners.Reset();
  EXPECT_FALSE(run({bottomLeft, bottomRight, topRight}));
  // Lifting the finger starts over.
  corners.Reset();
  EXPECT_FALSE(run({bottomLeft, bottomRight}));
  corners.Reset();
  // Joining the path in the middle doesn't count, even though these are its last three corners in
  // the right order.
  EXPECT_FALSE(run({topRight, topLeft, bottomRight}));
  corners.Reset();
  // A wrong corner that is the first corner counts as the first step.
  EXPECT_TRUE(run({bottomLeft, topLeft, bottomLeft, bottomRight, topRight, topLeft, bottomRight}));

  LauncherConfiguration three;
  three.sequence = {ScreenCorner::TopLeft, ScreenCorner::TopRight, ScreenCorner::BottomRight};
  CornerSequence short3(three, {1000, 2000});
  // Three corners are enough for a sequence. Each Track returns false until the last one, so `||`
  // goes on to the next corner.
  EXPECT_TRUE(short3.Track(topLeft) || short3.Track(topRight) || short3.Track(bottomRight));
  // Two corners are too few: the sequence is inactive and can't open, even when both are touched
  // in order.
  three.sequence.pop_back();
  CornerSequence short2(three, {1000, 2000});
  EXPECT_FALSE(short2.IsActive());
  EXPECT_FALSE(short2.Track(topLeft) || short2.Track(topRight));
}

}  // namespace
}  // namespace Ombrel
