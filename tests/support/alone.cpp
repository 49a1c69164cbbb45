#include "support/alone.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace Tavrin::Testing {

bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return true;
    }
  }
  return false;
}

bool RunsAlone() {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  if (unit.test_to_run_count() <= 1 || !HasDisplay()) {
    return true;
  }
  const testing::TestInfo& test = *unit.current_test_info();
  const std::string name = std::string(test.test_suite_name()) + "." + test.name();

  // The environment this process started with, as the game sets Qt's variables for itself when it draws without a
  // display; and the one test whole, whichever shard of the others this process is.
  QProcessEnvironment environment;
  std::ifstream started("/proc/self/environ", std::ios::binary);
  for (std::string entry; std::getline(started, entry, '\0');) {
    const auto equals = entry.find('=');
    if (equals != std::string::npos) {
      environment.insert(QString::fromStdString(entry.substr(0, equals)),
                         QString::fromStdString(entry.substr(equals + 1)));
    }
  }
  for (const char* variable : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"}) {
    environment.remove(variable);
  }
  QProcess alone;
  alone.setProcessEnvironment(environment);
  alone.setProcessChannelMode(QProcess::MergedChannels);
  alone.start("/proc/self/exe", {QString::fromStdString("--gtest_filter=" + name)});
  if (!alone.waitForStarted()) {
    ADD_FAILURE() << name << " could not be run in a process of its own: " << alone.errorString().toStdString();
    return false;
  }
  alone.waitForFinished(-1);
  const std::string output = alone.readAll().toStdString();
  // A process that ran no test, or skipped it, passes nothing.
  const bool passed = alone.exitStatus() == QProcess::NormalExit && alone.exitCode() == 0 &&
                      output.find("[  PASSED  ] 1 test.") != std::string::npos;
  EXPECT_TRUE(passed) << name << " was run alone in a process of its own, which did not pass it:\n" << output;
  return false;
}

}  // namespace Tavrin::Testing
