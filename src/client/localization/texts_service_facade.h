// The client's end of the texts service: the player's language as the game server keeps it. The texts themselves come
// from the library's localisation, which sends nothing.
#pragma once

#include "framework/protocol/service_facade.h"
#include "model/localization/language.h"

namespace Tavrin::Lumex {

class TextsServiceFacade final : public FeatureFacade<LocalizationActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

}  // namespace Tavrin::Lumex
