/*
 * Keeps handlers as shared slots and removes them by setting a flag, which a raise checks just
 * before each call. Raises walk a copy of the slot list, so a handler may change or destroy the
 * event meanwhile. Flagged slots leave the list at the next Add or Clear.
 */
#include "base/async/event.h"

#include <algorithm>

#include "base/report.h"

namespace Tavrin {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  // Without this check, assigning a subscription to itself would unsubscribe its handler.
  if (this != &other) {
    Reset();
    slot = std::move(other.slot);
  }
  return *this;
}

void Subscription::Reset() {
  if (const auto subscribed = std::exchange(slot, {}).lock()) {
    subscribed->Removed = true;
  }
}

void EventBase::Unsubscribe(const Lifetime& owner) {
  for (const auto& slot : slots) {
    if (slot->Owner == &owner) {
      slot->Removed = true;
    }
  }
}

void EventBase::Clear() {
  // The flags matter even though the list is emptied, because a running raise still holds these
  // slots in its copy.
  for (const auto& slot : std::exchange(slots, {})) {
    slot->Removed = true;
  }
}

bool EventBase::HasSubscribers() const {
  return std::ranges::any_of(slots, &EventSlot::IsActive);
}

std::weak_ptr<EventSlot> EventBase::Add(std::shared_ptr<EventSlot> slot, const Lifetime* owner) {
  std::erase_if(slots, [](const auto& each) { return !each->IsActive(); });

  if (owner) {
    slot->Owner = owner;
    slot->OwnerWatch = owner->Watch();
  }
  return slots.emplace_back(std::move(slot));
}

void EventBase::CallEach(FunctionRef<void(EventSlot&)> call) const {
  const auto snapshot = slots;
  for (const auto& slot : snapshot) {
    if (!slot->IsActive()) {
      continue;
    }
    try {
      call(*slot);
    } catch (...) {
      ReportException("An event handler failed");
    }
  }
}

void EventBase::CallEachUnguarded(FunctionRef<void(EventSlot&)> call) const {
  const auto snapshot = slots;
  for (const auto& slot : snapshot) {
    if (slot->IsActive()) {
      call(*slot);
    }
  }
}

}  // namespace Tavrin
