/*
 * Checks the time limits, stage cooldown and progress of a box against definitions looked up by
 * id. The rules take the box, the definition set and either the time or a statistic as arguments,
 * so each boundary can be hit exactly. A box whose definition can't be found still gets an answer.
 */
#include "model/mega_box/mega_box.h"

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

TEST(MegaBoxRules, ExpiresStrictlyAfterItsHoursAndNeverWithoutThem) {
  DefinitionSet definitions;
  definitions.Put(MegaBoxDefinition{.Id = 1, .ExpirationInHours = 24, .StageCooldownInSec = 60});
  definitions.Put(MegaBoxDefinition{.Id = 2, .ExpirationInHours = 0});
  const DateTime midnight = DateTime::FromDate(2027, 1, 4);
  const MegaBox daily{.Definition = 1, .Created = midnight, .LastStageClaimed = midnight};
  const MegaBox lasting{.Definition = 2, .Created = midnight};
  const MegaBox orphan{.Definition = 3, .Created = midnight};
  // The exact end still belongs to the box; a single tick later it has expired.
  const DateTime end = midnight + TimeSpan::FromHours(24);

  EXPECT_FALSE(MegaBoxRules::IsExpired(daily, definitions, end));
  EXPECT_TRUE(MegaBoxRules::IsExpired(daily, definitions, end + TimeSpan::FromTicks(1)));
  EXPECT_EQ(MegaBoxRules::GetTimeLeft(daily, definitions, end - TimeSpan::FromHours(1)), TimeSpan::FromHours(1));
  EXPECT_EQ(MegaBoxRules::GetTimeLeft(daily, definitions, end + TimeSpan::FromHours(1)), TimeSpan());
  // The cooldown runs from LastStageClaimed and its end is inclusive: 59 s is too early, 60 s is
  // enough.
  EXPECT_FALSE(MegaBoxRules::IsStageClaimable(daily, definitions, midnight + TimeSpan::FromSeconds(59)));
  EXPECT_TRUE(MegaBoxRules::IsStageClaimable(daily, definitions, midnight + TimeSpan::FromSeconds(60)));

  EXPECT_FALSE(MegaBoxRules::IsTimeLimited(lasting, definitions));
  EXPECT_FALSE(MegaBoxRules::IsExpired(lasting, definitions, end + TimeSpan::FromHours(1000)));
  // An unlimited box also reports zero time left, so zero alone doesn't mean expired; ask
  // IsTimeLimited or IsExpired.
  EXPECT_EQ(MegaBoxRules::GetTimeLeft(lasting, definitions, midnight), TimeSpan());

  // Without a definition the expiration date falls back to Created, and the box counts as expired
  // at that very instant, unlike a defined box at its exact end.
  EXPECT_TRUE(MegaBoxRules::IsExpired(orphan, definitions, midnight));
  EXPECT_EQ(MegaBoxRules::GetExpirationDate(orphan, definitions), midnight);
  // A definition that arrives later is found: a miss is not remembered.
  definitions.Put(MegaBoxDefinition{.Id = 3, .ExpirationInHours = 24});
  EXPECT_FALSE(MegaBoxRules::IsExpired(orphan, definitions, midnight));
}

TEST(MegaBoxRules, ProgressIsTheGrowthSinceTheBoxWasMadeCappedAtTheTarget) {
  DefinitionSet definitions;
  definitions.Put(MegaBoxDefinition{.Id = 1, .StatisticTarget = 10});
  definitions.Put(MegaBoxDefinition{.Id = 2, .StatisticTarget = 0});
  struct Case {
    Id Definition;
    std::optional<std::int64_t> Value;
    std::int32_t Progress;
    bool Completed;
  };
  // Every box starts from 100. A value of 104 gives 4, and 500 gives 400 capped to 10. There is no
  // floor: 90 gives -10. With a target of 0 the box is complete at once, even without a statistic,
  // but 99 gives -1, which is below the target.
  for (const Case& row : {Case{1, std::nullopt, 0, false}, Case{1, 100, 0, false}, Case{1, 104, 4, false},
                          Case{1, 110, 10, true}, Case{1, 500, 10, true}, Case{1, 90, -10, false},
                          Case{2, std::nullopt, 0, true}, Case{2, 100, 0, true}, Case{2, 99, -1, false}}) {
    const MegaBox box{.Definition = row.Definition, .InitialStatisticValue = 100};
    const Statistic statistic{.Value = row.Value.value_or(0)};
    // Null stands for a statistic the player doesn't have and means no growth. Treating it as a
    // value of 0 would give -100 here.
    const Statistic* given = row.Value ? &statistic : nullptr;
    EXPECT_EQ(MegaBoxRules::GetCurrentProgress(box, definitions, given), row.Progress) << row.Value.value_or(-1);
    EXPECT_EQ(MegaBoxRules::IsCompleted(box, definitions, given), row.Completed) << row.Value.value_or(-1);
  }
  // Stage is compared with the number of stages: 4 of 5 leaves one to claim, 5 of 5 leaves none.
  MegaBox box{.Stage = 4, .Stages = std::vector<BoxStage>(5)};
  EXPECT_FALSE(MegaBoxRules::AllStagesClaimed(box));
  box.Stage = 5;
  EXPECT_TRUE(MegaBoxRules::AllStagesClaimed(box));
}

}  // namespace
}  // namespace Tavrin::Lumex
