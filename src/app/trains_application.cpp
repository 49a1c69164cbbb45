/*
 * OnPrepare puts the device, the server resolver, the game context and the build configuration
 * into the registry; OnInitializeAsync and OnGetUser later fetch the context back and write into
 * it. Preparation must therefore come first, since both dereference what they fetch. The user id
 * travels through the preferences: OnGetUser stores it and the next initialisation reads it.
 */
#include "app/trains_application.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "kernel/registry/instance_provider.h"
#include "platform/preferences.h"

namespace Tavrin::Lumex {

void GameContext::SetCountry(std::optional<std::string> code) {
  // Letters go through unsigned char because toupper is undefined for most negative values; "de"
  // becomes "DE".
  if (code) {
    std::ranges::transform(*code, code->begin(), [](unsigned char letter) { return std::toupper(letter); });
  }
  country = std::move(code);
}

TrainsApplication::TrainsApplication(ApplicationFlags flags, std::vector<std::string> traceSections, FrameLoop* loop,
                                     Preferences& preferences, DeviceInfo device, const IClock& clock)
    : ApplicationEngine(flags, std::move(traceSections), loop, clock),
      preferences(preferences),
      device(std::move(device)) {}

std::shared_ptr<IServer> LocalServerResolver::Find(const std::string& key, bool /*throwIfMissing*/) const {
  Log::Error("Server " + key + " not registered!");
  return nullptr;
}

std::vector<std::shared_ptr<IServer>> LocalServerResolver::GetAll() const {
  throw std::logic_error("LocalServerResolver.GetAll is not implemented");
}

void TrainsApplication::OnPrepare(ApplicationContext& context) {
  ApplicationEngine::OnPrepare(context);
  // The factories capture copies of the device's facts, so they do not depend on this object when
  // they run.
  context.RegisterSingleton<IDeviceInfo, DeviceInformation>(
      [facts = device] { return std::make_shared<DeviceInformation>(facts); });
  context.RegisterSingleton<IServerResolver, LocalServerResolver>();
  context.RegisterSingleton<IGameContext, GameContext>([identifier = device.UniqueIdentifier] {
    return std::make_shared<GameContext>(identifier, std::string(ApplicationIdentifier),
                                         std::string(ApplicationVersion));
  });
  context.RegisterSingleton<IBuildConfig, BuildConfig>();
}

Task<> TrainsApplication::OnInitializeAsync() {
  co_await ApplicationEngine::OnInitializeAsync();
  const auto context = Game();
  // -1 stands for no kept id, and the context's id is then left as it was, 0 in a new context.
  if (const std::int64_t stored = preferences.GetLong(UserIdPreference, -1); stored != -1) {
    context->SetUserID(stored);
  }
  const auto information = std::dynamic_pointer_cast<DeviceInformation>(InstanceProvider::Get<IDeviceInfo>());
  const std::string& country = information->Facts().Country;
  context->SetCountry(country.empty() ? std::nullopt : std::optional(country));
}

void TrainsApplication::OnGetUser(std::int64_t userId) {
  // The whole id is kept, so that the next start restores the same user; an id that fits 32 bits is stored as before.
  if (preferences.GetLong(UserIdPreference, -1) != userId) {
    preferences.SetLong(UserIdPreference, userId);
  }
  Game()->SetUserID(userId);
}

// Null if something other than a GameContext is registered as IGameContext, since the cast then
// fails.
std::shared_ptr<GameContext> TrainsApplication::Game() const {
  return std::dynamic_pointer_cast<GameContext>(InstanceProvider::Get<IGameContext>());
}

}  // namespace Tavrin::Lumex
