/*
 * Runs the screen on which a branch office is looked at and unlocked, from opening to the move to
 * the map loading screen. The state finds the office and its definition, works out the price and
 * the level needed, and hands finished texts and button states to the view controller, which only
 * writes them to the view. A tap travels back as an event from the controller's button to the
 * state's unlock handler. Both sides share the office id that opening stores: zero means no
 * office, and the handler then does nothing.
 */
#include "screens/branch_office/branch_office_screen.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "framework/navigation/screen_registration.h"
#include "kernel/log/log.h"
#include "screens/map_loading/map_loading_screen_names.h"
#include "widgets/controls/refusals.h"
#include "widgets/destination/destination_steps.h"
#include "world/environment/destinations/branch_office_environment.h"
#include "world/map/map_world.h"

namespace Tavrin::Lumex {

// Only the second pair of texts depends on the office. The match is on the exact definition name,
// so a renamed definition falls back to the "next episode" wording.
NextEpisodeTextData NextEpisodeTexts(const std::string& definitionName) {
  NextEpisodeTextData texts{.Title1 = "Unlock Office",
                            .Description1 = "Unlocks Long distance destination",
                            .Title2 = "Unlocks next episode",
                            .Description2 = "Moves progress to next map"};
  if (definitionName == "BranchOffice4") {
    texts.Title2 = "Resets this Episode";
    texts.Description2 = "Resets progress on this episode";
  }
  return texts;
}

// A `ClearTrains` that is already set is kept. The default one asks the world for its trains on
// each call, not here, because there may be none at either moment.
void BranchOfficeScreenServices::FillFromLocator() {
  FillDescribedFromLocator(*this);
  if (!ClearTrains) {
    if (const auto world = CommonLocator::Global().TryGet<MapWorld>()) {
      ClearTrains = [world] {
        if (TrainManager* trains = world->Trains()) {
          trains->Clear();
        }
      };
    }
  }
}

// Called in this body because the class's own members still exist here; by the time a base
// destructor runs they are gone.
BranchOfficeViewController::~BranchOfficeViewController() {
  EndLifetime();
}

Task<> BranchOfficeViewController::OnTransitionIn(TransitionInfoPtr info) {
  View()->unlockBranchOfficeButton->AddEventTrigger([this] { Events().FireEvent(BranchOfficeUnlockEvent{}); });
  co_await ADestinationViewController::OnTransitionIn(std::move(info));
}

void BranchOfficeViewController::ShowTexts(const NextEpisodeTextData& texts) {
  BranchOfficeView& view = *View();
  view.title1->SetText(texts.Title1);
  view.description1->SetText(texts.Description1);
  view.title2->SetText(texts.Title2);
  view.description2->SetText(texts.Description2);
}

// The state is set only once the setup has finished. A disabled button still takes taps, which
// lets it answer with the refusal that `ShowPrice` gives it.
Task<> BranchOfficeViewController::ShowUnlockPrice(std::string label, std::int32_t amount, std::string currencyIconKey,
                                                   bool disabled) {
  UIIconStrokeAmountButton& button = *View()->unlockBranchOfficeButton;
  co_await button.SetupButton(std::move(label), std::move(currencyIconKey), amount);
  button.SetState(disabled ? UIButtonState::DisabledWithInteraction : UIButtonState::Default);
}

// The bases are built before the members, so the controller and the base state copy from
// `screenServices` first and the move into `services` comes last. Moving any earlier would leave
// them an emptied object.
BranchOfficeState::BranchOfficeState(ViewVortexManager& manager, BranchOfficeScreenServices screenServices)
    : ADestinationState(manager, std::make_unique<BranchOfficeViewController>(screenServices), screenServices.Common),
      services(std::move(screenServices)) {}

BranchOfficeState::~BranchOfficeState() {
  EndLifetime();
}

void BranchOfficeState::OnEventRegister(EventBuilder& events) {
  ADestinationState::OnEventRegister(events);
  events.AddListenerAsync(*this, &BranchOfficeState::OnUnlock);
}

Task<> BranchOfficeState::Open(TransitionInfoPtr info) {
  // Cleared first, so that an opening that finds no office can't leave the previous one's id for
  // `OnUnlock`.
  officeId = 0;
  BranchOfficeViewController& controller = ViewController();
  std::vector<Task<>> tasks;
  tasks.push_back(controller.UpdateCurrencyWidgetManager());
  const auto* opened = info->Opened(ScreenNames::BranchOffice);
  const BranchOffice* office = opened && services.Offices ? services.Offices->GetBranchOffice(opened->Id) : nullptr;
  if (!office || !services.Common.Definitions) {
    // A link without an office of this map: the map is all there is to see.
    SwitchToFirstCheckpoint();
    co_return;
  }
  officeId = office->Id;
  if (services.Common.World) {
    services.Common.World->FocusOn(office->SpawnInfo, DestinationScreenCover);
  }
  const auto* definition = services.Common.Definitions->Find<BranchOfficeDefinition>(office->DefinitionId);
  if (!definition) {
    Log::Error(fmt::format("Could not find branch office definition with id: {}", office->DefinitionId));
    co_return;
  }
  controller.ShowTexts(NextEpisodeTexts(definition->Name));
  tasks.push_back(ShowPrice(*definition));
  // The card comes in only after the currency widgets and the price are in place.
  co_await WhenAll(std::move(tasks));
  // The office has no trains: the card comes in as a locked destination's does, and the tray stays down.
  ShowAnimation(true);
}

// Takes the definition by value: the coroutine keeps its own copy, and `first` points into it
// across the awaits. An empty price leaves the button untouched.
Task<> BranchOfficeState::ShowPrice(BranchOfficeDefinition definition) {
  if (definition.UnlockPrice.empty()) {
    co_return;
  }
  const CurrencyTransactionDefinition& first = definition.UnlockPrice.front();
  const auto* currency = services.Common.Definitions->Find<CurrencyDefinition>(first.DefinitionId());
  if (!currency) {
    Log::Error(fmt::format("Could not find currency definition with id: {}", first.DefinitionId()));
    co_return;
  }
  // Without a stock the price counts as not affordable, and the button shows as disabled.
  const bool affordable = services.Common.Stock && !services.Common.Stock->HasEnough({first}).HasError();
  // What the office would refuse is said before it is asked: the level the next map needs, on the button itself and
  // when it is tapped, then what the price lacks.
  std::string refusal;
  std::string label;
  const std::int32_t needed = NextMapLevel();
  // With 12 needed, a player at level 9 is too low and one at 12 is not. Where no level source is
  // set, the level holds nobody back.
  const bool tooLow = services.Common.PlayerLevel && services.Common.PlayerLevel() < needed;
  if (tooLow) {
    refusal = LevelNeededText(needed, services.Common.Texts);
    label = ReplaceAll(services.Common.Text(BranchOfficeScreenTexts::FromLevel), "{level}", std::to_string(needed));
  } else if (services.Common.Stock) {
    refusal = ShortfallText(definition.UnlockPrice, services.Common.Stock->Balances(), services.Common.Definitions,
                            services.Common.Texts);
  }
  // The top bar shows what the office is paid with beside the warehouse.
  co_await WhenAll(ViewController().SetupCurrencyWidget({currency->Id}),
                   ViewController().ShowUnlockPrice(std::move(label), first.Amount, currency->Asset2DKey.Asset2DKey,
                                                    tooLow || !affordable));
  ViewController().TheView().unlockBranchOfficeButton->Refuse(std::move(refusal));
}

// Zero when there is no next map, which no level of zero or more falls below.
std::int32_t BranchOfficeState::NextMapLevel() const {
  const MapDefinition* next = NextMap();
  return next ? next->RequiredLevel : 0;
}

// The map after the active one in the continent's order: with maps 3, 7, 9 and 7 active it is 9,
// and with 9 active it is null. Null also comes back when the continent, its definition or the
// active map is lacking.
const MapDefinition* BranchOfficeState::NextMap() const {
  const ContinentApi* continent = services.Continent;
  const Map* active = continent ? continent->ActiveMap() : nullptr;
  const auto& shown = continent ? continent->Continent() : nullptr;
  const ContinentDefinition* definition =
      shown && services.Common.Definitions ? services.Common.Definitions->Find(shown->Definition) : nullptr;
  if (!active || !definition) {
    return nullptr;
  }
  const auto& order = definition->MapDefinitions;
  const auto current =
      std::ranges::find(order, active->Definition.DefinitionId, &Selection<MapDefinition>::DefinitionId);
  // The first test must stay first, since stepping past `end()` is undefined.
  if (current == order.end() || current + 1 == order.end()) {
    return nullptr;
  }
  return services.Common.Definitions->Find<MapDefinition>((current + 1)->DefinitionId);
}

Task<> BranchOfficeState::OnUnlock(BranchOfficeUnlockEvent /*event*/) {
  if (!services.Offices || officeId == 0) {
    co_return;
  }
  // The map the office opens is named before the game moves there.
  const MapDefinition* next = NextMap();
  const BranchOfficeUnlockResult unlocked = co_await services.Offices->Unlock(officeId);
  // A failed unlock ends here with its error as a toast; trains, actions and the screen stay as
  // they are.
  if (unlocked.HasError()) {
    services.Common.Toast(unlocked.Error, ToastType::Warning);
    co_return;
  }
  if (services.ClearTrains) {
    services.ClearTrains();
  }
  if (services.Actions) {
    services.Actions->Clear();
  }
  if (services.Common.Toasts) {
    std::string text =
        services.Common.Text(next ? BranchOfficeScreenTexts::UnlockedMap : BranchOfficeScreenTexts::SuccessfulUnlock);
    // Replaces the first placeholder only: in "Open: {map}" it is found at 6 and its five
    // characters give way to the map's name. A text without it is shown unchanged.
    if (const auto at = text.find("{map}"); next && at != std::string::npos) {
      text.replace(at, std::string_view("{map}").size(), services.Common.Text(next->Name));
    }
    services.Common.Toasts->ShowToast(text, ToastType::Success);
  }
  ShowIfRegistered(ScreenNames::MapLoading);
}

// The name must match the one `Open` looks up in the transition info, or no office would be found.
void RegisterBranchOfficeScreen(ViewVortexManager& navigation, BranchOfficeScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<BranchOfficeState>(ScreenNames::BranchOffice, services));
}

void AddBranchOfficeScreenBehaviours(BehaviourTypes& types) {
  types.Add<BranchOfficeView>("BranchOfficeView", {"trainsScrollSubView"});
}

}  // namespace Tavrin::Lumex
