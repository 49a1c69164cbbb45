/*
 * Builds the episode tables, the graph service, its three plugins and the map's episode creator,
 * then connects them to the server. The service keeps pointers to the plugins held here, so this
 * object must stay in place while the service is used.
 */
#include "server/episode/episode_wiring.h"

namespace Tavrin::Lumex {

EpisodeWiring::EpisodeWiring(ServerParts& parts, EconomyWiring& economy, MapWiring& maps, MineWiring& mines,
                             LevelWiring& levels)
    : Episodes(parts.Table("EpisodesTable")),
      Quests(parts.Table("QuestTable")),
      OnboardingSteps(parts.Table("OnboardingStepTable")),
      GraphRewards(parts.Table("GraphRewardTable")),
      Service(Episodes, parts.Definitions),
      QuestPlugin(Quests, economy.Collector, parts.Definitions, parts.Environment.Analytics),
      OnboardingPlugin(OnboardingSteps, Episodes, parts.Definitions, parts.Environment.Analytics,
                       {[&mines](Session& session, const OnboardingStep& step) {
                         // Captured by reference, so the mine wiring must outlive the onboarding
                         // plugin.
                         mines.Service.OnStepCompleted(session, step.StepId);
                       }}),
      RewardPlugin(GraphRewards, levels.Rewards, levels.Experience, parts.Definitions),
      Creator(Service, maps.Maps) {
  parts.Keep(Episodes);
  parts.Keep(Quests);
  parts.Keep(OnboardingSteps);
  parts.Keep(GraphRewards);
  Service.RegisterPlugin(QuestPlugin);
  Service.RegisterPlugin(OnboardingPlugin);
  Service.RegisterPlugin(RewardPlugin);
  parts.Serve(Service);
  // Comes after the plugins are registered, because a new map's start nodes need them.
  maps.Creator.AddDestinations(Creator);
}

}  // namespace Tavrin::Lumex
