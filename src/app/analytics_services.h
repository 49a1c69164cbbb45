// The game's two analytics services over the publisher's vendors: the client's, and the one of the game server inside
// the program, which is an instance of its own so that the server's events carry the server's header.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "engine/qt/graphics_renderer.h"
#include "framework/host/dispatcher_threading.h"
#include "platform/device_info.h"
#include "sdk/analytics/analytics_events.h"
#include "sdk/analytics/analytics_service.h"

namespace Tavrin::Lumex {

// The library's vendors that analytics delivers to, in the order they are told: the first analytics vendor, the
// second, and the attribution milestones.
std::vector<std::shared_ptr<Kestro::IAnalyticsSink>> LibrarySinks();

// The consent platform's name of the analytics vendor, from the library's configuration; empty before it has started.
std::string LibraryConsentServiceIdentifier();

// The device as the start-up event describes it: the platform's facts, the system's language by its name ("English")
// and the graphics device that draws the window.
Kestro::DeviceInfo StartupDeviceInfo(const DeviceInfo& device, const GraphicsDevice& graphics);

// The game server's service: its events wait for the player's consent as the client's do, and reach the same vendors
// on the main thread. It has no translator, no debug calls and no map of its own.
std::shared_ptr<Kestro::KsAnalyticsService> MakeServerAnalyticsService(const IClock& clock,
                                                                       DispatcherThreading& mainThread);

}  // namespace Tavrin::Lumex
