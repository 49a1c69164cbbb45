#include "app/game_interface.h"

#include "engine/scene/scene_object.h"
#include "framework/asset_manager.h"

namespace Tavrin::Lumex {

GameInterface::GameInterface(FrameLoop& loop, DispatcherThreading& mainThread, PointerInput* pointer,
                             CommonLocator& locator) {
  Scene& scene = loop.PersistentScene();
  SceneObject& canvas = scene.CreateObject("Interface");
  this->canvas = canvas;
  SceneObject& screens = loop.Instantiate("ScreenLayer", &canvas);
  screens.SetName("Screens");
  SceneObject& windows = loop.Instantiate("ScreenLayer", &canvas);
  windows.SetName("Windows");
  overlay = loop.Instantiate(LoadingOverlay::AssetKey, &canvas).Require<LoadingOverlay>();
  SceneObject& dialogLayer = loop.Instantiate("DialogLayer", &canvas);
  SceneObject& toastLayer = loop.Instantiate("ToastLayer", &canvas);

  pool = std::make_shared<Pooling::PoolManager>(loop, scene.CreateObject("Pool"));
  pool->Initialize(locator.TryGet<AssetManager>());
  backButtons = std::make_shared<BackButtonManager>(pointer ? pointer->BackPressed : noBackKey);
  screenViews.emplace(*pool, screens);
  windowViews.emplace(*pool, windows);
  navigation = std::make_shared<ViewVortexManager>(loop, mainThread, &*screenViews, &*windowViews, backButtons.get());
  dialogs = std::make_shared<DialogManager>(loop, *pool, dialogLayer, backButtons.get());
  toasts = std::make_shared<ToastManager>(*pool, toastLayer);
  tooltips = std::make_shared<TooltipManager>();

  locator.Register<Pooling::PoolManager>(pool);
  locator.Register<BackButtonManager>(backButtons);
  locator.Register<ViewVortexManager>(navigation);
  locator.Register<DialogManager>(dialogs);
  locator.Register<ToastManager>(toasts);
  locator.Register<TooltipManager>(tooltips);
  locator.Register<LoadingOverlay>(*overlay.Get());
  dialogs->Initialize();
  navigation->Initialize();
}

GameInterface::~GameInterface() = default;

}  // namespace Tavrin::Lumex
