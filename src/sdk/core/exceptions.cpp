#include "sdk/core/exceptions.h"

#include <atomic>

#include "base/report.h"
#include "base/strings.h"
#include "sdk/data/property_tree.h"

namespace Ombrel {

namespace {

std::atomic<bool> throwExceptions = false;
std::shared_ptr<JsonProperty> throwExceptionsProperty;
Tavrin::Subscription following;

void Apply(const std::string& value) {
  throwExceptions = Tavrin::ToLower(value) == "true";
}

}  // namespace

Tavrin::Event<const std::exception&>& Exceptions::WouldThrow() {
  static Tavrin::Event<const std::exception&> event;
  return event;
}

void Exceptions::Initialize(const std::shared_ptr<PropertyTree>& diagnostics) {
  auto property = diagnostics ? diagnostics->GetProperty("throwExceptions") : nullptr;
  if (!property) {
    property = std::make_shared<JsonProperty>("true");
  }
  throwExceptionsProperty = property;
  following = property->ValueChanged.Subscribe(Apply);
  Apply(property->Value());
}

void Exceptions::Deinitialize() {
  following.Reset();
  throwExceptionsProperty.reset();
}

bool Exceptions::ThrowsExceptions() {
  return throwExceptions;
}

void Exceptions::NotThrown(const std::exception& error) {
  WouldThrow().Raise(error);
  Tavrin::ReportError(std::string("Exception has not been thrown! ") + error.what());
}

void Semaphore::Raise() {
  if (value++ == 0) {
    Locked.Raise();
  }
}

void Semaphore::Release() {
  if (value == 0) {
    Exceptions::Throw(std::logic_error("Semaphore exception: Value is 0 when trying to release"));
    return;
  }
  if (--value == 0) {
    Unlocked.Raise();
  }
}

}  // namespace Ombrel
