/*
 * Keeps two registries in step with the components that file themselves there: pointer targets in
 * a map with one holder per key, and wait marks in a list where several marks may share a key. A
 * component takes its registry from its own field or else from the locator, and remembers the one
 * it entered, so that leaving goes to that same registry even if the field has changed since. Wait
 * marks come and go with enabling and disabling, while a plain target stays filed until it is
 * cleared, given another key or destroyed.
 */
#include "widgets/onboarding/onboarding_marks.h"

#include <algorithm>
#include <string>

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"

namespace Tavrin::Lumex {

void OnboardingTargets::Register(const std::string& key, OnboardingTargetComponent& target) {
  targets.insert_or_assign(key, target);
}

void OnboardingTargets::Unregister(std::string_view key, const OnboardingTargetComponent& target) {
  const auto found = targets.find(key);
  // Keeps a late leaver from evicting its successor: if A and then B are filed under "x", A's call
  // finds B and leaves it. An entry whose reference has ended goes, whoever asks.
  if (found != targets.end() && (found->second.Get() == &target || !found->second)) {
    targets.erase(found);
  }
}

OnboardingTargetComponent* OnboardingTargets::Find(std::string_view key) const {
  const auto found = targets.find(key);
  return found != targets.end() ? found->second.Get() : nullptr;
}

void OnboardingActionRegister::RegisterOnboardingWaitForActionCompletedComponent(
    OnboardingWaitForActionCompletedComponent& mark) {
  // Compared by address, not by key: two marks with the same key both stand, and the key stays
  // registered until the last of them leaves.
  if (std::ranges::find(marks, &mark, [](const auto& held) { return held.Get(); }) == marks.end()) {
    marks.emplace_back(mark);
  }
}

void OnboardingActionRegister::UnregisterOnboardingWaitForActionCompletedComponent(
    const OnboardingWaitForActionCompletedComponent& mark) {
  // Ended references are swept out here as well; until then IsRegistered and Keys step over them.
  std::erase_if(marks, [&mark](const auto& held) { return !held || held.Get() == &mark; });
}

bool OnboardingActionRegister::IsRegistered(std::string_view key) const {
  return std::ranges::any_of(marks, [key](const auto& held) { return held && held->OnboardingKey() == key; });
}

std::vector<std::string> OnboardingActionRegister::Keys() const {
  std::vector<std::string> keys;
  for (const auto& held : marks) {
    if (held) {
      keys.push_back(held->OnboardingKey());
    }
  }
  return keys;
}

OnboardingTargets* OnboardingTargetComponent::Registry() const {
  if (Targets) {
    return Targets.Get();
  }
  return CommonLocator::Global().Find<OnboardingTargets>();
}

void OnboardingTargetComponent::SetOnboardingTarget(const std::string& key) {
  if (IsBlank(key)) {
    return;
  }
  // Must come before the new key is stored, as the old entry is looked up by the key still held in
  // onboardingTarget.
  ClearOnboardingTarget();
  onboardingTarget = key;
  if (OnboardingTargets* registry = Registry()) {
    registry->Register(onboardingTarget, *this);
    filedWith = *registry;
  }
}

void OnboardingTargetComponent::ClearOnboardingTarget() {
  if (onboardingTarget.empty()) {
    return;
  }
  if (OnboardingTargets* registry = filedWith.Get()) {
    registry->Unregister(onboardingTarget, *this);
  }
  filedWith = nullptr;
  onboardingTarget.clear();
}

void OnboardingTargetComponent::OnDestroy() {
  ClearOnboardingTarget();
}

OnboardingActionRegister* OnboardingWaitForActionCompletedComponent::Registry() const {
  if (Register) {
    return Register.Get();
  }
  return CommonLocator::Global().Find<OnboardingActionRegister>();
}

void OnboardingWaitForActionCompletedComponent::SetOnboardingKey(std::string key) {
  if (IsBlank(key)) {
    return;
  }
  onboardingKey = std::move(key);
  if (IsActiveAndEnabled()) {
    // A mark already waiting returns early there, which is enough: the register holds the mark and
    // not its key, so lookups read the new one.
    OnEnable();
  }
}

void OnboardingWaitForActionCompletedComponent::Clear() {
  Withdraw();
  onboardingKey.clear();
}

void OnboardingWaitForActionCompletedComponent::OnEnable() {
  // A mark enabled before it has a key stays out until SetOnboardingKey calls this again.
  if (onboardingKey.empty()) {
    return;
  }
  if (waitingIn) {
    return;
  }
  if (OnboardingActionRegister* registry = Registry()) {
    registry->RegisterOnboardingWaitForActionCompletedComponent(*this);
    waitingIn = *registry;
  }
}

void OnboardingWaitForActionCompletedComponent::OnDisable() {
  Withdraw();
}

void OnboardingWaitForActionCompletedComponent::OnDestroy() {
  Withdraw();
}

void OnboardingWaitForActionCompletedComponent::Withdraw() {
  if (OnboardingActionRegister* registry = waitingIn.Get()) {
    registry->UnregisterOnboardingWaitForActionCompletedComponent(*this);
  }
  // Lets a later OnEnable register again, and makes a second withdrawal, such as OnDestroy after
  // OnDisable, do nothing.
  waitingIn = nullptr;
}

void OnboardingTargetGroupSetter::SetKey(std::string value) {
  key = std::move(value);
  if (IsActiveAndEnabled()) {
    FileUnderKey();
  }
}

void OnboardingTargetGroupSetter::FileUnderKey() {
  // Tested before the suffix is added, since "_0" would no longer be blank and would be filed.
  if (IsBlank(key)) {
    ClearOnboardingTarget();
    return;
  }
  // The index is read now: "offer" at sibling index 2 files "offer_2", and a later reordering
  // leaves that key until the next SetKey or enabling.
  SetOnboardingTarget(key + "_" + std::to_string(Object().SiblingIndex()));
}

}  // namespace Tavrin::Lumex
