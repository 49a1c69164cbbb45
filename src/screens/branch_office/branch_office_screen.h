// The screen of one branch office of the map: what buying it does, in two titles with their lines, the button with its
// price, and the close button. Buying it moves the player to the continent's next map, which the map-loading screen
// then sets down.
#pragma once

#include <functional>
#include <string>

#include <boost/describe.hpp>

#include "client/branch_office/branch_office_api.h"
#include "client/map/continent_api.h"
#include "engine/scene/behaviour_types.h"
#include "widgets/controls/ui_button.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_services.h"
#include "world/environment/destinations/branch_office_environment.h"

namespace Tavrin::Lumex {

struct BranchOfficeUnlockEvent {};

// The four fixed texts of an office's screen.
struct NextEpisodeTextData {
  std::string Title1;
  std::string Description1;
  std::string Title2;
  std::string Description2;

  friend bool operator==(const NextEpisodeTextData&, const NextEpisodeTextData&) = default;
};

// The texts by the office definition's name: the fourth office resets the episode rather than moving on.
NextEpisodeTextData NextEpisodeTexts(const std::string& definitionName);

namespace BranchOfficeScreenTexts {
inline constexpr const char* SuccessfulUnlock = "UI/Toasts/BranchOffice/SuccesfulUnlock";
// With "{map}" for the name of the map that the office opens.
inline constexpr const char* UnlockedMap = "UI/Toasts/BranchOffice/UnlockedMap";
// On the unlock button, before its price, while the player is below the level the next map needs.
inline constexpr const char* FromLevel = "UI/States/BranchOffice/FromLevel";
}  // namespace BranchOfficeScreenTexts

class BranchOfficeView : public ADestinationGameView {
 public:
  Ref<UIIconStrokeAmountButton> unlockBranchOfficeButton;
  Ref<Label> title1;
  Ref<Label> description1;
  Ref<Label> title2;
  Ref<Label> description2;
};
BOOST_DESCRIBE_STRUCT(BranchOfficeView, (ADestinationGameView),
                      (unlockBranchOfficeButton, title1, description1, title2, description2))

// What the office's screen works with besides what every destination screen does.
struct BranchOfficeScreenServices {
  DestinationServices Common;
  BranchOfficeApi* Offices = nullptr;
  // Takes the trains off the map's rails before the next map is loaded; none without a map.
  std::function<void()> ClearTrains;
  ActionRegister* Actions = nullptr;
  // Where the map order comes from, which says the level the next map needs.
  const ContinentApi* Continent = nullptr;

  void FillFromLocator();
};
BOOST_DESCRIBE_STRUCT(BranchOfficeScreenServices, (), (Common, Offices, Actions, Continent))

class BranchOfficeViewController final : public ADestinationViewController<BranchOfficeView> {
 public:
  explicit BranchOfficeViewController(BranchOfficeScreenServices services)
      : ADestinationViewController(services.Common), services(std::move(services)) {}
  ~BranchOfficeViewController() override;

  void ShowTexts(const NextEpisodeTextData& texts);
  // The button keeps taking presses with its disabled look.
  // The label stands before the price; empty for the price alone.
  Task<> ShowUnlockPrice(std::string label, std::int32_t amount, std::string currencyIconKey, bool disabled);
  BranchOfficeView& TheView() const { return *View(); }

 protected:
  std::string OnGetViewKey() const override { return "BranchOfficeView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;

 private:
  BranchOfficeScreenServices services;
};

class BranchOfficeState final : public ADestinationState<BranchOfficeViewController> {
 public:
  BranchOfficeState(ViewVortexManager& manager, BranchOfficeScreenServices services);
  ~BranchOfficeState() override;

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> Open(TransitionInfoPtr info) override;
  // The office has no train list.
  void OnTrainSend(const TrainWidgetSendEvent& /*event*/) override {}
  void OnTrainCollect(const TrainWidgetOnCollectEvent& /*event*/) override {}
  void OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& /*event*/) override {}

 private:
  Task<> ShowPrice(BranchOfficeDefinition definition);
  // The level the map after this one asks; 0 when none follows.
  std::int32_t NextMapLevel() const;
  // The continent's map after the active one, which the office opens; null on the last.
  const MapDefinition* NextMap() const;
  Task<> OnUnlock(BranchOfficeUnlockEvent event);

  BranchOfficeScreenServices services;
  Id officeId = 0;
};

// Registers "BranchOfficeState", which opens with a BranchOfficeScreenOpenEvent.
void RegisterBranchOfficeScreen(ViewVortexManager& navigation, BranchOfficeScreenServices services = {});
void AddBranchOfficeScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
