// A client API whose copy goes stale at a time that its loads set, and which then loads it again in the background,
// from the update loop: never while a load runs, and not before the time. A reload that fails leaves the copy as it
// was, and its load sets when the next one is tried.
#pragma once

#include <optional>

#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "base/clock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"

namespace Tavrin {

template <typename TServiceFacade>
class AReloadingApi : public AApi<TServiceFacade>, public Lifetime {
 public:
  virtual Task<Result> Load() = 0;

 protected:
  explicit AReloadingApi(ClientServices services) : AApi<TServiceFacade>(services), clock(services.Clock) {}

  void OnUpdate() override {
    if (loading || !nextLoad || clock.UtcNow() < *nextLoad) {
      return;
    }
    Detach(ReloadInBackground());
  }

  const IClock& clock;
  // Set by a load while it runs.
  bool loading = false;
  // When the next reload is due; none while the copy does not go stale.
  std::optional<DateTime> nextLoad;

 private:
  Task<> ReloadInBackground() { static_cast<void>(co_await Load()); }
};

}  // namespace Tavrin
