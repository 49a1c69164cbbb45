// What a destination screen and its train list work with: the client's copies, the definitions, the clock and texts,
// the managers of dialogs, toasts, pools, ads and fly-outs, and what it asks of the 3D map. The app fills one and hands
// it to each destination screen's registration; tests fill their own. A manager left null is not used.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include <boost/describe.hpp>

#include "base/clock.h"
#include "base/types/id.h"
#include "client/ads/ads_manager.h"
#include "client/train/train_cache.h"
#include "client/warehouse/client_stock.h"
#include "engine/camera/projection.h"
#include "engine/world/world_show_switch.h"
#include "framework/content/version_content.h"
#include "framework/services/object_pool.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "model/map/spawn_info.h"
#include "sdk/texts/texts.h"
#include "widgets/destination/resource_destination.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/dialogs/toast_manager.h"
#include "widgets/top_bar/currency_widgets_manager.h"
#include "widgets/visuals/currency_particles.h"

namespace Tavrin::Lumex {

class IEnvironmentComponent;

// The trains on the map's rails and the map's camera, as destination screens move them.
class IDestinationWorld {
 public:
  virtual ~IDestinationWorld() = default;
  // A train just sent runs out along a route to its destination, found by the destination's definition.
  virtual void SendTrain(const Train& train, std::string_view destinationType, Id destinationDefinitionId) = 0;
  // A trip finished early: the train goes home at once.
  virtual void FinishTripAtOnce(const Train& train) = 0;
  // The train's star level changed: its model on the rails pulls as many wagons as the new level has.
  virtual void UpdateWagons(const Train& /*train*/) {}
  // Films a destination's spawn point through its own camera, framed in what the screen's interface leaves open:
  // `covered` says, in canvas units, how much of each edge the interface covers.
  virtual void FocusOn(const SpawnInfo& spawn, const ScreenMargins& covered) = 0;
  // The map camera takes over again, looking where the destination's camera looked.
  virtual void ReleaseFocus() = 0;
  // Films the destination through its own camera, over the whole screen, turned that many degrees round it from
  // the map camera's bearing, as a cut scene moves it.
  virtual void CircleAround(const SpawnInfo& /*spawn*/, float /*degrees*/) {}
};

// The destination's side of a train's trip, found from the train's side of it.
using AssignmentLookup = std::function<const Assignment*(const AssigneeData& trip, Id trainId)>;

struct DestinationServices {
  ClientStock* Stock = nullptr;
  TrainCache* Trains = nullptr;
  const DefinitionSet* Definitions = nullptr;
  // The same definitions as the shared dialogs read them.
  const VersionContent* Content = nullptr;
  const IClock* Clock = nullptr;
  const ITextsApi* Texts = nullptr;
  ToastManager* Toasts = nullptr;
  DialogManager* Dialogs = nullptr;
  Pooling::PoolManager* Pool = nullptr;
  AdsManager* Ads = nullptr;
  IGameAnalytics* Analytics = nullptr;
  // The analytics service's count of trains sent.
  std::function<void()> CountSentTrain;
  ParticleManager* Particles = nullptr;
  CurrencyWidgetsManager* TopBar = nullptr;
  IEnvironmentComponent* Environment = nullptr;
  IDestinationWorld* World = nullptr;
  // Whether the map's stage draws; a destination's screen draws the map under it.
  WorldShowSwitch* WorldShown = nullptr;
  std::function<std::int32_t()> PlayerLevel;
  // Whether a battle pass season runs, so that cards show the points a trip earns; none runs without it.
  std::function<bool()> BattlePassActive;
  // Whether the shop is there to lead to; its offers stay hidden until it is. Set when the game has registered the
  // shop's screen.
  bool ShopAvailable = false;
  // Whether a tutorial step whose id is below the one given is still pending; none is without it.
  std::function<bool(Id)> OnboardingBefore;
  AssignmentLookup Assignments;
  // Where the producers of a missing resource are found.
  ResourceSources Producers;

  // Takes from the common locator every member left unset.
  void FillFromLocator();
  // Whether the members that no destination screen works without are there.
  bool HasEssentials() const { return Stock && Trains && Definitions && Clock && Pool; }

  // The text of a key; the key itself without texts, so that a text that is no key shows unchanged.
  std::string Text(std::string_view key) const { return Texts ? Texts->GetText(key) : std::string(key); }
  // Shows the text of a key as a toast; nothing without toasts.
  void Toast(std::string_view key, ToastType type) const {
    if (Toasts) {
      Toasts->ShowToast(Text(key), type);
    }
  }
  // Whether the map draws under the screen; nothing without the switch.
  void SetRenderState(RenderState state) const {
    if (WorldShown) {
      WorldShown->SetRenderState(state);
    }
  }
  // Redraws the top bar's amounts after a change of balances; nothing without a top bar.
  Task<> RefreshTopBar(Count count = Count::AfterLanding) const;
};
BOOST_DESCRIBE_STRUCT(DestinationServices, (),
                      (Stock, Trains, Definitions, Content, Clock, Texts, Toasts, Dialogs, Pool, Ads, Analytics,
                       Particles, Environment, World, WorldShown))

}  // namespace Tavrin::Lumex
