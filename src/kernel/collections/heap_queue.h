// The time-ordered queue behind every timed callback: cache expiry and one-time jobs put entries into one, and the
// scheduler polls it and hands each due entry back to the queue's callback.
//
// It is an interval heap (each cell holds the smallest and the largest priority of its subtree) whose entries know
// their own position, so that removing one takes logarithmic time and no search. Producers never touch the heap:
// Insert, Remove and Clear only queue a request, and the poller's thread applies the requests at its next poll.
#pragma once

#include <any>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/report.h"
#include "kernel/serial/serializer.h"

namespace Tavrin {

// An entry of a heap queue. Priorities are absolute points on the queue's clock; zero or below means not scheduled.
template <typename TPriority>
class IHeapEntry {
 public:
  virtual ~IHeapEntry() = default;

  // Read when the entry is inserted and again when it comes due; the entry may move it in between.
  virtual TPriority Priority() const = 0;

  // True when the entry no longer wants its callback.
  virtual bool Canceled() const = 0;

  // Owned by the queue: the element index inside the heap, or -1 when the entry is not in it.
  virtual int Position() const = 0;
  virtual void SetPosition(int position) = 0;
};

// The face by which the poller drives a queue of any type. Both run on the poller's thread only.
class IHeapQueue {
 public:
  virtual ~IHeapQueue() = default;

  // Applies the pending requests and appends every due entry, in the order it leaves the heap.
  virtual void OnProcess(std::vector<std::any>& expired) = 0;

  // Runs the queue's callback for one entry that OnProcess gave. Another queue's entry throws std::bad_any_cast.
  virtual void Call(const std::any& entry) = 0;
};

// Whoever polls queues; the application's scheduler is one. It keeps each queue it is given.
class IHeapQueuePoller {
 public:
  virtual ~IHeapQueuePoller() = default;

  virtual void Register(std::shared_ptr<IHeapQueue> queue) = 0;
};

// What a queue shows of itself: how many entries fit before it grows, how long until the first is due, and how long
// the last poll took.
struct HeapQueueDump final : ISerializable {
  std::int32_t Capacity = 0;
  TimeSpan First;
  TimeSpan Duration;

  void OnSerialization(Serializer& s) override {
    s.Int32("capacity", Capacity);
    s.TimeSpan("first", First);
    s.TimeSpan("duration", Duration);
  }
};

// The unit of a queue's priorities, for PeakExpire.
enum class HeapPriorityTypes { Milliseconds = 0, Seconds = 1 };

// TPriority is a 32-bit or a 64-bit signed integer. A 32-bit queue needs a clock of its own; a 64-bit one without a
// clock counts 100-ns ticks of the UTC time since the year 1.
template <typename TPriority, typename TEntry>
class HeapQueue final : public IHeapQueue {
  static_assert(std::is_same_v<TPriority, std::int32_t> || std::is_same_v<TPriority, std::int64_t>,
                "Not supported type of TPriority!");
  static_assert(std::is_base_of_v<IHeapEntry<TPriority>, TEntry>);

 public:
  using EntryPointer = std::shared_ptr<TEntry>;
  using Callback = std::function<void(const EntryPointer& entry)>;
  using Clock = std::function<TPriority()>;
  // Negative, zero or positive, as the first priority is earlier than, equal to or later than the second.
  using Comparer = std::function<int(TPriority first, TPriority second)>;

  static constexpr int DefaultCapacity = 1024;

  // Builds a queue and registers it with the poller, when there is one. `capacity` counts cells of two entries.
  static std::shared_ptr<HeapQueue> Create(IHeapQueuePoller* poller, std::string name, Callback callback,
                                           Clock intervalHandler, HeapPriorityTypes heapPriority,
                                           Comparer comparer = {}, int capacity = DefaultCapacity) {
    auto queue = std::make_shared<HeapQueue>(std::move(name), std::move(callback), std::move(intervalHandler),
                                             heapPriority, std::move(comparer), capacity);
    if (poller != nullptr) {
      poller->Register(queue);
    }
    return queue;
  }

  HeapQueue(std::string queueName, Callback onDue, Clock clock, HeapPriorityTypes priorityUnit, Comparer order = {},
            int capacity = DefaultCapacity)
      : name(std::move(queueName)),
        callback(std::move(onDue)),
        heapPriority(priorityUnit),
        comparer(std::move(order)),
        intervalHandler(std::move(clock)) {
    if (std::is_same_v<TPriority, std::int32_t> && !intervalHandler) {
      throw std::invalid_argument("intervalHandler: For Int32 type of TPriority must be defined!");
    }
    if (!callback) {
      throw std::invalid_argument("callback");
    }
    heap.resize(CellCountFor(capacity));
    PublishState();
    if (intervalHandler) {
      // Primes a clock that keeps state of its own, such as a cache's seconds counter.
      intervalHandler();
    }
  }

  HeapQueue(const HeapQueue&) = delete;
  HeapQueue& operator=(const HeapQueue&) = delete;

  // Any thread may call these three, at any time; they take effect at the next poll.
  void Insert(EntryPointer entry) { Enqueue(Action::Insert, std::move(entry)); }
  void Remove(EntryPointer entry) { Enqueue(Action::Remove, std::move(entry)); }
  void Clear() { Enqueue(Action::Clear, nullptr); }

  // Any thread may read these; they show the queue as the last change on the poller's thread left it.
  const std::string& Name() const { return name; }
  bool IsEmpty() const { return publishedSize.load() == 0; }
  TPriority Peak() const { return publishedPeak.load(); }
  // How long until the first entry is due, as the last poll's clock reading saw it; zero when empty.
  TimeSpan PeakExpire() const {
    if (IsEmpty()) {
      return TimeSpan::Zero();
    }
    const auto difference = static_cast<std::int64_t>(Peak()) - static_cast<std::int64_t>(expiredPriority.load());
    const auto unit =
        heapPriority == HeapPriorityTypes::Milliseconds ? TimeSpan::TicksPerMillisecond : TimeSpan::TicksPerSecond;
    return TimeSpan::FromTicks(difference * unit);
  }
  // How many entries the heap holds before it grows.
  int Capacity() const { return publishedCapacity.load(); }
  // How long the last poll took.
  TimeSpan Duration() const { return TimeSpan::FromTicks(duration.load()); }

  HeapQueueDump Dump() const {
    HeapQueueDump dump;
    dump.Capacity = Capacity();
    dump.First = PeakExpire();
    dump.Duration = Duration();
    return dump;
  }
  // Such as {"capacity":2048,"first":"00:00:05"}.
  std::string ToString() const { return Serialization::ToJson(Dump()); }

  // Checks the heap's layout: every cell in order within itself and within its parent, and every entry's position
  // naming a slot that holds it (an entry queued twice names only one of them). Only the poller's thread may ask.
  bool IsConsistent() const {
    for (int element = 0; element < size; ++element) {
      const auto& cell = heap[static_cast<std::size_t>(element / 2)];
      const auto& entry = element % 2 == 0 ? cell.FirstEntry : cell.LastEntry;
      const TPriority priority = element % 2 == 0 ? cell.First : cell.Last;
      const int position = entry ? entry->Position() : -1;
      if (position < 0 || position >= size || EntryAt(position) != entry) {
        return false;
      }
      if (element % 2 == 1 && Compare(cell.First, cell.Last) > 0) {
        return false;
      }
      const int parent = ParentOf(element / 2);
      if (element >= 2 && (Compare(priority, FirstOf(parent)) < 0 || Compare(priority, LastOf(parent)) > 0)) {
        return false;
      }
    }
    return true;
  }

  void OnProcess(std::vector<std::any>& expired) override {
    const auto start = std::chrono::steady_clock::now();
    ApplyRequests();
    const TPriority now = ReadClock();
    expiredPriority.store(now);
    while (size > 0 && heap[0].First <= now) {
      EntryPointer entry;
      DeleteMin(entry);
      const TPriority priority = entry->Priority();
      if (priority <= 0 || entry->Canceled()) {
        continue;
      }
      if (priority <= now) {
        expired.emplace_back(std::move(entry));
      } else {
        // It moved its due point later since it was queued.
        InsertEntry(priority, entry);
      }
    }
    PublishState();
    duration.store(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count() / 100);
  }

  void Call(const std::any& entry) override {
    if (!entry.has_value()) {
      callback(nullptr);
      return;
    }
    callback(std::any_cast<const EntryPointer&>(entry));
  }

  // The heap operations of a poll. They are not thread-safe: producers use Insert and Remove.
  void InsertEntry(TPriority priority, const EntryPointer& entry) {
    InsertIntoHeap(priority, entry);
    PublishState();
  }

  // Takes the entry of the smallest priority out. The heap must not be empty.
  void DeleteMin(EntryPointer& entry) {
    if (size == 0) {
      throw std::runtime_error("The heap queue is empty");
    }
    entry = heap[0].FirstEntry;
    entry->SetPosition(-1);
    if (size == 1) {
      ClearSlot({0, false});
      size = 0;
      PublishState();
      return;
    }
    MoveLastElementTo({0, false});
    HeapifyMin(0);
    PublishState();
  }

 private:
  enum class Action { Insert = 0, Remove = 1, Clear = 2 };

  struct EntryArgs {
    Action Kind;
    EntryPointer Entry;
  };

  // A cell holds two elements: the lower slot (First) and the upper slot (Last).
  struct Interval {
    TPriority First = 0;
    TPriority Last = 0;
    EntryPointer FirstEntry;
    EntryPointer LastEntry;
  };

  struct Slot {
    int Cell;
    bool Upper;
  };

  struct Element {
    TPriority Priority = 0;
    EntryPointer Entry;
  };

  static int CellCountFor(int capacity) {
    int cells = 1;
    while (cells < capacity) {
      cells *= 2;
    }
    return cells;
  }

  int Compare(TPriority first, TPriority second) const {
    if (comparer) {
      return comparer(first, second);
    }
    return first < second ? -1 : (first > second ? 1 : 0);
  }

  void Enqueue(Action action, EntryPointer entry) {
    const std::scoped_lock lock(requestsMutex);
    requests.push_back({action, std::move(entry)});
  }

  std::deque<EntryArgs> TakeRequests() {
    const std::scoped_lock lock(requestsMutex);
    return std::exchange(requests, {});
  }

  // Requests that producers add meanwhile are taken too.
  void ApplyRequests() {
    for (auto batch = TakeRequests(); !batch.empty(); batch = TakeRequests()) {
      for (auto& request : batch) {
        switch (request.Kind) {
          case Action::Clear:
            std::fill(heap.begin(), heap.end(), Interval());
            size = 0;
            break;
          case Action::Remove:
            DeleteEntry(request.Entry);
            break;
          case Action::Insert:
            if (!request.Entry->Canceled()) {
              InsertIntoHeap(request.Entry->Priority(), request.Entry);
            }
            break;
        }
      }
    }
  }

  TPriority ReadClock() const {
    if (intervalHandler) {
      return intervalHandler();
    }
    if constexpr (std::is_same_v<TPriority, std::int64_t>) {
      return SystemClock().UtcNow().Ticks();
    } else {
      return 0;
    }
  }

  void PublishState() {
    publishedSize.store(size);
    publishedPeak.store(size > 0 ? heap[0].First : 0);
    publishedCapacity.store(static_cast<int>(heap.size()) * 2);
  }

  Interval& CellOf(Slot slot) { return heap[static_cast<std::size_t>(slot.Cell)]; }

  Element Get(Slot slot) {
    auto& cell = CellOf(slot);
    return slot.Upper ? Element{cell.Last, cell.LastEntry} : Element{cell.First, cell.FirstEntry};
  }

  // Stores an element and tells its entry where it now is.
  void Put(Slot slot, Element element) {
    if (element.Entry) {
      element.Entry->SetPosition(2 * slot.Cell + (slot.Upper ? 1 : 0));
    }
    auto& cell = CellOf(slot);
    if (slot.Upper) {
      cell.Last = element.Priority;
      cell.LastEntry = std::move(element.Entry);
    } else {
      cell.First = element.Priority;
      cell.FirstEntry = std::move(element.Entry);
    }
  }

  void ClearSlot(Slot slot) { Put(slot, Element()); }
  void Move(Slot from, Slot to) { Put(to, Get(from)); }

  void Swap(Slot first, Slot second) {
    auto held = Get(first);
    Put(first, Get(second));
    Put(second, std::move(held));
  }

  const EntryPointer& EntryAt(int element) const {
    const auto& cell = heap[static_cast<std::size_t>(element / 2)];
    return element % 2 == 0 ? cell.FirstEntry : cell.LastEntry;
  }

  TPriority FirstOf(int cell) const { return heap[static_cast<std::size_t>(cell)].First; }
  TPriority LastOf(int cell) const { return heap[static_cast<std::size_t>(cell)].Last; }
  static int ParentOf(int cell) { return (cell + 1) / 2 - 1; }

  void InsertIntoHeap(TPriority priority, const EntryPointer& entry) {
    if (priority <= 0) {
      return;
    }
    if (size == 0) {
      size = 1;
      Put({0, false}, {priority, entry});
      return;
    }
    if (size == 2 * static_cast<int>(heap.size())) {
      heap.resize(heap.size() * 2);
    }
    const int cell = size / 2;
    if (size % 2 == 1) {
      // The new element goes into the upper slot of the half-filled last cell.
      if (Compare(priority, FirstOf(cell)) >= 0) {
        Put({cell, true}, {priority, entry});
        BubbleUpMax(cell);
      } else {
        Move({cell, false}, {cell, true});
        Put({cell, false}, {priority, entry});
        BubbleUpMin(cell);
      }
    } else {
      const int parent = ParentOf(cell);
      if (Compare(priority, LastOf(parent)) > 0) {
        Move({parent, true}, {cell, false});
        Put({parent, true}, {priority, entry});
        BubbleUpMax(parent);
      } else {
        Put({cell, false}, {priority, entry});
        if (Compare(priority, FirstOf(parent)) < 0) {
          BubbleUpMin(cell);
        }
      }
    }
    ++size;
  }

  void BubbleUpMin(int cell) {
    if (cell < 1) {
      return;
    }
    auto held = Get({cell, false});
    while (cell > 0 && Compare(held.Priority, FirstOf(ParentOf(cell))) < 0) {
      Move({ParentOf(cell), false}, {cell, false});
      cell = ParentOf(cell);
    }
    Put({cell, false}, std::move(held));
  }

  void BubbleUpMax(int cell) {
    if (cell < 1) {
      return;
    }
    auto held = Get({cell, true});
    while (cell > 0 && Compare(held.Priority, LastOf(ParentOf(cell))) > 0) {
      Move({ParentOf(cell), true}, {cell, true});
      cell = ParentOf(cell);
    }
    Put({cell, true}, std::move(held));
  }

  bool IsFull(int cell) const { return 2 * cell + 1 < size; }

  // Sifts the lower slots down; tells whether the starting cell exchanged its own two slots.
  bool HeapifyMin(int cell) {
    bool exchangedOwnSlots = false;
    for (bool firstPass = true;; firstPass = false) {
      if (IsFull(cell) && Compare(FirstOf(cell), LastOf(cell)) > 0) {
        Swap({cell, false}, {cell, true});
        exchangedOwnSlots = exchangedOwnSlots || firstPass;
      }
      int smallest = cell;
      const int left = 2 * cell + 1;
      const int right = 2 * cell + 2;
      if (4 * cell + 2 < size && Compare(FirstOf(left), FirstOf(cell)) < 0) {
        smallest = left;
      }
      if (4 * cell + 4 < size && Compare(FirstOf(right), FirstOf(smallest)) < 0) {
        smallest = right;
      }
      if (smallest == cell) {
        return exchangedOwnSlots;
      }
      Swap({smallest, false}, {cell, false});
      cell = smallest;
    }
  }

  // Sifts the upper slots down; tells whether the starting cell exchanged its own two slots.
  bool HeapifyMax(int cell) {
    bool exchangedOwnSlots = false;
    for (bool firstPass = true;; firstPass = false) {
      if (IsFull(cell) && Compare(LastOf(cell), FirstOf(cell)) < 0) {
        Swap({cell, false}, {cell, true});
        exchangedOwnSlots = exchangedOwnSlots || firstPass;
      }
      // A child that holds only its lower slot competes with that one.
      Slot largest{cell, true};
      const int left = 2 * cell + 1;
      const int right = 2 * cell + 2;
      if (4 * cell + 3 < size && Compare(LastOf(left), LastOf(cell)) > 0) {
        largest = {left, true};
      } else if (4 * cell + 3 == size && Compare(FirstOf(left), LastOf(cell)) > 0) {
        largest = {left, false};
      }
      if (4 * cell + 5 < size && Compare(LastOf(right), Get(largest).Priority) > 0) {
        largest = {right, true};
      } else if (4 * cell + 5 == size && Compare(FirstOf(right), Get(largest).Priority) > 0) {
        largest = {right, false};
      }
      if (largest.Cell == cell) {
        return exchangedOwnSlots;
      }
      Swap(largest, {cell, true});
      cell = largest.Cell;
    }
  }

  // Fills a vacated slot with the heap's last element, and shrinks the heap by one.
  void MoveLastElementTo(Slot hole) {
    const int last = (size - 1) / 2;
    const Slot source{last, size % 2 == 0};
    Move(source, hole);
    ClearSlot(source);
    --size;
  }

  void LogMismatch(const EntryPointer& entry) const {
    ReportError("HeapQueue::CheckEntry." + name + ": Invalid entry, doesn't match in queue!\r\nPRIORITY: '" +
                std::to_string(entry->Priority()) + "'\r\nPOSITION: '" + std::to_string(entry->Position()) +
                "'\r\nCANCELLED: '" + (entry->Canceled() ? "True" : "False") + "'");
  }

  void DeleteEntry(const EntryPointer& entry) {
    const int position = entry->Position();
    if (position < 0 || position >= size) {
      return;
    }
    const Slot hole{position / 2, position % 2 == 1};
    if (Get(hole).Entry != entry) {
      if (!entry->Canceled()) {
        LogMismatch(entry);
      }
      return;
    }
    entry->SetPosition(-1);
    const int last = (size - 1) / 2;
    if (hole.Cell == last) {
      if (!hole.Upper && size % 2 == 0) {
        Move({last, true}, {last, false});
        ClearSlot({last, true});
      } else {
        ClearSlot(hole);
      }
      --size;
      return;
    }
    MoveLastElementTo(hole);
    if (!hole.Upper) {
      if (HeapifyMin(hole.Cell)) {
        BubbleUpMax(hole.Cell);
      } else {
        BubbleUpMin(hole.Cell);
      }
    } else {
      if (HeapifyMax(hole.Cell)) {
        BubbleUpMin(hole.Cell);
      } else {
        BubbleUpMax(hole.Cell);
      }
    }
  }

  const std::string name;
  const Callback callback;
  std::mutex requestsMutex;
  std::deque<EntryArgs> requests;
  const HeapPriorityTypes heapPriority;
  const Comparer comparer;
  std::vector<Interval> heap;
  int size = 0;
  const Clock intervalHandler;

  std::atomic<int> publishedSize = 0;
  std::atomic<TPriority> publishedPeak = 0;
  std::atomic<int> publishedCapacity = 0;
  std::atomic<TPriority> expiredPriority = 0;
  std::atomic<std::int64_t> duration = 0;
};

}  // namespace Tavrin
