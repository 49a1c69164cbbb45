// The services that the library's core starts and stops: synchronous ones, which are done when `Initialize` returns,
// and asynchronous ones, which report the end of their start and stop by events.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/async/event.h"

namespace Ombrel {

class ICoreService {
 public:
  virtual ~ICoreService() = default;

  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;

  // The class's full name, as configuration names it.
  virtual std::string ServiceTypeName() const;
};

class IAsyncCoreService : public virtual ICoreService {
 public:
  Tavrin::Event<> WillInitialize;
  Tavrin::Event<> InitializationSucceeded;
  Tavrin::Event<> InitializationFailed;
  Tavrin::Event<> WillDeinitialize;
  Tavrin::Event<> Deinitialized;
};

class CoreService : public virtual ICoreService {
 public:
  bool IsInitialized() const override { return initialized; }

  // Warns, and does nothing, when the service is started already.
  void Initialize() final;
  void Deinitialize() final;

 protected:
  virtual void OnInitialize() {}
  virtual void OnDeinitialize() {}

 private:
  bool initialized = false;
};

class AsyncCoreService : public IAsyncCoreService {
 public:
  bool IsInitialized() const override { return initialized; }
  void Initialize() final;
  void Deinitialize() final;

 protected:
  // Each calls its callback once, when it is done, on the main thread.
  virtual void OnInitialize(std::function<void(bool)> done) = 0;
  virtual void OnDeinitialize(std::function<void()> done) = 0;

 private:
  bool initialized = false;
};

}  // namespace Ombrel
