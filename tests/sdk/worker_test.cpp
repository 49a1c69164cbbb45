/*
 * Runs door tasks through the static worker and checks when tasks start, which ones are dropped
 * from the queue and how locks hold it back. Registering starts a task at once if the worker is
 * free; otherwise it waits until the running one has finished and a frame has run. The queue, the
 * current task and the lock depth belong to the class and outlast a test, so the fixture empties
 * them when it goes.
 */
#include "sdk/core/worker.h"

#include <gmock/gmock.h>

#include "sdk/core/threads.h"
#include "sdk_fixture.h"

namespace Ombrel::Worker {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A door opened or closed: closing undoes the opening queued right before it. It finishes when told, unless it is
// invalid.
class DoorTask final : public Task {
 public:
  // The log is held by reference, so no task may outlive the fixture; its destructor clears the
  // worker before the log is destroyed.
  DoorTask(std::string door, bool open, std::vector<std::string>& log, bool valid = true)
      : door(std::move(door)), open(open), log(log), valid(valid) {}

  void Execute() override {
    Task::Execute();
    log.push_back("run " + Name());
  }
  void Abort() override {
    Task::Abort();
    log.push_back("abort " + Name());
  }
  bool IsValidTask() const override { return valid; }
  // Works in one direction: a closing undoes an earlier opening of the same door, but an opening
  // does not undo a closing.
  bool WouldCancel(const Task& other) const override {
    const auto& earlier = dynamic_cast<const DoorTask&>(other);
    return earlier.door == door && earlier.open && !open;
  }
  bool IsTheSameAs(const Task& other) const override {
    const auto& task = dynamic_cast<const DoorTask&>(other);
    return task.door == door && task.open == open;
  }

  void Finish() { Success(); }
  std::string Name() const { return (open ? "open " : "close ") + door; }

 private:
  std::string door;
  bool open;
  std::vector<std::string>& log;
  bool valid;
};

using Doors = Worker<DoorTask>;

class WorkerTest : public Testing::SdkTest {
 protected:
  WorkerTest() {
    ThreadUtility::SetMainThreadId();
    // The frames come from the fixture's own loop, so time passes for the worker only when a test
    // calls Frames.
    Core::Setup({.Services = {Testing::FrameHostOver(loop)}});
    Core::Initialize();
  }
  ~WorkerTest() override {
    // The queue is emptied first, so that finishing the current task does not start another. Locks
    // nest, hence the loop, which ends when the depth is back at zero.
    Doors::ClearTasks();
    FinishCurrent();
    while (Doors::IsLocked()) {
      Doors::Unlock(false);
    }
    Frames(2);
  }

  std::shared_ptr<DoorTask> Door(std::string door, bool open, bool valid = true) {
    return std::make_shared<DoorTask>(std::move(door), open, log, valid);
  }

  // Finishes the running task and lets the next frames run.
  void FinishCurrent() {
    if (const auto& current = Doors::CurrentTask()) {
      current->Finish();
    }
    Frames(1);
  }

  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
      loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(16));
    }
  }

  // Lists the waiting tasks; the running one has already left the queue.
  std::vector<std::string> Queued() const {
    std::vector<std::string> names;
    for (const auto& task : Doors::Tasks()) {
      names.push_back(task->Name());
    }
    return names;
  }

  Tavrin::FrameLoop loop;
  std::vector<std::string> log;
};

TEST_F(WorkerTest, RunsOneTaskAtATimeAndTidiesTheQueueBeforeEach) {
  ASSERT_TRUE(Doors::RegisterTask(Door("barn", true)));
  EXPECT_THAT(log, ElementsAre("run open barn"));
  Doors::RegisterTask(Door("gate", true));
  Doors::RegisterTask(Door("shed", true));
  Doors::RegisterTask(Door("gate", true));
  Doors::RegisterTask(Door("well", true));
  Doors::RegisterTask(Door("well", false));
  // Registering tidies nothing yet, so duplicates and opposites are still listed.
  EXPECT_THAT(Queued(), ElementsAre("open gate", "open shed", "open gate", "open well", "close well"));

  // Tidying happens now, before the next start. The closing cancels the opening of the well,
  // leaving gate, shed, gate; that comes back to where it began and shrinks to a single gate.
  FinishCurrent();
  EXPECT_THAT(log, ElementsAre("run open barn", "run open gate")) << "the well's two undo each other, A B A is A";
  EXPECT_THAT(Queued(), IsEmpty());
  FinishCurrent();
  EXPECT_EQ(Doors::CurrentTask(), nullptr);

  const auto again = Door("barn", true);
  ASSERT_TRUE(Doors::RegisterTask(again));
  EXPECT_FALSE(Doors::RegisterTask(Door("barn", true))) << "the running task already asks for it";
  EXPECT_THAT(Queued(), IsEmpty());
  Doors::RegisterTask(Door("gate", true));
  // The very same object is refused and logged, whereas an equal but separate task was accepted
  // into the queue earlier.
  const auto gate = Doors::Tasks().back();
  EXPECT_FALSE(Doors::RegisterTask(gate));
  EXPECT_TRUE(logged.Contains("Task already registered!"));
}

TEST_F(WorkerTest, ALockedWorkerQueuesAndAnInvalidTaskIsAbortedForTheNext) {
  Doors::Lock();
  Doors::Lock();
  Doors::RegisterTask(Door("barn", true, false));
  Doors::RegisterTask(Door("gate", true));
  Frames(2);
  EXPECT_THAT(log, IsEmpty());
  // Two locks need two unlocks, so this one just lowers the depth to 1 and nothing starts.
  Doors::Unlock();
  EXPECT_EQ(Doors::LockDepth(), 1);
  EXPECT_THAT(log, IsEmpty());
  // Opens the last lock and goes on at once: the invalid task is aborted and the next one run
  // without a frame in between.
  Doors::Unlock(true);
  EXPECT_THAT(log, ElementsAre("abort open barn", "run open gate")) << "in the same step";

  Doors::RemoveTask([](const DoorTask&) { return true; });
  FinishCurrent();
  EXPECT_EQ(Doors::CurrentTask(), nullptr);
}

}  // namespace
}  // namespace Ombrel::Worker
