// Where an application registers its services while it starts, and what else it carries: its features, its
// analytics processors and the period of its "Runtime" timer. Making one destroys whatever registry the program had.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/types/ordered_map.h"
#include "kernel/log/analytics_log.h"
#include "kernel/registry/instance_locator.h"

namespace Tavrin {

class ApplicationContext;

// A feature and one of its stages, as "feature-stage".
struct FeatureStage {
  std::string FeatureKey;
  std::string StageKey;

  std::string ToString() const { return FeatureKey + "-" + StageKey; }
};

// A part of the application that prepares with it and is disposed when it stops.
class IFeature : public IDisposable {
 public:
  virtual std::string Key() const = 0;
  virtual void OnPrepare(ApplicationContext& context) = 0;
  virtual void OnPrepared() = 0;
};

class ApplicationContext {
 public:
  ApplicationContext();
  virtual ~ApplicationContext() = default;
  ApplicationContext(const ApplicationContext&) = delete;
  ApplicationContext& operator=(const ApplicationContext&) = delete;

  const std::shared_ptr<InstanceLocator>& Locator() const { return locator; }
  std::vector<std::shared_ptr<IFeature>>& Features() { return features; }
  OrderedMap<std::string, std::shared_ptr<IAnalyticsProcessor>>& AnalyticsProcessors() { return analyticsProcessors; }
  TimeSpan AppTimerInterval() const { return appTimerInterval; }
  void SetAppTimerInterval(TimeSpan interval) { appTimerInterval = interval; }

  // A new instance for every request.
  template <typename TInstance>
  InstanceContext<TInstance>& Register() {
    return locator->Register<TInstance>(CreationMode::Create, [] { return std::make_shared<TInstance>(); });
  }

  template <typename TInterface, typename TInstance>
  InstanceContext<TInstance>& Register() {
    return locator->Register<TInterface, TInstance>(CreationMode::Create, [] { return std::make_shared<TInstance>(); });
  }

  template <typename TInterface, typename TInstance, typename Factory>
  InstanceContext<TInstance>& Register(Factory factory) {
    return locator->Register<TInterface, TInstance>(CreationMode::Create, std::move(factory));
  }

  // One instance, made on the first request.
  template <typename TInstance>
  InstanceContext<TInstance>& RegisterSingleton() {
    return locator->Register<TInstance>(CreationMode::Singleton, [] { return std::make_shared<TInstance>(); });
  }

  template <typename TInstance, typename Factory>
  InstanceContext<TInstance>& RegisterSingleton(Factory factory) {
    return locator->Register<TInstance>(CreationMode::Singleton, std::move(factory));
  }

  template <typename TInterface, typename TInstance>
  InstanceContext<TInstance>& RegisterSingleton() {
    return locator->Register<TInterface, TInstance>(CreationMode::Singleton,
                                                    [] { return std::make_shared<TInstance>(); });
  }

  template <typename TInterface, typename TInstance, typename Factory>
  InstanceContext<TInstance>& RegisterSingleton(Factory factory) {
    return locator->Register<TInterface, TInstance>(CreationMode::Singleton, std::move(factory));
  }

  // Instances recycled through a pool; a handed-back one is Reset before it waits again.
  template <typename TInstance>
    requires std::is_base_of_v<IPoolable, TInstance>
  InstanceContext<TInstance>& RegisterPoolable() {
    return locator->Register<TInstance>(
        CreationMode::Pool, [] { return std::make_shared<TInstance>(); },
        [](TInstance& instance) { instance.Reset(); });
  }

 private:
  std::shared_ptr<InstanceLocator> locator;
  std::vector<std::shared_ptr<IFeature>> features;
  OrderedMap<std::string, std::shared_ptr<IAnalyticsProcessor>> analyticsProcessors;
  TimeSpan appTimerInterval = TimeSpan::FromSeconds(10);
};

}  // namespace Tavrin
