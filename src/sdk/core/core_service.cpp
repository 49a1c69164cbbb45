#include "sdk/core/core_service.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "base/types/type_table.h"
#include "sdk/core/log.h"

namespace Ombrel {

std::string ICoreService::ServiceTypeName() const {
  return Tavrin::ShortTypeName(typeid(*this));
}

void CoreService::Initialize() {
  if (initialized) {
    Log::WarningFormat("Cannot initialize service of type '{}'. It's already initialized.", ServiceTypeName());
    return;
  }
  OnInitialize();
  initialized = true;
}

void CoreService::Deinitialize() {
  if (!initialized) {
    Log::WarningFormat("Cannot deinitialize service of type '{}'. It is not initialized.", ServiceTypeName());
    return;
  }
  OnDeinitialize();
  initialized = false;
}

void AsyncCoreService::Initialize() {
  if (initialized) {
    Log::WarningFormat("Cannot initialize service of type '{}'. It's already initialized.", ServiceTypeName());
    return;
  }
  WillInitialize.Raise();
  OnInitialize([this](bool succeeded) {
    initialized = succeeded;
    (succeeded ? InitializationSucceeded : InitializationFailed).Raise();
  });
}

void AsyncCoreService::Deinitialize() {
  if (!initialized) {
    Log::WarningFormat("Cannot deinitialize service of type '{}'. It is not initialized.", ServiceTypeName());
    Deinitialized.Raise();
    return;
  }
  WillDeinitialize.Raise();
  OnDeinitialize([this] {
    initialized = false;
    Deinitialized.Raise();
  });
}

}  // namespace Ombrel
