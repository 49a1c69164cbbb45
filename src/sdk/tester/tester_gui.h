// The tester overlay's settings and its service. "TesterGUIConfigNode" fixes what a build ships with: whether the
// overlay opens at start, the corner gesture that opens it, its look, the console and which sections show. What a
// tester changes on the device (sliders, toggles, the open section) is kept in the preferences as stored parameters
// ("TesterGuiPrefs_" and a name), so that it outlives the run. The service creates the sections once, shows and hides
// the overlay through the document that draws it, and remembers whether it was left open.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "platform/preferences.h"
#include "sdk/app/config.h"
#include "sdk/core/core_service.h"
#include "sdk/tester/tester_foldouts.h"

namespace Ombrel {

// A colour as the configuration writes it.
struct TesterColor {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
  bool operator==(const TesterColor&) const = default;
};
BOOST_DESCRIBE_STRUCT(TesterColor, (), (r, g, b, a))

enum class ScreenCorner : std::int32_t { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3, None = 4 };
BOOST_DESCRIBE_ENUM(ScreenCorner, TopLeft, BottomLeft, TopRight, BottomRight, None)

struct GeneralConfiguration {
  bool showOnStartup = false;
  // No opening at start, no corner gesture, no lines caught by the console.
  bool disableTesterGUI = false;
  bool rememberStateBetweenSessions = true;
};
BOOST_DESCRIBE_STRUCT(GeneralConfiguration, (), (showOnStartup, disableTesterGUI, rememberStateBetweenSessions))

struct LauncherConfiguration {
  std::vector<ScreenCorner> sequence = {ScreenCorner::BottomLeft, ScreenCorner::BottomRight, ScreenCorner::TopRight,
                                        ScreenCorner::TopLeft, ScreenCorner::BottomRight};
  // Of the screen's width and height.
  float cornerSize = 0.2F;
};
BOOST_DESCRIBE_STRUCT(LauncherConfiguration, (), (sequence, cornerSize))

struct DisplayConfiguration {
  // Where the overlay stands among the game's own layers; it stands over all of them.
  float sortingOrder = 100;
  std::string panelSettingsFileName = "TesterGUI_PanelSettings";
  std::string uxmlFileName = "TesterGUI_Layout";
  bool showAutoScrollOnMain = true;
  float backgroundOpacity = 0.7F;
};
BOOST_DESCRIBE_STRUCT(DisplayConfiguration, (),
                      (sortingOrder, panelSettingsFileName, uxmlFileName, showAutoScrollOnMain, backgroundOpacity))

struct ColorFilterConfiguration {
  std::string filterString = "MarvikSelector";
  TesterColor color{0, 1, 0, 1};
  bool enabled = true;
};
BOOST_DESCRIBE_STRUCT(ColorFilterConfiguration, (), (filterString, color, enabled))

// The word that the engine's own lines carry.
inline constexpr std::string_view EngineLogWord = "Engine";

struct ConsoleConfiguration {
  bool showConsole = true;
  std::int32_t bufferLength = 3000;
  std::int32_t bufferRemoveChunk = 100;
  // Longer lines are cut in the list; negative never cuts.
  std::int32_t maxMessageLen = 300;
  std::vector<ColorFilterConfiguration> colorFilters = {{"MarvikSelector", {0.2F, 0.7F, 0.2F, 1}, false},
                                                        {"Advertisements", {0.6F, 0.4F, 0.8F, 1}, false},
                                                        {std::string(EngineLogWord), {0.8F, 0.2F, 0.7F, 1}, false},
                                                        {"CrossPromotion", {0.6F, 0.4F, 0.4F, 1}, false},
                                                        {"the", {0.6F, 0.7F, 0.4F, 1}, false}};
  std::vector<std::string> predefinedFilters = {"MarvikSelector", "Advertisements", "CrossPromotion",
                                                std::string(EngineLogWord), "error"};
};
BOOST_DESCRIBE_STRUCT(ConsoleConfiguration, (),
                      (showConsole, bufferLength, bufferRemoveChunk, maxMessageLen, colorFilters, predefinedFilters))

struct TesterColor32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
};
BOOST_DESCRIBE_STRUCT(TesterColor32, (), (r, g, b, a))

struct TesterRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};
BOOST_DESCRIBE_STRUCT(TesterRect, (), (x, y, width, height))

struct FPSCounterSettings {
  bool captureInTheBackground = true;
  // The ring's slots and the graph's width in pixels; at least 16.
  std::int32_t sampleCount = 240;
  // At least 3.
  std::int32_t textureHeight = 40;
  TesterColor32 plotColor{0, 255, 0, 255};
  TesterColor32 guidesColor{51, 178, 178, 128};
  TesterColor32 bgColor{31, 102, 76, 153};
  TesterColor32 bgColorAlt{102, 128, 128, 153};
  TesterColor32 markerColor{230, 51, 51, 255};
  TesterRect initialRectNormalized{0.01F, 0.01F, 0.98F, 0.2F};
  std::int32_t fontSize = 20;
  float opacity = 0.6F;
  float textureRefreshInterval = 0.1F;
};
BOOST_DESCRIBE_STRUCT(FPSCounterSettings, (),
                      (captureInTheBackground, sampleCount, textureHeight, plotColor, guidesColor, bgColor, bgColorAlt,
                       markerColor, initialRectNormalized, fontSize, opacity, textureRefreshInterval))

struct FoldoutVisibilityPreference {
  std::string foldoutType;
  // The section's class name without namespace, matched whole and with case.
  std::string foldoutName;
  bool enabled = true;
  bool enabledByDefault = true;
};
BOOST_DESCRIBE_STRUCT(FoldoutVisibilityPreference, (), (foldoutType, foldoutName, enabled, enabledByDefault))

struct FoldoutVisibility {
  std::vector<FoldoutVisibilityPreference> foldoutStatus;

  // The first preference that names the class decides; without one, the type's own default.
  bool ShouldDisplayFoldout(const TesterFoldoutType& type) const;
};
BOOST_DESCRIBE_STRUCT(FoldoutVisibility, (), (foldoutStatus))

struct TesterGUIConfigNode final : ConfigNodeOf<TesterGUIConfigNode> {
  static constexpr std::string_view ConfigKey = "TesterGUIConfigNode";
  // The integer preference that remembers whether the overlay was open.
  static constexpr std::string_view VisibilityPrefsKey = "TesterGUIVisibilityKey";
  static constexpr std::string_view DefaultNodeFileName = "Tester GUI Config Node";

  GeneralConfiguration generalConfiguration;
  LauncherConfiguration launcherConfiguration;
  DisplayConfiguration displayConfiguration;
  ConsoleConfiguration console;
  FPSCounterSettings fpsCounterSettings;
  FoldoutVisibility enabledStatusConfiguration;

  bool ShouldShowOnStart(const Tavrin::Preferences& preferences) const;
  // Older trees name the display settings "display"; `TesterConfig` reads them.
  std::span<const std::string_view> KeysReadElsewhere() const override;
};
BOOST_DESCRIBE_STRUCT(TesterGUIConfigNode, (),
                      (generalConfiguration, launcherConfiguration, displayConfiguration, console, fpsCounterSettings,
                       enabledStatusConfiguration))

// The node of the library's configuration, or its defaults when the library has none. The names of older trees
// ("display", and the launcher's "CornerSize") count where the present ones are missing.
std::shared_ptr<TesterGUIConfigNode> TesterConfig();

// What both forms of a stored setting share: the preferences and the key it is kept under, and the writing of a new
// value, which is saved at once and told.
class StoredParam {
 public:
  bool HasValue() const { return preferences.HasKey(key); }
  const std::string& Key() const { return key; }

  Tavrin::Event<> OnChanged;

 protected:
  StoredParam(Tavrin::Preferences& preferences, std::string key) : preferences(preferences), key(std::move(key)) {}

  void Store(const std::string& text) {
    preferences.SetString(key, text);
    preferences.Save();
    OnChanged.Raise();
  }

  Tavrin::Preferences& preferences;
  std::string key;
};

// One value a tester set, kept in the preferences as text ("True", "False", "0.5") under "TesterGuiPrefs_" + name.
template <typename T>
class PrefsParam : public StoredParam {
 public:
  static std::string GetKey(std::string_view name) { return "TesterGuiPrefs_" + std::string(name); }

  PrefsParam(Tavrin::Preferences& preferences, std::string_view name, T fallback = T{});

  const T& Value() const { return lastValue; }
  // Writes and tells only when the value changes.
  void SetValue(const T& value);

 private:
  T lastValue;
};

using BoolParam = PrefsParam<bool>;
using FloatParam = PrefsParam<float>;
using StringParam = PrefsParam<std::string>;

extern template class PrefsParam<bool>;
extern template class PrefsParam<float>;
extern template class PrefsParam<std::string>;

// A second form of a stored value, under "PrefsParam_" + name, that reads the store at every ask and writes at every
// set. The overlay keeps its own values as PrefsParam.
template <typename T>
class PrefsParamPrefs : public StoredParam {
 public:
  static std::string GetKey(std::string_view name) { return "PrefsParam_" + std::string(name); }

  PrefsParamPrefs(Tavrin::Preferences& preferences, std::string_view name, T fallback = T{});

  bool IsSet() const { return HasValue(); }
  // The stored value, or the default while none is stored or its text does not read as one.
  T Value() const;
  // Stores the value, also when unchanged, and tells it.
  void SetValue(const T& value);

 private:
  T fallback;
};

extern template class PrefsParamPrefs<bool>;
extern template class PrefsParamPrefs<float>;
extern template class PrefsParamPrefs<std::string>;

// What the overlay tells of the running program.
struct TesterApplicationFacts {
  std::string ProductName;
  std::string Version;
  std::string CompanyName;
  std::string EngineVersion;
  std::string OperatingSystem;
  // Two letters of ISO 3166 and of ISO 639; empty when the system does not say.
  std::string Region;
  std::string SystemLanguage;
  // The store that installed the app; empty when the app does not say.
  std::string InstallerName;
};

// What draws the overlay: the service asks it to show and hide, and it builds the sections when it shows.
class ITesterDocument {
 public:
  virtual ~ITesterDocument() = default;
  // False when the overlay cannot be drawn.
  virtual bool ShowDocument() = 0;
  virtual void HideDocument() = 0;
  // Builds the overlay's sections from the service's foldouts and binds its controls; throws to refuse.
  virtual void Bind(class TesterGUIService& service) = 0;
  // Shows a short text on the overlay's status line.
  virtual void DisplayStatus(const std::string& message) = 0;
};

class OutputPanel;

class ITesterGUIService : public virtual ICoreService {
 public:
  Tavrin::Event<bool> OnVisibilityChanged;
  // Raised after the overlay was hidden.
  Tavrin::Event<> Hidden;

  virtual void Show() = 0;
  virtual void Hide(bool savePreference = true) = 0;
  virtual bool IsVisible() const = 0;
  virtual void DisplayStatus(const std::string& message) = 0;
};

class TesterGUIService final : public CoreService, public ITesterGUIService {
 public:
  static constexpr std::string_view ClassName = "Ombrel.TesterGUI.TesterGUIService";
  static constexpr std::string_view Identity = "Ombrel.TesterGUI.ITesterGUIService";

  // The sections to choose from; the program's own list unless given.
  explicit TesterGUIService(Tavrin::Preferences& preferences, const std::vector<TesterFoldoutType>* types = nullptr);
  ~TesterGUIService() override;

  // The document that draws the overlay; none until the window has one. An overlay due at start opens when it comes.
  void SetDocument(ITesterDocument* document);

  void Show() override;
  void Hide(bool savePreference = true) override;
  bool IsVisible() const override { return visible; }
  void DisplayStatus(const std::string& message) override;

  Tavrin::Preferences& Preferences() const { return preferences; }
  OutputPanel& Console() const { return *console; }

  // What the window that draws the overlay knows: the program's facts, its clipboard and its quit.
  const TesterApplicationFacts& Application() const { return application; }
  void SetApplication(TesterApplicationFacts facts) { application = std::move(facts); }
  std::function<void(const std::string&)> Clipboard;
  std::function<void()> Quit;
  void CopyToClipboard(const std::string& text) const {
    if (Clipboard) {
      Clipboard(text);
    }
  }
  // Created at the first show, in order of class name; empty before.
  const std::vector<std::unique_ptr<ITesterGUIFoldout>>& Foldouts() const { return foldouts; }
  std::shared_ptr<TesterGUIConfigNode> Config();

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  void Started();
  void CreateToolInstances();

  Tavrin::Preferences& preferences;
  const std::vector<TesterFoldoutType>& types;
  ITesterDocument* document = nullptr;
  TesterApplicationFacts application;
  std::shared_ptr<TesterGUIConfigNode> configNode;
  std::unique_ptr<OutputPanel> console;
  std::vector<std::unique_ptr<ITesterGUIFoldout>> foldouts;
  bool foldoutsCreated = false;
  bool visible = false;
  bool showWhenDrawn = false;
  Tavrin::Subscription started;
  Tavrin::Subscription deinitialized;
};

// The overlay's service in the running library; none when it has not started.
std::shared_ptr<TesterGUIService> FindTesterGUIService();

}  // namespace Ombrel
