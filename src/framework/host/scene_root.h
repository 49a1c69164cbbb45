// The root of the game's scene: it runs the start-up in fixed phases, opens and closes the windows in which client APIs
// and other dependencies may be registered, initialises the scene's managers in their order, and then gives the APIs
// their updates, one a frame. The game's own root derives from it and fills the phases.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/async/task.h"
#include "framework/host/common_locator.h"
#include "framework/host/dispatcher_threading.h"
#include "framework/protocol/api.h"

namespace Tavrin {

// A manager of the scene: assets, pool, audio, dialogs, navigation and the like. It gets frames once it is ready.
class ASceneObjectManager {
 public:
  virtual ~ASceneObjectManager() = default;

  virtual Task<> Initialize() = 0;

  // A manager that does more here does it first, then calls this.
  virtual Task<> PostInitialize() {
    postInitializationCompleted = true;
    return CompletedTask();
  }

  bool PostInitializationCompleted() const { return postInitializationCompleted; }

  // The game is quitting; nothing waits for what a manager starts here. A game that is driven plays on after it.
  virtual void OnQuit() {}
  // The program ends, and the root goes with it; nothing waits for what a manager starts here.
  virtual void OnEnd() {}

  void Frame() {
    if (postInitializationCompleted) {
      OnUpdate();
    }
  }

 protected:
  virtual void OnUpdate() {}

 private:
  bool postInitializationCompleted = false;
};

class ARoot {
 public:
  virtual ~ARoot() { ReleaseApis(); }

  // Each phase waits for the one before; a failure ends the start-up where it happened.
  Task<> Start();

  // Once a frame, with the scaled time since the last.
  void OnFrame(TimeSpan elapsed);
  void OnPause(bool isPaused) { apiLoop.OnPause(isPaused); }
  // The APIs first, then the managers in their order.
  void OnQuit();
  // The managers in their order.
  void OnEnd();

 protected:
  ARoot(CommonLocator& locator, std::vector<ASceneObjectManager*> managers)
      : locator(locator), managers(std::move(managers)) {}

  virtual Task<> PreInitialize() = 0;
  virtual Task<> RegisterApis() = 0;
  virtual Task<> InitializePlatformServices() = 0;
  // The base post-initialises the managers; an override runs it first.
  virtual Task<> PostInitialize();

  // Only inside RegisterApis.
  template <typename TApiFace, typename TApi>
    requires std::is_base_of_v<IApi, TApi> && std::is_base_of_v<TApiFace, TApi>
  void RegisterApi(std::shared_ptr<TApi> api) {
    RegisterApi(api, [api](CommonLocator& locator) { locator.Register<TApiFace>(std::shared_ptr<TApiFace>(api)); });
  }
  // The same for an API that `registerFace` registers in the locator under the type it is found by.
  void RegisterApi(std::shared_ptr<IApi> api, const std::function<void(CommonLocator&)>& registerFace) {
    if (!canRegisterApi) {
      throw std::logic_error("Registering APIs is not valid here, call it only inside RegisterApis method");
    }
    apiLoop.Add(*api);
    apis.push_back(api);
    registerFace(locator);
  }

  // Only from the start of start-up to the end of its post-initialisation.
  template <typename T>
  void RegisterDependency(std::shared_ptr<T> dependency) {
    if (!canRegisterDependency) {
      throw std::logic_error("Registering dependencies is not valid here, call it only inside initialization methods");
    }
    locator.Register<T>(std::move(dependency));
  }

  // The same for a part that the root itself owns and keeps for as long as the locator may hand it out.
  template <typename T>
  void LendDependency(T& dependency) {
    if (!canRegisterDependency) {
      throw std::logic_error("Registering dependencies is not valid here, call it only inside initialization methods");
    }
    locator.Lend<T>(dependency);
  }

  CommonLocator& Locator() { return locator; }

  // Lets go of the registered APIs, the last registered first, since an API may be made with one registered before
  // it. A root whose APIs were made with its own parts calls it before those parts go.
  void ReleaseApis() {
    while (!apis.empty()) {
      apis.pop_back();
    }
  }

 private:
  CommonLocator& locator;
  std::vector<ASceneObjectManager*> managers;
  std::vector<std::shared_ptr<IApi>> apis;
  ApiUpdateLoop apiLoop;
  bool canRegisterApi = false;
  bool canRegisterDependency = false;
  bool started = false;
};

}  // namespace Tavrin
