#include "kernel/async/safe_task.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

Task<int> Fail() {
  throw std::runtime_error("broken");
  co_return 0;
}

TEST(SafeTask, CarriesTheValueOrTheFailureAndNeverThrows) {
  const auto done = ToSafeTask(CompletedTask(false)).Result();
  EXPECT_TRUE(done.IsSuccessful());
  EXPECT_FALSE(done.Result);

  const auto failed = ToSafeTask(Fail());
  ASSERT_TRUE(failed.IsDone());
  const auto outcome = failed.Result();
  EXPECT_FALSE(outcome.IsSuccessful());
  EXPECT_EQ(outcome.Result, 0);
  EXPECT_THROW(std::rethrow_exception(outcome.Exception), std::runtime_error);
}

TEST(SafeTask, ACancelledTaskGivesACancellation) {
  std::optional<TaskSource<>> source(std::in_place);
  const auto safe = ToSafeTask(source->GetTask());
  EXPECT_FALSE(safe.IsDone());
  source.reset();

  ASSERT_TRUE(safe.IsDone());
  EXPECT_FALSE(safe.Result().IsSuccessful());
  EXPECT_THROW(std::rethrow_exception(safe.Result().Exception), TaskCancelled);
}

}  // namespace
}  // namespace Tavrin
