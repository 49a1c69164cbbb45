// The base of the library's services whose real work needs the player's stored data: each waits for the data
// service's default cloud container and starts its work once the container is there, and again at every later start
// of that container, such as after a profile switch.
#pragma once

#include "base/async/event.h"
#include "sdk/core/core_service.h"

namespace Ombrel {

class DataRequiredService : public CoreService {
 public:
  bool IsDataLoaded() const { return isDataLoaded; }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

  // May run more than once in a service's life.
  virtual void InitializeWithData() = 0;

 private:
  void OnDataLoaded();

  bool isDataLoaded = false;
  Tavrin::Subscription containerInitialized;
};

}  // namespace Ombrel
