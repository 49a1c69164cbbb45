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

#include "base/async/event.h"
#include "base/async/lifetime.h"
#include "base/types/ref.h"
#include "client/episode/onboarding_api.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"
#include "framework/navigation/back_button_manager.h"
#include "framework/navigation/view_vortex_manager.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/onboarding/onboarding_actions.h"
#include "widgets/onboarding/onboarding_marks.h"
#include "widgets/onboarding/onboarding_step_component.h"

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

// A rectangle on the canvas, y up.
struct CanvasRect {
  glm::vec2 Min{0};
  glm::vec2 Max{0};

  static CanvasRect Around(glm::vec2 centre, glm::vec2 size) { return {centre - size / 2.0f, centre + size / 2.0f}; }
  glm::vec2 Centre() const { return (Min + Max) / 2.0f; }
};

// Where the narrator's window stands: in the band below the top bar or on the bottom edge, centred in the span of the
// canvas's width that it is given.
struct NarratorPlace {
  // From the canvas's edges to the window, and round what it keeps clear of.
  static constexpr float Margin = 24;
  // From the top of the canvas to the top band, below the top bar.
  static constexpr float TopOffset = 130;
  // The narrowest span the window still reads in.
  static constexpr float MinimumWidth = 720;

  bool AtTop = true;
  float SpanLeft = 0;
  float SpanWidth = 0;
};

// The band and span where a window of that height covers none of the rectangles to keep clear, the first of which is
// the pointer's target: the whole width of the top band, else of the bottom one, else the wider room beside them.
// Where neither has room it takes the half of the screen that the first rectangle leaves free.
NarratorPlace PlaceNarrator(glm::vec2 canvas, float windowHeight, const std::vector<CanvasRect>& keepClear);

// What the hand's arrow covers, bobbing included, when it stands off the target's centre turned counter-clockwise from
// above by that many degrees.
CanvasRect HandArrow(glm::vec2 target, float turn);

// The turn of a hand that nothing authored turns: from above, below, the left or the right of its target, the first
// that keeps the arrow on the canvas and covers least of the texts beside the target, so that the player can still
// read what the hand points them to. From above when every side leaves the canvas.
float TurnHand(glm::vec2 canvas, glm::vec2 target, const std::vector<CanvasRect>& texts);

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
  // Without its layer until `Attach`: no step or prompt shows before it, and none is lost, since the layer's frames
  // are what look for them.
  explicit OnboardingManager(OnboardingManagerServices services);
  ~OnboardingManager() override;

  // Gives the manager its layer; once.
  void Attach(OnboardingLayerView& layer);
  bool HasLayer() const { return layer.Get() != nullptr; }

  void RegisterHook(OnboardingStepComponent& hook);
  void UnregisterHook(const OnboardingStepComponent& hook);

  // Shows, moves or ends the step; the layer runs it once a frame.
  void Update();

  // A prompt of a tutorial that stands apart from the episode's steps, such as the evolution tutorial's: the
  // narrator's text with Continue, or with the hand on a button in its place. It belongs to the view of its button,
  // or else to the view on top when it first may show: it waits hidden while a step shows or while that view is not
  // on top and idle, and goes once Continue or the button is pressed, or once its view is no longer shown; then
  // `Done` runs. A newer prompt takes the place of one not yet done.
  struct Prompt {
    std::string TextKey;
    Ref<UIButton> Target;
    std::function<void()> Done;
  };
  void ShowPrompt(Prompt prompt);
  bool IsPrompting() const { return prompt.has_value(); }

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

  struct ShownPrompt {
    Prompt Asked;
    // Whether it was given a button, which may have gone since.
    bool Points = false;
    bool Showing = false;
    // Continue or the button was pressed; the prompt goes on the next frame, outside the press.
    bool Pressed = false;
    Subscription TargetPressed;
    // The view it belongs to, once the navigation has stood still with one on top.
    bool Bound = false;
    Ref<SceneObject> View;
  };

  void UpdateStep();
  void UpdatePrompt();
  // Whether the prompt may show now: its view is on top and idle. Hides it while not, and finishes it once its view
  // is no longer shown.
  bool PromptViewStands(const UIButton* target);
  void HidePrompt();
  void FinishPrompt();
  // Keeps the narrator's window clear of what is pointed at and glows, and of the marks under `marked`: the hook's
  // view for a step, the pointed button's view for a prompt.
  void PlaceWindow(const std::optional<std::pair<glm::vec2, glm::vec2>>& pointed,
                   const std::optional<std::pair<glm::vec2, glm::vec2>>& glowing, const SceneObject* marked);
  OnboardingStepComponent* ShowingHook(const std::string& key) const;
  bool IsOnTopAndIdle(const SceneObject& view) const;
  // The view of the window or screen on top while it and the navigation are idle; null otherwise.
  SceneObject* TopView() const;
  // Whether the view is that of the screen or of a window on show.
  bool IsDisplayed(const SceneObject& view) const;
  // The boxes of the texts in the view that are not the target's own.
  static std::vector<CanvasRect> TextsBeside(const SceneObject* view, const SceneObject& target);
  void Spawn(const OnboardingStepModel& model, OnboardingStepComponent& hook);
  void Despawn();
  void Lock(const OnboardingStepNodeDefinition& node);
  void Follow();
  void CheckEnds();
  void OnButton(const IUIAction& button);
  void End(std::string key);
  // Every control holds still while the end is on its way.
  void LockForEnd();
  Task<> WaitForEnd();
  // Takes from the locator what was not given and has come since.
  void FillFromLocator();
  // The centre and size on the canvas of what is registered under the key; none while nothing is, or it is hidden.
  std::optional<std::pair<glm::vec2, glm::vec2>> TargetBounds(const std::string& key) const;
  static std::optional<std::pair<glm::vec2, glm::vec2>> BoundsOf(const SceneObject& object);
  std::string Text(const std::string& key) const;

  Ref<OnboardingLayerView> layer;
  OnboardingManagerServices services;
  std::vector<Ref<OnboardingStepComponent>> hooks;
  std::optional<ShownStep> shown;
  std::optional<ShownPrompt> prompt;
  Logger log = LogManager::GetLogger("Onboarding");
};

}  // namespace Tavrin::Lumex
