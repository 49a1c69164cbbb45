#include "kernel/registry/instance_provider.h"

#include <mutex>

#include "kernel/async/worker.h"

namespace Tavrin {
namespace {

struct Published {
  std::mutex Mutex;
  std::shared_ptr<InstanceLocator> Locator;
};

// Before any application exists the program has an empty registry. Never destroyed: services may be asked for while
// other statics are destroyed.
Published& Current() {
  static auto* published = new Published{{}, std::make_shared<InstanceLocator>()};
  return *published;
}

std::shared_ptr<InstanceLocator> Exchange(std::shared_ptr<InstanceLocator> locator) {
  const std::scoped_lock lock(Current().Mutex);
  return std::exchange(Current().Locator, std::move(locator));
}

}  // namespace

void InstanceProvider::SetLocator(std::shared_ptr<InstanceLocator> locator) {
  Exchange(std::move(locator));
}

std::shared_ptr<InstanceLocator> InstanceProvider::Locator() {
  const std::scoped_lock lock(Current().Mutex);
  return Current().Locator;
}

bool InstanceProvider::IsReady() {
  return Locator() != nullptr;
}

std::shared_ptr<InstanceLocator> InstanceProvider::Required() {
  auto locator = Locator();
  if (!locator) {
    throw InvalidOperationError("No service registry is published yet.");
  }
  return locator;
}

void InstanceProvider::Clear(int percent) {
  if (const auto locator = Locator()) {
    locator->Trim(percent);
  }
}

void InstanceProvider::Reset() {
  if (const auto previous = Exchange(std::make_shared<InstanceLocator>())) {
    previous->Dispose();
  }
}

void InstanceProvider::Destroy() {
  WorkerFactory::Destroy();
  if (const auto previous = Exchange(nullptr)) {
    previous->Dispose();
  }
}

}  // namespace Tavrin
