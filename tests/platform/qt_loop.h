// Runs Qt's events and the main-thread queue until a task is done, for tests of the Qt backends.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include "base/async/executor.h"
#include "base/async/task.h"

namespace Tavrin::Testing {

inline void EnsureQtApplication() {
  static int argumentCount = 1;
  static char name[] = "platform_tests";
  static char* arguments[] = {name, nullptr};
  static auto* application = new QCoreApplication(argumentCount, arguments);
  static_cast<void>(application);
}

// Waits on Qt's events, woken every few milliseconds, and gives up after ten seconds.
template <typename T>
T RunUntilDone(const Task<T>& task, QueueExecutor& mainThread) {
  QTimer waker;
  waker.start(5);
  const QDeadlineTimer deadline(10'000);
  while (!task.IsDone() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    mainThread.RunPending();
  }
  return task.Result();
}

// The same for any condition; false when it did not come true in time.
template <typename Condition>
bool RunUntil(Condition condition, QueueExecutor& mainThread, int milliseconds = 10'000) {
  QTimer waker;
  waker.start(5);
  const QDeadlineTimer deadline(milliseconds);
  while (!condition() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    mainThread.RunPending();
  }
  return condition();
}

}  // namespace Tavrin::Testing
