// The tester overlay in the game's window: a layer over the screens, dialogs and toasts that takes every press and
// the back key while it shows. Its left column holds one collapsible section a module's foldout, built afresh at
// every show through a factory of small prefabs; its right side is the console, whose rows follow the newest lines.
// The top bar carries the build's header, the split and resolution sliders and the close button; the status line
// at the bottom fades each message from green to white.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/ref.h"
#include "engine/input/device_input.h"
#include "engine/input/pointer_input.h"
#include "engine/scene/behaviour_types.h"
#include "engine/ui/widgets.h"
#include "platform/clipboard.h"
#include "sdk/tester/tester_console.h"
#include "sdk/tester/tester_gui.h"
#include "sdk/tester/tester_launcher.h"

namespace Tavrin {
class AssetCatalog;
}

namespace Ombrel {

// The overlay's panel as its data asset sets it: the resolution its layout is drawn for.
struct TesterPanelSettings {
  float referenceDpi = 160;
};
BOOST_DESCRIBE_STRUCT(TesterPanelSettings, (), (referenceDpi))

class TesterOverlayView : public Tavrin::Behaviour, public ITesterDocument {
 public:
  static constexpr const char* AssetKey = "TesterGUI_Layout";
  // The split between the sections and the console, in percent of the width for the sections, and the resolution.
  static constexpr std::string_view LayoutScaleKey = "TESTERGUI_LAYOUT";
  static constexpr std::string_view DPIKey = "TESTERGUI_DPI";
  static constexpr float DefaultDPI = 160;
  static constexpr float DefaultLayout = 34;

  Tavrin::Ref<Tavrin::Group> panel;
  Tavrin::Ref<Tavrin::SceneObject> background;
  Tavrin::Ref<Tavrin::Label> appHeader;
  Tavrin::Ref<Tavrin::Button> closeButton;
  Tavrin::Ref<Tavrin::Slider> consolePosSlider;
  Tavrin::Ref<Tavrin::Slider> screenScaleSlider;
  Tavrin::Ref<Tavrin::SceneObject> toolbarPanel;
  Tavrin::Ref<Tavrin::SceneObject> toolbarContent;
  Tavrin::Ref<Tavrin::SceneObject> outputPanel;
  Tavrin::Ref<Tavrin::SceneObject> lines;
  Tavrin::Ref<Tavrin::Toggle> autoScrollToggle;
  Tavrin::Ref<Tavrin::Button> moreButton;
  Tavrin::Ref<Tavrin::Button> clearButton;
  Tavrin::Ref<Tavrin::Label> statusBar;
  Tavrin::Ref<Tavrin::SceneObject> fpsGraph;
  Tavrin::Ref<Tavrin::SceneObject> fpsPicture;
  Tavrin::Ref<Tavrin::Label> fpsStats1;
  Tavrin::Ref<Tavrin::Label> fpsStats2;
  Tavrin::Ref<Tavrin::TouchArea> linesTouch;

  struct Inputs {
    // The back key and the function keys.
    Tavrin::PointerInput* Pointer = nullptr;
    // The held mouse, for the corner gesture.
    const Tavrin::DeviceInput* Devices = nullptr;
    std::function<glm::vec2()> CanvasSize;
    Tavrin::IClipboard* Clipboard = nullptr;
    // The product's name and version, shown in the header before the application's identifier, and the rest that the
    // app info section tells.
    TesterApplicationFacts Application;
    // Where the panel settings that the configuration names are found; without it the overlay keeps its defaults.
    const Tavrin::AssetCatalog* Assets = nullptr;
  };
  // Joins the overlay to the window's input and to the library's service, whenever that starts.
  void Attach(Inputs inputs);

  bool IsShowing() const { return showing; }

  bool ShowDocument() override;
  void HideDocument() override;
  void Bind(TesterGUIService& service) override;
  void DisplayStatus(const std::string& message) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnQuit() override;
  void OnDestroy() override;

 private:
  void FollowService();
  // Reads the panel settings once; false, to be tried at the next show, when they cannot be read.
  bool CheckDocument();
  void ApplySplit(float sections);
  void ApplyScale(float dpi);
  void MakeRows();
  void DrawRows();
  // The frame-rate graph over the game, while its counter shows it.
  void DrawGraph();
  void FadeStatus(float seconds);
  void CloseByKey();

  Inputs inputs;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  bool showing = false;
  bool wasChecked = false;
  TesterPanelSettings panelSettings;
  std::weak_ptr<TesterGUIService> service;
  std::vector<Tavrin::Ref<Tavrin::Label>> rows;
  // A slider whose value a preference keeps: set from it, within its range, at each bind, and storing and applying
  // each move.
  class StoredSlider {
   public:
    void Bind(std::unique_ptr<FloatParam> kept, Tavrin::Slider& slider, float lowest, float highest,
              std::function<void(float value, bool moved)> apply);

   private:
    std::unique_ptr<FloatParam> stored;
    Tavrin::Subscription moved;
  };
  StoredSlider layout;
  StoredSlider dpi;
  std::unique_ptr<StringParam> openSection;
  std::vector<std::shared_ptr<IElementFactory>> factories;
  // What the sections of this show are made of; held until the next.
  std::shared_ptr<void> elements;
  std::optional<CornerSequence> corners;
  glm::vec2 cornersFor{0};
  bool mouseWasHeld = false;
  float fadePhase = 1;
  // How many of the newest lines are scrolled past.
  std::size_t scrolledBack = 0;
  float drawnHeight = -1;
  const void* followedCounter = nullptr;
  bool graphPainted = false;
  Tavrin::Subscription painted;
  Tavrin::Subscription keys;
  Tavrin::Subscription closed;
  Tavrin::Subscription autoScrolled;
  Tavrin::Subscription more;
  Tavrin::Subscription cleared;
  Tavrin::Subscription dragStarted;
  Tavrin::Subscription dragged;
  glm::vec2 dragFrom{0};
  std::size_t dragBack = 0;
};
BOOST_DESCRIBE_STRUCT(TesterOverlayView, (),
                      (panel, background, appHeader, closeButton, consolePosSlider, screenScaleSlider, toolbarPanel,
                       toolbarContent, outputPanel, lines, autoScrollToggle, moreButton, clearButton, statusBar,
                       fpsGraph, fpsPicture, fpsStats1, fpsStats2, linesTouch))

// A button of the game's own screens that opens the overlay: pressed, it shows the overlay, and with `openOnStart` it
// presses itself as its screen starts. A button without a caption of its own reads "Open Tester GUI".
class OpenTesterGUIButton : public Tavrin::Behaviour {
 public:
  static constexpr std::string_view DefaultCaption = "Open Tester GUI";

  bool openOnStart = false;

 protected:
  void Awake() override;
  void Start() override;

 private:
  Tavrin::Subscription clicked;
};
BOOST_DESCRIBE_STRUCT(OpenTesterGUIButton, (), (openOnStart))

void AddTesterBehaviours(Tavrin::BehaviourTypes& types);

}  // namespace Ombrel
