// The sections of the debug menu, one of which shows at a time in its section area: the system report, the console,
// the tutorial's skip, the way into the debug screen, and a generated list of one-tap debug actions. A section's
// handlers live from its show to its clear, and a clear may come twice in a row or to a section never shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "framework/protocol/records.h"
#include "screens/debug/debug_screen_names.h"
#include "screens/debug/system_info.h"

namespace Tavrin::Lumex {

class DebugSectionBaseView : public Behaviour {
 public:
  void Show() { OnShow(); }
  void Hide() {
    OnHide();
    OnClear();
  }
  void Clear() { OnClear(); }

 protected:
  virtual void OnShow() = 0;
  virtual void OnHide() = 0;
  virtual void OnClear() = 0;
};
BOOST_DESCRIBE_STRUCT(DebugSectionBaseView, (), ())

class DebugSectionConsoleView : public DebugSectionBaseView {
 public:
  Ref<Label> consoleLabel;
  Ref<Button> refreshBtn;

 protected:
  void OnShow() override;
  void OnHide() override { Object().SetActive(false); }
  void OnClear() override;

 private:
  void Rebuild();
  Subscription refreshed;
};
BOOST_DESCRIBE_STRUCT(DebugSectionConsoleView, (DebugSectionBaseView), (consoleLabel, refreshBtn))

// A section of one button, whose press does the section's deed and closes the menu.
class DebugSectionButtonView : public DebugSectionBaseView {
 protected:
  virtual Button& SectionButton() = 0;
  virtual void Press() = 0;

  void OnShow() override;
  void OnHide() override { Object().SetActive(false); }
  void OnClear() override { clicked = {}; }

 private:
  Subscription clicked;
};
BOOST_DESCRIBE_STRUCT(DebugSectionButtonView, (DebugSectionBaseView), ())

class DebugSectionDebugView : public DebugSectionButtonView {
 public:
  Ref<Button> debugBtn;
  // Opens the debug screen; the navigation's when unset.
  std::function<void()> OpenDebugScreen;

 protected:
  Button& SectionButton() override { return *debugBtn; }
  void Press() override;
};
BOOST_DESCRIBE_STRUCT(DebugSectionDebugView, (DebugSectionButtonView), (debugBtn))

class DebugSectionOnboardingView : public DebugSectionButtonView {
 public:
  Ref<Button> skipOnboardingBtn;
  // Starts the skip of the pending tutorial step; the onboarding's when unset.
  std::function<void()> SkipOnboardingStep;

 protected:
  Button& SectionButton() override { return *skipOnboardingBtn; }
  void Press() override;
};
BOOST_DESCRIBE_STRUCT(DebugSectionOnboardingView, (DebugSectionButtonView), (skipOnboardingBtn))

// What the miscellaneous actions reach. Each is optional: an action whose target is missing does nothing.
struct DebugMenuTargets {
  std::function<void()> SendTestEvent;
  std::function<void(bool)> SendServerSideTestEvent;
  std::function<void(std::string)> ThrowServerSideException;
  std::function<void()> LoadCyclicOffers;
  std::function<void()> DeleteCyclicOffers;
  std::function<void()> ShowTesterGUI;
  std::function<void()> LoadGeneralConfig;
  std::function<void()> LoadUiConfig;
  std::function<void(std::string)> OpenDeepLink;
  std::function<std::string()> FirebaseAppInstanceId;
  std::function<void(float)> SetTrainSpeedUpMultiplier;
  std::function<void(std::int32_t)> SetWarehouseCapacityBonus;
  std::function<int()> QualityLevel;
  std::function<void()> ResetQualityLevel;
  std::function<std::int64_t()> NextStepId;
  std::function<void()> FortuneWheel44And99Spins;
  std::function<void()> FortuneWheel10Tokens;
  std::function<void()> FortuneWheelIterateReward;
  // Stores the flag in the preference store and saves the store at once.
  std::function<void(std::string, bool)> SaveBool;
  std::function<void()> SwitchAlternateIcon;
  std::function<void(std::string)> SetForcedVersionSuffix;
  std::function<void()> ClearForcedVersionSuffix;
  // The steps of deleting the account, in order.
  std::function<void()> HideAll;
  std::function<void()> HideTopDialog;
  std::function<void()> Logout;
  std::function<Task<Result>()> DeleteUser;
  std::function<void()> ResetLoginSource;
  std::function<void()> Reload;
  // The engine's own log.
  std::function<void(std::string)> Log;

  // What the running game offers, found in the locator when each action runs.
  static DebugMenuTargets FromLocator(FrameLoop& loop);
};

using DebugActionTable = std::vector<std::pair<std::string, std::function<void()>>>;

// The 28 actions of the miscellaneous section, in their order.
DebugActionTable MakeDebugActions(std::shared_ptr<const DebugMenuTargets> targets);
Task<> DeleteAccount(std::shared_ptr<const DebugMenuTargets> targets);

class DebugSectionMiscView : public DebugSectionBaseView {
 public:
  // The prefab of the template's copies, when the template is an item of the layout itself.
  static constexpr std::string_view ButtonKey = "DebugMenuButton";

  Ref<SceneObject> debugButtonTemplate;
  Ref<SceneObject> debugButtonsParent;

  // The targets of the actions; the running game's when unset before the first show.
  std::shared_ptr<const DebugMenuTargets> Targets;
  const std::vector<Ref<SceneObject>>& DebugButtons() const { return debugButtons; }

 protected:
  void OnShow() override;
  void OnHide() override { Object().SetActive(false); }
  void OnClear() override;

 private:
  std::vector<Ref<SceneObject>> debugButtons;
  std::vector<Subscription> clicks;
  bool isInitialized = false;
  DebugActionTable debugActions;
};
BOOST_DESCRIBE_STRUCT(DebugSectionMiscView, (DebugSectionBaseView), (debugButtonTemplate, debugButtonsParent))

class DebugSectionSystemInfoView : public DebugSectionBaseView {
 public:
  Ref<Label> sysLabel;
  // What the report reads; the running game's when unset.
  std::function<SystemFacts()> Facts;

 protected:
  void OnShow() override;
  void OnHide() override { Object().SetActive(false); }
  void OnClear() override;
};
BOOST_DESCRIBE_STRUCT(DebugSectionSystemInfoView, (DebugSectionBaseView), (sysLabel))

}  // namespace Tavrin::Lumex
