/*
 * Joins the client's features to each other and keeps their definitions in step with the content.
 * One walk over the kinds that the client reads feeds the request to the server, the check of the
 * cache and the copying of tables, so the three cover the same kinds. The constructor's body runs
 * once all the rows are made, and links the parts that need one another.
 */
#include "app/client_apis.h"

#include <ranges>
#include <set>

#include "model/common/definition_kinds.h"

namespace Tavrin::Lumex {

namespace {

// Every kind the client reads, in the order of the list. `Visit` runs on each kind as a type.
template <typename Visit>
void ForEachDefinitionType(Visit&& visit) {
  ForEachDefinitionKind([&visit]<typename T>(const char* /*dataKey*/, DefinitionReaders readers) {
    if (ReadByClient(readers)) {
      // No argument carries the type, so it cannot be deduced and the call operator is named with
      // it.
      visit.template operator()<T>();
    }
  });
}

}  // namespace

DefinitionTypes ClientDefinitionTypes() {
  DefinitionTypes types;
  ForEachDefinitionType([&types]<typename T>() { types.Add<T>(); });
  return types;
}

void RenewContentOfOtherKinds(Preferences& preferences, LocalStorageHelper& storage) {
  constexpr std::string_view Key = "ContentDefinitionKinds";
  std::string kinds;
  std::set<std::string, std::less<>> read;
  ForEachDefinitionType([&]<typename T>() {
    kinds += DefinitionName<T>() + "\n";
    read.insert(DefinitionName<T>());
  });
  // The kinds are compared as a set: a game that lists the same kinds in another order has the same cache.
  const std::string stored = preferences.GetString(Key);
  std::set<std::string, std::less<>> cached;
  for (const auto line : std::views::split(stored, '\n')) {
    // Each name ends in a newline, so "A\nB\n" splits into "A", "B" and an empty piece, which
    // would spoil the comparison.
    if (!line.empty()) {
      cached.emplace(line.begin(), line.end());
    }
  }
  if (cached == read) {
    return;
  }
  // The reset comes before the new list is saved: if the game stops between the two, the next
  // start still sees a difference and resets again.
  storage.ResetDataVersion();
  preferences.SetString(Key, kinds);
}

void CopyDefinitions(const VersionContent& content, DefinitionSet& definitions) {
  ForEachDefinitionType([&]<typename T>() {
    typename SerializableDataTable<T>::Records records;
    Id lastId = 0;
    // Of two rows with the same Id the later one stays. An empty table is still set, with a last
    // Id of 0.
    for (const auto& row : content.GetAll<T>()) {
      lastId = std::max(lastId, row->Id);
      records.insert_or_assign(row->Id, row);
    }
    definitions.SetTable<T>(SerializableDataTable<T>(std::move(records), lastId, content.DataVersion()));
  });
}

// These two rows need the constructor's arguments, so they are made here and not beside their
// declarations. Members are made in the order of their declaration, so Table already stands when
// they add themselves to it.
ClientApis::ClientApis(ClientServices services, const ClientVersionHelper& versions, LocalStorageHelper& storage,
                       std::filesystem::path contentCache, std::shared_ptr<Kestro::IAnalyticsService> analytics,
                       std::string clientVersion, Preferences* preferences)
    : services(services),
      analyticsService(std::move(analytics)),
      preferences(preferences),
      VersionContent(Table, std::make_shared<VersionContentApi>(services, versions, storage, ClientDefinitionTypes(),
                                                                std::move(contentCache))),
      GeneralConfig(Table,
                    std::make_shared<GeneralConfigApi>(services, PlatformType::Android, std::move(clientVersion))) {
  // Rewards and levels each need the other, so one link has to wait until both exist. The setters
  // get plain pointers, which hold as long as the table and its rows do.
  Rewards->SetLevels(PlayerLevel.get());
  PlayerLevel->SetRewards(Rewards.get());
  MegaBoxes->SetRewards(Rewards.get());
  DailyLogin->SetRewards(Rewards.get());
  FortuneWheel->SetRewards(Rewards.get());
  Constructions->SetRewards(Rewards.get());
  LiveOps->SetRewards(Rewards.get());
  LiveOps->SetMaps(Continent.get());
  Continent->SetAnalytics(analyticsService);
  Store->SetRewards(Rewards.get());
  QuestStations->SetRewards(Rewards.get());
  Achievements->SetRewards(Rewards.get());
  PersonalQuests->SetRewards(Rewards.get());
  DebugSettings->SetStock(Stock.get());
  // The mines' journey times follow the tutorial as the server's do; the analytics hear of each step's arrival and
  // accepted end.
  OnboardingClientGraphPlugin& onboarding = Episodes->Onboarding();
  onboarding.RegisterOnboardingStepHandler(
      [mines = &Mines->Mines(), &onboarding, analytics = analyticsService](const OnboardingStep& step) {
        mines->OnStepCompleted(step.StepId);
        if (analytics) {
          const auto node = onboarding.NodeOf(step);
          analytics->OnCompleteOnboardingStep(static_cast<std::int32_t>(step.OnboardingDefinitionId),
                                              node && node->SendAnalyticOnStart);
        }
      });
  // The subscription is kept in the struct's last member, which is destroyed before the rows whose
  // onboarding the callback refers to.
  if (analyticsService) {
    stepArrived =
        onboarding.StepArrived.Subscribe([&onboarding, analytics = analyticsService](const OnboardingStep& step) {
          const auto node = onboarding.NodeOf(step);
          analytics->OnSpawnOnboardingStep(static_cast<std::int32_t>(step.OnboardingDefinitionId),
                                           node && node->SendAnalyticOnStart);
        });
  }
}

}  // namespace Tavrin::Lumex
