// The testers' hidden debug menu: an overlay over the screens, dialogs and toasts, opened by six fingers with the
// second in the square at the bottom left (on the desktop also by F10), and then only with the build's access code.
// Three wrong codes lock it until the process ends, without a word. The right code shows a row of five section
// buttons above the section area; the code is asked again at every opening.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/async/event.h"
#include "base/types/ref.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/widgets.h"
#include "kernel/app/scene_singleton.h"
#include "screens/debug/debug_sections.h"

namespace Tavrin::Lumex {

// The build's settings of the menu, content/config/debug_menu.json.
struct DebugMenuSettings {
  // The SHA-256, in lower-case hex, of the access code.
  std::string accessCodeSha256;
};
BOOST_DESCRIBE_STRUCT(DebugMenuSettings, (), (accessCodeSha256))

// The settings in `content`'s config/debug_menu.json, else the shipped ones. Unreadable settings are reported and
// leave no code, which no typed text matches.
DebugMenuSettings ReadDebugMenuSettings(const std::optional<std::filesystem::path>& content);

// Whether the typed text is the code whose hash the settings hold: the whole text, case and blanks included.
bool IsAccessCode(std::string_view typed, std::string_view codeSha256);

// Whether the touches, in window pixels with y up and in the window's order, make the gesture: at least
// `minTouchCount` of them and the second inside the square of side `maxTouchPosition` at the bottom left, edges
// included. A coordinate that is not a number is outside.
bool IsDebugGesture(const std::vector<glm::vec2>& touches, int minTouchCount, float maxTouchPosition);

// The popup that asks for the code. Its handlers exist while it shows.
class DebugMenuPasswordPopup : public Behaviour {
 public:
  Ref<Button> confirmBtn;
  Ref<Button> cancelBtn;
  Ref<Button> closeBtn;
  Ref<TextField> inputField;
  // The hash of the expected code, from the build's settings.
  std::string PasswordSha256;

  void Show(std::function<void(bool)> onValidPass);
  void Hide();

 private:
  void Close();
  void Confirm();

  std::function<void(bool)> onValidPass;
  std::vector<Subscription> clicks;
};
BOOST_DESCRIBE_STRUCT(DebugMenuPasswordPopup, (), (confirmBtn, cancelBtn, closeBtn, inputField))

// The section buttons and the sections the layout places in the section area; one section shows at a time.
class DebugMenuViewModel : public Behaviour {
 public:
  Ref<Button> closeBtn;
  Ref<Button> systemBtn;
  Ref<Button> consoleBtn;
  Ref<Button> onboardingBtn;
  Ref<Button> debugBtn;
  Ref<Button> miscBtn;
  std::vector<Ref<DebugSectionBaseView>> sections;

  Button& CloseBtn() const { return *closeBtn; }
  DebugSectionBaseView* CurrentSection() const { return currentSection.Get(); }

  void OnShow();
  void Clear();
  template <typename TSection>
  void ShowSection() {
    ShowSection([](DebugSectionBaseView& section) { return dynamic_cast<TSection*>(&section) != nullptr; });
  }

 protected:
  // No section shows until its button is pressed.
  void Awake() override;

 private:
  void ShowSection(const std::function<bool(DebugSectionBaseView&)>& isWanted);

  Ref<DebugSectionBaseView> currentSection;
  std::vector<Subscription> clicks;
};
BOOST_DESCRIBE_STRUCT(DebugMenuViewModel, (),
                      (closeBtn, systemBtn, consoleBtn, onboardingBtn, debugBtn, miscBtn, sections))

// Whether the pointer's touches, scaled from canvas units to window pixels, make the gesture of the menu.
bool MakesDebugGesture(const PointerInput& pointer, const std::function<float()>& pixelsPerUnit);

class DebugMenuViewController : public SceneSingleton<DebugMenuViewController> {
 public:
  static constexpr const char* AssetKey = "DebugMenu";
  static constexpr int MinTouchCount = 6;
  static constexpr float MaxTouchPosition = 150.0f;
  static constexpr int WrongPassThreshold = 3;

  Ref<Button> closeBtn;
  Ref<SceneObject> content;
  Ref<SceneObject> menu;
  Ref<DebugMenuPasswordPopup> popup;
  Ref<DebugMenuViewModel> viewModel;
  std::string version = "0.0.1";

  struct Inputs {
    // The touches and F10.
    PointerInput* Pointer = nullptr;
    // Window pixels per canvas unit; 1 when not given.
    std::function<float()> PixelsPerUnit;
    // The hash of the access code.
    std::string AccessCodeSha256;
    // What the system report reads.
    std::function<SystemFacts()> Facts;
  };
  void Attach(Inputs inputs);

  // Hides the popup and the menu: the overlay is idle again.
  void HideAll();
  // The popup asks for the code, unless the overlay is up or locked.
  void ShowPasswordPopup();

  bool IsMenuActive() const { return isMenuActive; }
  bool IsLocked() const { return worngPassCount >= WrongPassThreshold; }
  int WrongPassCount() const { return worngPassCount; }

 protected:
  void SceneSingletonInit() override;
  void Update() override;

 private:
  bool IsWatching() const { return !IsLocked() && !isMenuActive; }
  void OnCodeAnswer(bool isValid);

  Inputs inputs;
  bool isMenuActive = false;
  int worngPassCount = 0;
  Subscription closed;
  Subscription keys;
};
BOOST_DESCRIBE_STRUCT(DebugMenuViewController, (), (closeBtn, content, menu, popup, viewModel))

// Watches for the gesture and F10 until the menu is made, and makes it at the first of them: its view weighs as much
// as a screen's, and only a tester ever opens it. Made, the menu watches for itself and stays for the process, with
// its count of wrong codes.
class DebugMenuOpener : public Behaviour {
 public:
  using MakeMenu = std::function<DebugMenuViewController&()>;

  explicit DebugMenuOpener(MakeMenu make) : make(std::move(make)) {}

  // What the menu is attached to once made.
  void Attach(DebugMenuViewController::Inputs given);
  // Null until the menu is first asked for.
  DebugMenuViewController* Menu() const { return menu.Get(); }

 protected:
  void Update() override;

 private:
  void Open();

  MakeMenu make;
  DebugMenuViewController::Inputs inputs;
  Ref<DebugMenuViewController> menu;
  Subscription keys;
};

}  // namespace Tavrin::Lumex
