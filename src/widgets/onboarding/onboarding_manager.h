// The tutorial's presenter. Once a frame it takes the next pending step and, while the hook that the step names is
// on, shows it on its own layer between the dialogs and the toasts: a hand pointing at a target, the narrator's text
// window, a glow round a target, camera moves and locked controls. It ends the step by the first of its ends that
// comes: a listed button pressed, a mark of a wait standing, a timer run out. While an end is on its way every
// control is locked; once the server has accepted it, the step's look goes and the next step follows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/event.h"
#include "base/lifetime.h"
#include "base/ref.h"
#include "client/episode/onboarding_api.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"
#include "framework/navigation/back_button_manager.h"
#include "framework/navigation/view_vortex_manager.h"
#include "sdk/texts.h"
#include "widgets/dialog_manager.h"
#include "widgets/onboarding/onboarding_actions.h"
#include "widgets/onboarding/onboarding_marks.h"
#include "widgets/onboarding/onboarding_step_component.h"
#include "widgets/ui_button.h"

namespace Tavrin::Lumex {

// The parts of the tutorial's layer, filled by its prefab.
class OnboardingLayerView : public Behaviour {
 public:
  static constexpr const char* AssetKey = "OnboardingLayer";

  Ref<Group> pointer;
  Ref<Group> highlight;
  Ref<Group> textWindow;
  Ref<Label> speaker;
  Ref<Label> message;
  Ref<Button> continueButton;
  Ref<Button> skipButton;

  // Runs the presenter once a frame.
  std::function<void()> OnUpdate;

 protected:
  void Update() override {
    if (OnUpdate) {
      OnUpdate();
    }
  }
};
BOOST_DESCRIBE_STRUCT(OnboardingLayerView, (),
                      (pointer, highlight, textWindow, speaker, message, continueButton, skipButton))

// What the tutorial shows now, for those who drive the game from outside.
struct OnboardingSurvey {
  // The next pending step's node-definition id, or -1.
  Id NextStepId = -1;
  struct Pointer {
    std::string Target;
    // The target's centre on the canvas.
    glm::vec2 Position{0};
  };
  std::optional<Pointer> ShownPointer;
};

struct OnboardingManagerServices {
  std::shared_ptr<OnboardingApi> Onboarding;
  std::shared_ptr<ActionRegister> Actions;
  std::shared_ptr<OnboardingTargets> Targets;
  std::shared_ptr<OnboardingActionRegister> Waits;
  // Where the narrator's texts come from; without it the window shows the keys.
  std::shared_ptr<ITextsApi> Texts;
  // Whether a screen or window is on top and idle with no dialog over it, and which view it shows.
  std::shared_ptr<ViewVortexManager> Navigation;
  std::shared_ptr<DialogManager> Dialogs;
  BackButtonManager* BackButtons = nullptr;
  // The map's, once it is loaded; asked each time they are needed.
  std::function<IOnboardingWorldActions*()> World;
  std::function<IOnboardingCameraAction*()> Camera;
};

class OnboardingManager final : public Lifetime {
 public:
  // The key of the text window's button, which a step lists among its buttons to end when it is tapped.
  static constexpr const char* ContinueKey = "OnboardingContinue";
  static constexpr const char* NarratorNameKey = "onboarding/Narrator";
  static constexpr const char* ContinueTextKey = "onboarding/Continue";
  static constexpr const char* SkipTextKey = "onboarding/Skip";

  OnboardingManager(OnboardingLayerView& layer, OnboardingManagerServices services);
  ~OnboardingManager() override;

  void RegisterHook(OnboardingStepComponent& hook);
  void UnregisterHook(const OnboardingStepComponent& hook);

  // Shows, moves or ends the step; the layer runs it once a frame.
  void Update();

  OnboardingSurvey Survey() const;
  // The id of the step on show, or 0.
  Id ShownStepId() const { return shown ? shown->Model.Step.Id : 0; }

 private:
  struct ShownStep {
    OnboardingStepModel Model;
    Ref<OnboardingStepComponent> Hook;
    float Elapsed = 0;
    bool Ending = false;
    bool InterfaceLocked = false;
    std::optional<std::vector<std::string>> WorldLockKeys;
    BackButtonBlock BackBlock;
    std::string PointerTarget;
  };

  OnboardingStepComponent* ShowingHook(const std::string& key) const;
  bool IsOnTopAndIdle(const SceneObject& view) const;
  void Spawn(const OnboardingStepModel& model, OnboardingStepComponent& hook);
  void Despawn();
  void Lock(const OnboardingStepNodeDefinition& node);
  void Follow();
  void CheckEnds();
  void OnButton(const UIButton& button);
  void End(std::string key);
  // Every control holds still while the end is on its way.
  void LockForEnd();
  Task<> WaitForEnd();
  // Takes from the locator what was not given and has come since.
  void FillFromLocator();
  // The centre and size on the canvas of what is registered under the key; none while nothing is, or it is hidden.
  std::optional<std::pair<glm::vec2, glm::vec2>> TargetBounds(const std::string& key) const;
  std::string Text(const std::string& key) const;

  Ref<OnboardingLayerView> layer;
  OnboardingManagerServices services;
  std::vector<Ref<OnboardingStepComponent>> hooks;
  std::optional<ShownStep> shown;
  Logger log = LogManager::GetLogger("Onboarding");
};

}  // namespace Tavrin::Lumex
