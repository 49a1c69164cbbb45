// Runs queued tasks of one kind one after another, one at a time, across frames. Before each task starts it tidies the
// queue: two neighbours that cancel each other both go, and a back-and-forth A, B, A collapses to its last A. Each task
// type has a worker of its own, held for the whole run; it runs on the library's frame host.
#pragma once

#include <functional>
#include <list>
#include <memory>

#include "base/async/task.h"
#include "sdk/core/core.h"
#include "sdk/core/exceptions.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"

namespace Ombrel::Worker {

class Task {
 public:
  enum class State { Idle = 0, Running = 1, Succeded = 2, Failed = 3, Aborted = 4 };

  virtual ~Task() = default;

  State CurrentState() const { return state; }
  bool IsFinished() const { return state > State::Running; }

  // Starts the task's work, which ends with `Success` or `Fail`.
  virtual void Execute() { state = State::Running; }
  virtual void Abort() { state = State::Aborted; }
  virtual bool IsValidTask() const { return true; }
  // Whether this task undoes `other`, the one queued right before it, so that neither need run.
  virtual bool WouldCancel(const Task& other) const = 0;
  // Whether both tasks ask for the same thing.
  virtual bool IsTheSameAs(const Task& other) const = 0;

 protected:
  void Success() { state = State::Succeded; }
  void Fail() { state = State::Failed; }

 private:
  State state = State::Idle;
};

template <typename T>
class Worker {
 public:
  using TaskPointer = std::shared_ptr<T>;

  // False when the task is already queued, or asks for what the running task does while nothing waits.
  static bool RegisterTask(TaskPointer task) {
    State& self = Self();
    if (self.current && self.tasks.empty() && self.current->IsTheSameAs(*task)) {
      return false;
    }
    if (std::ranges::find(self.tasks, task) != self.tasks.end()) {
      Log::Error("Task already registered!");
      return false;
    }
    self.tasks.push_back(std::move(task));
    TryRunTasks();
    return true;
  }

  static void RemoveTask(const std::function<bool(const T&)>& predicate) {
    Self().tasks.remove_if([&](const TaskPointer& task) { return predicate(*task); });
  }

  // The running task goes on.
  static void ClearTasks() { Self().tasks.clear(); }

  // No task starts while the worker is locked.
  static void Lock() { Self().semaphore.Raise(); }
  static void Unlock(bool run = true) {
    State& self = Self();
    if (self.semaphore.IsLocked()) {
      self.semaphore.Release();
    }
    if (run && !self.semaphore.IsLocked()) {
      TryRunTasks();
    }
  }

  static const std::list<TaskPointer>& Tasks() { return Self().tasks; }
  static int LockDepth() { return Self().semaphore.Value(); }
  static bool IsLocked() { return Self().semaphore.IsLocked(); }
  static const TaskPointer& CurrentTask() { return Self().current; }

 private:
  struct State {
    Semaphore semaphore;
    std::list<TaskPointer> tasks;
    bool processing = false;
    TaskPointer current;
  };

  static State& Self() {
    static State state;
    return state;
  }

  static void TryRunTasks() {
    State& self = Self();
    if (self.semaphore.IsLocked() || self.processing) {
      return;
    }
    if (const auto host = Core::FrameHost()) {
      self.processing = true;
      host->StartRoutine([](Routine routine) { return Process(routine); });
    }
  }

  static Tavrin::Task<> Process(Routine routine) {
    State& self = Self();
    // However the routine ends, the worker is idle and the next registration starts a new one.
    struct Forget {
      State& Of;
      ~Forget() {
        Of.processing = false;
        Of.current.reset();
      }
    } forget{self};
    while (true) {
      while (self.semaphore.IsLocked()) {
        co_await routine.NextFrame();
      }
      ResolveCurrentTask();
      const TaskPointer task = self.current;
      if (!task) {
        co_return;
      }
      if (task->IsValidTask()) {
        task->Execute();
        while (!task->IsFinished()) {
          co_await routine.NextFrame();
        }
      } else {
        task->Abort();
      }
      if (self.tasks.empty()) {
        co_return;
      }
    }
  }

  static void ResolveCurrentTask() {
    State& self = Self();
    self.current.reset();
    if (self.tasks.empty()) {
      return;
    }
    RemoveCancelOuts(self.tasks);
    CollapsePatterns(self.tasks);
    if (!self.tasks.empty()) {
      self.current = self.tasks.front();
      self.tasks.pop_front();
    }
  }

  // A task that undoes the one before it takes that one with it.
  static void RemoveCancelOuts(std::list<TaskPointer>& tasks) {
    for (auto task = tasks.begin(); task != tasks.end() && std::next(task) != tasks.end();) {
      if ((*std::next(task))->WouldCancel(**task)) {
        tasks.erase(task, std::next(task, 2));
        task = tasks.begin();
      } else {
        ++task;
      }
    }
  }

  // A, B, A keeps the later A.
  static void CollapsePatterns(std::list<TaskPointer>& tasks) {
    for (auto task = tasks.begin();
         task != tasks.end() && std::next(task) != tasks.end() && std::next(task, 2) != tasks.end();) {
      if ((*std::next(task, 2))->IsTheSameAs(**task)) {
        tasks.erase(task, std::next(task, 2));
        task = tasks.begin();
      } else {
        ++task;
      }
    }
  }
};

}  // namespace Ombrel::Worker
