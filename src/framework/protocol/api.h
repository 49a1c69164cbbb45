// The client API of a feature keeps its state, tests preconditions before it sends and mirrors the server's change
// after a successful answer. It owns its facade:
//
//   class MineApi final : public AApi<MineServiceFacade>, public IMineApi {
//    public:
//     explicit MineApi(ClientServices services) : AApi(MineServiceFacade(std::move(services))) {
//       serviceFacade.RegisterContextDataAction<MineChangeData>([this](const MineChangeData& change) { ... });
//     }
//   };
//
// The update loop gives each API its Update in turn.
#pragma once

#include <string>
#include <vector>

#include "base/date_time.h"
#include "framework/services/log_manager.h"

namespace Tavrin {

class IApi {
 public:
  virtual ~IApi() = default;

  virtual void Update() = 0;
  virtual void OnQuit() = 0;
  virtual void OnPause(bool isPaused) = 0;
};

template <typename TServiceFacade>
class AApi : public IApi {
 public:
  void Update() final { OnUpdate(); }
  void OnQuit() override {}
  void OnPause(bool) override {}

 protected:
  template <typename... Arguments>
  explicit AApi(Arguments&&... facadeArguments) : serviceFacade(std::forward<Arguments>(facadeArguments)...) {}

  virtual void OnUpdate() {}

  TServiceFacade serviceFacade;
};

// Every 100 ms of scaled game time, updates the APIs in registration order, one a frame. An API that fails is logged
// and the others go on being updated.
class ApiUpdateLoop {
 public:
  static constexpr TimeSpan Pause = TimeSpan::FromMilliseconds(100);

  void Add(IApi& api) { apis.push_back(&api); }

  // Called once a frame with the scaled time since the last.
  void OnFrame(TimeSpan elapsed);

  void OnPause(bool isPaused);
  void OnQuit();

 private:
  Logger logger = LogManager::GetLogger("ApiUpdateLoop");
  std::vector<IApi*> apis;
  TimeSpan waited;
  std::size_t next = 0;
  bool updating = false;
};

}  // namespace Tavrin
