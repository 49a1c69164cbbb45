/*
 * Checks the switch between throwing and merely logging errors, and the semaphore's two events.
 * The switch is static state, so each test sets it with Initialize and ends with Deinitialize.
 */
#include "sdk/core/exceptions.h"

#include "sdk/data/property_tree_json.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using ExceptionsTest = Testing::SdkTest;

TEST_F(ExceptionsTest, TheDiagnosticsValueDecidesWhetherErrorsAreThrown) {
  // Without diagnostics, errors are thrown.
  Exceptions::Initialize(nullptr);
  EXPECT_THROW(Exceptions::Throw(std::invalid_argument("thrown")), std::invalid_argument);

  const auto diagnostics = Json::GetPropertyTreeFromJson(R"({"throwExceptions":"TRUE"})");
  Exceptions::Initialize(diagnostics);
  EXPECT_TRUE(Exceptions::ThrowsExceptions());
  // The change takes effect without another Initialize, and yes does not count as true.
  diagnostics->GetProperty("throwExceptions")->SetValue("yes");
  EXPECT_FALSE(Exceptions::ThrowsExceptions());

  int announced = 0;
  const auto counting = Exceptions::WouldThrow().Subscribe([&](const std::exception&) { ++announced; });
  EXPECT_NO_THROW(Exceptions::Throw(std::invalid_argument("only logged")));
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(logged.Contains("Exception has not been thrown! only logged"));
  Exceptions::Deinitialize();
}

TEST_F(ExceptionsTest, ASemaphoreTellsItsFirstRaiseAndLastRelease) {
  Exceptions::Initialize(Json::GetPropertyTreeFromJson(R"({"throwExceptions":false})"));
  Semaphore semaphore;
  std::string events;
  const auto locked = semaphore.Locked.Subscribe([&] { events += "locked "; });
  const auto unlocked = semaphore.Unlocked.Subscribe([&] { events += "unlocked "; });

  semaphore.Release();
  EXPECT_TRUE(logged.Contains("Semaphore exception: Value is 0 when trying to release"));
  // The count goes 0, 1, 2, 1, 0; just the steps 0 to 1 and 1 to 0 raise an event. The refused
  // release before them raised none.
  semaphore.Raise();
  semaphore.Raise();
  semaphore.Release();
  semaphore.Release();
  EXPECT_EQ(events, "locked unlocked ");
  Exceptions::Deinitialize();
}

}  // namespace
}  // namespace Ombrel
