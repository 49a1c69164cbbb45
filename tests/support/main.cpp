// The test programs' start. Every test that skips does so for want of a display, so a run that has one fails when a
// test skipped: a skipped test that should have run would hide its failure.
#include <cstdio>

#include <gmock/gmock.h>

#include "support/alone.h"

int main(int count, char** arguments) {
  testing::InitGoogleMock(&count, arguments);
  const int result = RUN_ALL_TESTS();
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  if (result != 0 || unit.skipped_test_count() == 0 || !Tavrin::Testing::HasDisplay()) {
    return result;
  }
  std::fprintf(stderr, "There is a display, yet these tests skipped:\n");
  for (int suite = 0; suite < unit.total_test_suite_count(); ++suite) {
    const testing::TestSuite& tests = *unit.GetTestSuite(suite);
    for (int index = 0; index < tests.total_test_count(); ++index) {
      const testing::TestInfo& test = *tests.GetTestInfo(index);
      if (test.result()->Skipped()) {
        std::fprintf(stderr, "  %s.%s\n", test.test_suite_name(), test.name());
      }
    }
  }
  return 1;
}
