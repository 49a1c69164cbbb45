// The interface of the running game, made before the scene's managers start: the canvas and its layers (screens, then
// windows, then the loading overlay, then dialogs, the tutorial and toasts, and the notice of the connection), the
// object pool, the back key, the managers of dialogs, toasts and tooltips, the register of the buttons, the tutorial's
// presenter, and the navigation that shows screens in the first two layers. Each is registered with the locator, where
// screens find them. The tutorial's layer, and the debug menu and the testers' overlay over everything, are made
// apart, once the start has come to rest: none of them is on the loading screen.
#pragma once

#include <memory>
#include <optional>

#include "engine/input/pointer_input.h"
#include "engine/scene/frame_loop.h"
#include "framework/host/common_locator.h"
#include "framework/host/dispatcher_threading.h"
#include "framework/navigation/view_vortex_manager.h"
#include "framework/services/object_pool.h"
#include "screens/debug/debug_menu.h"
#include "screens/loading/loading_overlay.h"
#include "sdk/tester/tester_overlay.h"
#include "widgets/dialogs/connection_error.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/dialogs/toast_manager.h"
#include "widgets/dialogs/tooltips.h"
#include "widgets/onboarding/onboarding_manager.h"

namespace Tavrin::Lumex {

class GameInterface {
 public:
  // Without pointer input, the back key is never pressed.
  GameInterface(FrameLoop& loop, DispatcherThreading& mainThread, PointerInput* pointer, CommonLocator& locator);
  ~GameInterface();

  ViewVortexManager& Navigation() { return *navigation; }
  DialogManager& Dialogs() { return *dialogs; }
  ToastManager& Toasts() { return *toasts; }
  TooltipManager& Tooltips() { return *tooltips; }
  OnboardingManager& Onboarding() { return *onboarding; }
  LoadingOverlay& Overlay() { return *overlay; }
  // Makes the tutorial's layer, between the dialogs and the toasts, and gives it to the tutorial's manager; once.
  void MakeOnboardingLayer();
  // Makes the testers' overlay over every layer made so far, and what makes the debug menu under it when a tester
  // first asks for it; once.
  void MakeDeveloperTools();
  bool HasDeveloperTools() const { return debugMenu.Get() != nullptr; }
  // Once made.
  Ombrel::TesterOverlayView& TesterOverlay() { return *testerOverlay; }
  DebugMenuOpener& DebugMenu() { return *debugMenu; }
  // "Connecting" while the game connects to its server, "Connected :)" once it has.
  ConnectionNotification& ConnectionNotice() { return *connectionNotice; }
  Pooling::PoolManager& Pool() { return *pool; }
  BackButtonManager& BackButtons() { return *backButtons; }
  // The canvas that every layer stands on; the map's pins go first, under the screens.
  SceneObject& Canvas() { return *canvas.Get(); }

 private:
  FrameLoop& loop;
  Event<> noBackKey;
  Ref<SceneObject> canvas;
  // Where the pool keeps what it holds.
  Ref<SceneObject> pooled;
  std::shared_ptr<Pooling::PoolManager> pool;
  std::shared_ptr<BackButtonManager> backButtons;
  std::optional<ViewProvider> screenViews;
  std::optional<ViewProvider> windowViews;
  std::shared_ptr<ViewVortexManager> navigation;
  Ref<LoadingOverlay> overlay;
  Ref<SceneObject> tutorialPlace;
  Ref<ConnectionNotification> connectionNotice;
  Ref<DebugMenuOpener> debugMenu;
  Ref<Ombrel::TesterOverlayView> testerOverlay;
  std::shared_ptr<DialogManager> dialogs;
  std::shared_ptr<ToastManager> toasts;
  std::shared_ptr<TooltipManager> tooltips;
  std::shared_ptr<ActionRegister> actions;
  std::shared_ptr<OnboardingManager> onboarding;
};

}  // namespace Tavrin::Lumex
