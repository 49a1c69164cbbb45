/*
 * Caches the branch offices by id, as last loaded, and unlocks them. Unlock has CheckUnlock find
 * the price and test it against the balances, then hands that check, the request and the local
 * changes to SendChecked.
 */
#include "client/branch_office/branch_office_api.h"

#include "client/destination/cached_copies.h"
#include "client/destination/send_step.h"

namespace Tavrin::Lumex {

const BranchOffice* BranchOfficeApi::GetBranchOffice(Id officeId) const {
  return FindLogged(offices, officeId, logger, "BranchOffice with id {Id} does not exist");
}

Task<Result> BranchOfficeApi::Load() {
  // There is nothing to test before a load, so the check handed over is an empty, successful
  // result.
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(BranchOfficeActions::LoadBranchOffices, {}); },
      [&](const LoadBranchOfficesResult& answer) { ReplaceCopies(offices, answer.BranchOffices); });
}

DataResult<Price> BranchOfficeApi::CheckUnlock(Id officeId) const {
  const BranchOffice* office = GetBranchOffice(officeId);
  if (office == nullptr) {
    return DataResult<Price>::Failure(std::string(BranchOfficeTexts::NotFound));
  }
  const BranchOfficeDefinition* definition = definitions.Find<BranchOfficeDefinition>(office->DefinitionId);
  if (definition == nullptr) {
    logger.Error("Could not find Branch office definition with id: {Id}", office->DefinitionId);
    return DataResult<Price>::Failure(std::string(BranchOfficeTexts::DefinitionNotFound));
  }
  // The stock's own error is passed on as the refusal, so the player sees its wording.
  if (Result check = stock.HasEnough(definition->UnlockPrice); check.HasError()) {
    return DataResult<Price>::Failure(check.Error);
  }
  return DataResult<Price>::Success(definition->UnlockPrice);
}

Task<BranchOfficeUnlockResult> BranchOfficeApi::Unlock(Id officeId) {
  const DataResult<Price> price = CheckUnlock(officeId);
  co_return co_await SendChecked<BranchOfficeUnlockResult>(
      price.HasError() ? Result(price.Error()) : Result(),
      [&] { return serviceFacade.Ask(BranchOfficeActions::Unlock, {.BranchOfficeId = officeId}); },
      [&](const BranchOfficeUnlockResult&) {
        stock.Paid(price.Data());
        // Looked up again by id rather than kept from the check, because a load during the wait
        // may have replaced the cached offices.
        if (BranchOffice* unlocked = offices.Find(officeId)) {
          unlocked->Unlocked = true;
        }
      },
      RefusalLog{logger, {}});
}

}  // namespace Tavrin::Lumex
