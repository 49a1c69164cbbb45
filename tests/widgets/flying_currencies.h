// The particles that fly a reward's currencies into their counters, over a test's interface and with a seeded chance.
#pragma once

#include <random>

#include "framework/content/version_content.h"
#include "support/interface_fixture.h"
#include "widgets/visuals/currency_particles.h"

namespace Tavrin::Lumex::Testing {

struct FlyingCurrencies {
  explicit FlyingCurrencies(Interface& ui)
      : emitter(ui.pool, ui.loop.Instantiate("ToastLayer", &ui.canvas),
                [this](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }) {}
  FlyingCurrencies(const FlyingCurrencies&) = delete;
  FlyingCurrencies& operator=(const FlyingCurrencies&) = delete;

  // The currencies whose particles fly; one the definitions lack is left out.
  VersionContent definitions{1};
  std::mt19937 random{7};
  ParticleEmitterComponent emitter;
  ParticleManager particles{emitter, definitions};
};

}  // namespace Tavrin::Lumex::Testing
