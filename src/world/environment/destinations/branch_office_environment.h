// The map's branch offices: each stands on its spawn point with a plain pin that shows once its mini-zone is open; a
// tap on the pin or the model opens the office.
#pragma once

#include <functional>
#include <vector>

#include "model/branch_office/branch_office.h"
#include "model/common/definition_set.h"
#include "widgets/events/screen_events.h"
#include "world/environment/environment_subsystem.h"

namespace Tavrin::Lumex {

// Opens the branch office screen for the office of `Id`.
using BranchOfficeScreenOpenEvent = ScreenOpenEvent<"BranchOfficeState">;
namespace ScreenNames {
inline constexpr auto BranchOffice = BranchOfficeScreenOpenEvent::Screen;
}  // namespace ScreenNames

class BranchOfficeEnvironmentSubSystem final
    : public AEnvironmentSubSystem<BranchOfficeScreenOpenEvent, BranchOfficeScreenOpenEvent> {
 public:
  static constexpr std::string_view DestinationType = "BranchOffice";
  static constexpr std::string_view AssetKey = "Pin_Simple_Destination";

  // The client's offices of a map.
  using OfficesOnMap = std::function<std::vector<BranchOffice>(Id mapId)>;

  BranchOfficeEnvironmentSubSystem(EnvironmentContext context, OfficesOnMap offices, const DefinitionSet& definitions)
      : AEnvironmentSubSystem(std::move(context)), offices(std::move(offices)), definitions(definitions) {}

  void LoadAll(Id mapId) override;
  // Offices come with their map only.
  void Load(Id id) override;
  void Update() override;

 private:
  OfficesOnMap offices;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex
