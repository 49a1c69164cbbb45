#include "app/game_interface.h"

#include "engine/scene/scene_object.h"
#include "framework/services/asset_manager.h"

namespace Tavrin::Lumex {

GameInterface::GameInterface(FrameLoop& loop, DispatcherThreading& mainThread, PointerInput* pointer,
                             CommonLocator& locator)
    : loop(loop) {
  Scene& scene = loop.PersistentScene();
  SceneObject& canvas = scene.CreateObject("Interface");
  this->canvas = canvas;
  SceneObject& screens = loop.Instantiate("ScreenLayer", &canvas);
  screens.SetName("Screens");
  SceneObject& windows = loop.Instantiate("ScreenLayer", &canvas);
  windows.SetName("Windows");
  overlay = loop.Instantiate(LoadingOverlay::AssetKey, &canvas).Require<LoadingOverlay>();
  SceneObject& dialogLayer = loop.Instantiate("DialogLayer", &canvas);
  // The tutorial's own layer comes later, into this place over the dialogs and under the toasts.
  SceneObject& tutorial = loop.Instantiate("ScreenLayer", &canvas);
  tutorial.SetName("Tutorial");
  tutorialPlace = tutorial;
  SceneObject& toastLayer = loop.Instantiate("ToastLayer", &canvas);
  connectionNotice = loop.Instantiate("ConnectionNotification", &canvas).Require<ConnectionNotification>();
  // Hidden until the connection has something to say.
  connectionNotice->Object().SetActive(false);

  SceneObject& pooledObjects = scene.CreateObject("Pool");
  pooled = pooledObjects;
  pool = std::make_shared<Pooling::PoolManager>(loop, pooledObjects);
  pool->Initialize(locator.TryGet<AssetManager>());
  backButtons = std::make_shared<BackButtonManager>(pointer ? pointer->BackPressed : noBackKey);
  screenViews.emplace(*pool, screens);
  windowViews.emplace(*pool, windows);
  navigation = std::make_shared<ViewVortexManager>(loop, mainThread, &*screenViews, &*windowViews, backButtons.get());
  dialogs = std::make_shared<DialogManager>(loop, *pool, dialogLayer, backButtons.get());
  toasts = std::make_shared<ToastManager>(*pool, toastLayer);
  toasts->FollowScreens(*navigation);
  tooltips = std::make_shared<TooltipManager>();
  actions = std::make_shared<ActionRegister>();
  // The tutorial's marks outlive every map, as the tutorial does.
  locator.TryRegister<OnboardingTargets>([] { return std::make_shared<OnboardingTargets>(); });
  locator.TryRegister<OnboardingActionRegister>([] { return std::make_shared<OnboardingActionRegister>(); });
  onboarding =
      std::make_shared<OnboardingManager>(OnboardingManagerServices{.Actions = actions,
                                                                    .Targets = locator.TryGet<OnboardingTargets>(),
                                                                    .Waits = locator.TryGet<OnboardingActionRegister>(),
                                                                    .Navigation = navigation,
                                                                    .Dialogs = dialogs,
                                                                    .BackButtons = backButtons.get()});

  locator.Register<Pooling::PoolManager>(pool);
  locator.Register<BackButtonManager>(backButtons);
  locator.Register<ViewVortexManager>(navigation);
  locator.Register<DialogManager>(dialogs);
  locator.Register<ToastManager>(toasts);
  locator.Register<TooltipManager>(tooltips);
  locator.Register<ActionRegister>(actions);
  locator.Register<OnboardingManager>(onboarding);
  locator.Lend<LoadingOverlay>(*overlay.Get());
  dialogs->Initialize();
  navigation->Initialize();
}

void GameInterface::MakeOnboardingLayer() {
  SceneObject* place = tutorialPlace.Get();
  if (onboarding->HasLayer() || place == nullptr) {
    return;
  }
  onboarding->Attach(loop.Instantiate(OnboardingLayerView::AssetKey, place).Require<OnboardingLayerView>());
}

void GameInterface::MakeDeveloperTools() {
  SceneObject* layers = canvas.Get();
  if (debugMenu || layers == nullptr) {
    return;
  }
  // The menu's layer stands under the testers' overlay, as every layer made before it; the menu comes into it.
  SceneObject& menuLayer = loop.Instantiate("ScreenLayer", layers);
  menuLayer.SetName("DebugMenuLayer");
  testerOverlay = loop.Instantiate(Ombrel::TesterOverlayView::AssetKey, layers).Require<Ombrel::TesterOverlayView>();
  debugMenu =
      layers->AddBehaviour<DebugMenuOpener>([this, into = Ref<SceneObject>(menuLayer)]() -> DebugMenuViewController& {
        return loop.Instantiate(DebugMenuViewController::AssetKey, into.Get()).Require<DebugMenuViewController>();
      });
}

GameInterface::~GameInterface() {
  // The layers and what the pool holds go first, while the managers they were made with stand: the waits of their
  // behaviours end as they go, and the screens that resume then still find the navigation, the pool and the dialogs.
  for (const Ref<SceneObject>& made : {canvas, pooled}) {
    if (SceneObject* object = made.Get()) {
      object->Destroy();
    }
  }
  loop.DestroyPending();
}

}  // namespace Tavrin::Lumex
