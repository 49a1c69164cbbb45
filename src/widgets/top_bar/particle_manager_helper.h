// Turns a reward, or a list of currency amounts, into the entries of the flying-currency animation, each with the
// point it flies to: the widget of its currency, or a point the caller names. A currency that no widget bar shows
// flies to the layer's origin rather than being left out.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "base/async/task.h"
#include "model/common/definition_set.h"
#include "model/train/train.h"
#include "widgets/top_bar/currency_widgets_manager.h"
#include "widgets/visuals/currency_particles.h"

namespace Tavrin::Lumex::ParticleManagerHelper {

// Every widget the reward flies to is shown before any position is read, since a widget joining a top bar moves the
// widgets beside it. An unknown currency is logged and left out. Without widgets every entry flies to the origin.
// The definitions are held by pointer, as a coroutine outlives its arguments' references; without them nothing flies.
Task<std::vector<AnimationCurrencyCollectData>> ConvertRewardToAnimationCurrencyCollectData(
    Reward reward, const DefinitionSet* definitions, CurrencyWidgetsManager* widgets);

// Each entry flies to `endPosition`, or to its currency's widget where that is the origin.
Task<std::vector<AnimationCurrencyCollectData>> ConvertRewardToAnimationCurrencyCollectData(
    Price reward, glm::vec2 endPosition, const DefinitionSet* definitions, CurrencyWidgetsManager* widgets);

// Shows the currency's widget where a widget bar can show it.
Task<> EnsureEndPositionSpawned(CurrencyDefinition definition, CurrencyWidgetsManager* widgets);
// Where the currency's widget stands; the origin where none does.
Task<glm::vec2> GetEndPositionOfCurrencyParticle(CurrencyDefinition definition, CurrencyWidgetsManager* widgets);

}  // namespace Tavrin::Lumex::ParticleManagerHelper
