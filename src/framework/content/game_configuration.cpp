/*
 * Loads the two configurations and answers questions from the copy held in memory. Both Load
 * methods pass their answer through KeepLoaded, so the queries go on using the last definition
 * received. Before the first one arrives, they fall back to fixed answers.
 */
#include "framework/content/game_configuration.h"

#include <algorithm>

#include "base/strings.h"

namespace Tavrin {
namespace {

// Keeps the definition that a load answered with, when it has one; a refused load keeps the one held.
template <typename Answer, typename Definition>
Result KeepLoaded(Answer answer, std::optional<Definition> Answer::* loaded, std::optional<Definition>& kept) {
  if (answer.HasError()) {
    return Result(answer.Error);
  }
  // An answer without an error may still lack a definition; that counts as success and leaves the
  // held one in place.
  if (answer.*loaded) {
    kept = std::move(answer.*loaded);
  }
  return Result();
}

std::optional<std::vector<long long>> Numbers(std::string_view version) {
  std::vector<long long> numbers;
  for (const auto& piece : Split(version, '.')) {
    const auto number = ParseNumber<long long>(piece);
    if (!number) {
      return std::nullopt;
    }
    numbers.push_back(*number);
  }
  return numbers;
}

}  // namespace

bool IsNewerVersion(std::string_view client, std::string_view live) {
  auto clientNumbers = Numbers(client);
  auto liveNumbers = Numbers(live);
  if (!clientNumbers || !liveNumbers || clientNumbers->empty() || liveNumbers->empty()) {
    return false;
  }
  const auto length = std::max(clientNumbers->size(), liveNumbers->size());
  clientNumbers->resize(length, 0);
  liveNumbers->resize(length, 0);
  // Vectors compare place by place, as numbers and not as text: 1.10 against 1.9 gives {1, 10} >
  // {1, 9}, so it is newer. The padding above is needed because a longer vector would otherwise
  // beat its own prefix.
  return *clientNumbers > *liveNumbers;
}

Task<Result> GeneralConfigApi::Load() {
  co_return KeepLoaded(co_await serviceFacade.LoadGeneralConfig(), &LoadGeneralConfigResult::GeneralConfigDefinition,
                       definition);
}

bool GeneralConfigApi::IsInReviewMode() const {
  if (!definition) {
    return false;
  }
  const auto live = std::ranges::find(definition->PlatformLiveVersions, platform, &PlatformLiveVersion::Platform);
  // A platform without a live version listed is never in review mode.
  return live != definition->PlatformLiveVersions.end() && IsNewerVersion(clientVersion, live->Version);
}

Task<Result> UiConfigApi::Load() {
  co_return KeepLoaded(co_await serviceFacade.LoadUiConfig(), &LoadUiConfigResult::UiConfigDefinition, definition);
}

bool UiConfigApi::CanShowDialog(std::string_view dialogAssetKey) const {
  if (!definition) {
    return true;
  }
  return std::ranges::none_of(definition->DisabledDialogs,
                              [&](const DialogData& dialog) { return dialog.DialogAssetKey == dialogAssetKey; });
}

}  // namespace Tavrin
