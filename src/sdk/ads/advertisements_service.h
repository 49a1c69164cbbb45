// The ads service. At its start it makes one unit controller for each kind of result that the program has a
// controller class for, hands each its selector and its providers, and carries events of fullscreen ads from unit to
// unit. What the program offers (kinds, controller, provider and selector classes) is an explicit, ordered registry:
// the order of its lists is the order in which controllers and providers are made.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/date_time.h"
#include "sdk/ads/ad_contracts.h"
#include "sdk/ads/advertisements_config.h"
#include "sdk/core/core_service.h"
#include "sdk/core/program_class.h"

namespace Tavrin {
class FrameLoop;
}

namespace Ombrel {

// The waits of the ads units: a frame, a span of real time, and the real time since the start for the logs.
class IAdsTiming {
 public:
  virtual ~IAdsTiming() = default;

  virtual Tavrin::Task<> NextFrame() = 0;
  // Ends with TaskCancelled when the token is cancelled first.
  virtual Tavrin::Task<> Delay(Tavrin::TimeSpan span, Tavrin::CancellationToken token) = 0;
  virtual double SecondsSinceStartup() const = 0;
};

// The frame loop's frames and real time.
class FrameLoopAdsTiming final : public IAdsTiming {
 public:
  explicit FrameLoopAdsTiming(Tavrin::FrameLoop& loop) : loop(loop) {}

  Tavrin::Task<> NextFrame() override;
  Tavrin::Task<> Delay(Tavrin::TimeSpan span, Tavrin::CancellationToken token) override;
  double SecondsSinceStartup() const override;

 private:
  Tavrin::FrameLoop& loop;
};

// The classes of the program that the ads service makes, per kind of result, in order.
class AdvertisementsRegistry {
 public:
  struct ProviderClass {
    std::string Name;
    bool IsDummy = false;
    // May throw; the class is then left out.
    std::function<std::shared_ptr<IAdState>()> Create;
  };
  using ControllerClass = ProgramClass<IAdUnitControllerBase>;
  using SelectorClass = ProgramClass<ISelectorMarker>;
  struct Kind {
    std::type_index Type;
    AdResultKindInfo Info;
    std::vector<ControllerClass> Controllers;
    std::vector<ProviderClass> Providers;
    std::vector<SelectorClass> Selectors;
  };

  // A kind of result, in the program's order; a kind is added by its first mention too.
  template <AdResultKind T>
  Kind& AddKind() {
    return KindOf(typeid(T), {std::string(T::ShortName), std::string(T::FullName), std::string(T::AdUnitName)});
  }

  template <AdResultKind T, typename Controller>
  void AddController(std::string className) {
    AddKind<T>().Controllers.push_back({std::move(className), [] { return std::make_shared<Controller>(); }});
  }

  template <AdResultKind T>
  void AddProvider(std::string className, bool isDummy, std::function<std::shared_ptr<IAdUnitProvider<T>>()> create) {
    AddKind<T>().Providers.push_back({std::move(className), isDummy, [create = std::move(create)] {
                                        return std::static_pointer_cast<IAdState>(create());
                                      }});
  }
  template <AdResultKind T, typename Provider>
  void AddProvider(std::string className) {
    AddProvider<T>(std::move(className), std::derived_from<Provider, IDummyProvider>,
                   [] { return std::make_shared<Provider>(); });
  }

  // `className` is the stored name, arity mark included.
  template <AdResultKind T, typename Selector>
  void AddSelector(std::string className) {
    AddKind<T>().Selectors.push_back({std::move(className), [] { return std::make_shared<Selector>(); }});
  }

  const std::vector<Kind>& Kinds() const { return kinds; }
  const Kind* Find(std::type_index type) const;
  // Whether any kind has a selector class of that stored name.
  bool HasSelectorClass(std::string_view name) const;
  bool HasDummyProviders() const;

 private:
  Kind& KindOf(std::type_index type, AdResultKindInfo info);

  std::vector<Kind> kinds;
};

class AdvertisementsService;

// Prepares one provider with the configured time-out.
class AdvertisementsExtensions {
 public:
  // The provider once it is ready; none when it failed to prepare, timed out or the token was cancelled.
  template <AdResultKind T>
  static Tavrin::Task<std::shared_ptr<IAdUnitProvider<T>>> PrepareAsync(std::shared_ptr<IAdUnitProvider<T>> provider,
                                                                        std::string placement,
                                                                        Tavrin::CancellationToken token = {}) {
    const std::shared_ptr<IAdState> prepared = co_await PrepareState(
        provider, [provider](std::string where) { provider->Prepare(std::move(where)); },
        [weak = std::weak_ptr<IAdUnitProvider<T>>(provider)] {
          const auto held = weak.lock();
          return held && held->IsReady();
        },
        std::string(T::ShortName), std::move(placement), std::move(token));
    co_return prepared ? provider : nullptr;
  }

  // "(time=12.50s)".
  static std::string TimeSinceStartup();

  // The service whose timing and configuration the preparations use; none outside a started service.
  static void Use(AdvertisementsService* service);
  static AdvertisementsService* Service();

 private:
  static Tavrin::Task<std::shared_ptr<IAdState>> PrepareState(std::shared_ptr<IAdState> provider,
                                                              std::function<void(std::string)> prepare,
                                                              std::function<bool()> isReady, std::string kindName,
                                                              std::string placement, Tavrin::CancellationToken token);
};

// What the service needs of its surroundings.
struct AdvertisementsHost {
  AdvertisementsRegistry Registry;
  // The waits of the units; required.
  std::shared_ptr<IAdsTiming> Timing;
  // The service's settings; none takes the library configuration's node, or the defaults without one.
  std::function<std::shared_ptr<AdvertisementsConfigNode>()> Configuration;
};

class AdvertisementsService final : public CoreService, public IAdvertisementsService {
 public:
  static constexpr std::string_view ClassName = "Ombrel.Advertisements.AdvertisementsService";
  static constexpr std::string_view Identity = "Ombrel.Advertisements.IAdvertisementsService";
  static constexpr std::string_view DefaultPlacement = "default";

  explicit AdvertisementsService(AdvertisementsHost host);
  ~AdvertisementsService() override;

  std::string ServiceTypeName() const override { return std::string(ClassName); }

  // The selector of the kind from its configuration, the fallback where that names no class; none only when the
  // program has no fallback selector either. Throws when the kind has no configuration or no selector name.
  template <AdResultKind T>
  std::shared_ptr<ISelector<T>> GetSelector() {
    return std::dynamic_pointer_cast<ISelector<T>>(CreateSelector(typeid(T), T::ShortName, T::FullName));
  }

  // Delivers the event to every controller that handles it, then tells `FullscreenAdShown` of the two fullscreen
  // events. A handler's failure reaches the caller.
  template <typename TEvent>
  void RaiseEvent() {
    RaiseEventOf(
        typeid(TEvent), [] { return std::make_shared<TEvent>(); },
        [](const std::shared_ptr<IAdUnitControllerBase>& controller,
           const std::shared_ptr<IAdEvent>& event) -> std::function<void()> {
          const auto handler = std::dynamic_pointer_cast<IAdEventHandler<TEvent>>(controller);
          if (!handler) {
            return {};
          }
          return [weak = std::weak_ptr<IAdEventHandler<TEvent>>(handler), event] {
            if (const auto live = weak.lock()) {
              live->OnAdEvent(static_cast<const TEvent&>(*event));
            }
          };
        });
  }

  // The kinds of result that have a controller class, in registry order.
  std::vector<AdResultKindInfo> GetAdResultTypes() const;
  // "AdUnitController<IBannerAdResult>" and the like.
  static std::string GetTypeLabel(std::string_view className, std::string_view argument = {});

  const AdvertisementsRegistry& Registry() const { return host.Registry; }
  IAdsTiming& Timing() const { return *host.Timing; }
  // The settings, loaded at the start and kept.
  std::shared_ptr<AdvertisementsConfigNode> ConfigurationNode();
  bool DebugProviderStateChanges() const { return configNode && configNode->debugProviderStateChanges; }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;
  std::shared_ptr<IAdUnitControllerBase> GetControllerOfKind(std::type_index kind, std::string_view shortName) override;

 private:
  using Bind = std::function<std::function<void()>(const std::shared_ptr<IAdUnitControllerBase>&,
                                                   const std::shared_ptr<IAdEvent>&)>;

  std::shared_ptr<ISelectorMarker> CreateSelector(std::type_index kind, std::string_view shortName,
                                                  std::string_view fullName);
  void RaiseEventOf(std::type_index type, const std::function<std::shared_ptr<IAdEvent>()>& make, const Bind& bind);
  std::shared_ptr<IAdUnitControllerBase> CreateController(const AdvertisementsRegistry::Kind& kind);

  // The kept event of a kind and the calls that deliver it, made at its first raise.
  struct Handlers {
    std::shared_ptr<IAdEvent> Event;
    std::vector<std::function<void()>> Calls;
  };

  AdvertisementsHost host;
  std::shared_ptr<AdvertisementsConfigNode> configNode;
  bool tableMade = false;
  std::vector<std::pair<std::type_index, std::shared_ptr<IAdUnitControllerBase>>> controllers;
  std::map<std::type_index, Handlers> handlers;
  Tavrin::Subscription quitSubscription;
};

}  // namespace Ombrel
