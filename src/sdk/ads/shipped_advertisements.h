// The kinds of ad, controllers, providers and selectors that the game ships, in the order the ads service makes them.
#pragma once

#include "sdk/ads/advertisements_service.h"

namespace Ombrel {

struct SdkPlatforms;

AdvertisementsRegistry ShippedAdvertisements(const SdkPlatforms& platforms);

}  // namespace Ombrel
