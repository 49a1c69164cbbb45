// The client's side of the battle pass: the player's pass and its season as last answered, kept moving between answers
// by the same season rules as the server (with a 10-second lead on the season's end), a claim or purchase tested
// against that copy before it is sent, the cached balances mirrored after a purchase, and four small values that the
// battle pass screens keep in the preferences.
#pragma once

#include <memory>
#include <optional>

#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "client/level/player_level_api.h"
#include "client/map/continent_api.h"
#include "client/reward/reward_api.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "framework/services/log_manager.h"
#include "model/battle_pass/battle_pass.h"
#include "platform/preferences.h"
#include "sdk/analytics/analytics_service.h"

namespace Tavrin::Lumex {

// Which of a stage's two rewards a claim takes.
enum class StageTracks { None = 0, Free = 1, Paid = 2, Both = Free | Paid };

constexpr StageTracks TracksOf(bool free, bool paid) {
  return static_cast<StageTracks>((free ? 1 : 0) | (paid ? 2 : 0));
}
constexpr bool TakesFree(StageTracks tracks) {
  return (static_cast<int>(tracks) & static_cast<int>(StageTracks::Free)) != 0;
}
constexpr bool TakesPaid(StageTracks tracks) {
  return (static_cast<int>(tracks) & static_cast<int>(StageTracks::Paid)) != 0;
}

// Whether the player watched a video for the claim.
enum class ClaimVideo { NotWatched, Watched };

class BattlePassServiceFacade final : public FeatureFacade<BattlePassActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

// The player's pass and the season it follows; the model holds its own copy of the pass, and its season's definition
// outlives a content reload that replaces the definitions under it.
struct BattlePassModel {
  Lumex::BattlePass BattlePass;
  std::shared_ptr<const BattlePassDefinition> Definition;
};

// What the battle pass screens, the shop and the destination screens ask of the pass.
class IBattlePassApi {
 public:
  virtual ~IBattlePassApi() = default;

  // None before the first successful load.
  virtual const std::optional<BattlePassModel>& BpModel() const = 0;
  virtual Task<Result> Load(bool shouldReloadExpired) = 0;
  virtual Task<BattlePassClaimResult> ClaimStage(std::int32_t stageIndex, StageTracks tracks, ClaimVideo video) = 0;
  virtual Task<BattlePassBuyStageResult> BuyStage(std::int32_t stageIndex, bool free) = 0;
  // A season runs or is in its down time.
  virtual bool IsBattlePassActive() const = 0;
  // Turns the premium track on in the copy once the player holds a premium or premium-plus pass.
  virtual void PremiumCheck() = 0;

  virtual std::int32_t OnboardingIndex() const = 0;
  virtual void SetOnboardingIndex(std::int32_t index) = 0;
  virtual bool SeasonVisited() const = 0;
  virtual void SetSeasonVisited(bool visited) = 0;
  virtual DateTime SpeedupDialogLastShown() const = 0;
  virtual void SetSpeedupDialogLastShown(DateTime shown) = 0;
  virtual DateTime OfferDialogLastShown() const = 0;
  virtual void SetOfferDialogLastShown(DateTime shown) = 0;
};

namespace BattlePassPreferenceKeys {
inline constexpr std::string_view OnboardingIndex = "BattlePassOnboardingIndex";
inline constexpr std::string_view SeasonVisited = "BattlePassSeasonVisited";
inline constexpr std::string_view SpeedupDialogLastShownTicks = "SpeedupDialogLastShownTicks";
inline constexpr std::string_view OfferDialogLastShownTicks = "OfferDialogLastShownTicks";
}  // namespace BattlePassPreferenceKeys

struct BattlePassClientParts {
  ClientStock& Stock;
  const DefinitionSet& Definitions;
  Preferences& Store;
  // The requirement of a season is met by the player's level and the last map of their continent; without them, by
  // level 1 and no map.
  PlayerLevelApi* Levels = nullptr;
  const ContinentApi* Continents = nullptr;
  // Takes in what a stage grants; without it a stage's rewards reach the client's copies at their next load.
  RewardApi* Rewards = nullptr;
  // Told of each claimed stage, for the attribution milestones.
  Kestro::IAnalyticsService* Analytics = nullptr;
};

class BattlePassApi final : public AApi<BattlePassServiceFacade>, public IBattlePassApi, public Lifetime {
 public:
  // Client-side status updates see the season end this much early.
  static constexpr TimeSpan TimeOffset = TimeSpan::FromSeconds(10);

  BattlePassApi(ClientServices services, BattlePassClientParts parts)
      : AApi(services), clock(services.Clock), parts(parts) {}

  const std::optional<BattlePassModel>& BpModel() const override { return model; }
  // A failed load keeps the copy it had.
  Task<Result> Load(bool shouldReloadExpired) override;
  // Refused at once, sending nothing, for a pass not running, a stage both of whose tracks are claimed, the premium
  // track without premium, or too few points; a stage the pass does not have is refused too.
  Task<BattlePassClaimResult> ClaimStage(std::int32_t stageIndex, StageTracks tracks, ClaimVideo video) override;
  // Buys the points missing up to the stage, refused at once when the price cannot be paid.
  Task<BattlePassBuyStageResult> BuyStage(std::int32_t stageIndex, bool free) override;
  bool IsBattlePassActive() const override;
  void PremiumCheck() override;

  std::int32_t OnboardingIndex() const override;
  void SetOnboardingIndex(std::int32_t index) override;
  bool SeasonVisited() const override;
  void SetSeasonVisited(bool visited) override;
  DateTime SpeedupDialogLastShown() const override;
  void SetSpeedupDialogLastShown(DateTime shown) override;
  DateTime OfferDialogLastShown() const override;
  void SetOfferDialogLastShown(DateTime shown) override;

 protected:
  void OnUpdate() override;

 private:
  enum class Refresh : bool { No, Yes };
  // Brings the copy's season up to date: the status with the lead, then a start of an inactive pass whose
  // requirement is now met, after which the season's balances are zeroed (and, with `Refresh::Yes`, the server's copy
  // fetched in the background). True when the season started.
  bool UpdateSeason(Refresh refresh);
  // Before a claim or a purchase: a season that starts here is fetched from the server first, which starts it too, so
  // that a refusal on the client leaves the two copies alike.
  Task<> UpdateSeasonBeforeRequest();
  bool IsRequirementMet(const BattlePassRequirement& requirement) const;
  void ResetAccumulatedPoints();
  Task<> RefreshFromServer();
  std::int32_t PointsHeld() const;
  DateTime TicksAt(std::string_view key) const;
  void SetTicks(std::string_view key, DateTime value);

  const IClock& clock;
  BattlePassClientParts parts;
  std::optional<BattlePassModel> model;
  Logger logger = LogManager::GetLogger("BattlePassApi");
};

}  // namespace Tavrin::Lumex
