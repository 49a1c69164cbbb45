// A list of handlers that can be raised. It may be changed, even destroyed, while it is being raised: a handler removed
// meanwhile is not called, and one added meanwhile waits for the next time. A throwing handler is reported and the rest
// still run. An event belongs to one thread.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/async/lifetime.h"
#include "base/types/function_ref.h"

namespace Tavrin {

struct EventSlot {
  const Lifetime* Owner = nullptr;
  LifetimeWatch OwnerWatch;
  bool Removed = false;

  bool IsActive() const { return !Removed && (!Owner || OwnerWatch.IsAlive()); }
};

// Keeps a handler subscribed for as long as it is held.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::weak_ptr<EventSlot> subscribed) : slot(std::move(subscribed)) {}
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept;
  ~Subscription() { Reset(); }

  void Reset();

 private:
  std::weak_ptr<EventSlot> slot;
};

// What events share whatever their arguments.
class EventBase {
 public:
  EventBase() = default;
  EventBase(EventBase&&) noexcept = default;
  EventBase& operator=(EventBase&&) = delete;
  ~EventBase() { Clear(); }

  // Removes all of the owner's handlers.
  void Unsubscribe(const Lifetime& owner);
  void Clear();
  bool HasSubscribers() const;

 protected:
  std::weak_ptr<EventSlot> Add(std::shared_ptr<EventSlot> slot, const Lifetime* owner);
  void CallEach(FunctionRef<void(EventSlot&)> call) const;
  void CallEachUnguarded(FunctionRef<void(EventSlot&)> call) const;

 private:
  std::vector<std::shared_ptr<EventSlot>> slots;
};

template <typename... Args>
class Event : public EventBase {
 public:
  // A handler that returns a Task is started and detached.
  using Handler = std::function<void(Args...)>;

  Subscription Subscribe(Handler handler) { return Subscription(Add(MakeSlot(std::move(handler)), nullptr)); }

  // The handler stays until its owner dies or unsubscribes.
  void Subscribe(const Lifetime& owner, Handler handler) { Add(MakeSlot(std::move(handler)), &owner); }

  template <typename Owner, typename Method>
    requires std::is_member_function_pointer_v<Method>
  void Subscribe(Owner& owner, Method method) {
    Subscribe(owner, [&owner, method](Args... args) { static_cast<void>((owner.*method)(args...)); });
  }

  // A handler that throws is reported, and the others still run.
  void Raise(Args... args) const {
    CallEach([&](EventSlot& slot) { static_cast<Slot&>(slot).Call(args...); });
  }

  // For a raiser that must know when a handler failed: the first handler that throws stops the raise, and its
  // exception reaches the caller.
  void RaiseOrThrow(Args... args) const {
    CallEachUnguarded([&](EventSlot& slot) { static_cast<Slot&>(slot).Call(args...); });
  }

 private:
  struct Slot : EventSlot {
    Handler Call;
  };

  static std::shared_ptr<EventSlot> MakeSlot(Handler handler) {
    auto slot = std::make_shared<Slot>();
    slot->Call = std::move(handler);
    return slot;
  }
};

}  // namespace Tavrin
