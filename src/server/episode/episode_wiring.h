// The episodes: the graph service with its quest, onboarding and reward plugins, and the creator that gives each new
// map its episode.
#pragma once

#include "server/episode/episode_service.h"
#include "server/episode/onboarding_plugin.h"
#include "server/episode/quest_plugin.h"
#include "server/episode/reward_plugin.h"
#include "server/host/economy_wiring.h"
#include "server/level/level_wiring.h"
#include "server/map/map_wiring.h"
#include "server/mine/mine_wiring.h"

namespace Tavrin::Lumex {

struct EpisodeWiring {
  EpisodeWiring(ServerParts& parts, EconomyWiring& economy, MapWiring& maps, MineWiring& mines, LevelWiring& levels);

  EpisodeRepository Episodes;
  QuestRepository Quests;
  OnboardingStepRepository OnboardingSteps;
  GraphRewardRepository GraphRewards;
  EpisodeService Service;
  QuestServerPlugin QuestPlugin;
  OnboardingServerPlugin OnboardingPlugin;
  RewardServerPlugin RewardPlugin;
  EpisodeCreator Creator;
};

}  // namespace Tavrin::Lumex
