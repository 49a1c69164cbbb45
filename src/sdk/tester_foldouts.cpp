/*
 * Puts elements into a section through its factory, keeps a progress bar's values, and holds the
 * table of section types. The helpers first get an element from the factory and then pass it to
 * `Add`, because getting it alone leaves it outside `Content`. The bar's setters store their value
 * before they call `Redraw`, which reads the values back from the bar.
 */
#include "sdk/tester_foldouts.h"

#include <algorithm>
#include <cmath>

#include "sdk/business_logic_service.h"
#include "sdk/sdk_foldouts.h"
#include "sdk/tester_builtin_foldouts.h"
#include "sdk/tester_console.h"
#include "sdk/tester_fps.h"

namespace Ombrel {

TesterElementPtr AddLabel(IElementFactory& factory, const std::string& text) {
  auto element = factory.GetLabel(text);
  factory.Add(element);
  return element;
}

TesterElementPtr AddButton(IElementFactory& factory, const std::string& text, std::function<void()> pressed) {
  auto element = factory.GetButton(text, std::move(pressed));
  factory.Add(element);
  return element;
}

TesterElementPtr AddToggle(IElementFactory& factory, const std::string& text, bool value,
                           std::function<void(bool)> changed) {
  auto element = factory.GetToggle(text, value, std::move(changed));
  factory.Add(element);
  return element;
}

TesterElementPtr AddSlider(IElementFactory& factory, const std::string& text, float minimum, float maximum, float value,
                           std::function<void(float)> changed) {
  auto element = factory.GetSlider(text, minimum, maximum, value, std::move(changed));
  factory.Add(element);
  return element;
}

TesterElementPtr AddSubFoldout(IElementFactory& factory, const std::string& name) {
  auto element = factory.GetSubFoldout(name);
  factory.Add(element);
  return element;
}

TesterElementPtr AddCopiableValue(IElementFactory& factory, const std::string& label,
                                  const std::optional<std::string>& value) {
  auto element = factory.GetCopiableValue(label, value);
  factory.Add(element);
  return element;
}

std::shared_ptr<IProgressBar> AddProgressBar(IElementFactory& factory, const std::string& name) {
  auto bar = factory.GetProgressBar(name);
  // The bar is not an element itself, so its visual element goes into the content, while the
  // caller gets the bar to go on setting its values.
  factory.Add(bar->GetVisualElement());
  return bar;
}

void IProgressBar::SetText(std::string caption) {
  text = std::move(caption);
  Redraw();
}

void IProgressBar::SetRightToLeft(bool value) {
  rightToLeft = value;
  Redraw();
}

void IProgressBar::SetIsWarning(bool value) {
  warning = value;
  Redraw();
}

int IProgressBar::Percent() const {
  // `nearbyint` follows the current rounding mode, by default halves to even: 0.125 gives 12.5 and
  // so 12, while 0.375 gives 37.5 and so 38.
  return static_cast<int>(std::nearbyint(normalizedValue * 100));
}

void IProgressBar::SetNormalizedValue(float value) {
  // A value of 1.3 is kept as 1 and -0.2 as 0, so `SetPercent(130)` ends at 100 percent too.
  normalizedValue = std::clamp(value, 0.0F, 1.0F);
  Redraw();
}

void IProgressBar::SetIsActive(bool value) {
  active = value;
  Redraw();
}

// The table is built on the first call and then kept, so the returned reference stays valid. In
// its order `FirebaseSDKFoldout` follows `FirebaseRemoteConfigFoldout`, as S comes after R.
const std::vector<TesterFoldoutType>& TesterFoldoutTypes() {
  // Add a section here, keeping the order of class names.
  static const std::vector<TesterFoldoutType> types = {
      DeclareFoldout<ApplicationMetadataFoldout>("ApplicationMetadataFoldout"),
      DeclareFoldout<BasicAppInfoFoldout>("BasicAppInfoFoldout"),
      DeclareFoldout<BusinessLogicFoldout>("BusinessLogicFoldout"),
      DeclareFoldout<CleanupFoldout>("CleanupFoldout"),
      DeclareFoldout<ConsoleFoldout>("ConsoleFoldout"),
      DeclareFoldout<ConsoleLogReplayFoldout>("ConsoleLogReplayFoldout"),
      DeclareFoldout<FirebaseCrashlyticsFoldout>("FirebaseCrashlyticsFoldout"),
      DeclareFoldout<FirebaseRemoteConfigFoldout>("FirebaseRemoteConfigFoldout"),
      DeclareFoldout<FirebaseSDKFoldout>("FirebaseSDKFoldout"),
      DeclareFoldout<FpsCounterFoldout>("FpsCounterFoldout"),
      DeclareFoldout<ModuleInfoFoldout>("ModuleInfoFoldout"),
      DeclareFoldout<RateMeFoldout>("RateMeFoldout"),
      DeclareFoldout<TimeFoldout>("TimeFoldout"),
  };
  return types;
}

}  // namespace Ombrel
