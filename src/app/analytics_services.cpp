/*
 * Connects the library's registry of services to the game's analytics: it collects the vendors,
 * reads the consent name, describes the device and builds the game server's service. That service
 * is given functions for its sinks and its consent, so both are looked up again at each call,
 * while the consent name is read once, as the service is made.
 */
#include "app/analytics_services.h"

#include "sdk/analytics/attribution_milestones.h"
#include "sdk/analytics/devtodev.h"
#include "sdk/analytics/firebase.h"
#include "sdk/core/core.h"
#include "sdk/privacy/consent_service.h"

namespace Tavrin::Lumex {

std::vector<std::shared_ptr<Kestro::IAnalyticsSink>> LibrarySinks() {
  std::vector<std::shared_ptr<Kestro::IAnalyticsSink>> sinks;
  // A vendor that the library does not have comes back null and is left out, so the list holds no
  // null sinks and may be empty.
  const auto add = [&sinks](std::shared_ptr<Kestro::IAnalyticsSink> sink) {
    if (sink) {
      sinks.push_back(std::move(sink));
    }
  };
  add(Ombrel::Core::GetService<Ombrel::FirebaseService>());
  add(Ombrel::Core::GetService<Kestro::DevToDevAnalyticsService>());
  add(Ombrel::Core::GetService<Ombrel::AppsFlyerAnalyticsService>());
  return sinks;
}

std::string LibraryConsentServiceIdentifier() {
  const auto config = Ombrel::Core::IsInitialized() ? Ombrel::Core::Config() : nullptr;
  const auto identifier = config ? config->GetProperty("analytics/consentServiceIdentifier") : nullptr;
  return identifier ? std::string(identifier->Value()) : std::string();
}

Kestro::DeviceInfo StartupDeviceInfo(const DeviceInfo& device, const GraphicsDevice& graphics) {
  Kestro::DeviceInfo described = Kestro::ReadDeviceInfo(device, Kestro::SystemLanguageName(device.Language));
  described.GPUName = graphics.Renderer;
  described.GPUMemoryMb = graphics.MemoryMb;
  described.ShaderLevel = graphics.ShaderLevel;
  return described;
}

std::shared_ptr<Kestro::KsAnalyticsService> MakeServerAnalyticsService(const IClock& clock,
                                                                       DispatcherThreading& mainThread) {
  // The clock and the main thread are handed over by address, and a lambda holds the thread by
  // reference, so both must outlive the service.
  auto service = std::make_shared<Kestro::KsAnalyticsService>(
      Kestro::KsAnalyticsService::Dependencies{
          .Clock = &clock,
          .MainThread = &mainThread,
          .IsMainThread = [&mainThread] { return mainThread.IsMainThread(); },
          .Consent = [] { return Ombrel::Core::GetService<Ombrel::IConsentService>().get(); },
          .FindSinks = [] { return LibrarySinks(); }},
      Kestro::KsAnalyticsServiceSettings{});
  service->SetConsentServiceIdentifier(LibraryConsentServiceIdentifier());
  return service;
}

}  // namespace Tavrin::Lumex
