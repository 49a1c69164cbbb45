/*
 * Reads the overlay's configuration, converts stored settings to and from text, and runs the
 * overlay from start to teardown. The configuration is fetched once and kept; it decides whether
 * the overlay opens at start and which sections are made. Showing needs a document: the service
 * has it appear, creates the sections on the first occasion, lets the document bind to them, and
 * only then counts as visible. Hiding reverses the visible state but keeps the sections, and a
 * flag carries a start-up request over until a document arrives.
 */
#include "sdk/tester/tester_gui.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/tester/tester_console.h"

namespace Ombrel {

namespace {

std::string ToText(bool value) {
  return value ? "True" : "False";
}

std::string ToText(float value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return {buffer, end};
}

std::string ToText(const std::string& value) {
  return value;
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank text has no first character to keep; returning here keeps substr from throwing on a
  // position past the end.
  if (first == std::string_view::npos) {
    return {};
  }
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// As the invariant culture reads them: "True" and "False" in any case, numbers with a decimal point.
bool FromText(std::string_view text, bool&) {
  // The unnamed reference parameter is never read; it only picks the overload by type, so that the
  // templates below can call FromText for any T they support.
  auto word = Trimmed(text);
  std::ranges::transform(word, word.begin(), [](unsigned char letter) { return std::tolower(letter); });
  if (word == "true") {
    return true;
  }
  if (word == "false") {
    return false;
  }
  throw std::invalid_argument("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
}

float FromText(std::string_view text, float&) {
  const auto word = Trimmed(text);
  float value = 0;
  const char* begin = word.data();
  // std::from_chars does not accept a leading plus, so it is stepped over: "+0.5" reads as 0.5.
  if (!word.empty() && word.front() == '+') {
    ++begin;
  }
  const auto [end, error] = std::from_chars(begin, word.data() + word.size(), value);
  // The whole word must be consumed, so "1.5x" fails, as do blank text and numbers out of float's
  // range. The exception type matters: PrefsParamPrefs::Value catches only std::invalid_argument.
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) {
    throw std::invalid_argument("The input string '" + std::string(text) + "' was not in a correct format.");
  }
  return value;
}

std::string FromText(std::string_view text, std::string&) {
  return std::string(text);
}

// The invariant culture's order: letters compared without case first, and where only case differs, lower before
// upper.
bool InvariantLess(std::string_view left, std::string_view right) {
  const auto fold = [](unsigned char letter) { return std::tolower(letter); };
  const auto folded = std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                                   [&](char a, char b) { return fold(a) < fold(b); });
  const auto foldedBack = std::lexicographical_compare(right.begin(), right.end(), left.begin(), left.end(),
                                                       [&](char a, char b) { return fold(a) < fold(b); });
  // If neither side is less without case, both have the same length and letters, and the loop
  // looks for the first difference in case: "abc" comes before "aBc". Identical names give false,
  // as std::sort requires of its comparison.
  if (folded || foldedBack) {
    return folded;
  }
  for (std::size_t index = 0; index < std::min(left.size(), right.size()); ++index) {
    if (left[index] != right[index]) {
      return std::islower(static_cast<unsigned char>(left[index])) != 0;
    }
  }
  return false;
}

}  // namespace

bool FoldoutVisibility::ShouldDisplayFoldout(const TesterFoldoutType& type) const {
  const auto named = std::ranges::find(foldoutStatus, type.ClassName, &FoldoutVisibilityPreference::foldoutName);
  return named != foldoutStatus.end() ? named->enabled : type.EnabledByDefault;
}

bool TesterGUIConfigNode::ShouldShowOnStart(const Tavrin::Preferences& preferences) const {
  // The order sets the precedence: disabling beats showOnStartup, which beats the remembered
  // state. That state counts only if the key exists, holds 1 and remembering is on, so a first run
  // stays closed.
  if (generalConfiguration.disableTesterGUI) {
    return false;
  }
  if (generalConfiguration.showOnStartup) {
    return true;
  }
  return preferences.HasKey(VisibilityPrefsKey) && preferences.GetInt(VisibilityPrefsKey) == 1 &&
         generalConfiguration.rememberStateBetweenSessions;
}

std::span<const std::string_view> TesterGUIConfigNode::KeysReadElsewhere() const {
  // Static because the returned span only points at the array and does not keep it alive.
  static constexpr std::string_view older[] = {"display"};
  return older;
}

std::shared_ptr<TesterGUIConfigNode> TesterConfig() {
  const auto config = Core::Config();
  if (!config) {
    return std::make_shared<TesterGUIConfigNode>();
  }
  auto node = config->GetConfigNode<TesterGUIConfigNode>();
  const auto tree = config->GetPropertyTree(TesterGUIConfigNode::ConfigKey);
  if (!tree) {
    return node;
  }
  // The older name is read only when the present key is absent, so a tree that holds both keeps
  // the present one.
  if (!tree->ContainsKey("displayConfiguration")) {
    if (const auto display = tree->GetPropertyTree("display")) {
      ApplyTree(Tavrin::TypeOf<DisplayConfiguration>(), &node->displayConfiguration, *display, {},
                TreeApplication::Read);
    }
  }
  if (const auto launcher = tree->GetPropertyTree("launcherConfiguration");
      launcher && !launcher->ContainsKey("cornerSize")) {
    if (const auto older = launcher->GetProperty("CornerSize")) {
      float size = 0;
      const auto& text = older->Value();
      // Text that does not begin with a number leaves cornerSize as it was.
      if (std::from_chars(text.data(), text.data() + text.size(), size).ec == std::errc()) {
        node->launcherConfiguration.cornerSize = size;
      }
    }
  }
  return node;
}

template <typename T>
PrefsParam<T>::PrefsParam(Tavrin::Preferences& preferences, std::string_view name, T fallback)
    : StoredParam(preferences, GetKey(name)), lastValue(std::move(fallback)) {
  if (!HasValue()) {
    return;
  }
  const auto stored = preferences.GetString(key);
  try {
    T read{};
    // FromText throws before the assignment takes place, so unreadable text leaves the fallback in
    // `lastValue`.
    lastValue = FromText(stored, read);
  } catch (const std::exception& error) {
    Log::ErrorFormat(
        "[TesterGUI:PrefsParam] Failed to parse stored value for key {}={} with exception '{}'. This issue should be "
        "transient - will dissapear when new values are serialized",
        key, stored, error.what());
  }
}

template <typename T>
void PrefsParam<T>::SetValue(const T& value) {
  // Compares with the copy in memory, which is read from the store only at construction; another
  // object on the same key does not see this write. Setting the fallback while nothing is stored
  // writes nothing, and HasValue() stays false.
  if (value == lastValue) {
    return;
  }
  // Updated before Store raises OnChanged, so that listeners asking for Value() get the new one.
  lastValue = value;
  Store(ToText(value));
}

// The template bodies live in this file, so a further type needs its own ToText and FromText and
// an instantiation here.
template class PrefsParam<bool>;
template class PrefsParam<float>;
template class PrefsParam<std::string>;

template <typename T>
PrefsParamPrefs<T>::PrefsParamPrefs(Tavrin::Preferences& preferences, std::string_view name, T fallback)
    : StoredParam(preferences, GetKey(name)), fallback(std::move(fallback)) {}

template <typename T>
T PrefsParamPrefs<T>::Value() const {
  if (!IsSet()) {
    return fallback;
  }
  const auto stored = preferences.GetString(key);
  try {
    T read{};
    read = FromText(stored, read);
    Log::InfoFormat("returning Value {0}", ToText(read));
    return read;
  } catch (const std::invalid_argument&) {
    return fallback;
  }
}

template <typename T>
void PrefsParamPrefs<T>::SetValue(const T& value) {
  Log::InfoFormat("Writing {0} = {1}", key, ToText(value));
  Store(ToText(value));
}

template class PrefsParamPrefs<bool>;
template class PrefsParamPrefs<float>;
template class PrefsParamPrefs<std::string>;

// `types` is held as a reference and read at the first show, so a list passed in must outlive the
// service.
TesterGUIService::TesterGUIService(Tavrin::Preferences& preferences, const std::vector<TesterFoldoutType>* types)
    : preferences(preferences), types(types ? *types : TesterFoldoutTypes()) {}

// Defined here because destroying the console's unique_ptr needs the full OutputPanel, which the
// header only declares.
TesterGUIService::~TesterGUIService() = default;

std::shared_ptr<TesterGUIConfigNode> TesterGUIService::Config() {
  if (!configNode) {
    configNode = TesterConfig();
  }
  return configNode;
}

void TesterGUIService::SetDocument(ITesterDocument* shown) {
  if (document == shown) {
    return;
  }
  // Hides through the old document before it is replaced, and without saving, so the overlay is
  // still remembered as open.
  if (visible) {
    Hide(false);
  }
  document = shown;
  // The null test comes first, so that removing a document keeps a pending request; std::exchange
  // then uses it up, and it opens the overlay once.
  if (document != nullptr && std::exchange(showWhenDrawn, false)) {
    Show();
  }
}

void TesterGUIService::OnInitialize() {
  console = std::make_unique<OutputPanel>(Config());
  console->SetStatusDisplay([this](const std::string& message) { DisplayStatus(message); });
  console->Setup();
  // Hiding at the library's end does not save, so an overlay left open can open again in the next
  // session.
  deinitialized = Core::Deinitialized().Subscribe([this] { Hide(false); });
  Core::WhenInitialized(started, [this] { Started(); });
}

void TesterGUIService::Started() {
  started.Reset();
  if (!Config()->ShouldShowOnStart(preferences)) {
    return;
  }
  // The library may start before the window has its overlay; it opens as soon as it has.
  if (document == nullptr) {
    showWhenDrawn = true;
  } else {
    Show();
  }
}

void TesterGUIService::OnDeinitialize() {
  // Sections are told before the overlay goes and the console is torn down. Inside this loop
  // `started` is the section and hides the subscription of that name, which is reset further down.
  for (const auto& foldout : foldouts) {
    if (auto* started = dynamic_cast<IStartOnTesterGUIServiceInitialize*>(foldout.get())) {
      started->OnDeinitialize();
    }
  }
  Hide(false);
  showWhenDrawn = false;
  started.Reset();
  deinitialized.Reset();
  if (console) {
    console->Teardown();
  }
}

void TesterGUIService::Show() {
  if (visible) {
    return;
  }
  if (document == nullptr || !document->ShowDocument()) {
    Log::Error("[TesterGUI] Could not show UI Document.");
    return;
  }
  try {
    // Sections must exist before Bind, which builds from them. `visible` is set only after Bind
    // returns, so a refusal saves no preference and raises no event; it must be set before
    // DisplayStatus, which drops messages while hidden.
    if (!foldoutsCreated) {
      CreateToolInstances();
    }
    document->Bind(*this);
    visible = true;
    preferences.SetInt(TesterGUIConfigNode::VisibilityPrefsKey, 1);
    preferences.Save();
    OnVisibilityChanged.Raise(true);
    DisplayStatus(fmt::format("TesterGUI started with {} foldouts.", foldouts.size()));
  } catch (const std::exception& error) {
    Log::Error(std::string("[TesterGUI] Exception ") + error.what());
  }
}

void TesterGUIService::Hide(bool savePreference) {
  if (!visible) {
    return;
  }
  if (savePreference) {
    preferences.SetInt(TesterGUIConfigNode::VisibilityPrefsKey, 0);
    preferences.Save();
  }
  // Cleared before the document and listeners are called, so a Hide from one of them returns at
  // once and IsVisible() already says false.
  visible = false;
  if (document != nullptr) {
    document->HideDocument();
  }
  OnVisibilityChanged.Raise(false);
  Hidden.Raise();
}

void TesterGUIService::DisplayStatus(const std::string& message) {
  if (visible && document != nullptr) {
    document->DisplayStatus(message);
  }
}

void TesterGUIService::CreateToolInstances() {
  const auto began = std::chrono::steady_clock::now();
  // Set before any section is made, so one that fails is not tried again at the next show.
  foldoutsCreated = true;
  foldouts.clear();
  std::vector<const TesterFoldoutType*> sorted;
  for (const auto& type : types) {
    sorted.push_back(&type);
  }
  std::ranges::sort(sorted, [](const TesterFoldoutType* left, const TesterFoldoutType* right) {
    return InvariantLess(left->ClassName, right->ClassName);
  });
  const auto& visibility = Config()->enabledStatusConfiguration;
  std::vector<std::string> skipped;
  for (const auto* type : sorted) {
    if (!visibility.ShouldDisplayFoldout(*type)) {
      skipped.emplace_back(type->ClassName);
      continue;
    }
    try {
      if (auto foldout = type->Create()) {
        if (auto* started = dynamic_cast<IStartOnTesterGUIServiceInitialize*>(foldout.get())) {
          // Runs before the section joins the list: if it throws, the section is logged and
          // dropped, gets no OnDeinitialize later, and the loop goes on with the next type.
          started->OnInitialize();
        }
        foldouts.push_back(std::move(foldout));
      }
    } catch (const std::exception& error) {
      Log::ErrorFormat("[{}] Error while  creating foldout of type {}: {}.", "TesterGUIService", type->ClassName,
                       error.what());
    }
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
  if (skipped.empty()) {
    // Counts the types tried, including those that failed; the status line in Show counts the
    // sections made.
    Log::InfoFormat("[TesterGUI] Generation for {} foldouts took {} ms.", sorted.size(), took.count());
  } else {
    Log::InfoFormat(
        "[TesterGUI] not displaying {} foldouts ({}) as they were disabled in ConfigNode. Generation took {} "
        "ms.",
        skipped.size(), fmt::join(skipped, ",  "), took.count());
  }
}

std::shared_ptr<TesterGUIService> FindTesterGUIService() {
  return Core::GetService<TesterGUIService>();
}

}  // namespace Ombrel
