#include "client/branch_office/branch_office_api.h"

namespace Tavrin::Lumex {

const BranchOffice* BranchOfficeApi::GetBranchOffice(Id officeId) const {
  const BranchOffice* office = offices.Find(officeId);
  if (office == nullptr) {
    logger.Error("BranchOffice with id {Id} does not exist", officeId);
  }
  return office;
}

std::vector<BranchOffice> BranchOfficeApi::GetBranchOfficesByMapId(Id mapId) const {
  std::vector<BranchOffice> found;
  for (const auto& [id, office] : offices) {
    if (office.MapId == mapId) {
      found.push_back(office);
    }
  }
  return found;
}

Task<Result> BranchOfficeApi::Load() {
  const LoadBranchOfficesResult answer = co_await serviceFacade.LoadBranchOffices();
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  offices.clear();
  for (const auto& office : answer.BranchOffices) {
    offices.insert_or_assign(office->Id, *office);
  }
  co_return Result();
}

Task<BranchOfficeUnlockResult> BranchOfficeApi::Unlock(Id officeId) {
  const BranchOffice* office = GetBranchOffice(officeId);
  if (office == nullptr) {
    co_return BranchOfficeUnlockResult(std::string(BranchOfficeTexts::NotFound));
  }
  const BranchOfficeDefinition* definition = definitions.Find<BranchOfficeDefinition>(office->DefinitionId);
  if (definition == nullptr) {
    logger.Error("Could not find Branch office definition with id: {Id}", office->DefinitionId);
    co_return BranchOfficeUnlockResult(std::string(BranchOfficeTexts::DefinitionNotFound));
  }
  if (Result check = stock.HasEnough(definition->UnlockPrice); check.HasError()) {
    co_return BranchOfficeUnlockResult(check.Error);
  }
  const Price price = definition->UnlockPrice;
  BranchOfficeUnlockResult answer = co_await serviceFacade.Unlock({.BranchOfficeId = officeId});
  if (answer.HasError()) {
    logger.Error("{Error}", answer.Error);
    co_return answer;
  }
  stock.Paid(price);
  if (BranchOffice* unlocked = offices.Find(officeId)) {
    unlocked->Unlocked = true;
  }
  co_return answer;
}

}  // namespace Tavrin::Lumex
