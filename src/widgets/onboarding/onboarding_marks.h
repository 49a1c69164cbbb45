// The marks by which the tutorial finds things on the map. A pointer target names what a step's pointer aims at, and
// where; a wait mark names an action that a step waits for, registered while the mark is enabled, so that a step
// waiting for "Factory_3_exist" finds the factory standing on the map. Each registry is the one in the locator unless
// a mark is given its own.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/async/lifetime.h"
#include "base/types/ref.h"
#include "engine/scene/behaviour.h"

namespace Tavrin::Lumex {

class OnboardingTargetComponent;
class OnboardingWaitForActionCompletedComponent;

// The tutorial's pointer targets by key. A second target of a key takes the place of the first, as the latest shown
// is the one the player sees.
class OnboardingTargets final : public Lifetime {
 public:
  void Register(const std::string& key, OnboardingTargetComponent& target);
  // Only the target filed under the key leaves; another that took its place stays.
  void Unregister(std::string_view key, const OnboardingTargetComponent& target);
  OnboardingTargetComponent* Find(std::string_view key) const;

 private:
  std::map<std::string, Ref<OnboardingTargetComponent>, std::less<>> targets;
};

// The actions that tutorial steps may wait for, by key, while their marks stand.
class OnboardingActionRegister final : public Lifetime {
 public:
  void RegisterOnboardingWaitForActionCompletedComponent(OnboardingWaitForActionCompletedComponent& mark);
  void UnregisterOnboardingWaitForActionCompletedComponent(const OnboardingWaitForActionCompletedComponent& mark);
  bool IsRegistered(std::string_view key) const;
  std::vector<std::string> Keys() const;

 private:
  std::vector<Ref<OnboardingWaitForActionCompletedComponent>> marks;
};

class OnboardingTargetComponent : public Behaviour {
 public:
  // The registry to file the target with; the locator's when none is given. One that ended is passed over.
  Ref<OnboardingTargets> Targets;

  // A blank key is ignored; another key moves the target to it.
  void SetOnboardingTarget(const std::string& key);
  void ClearOnboardingTarget();
  const std::string& OnboardingTarget() const { return onboardingTarget; }

  // The world point the pointer aims at.
  void SetTargetPosition(glm::vec3 position) { targetPosition = position; }
  glm::vec3 TargetPosition() const { return targetPosition; }

 protected:
  void OnDestroy() override;

 private:
  OnboardingTargets* Registry() const;

  std::string onboardingTarget;
  // Where the target is filed now.
  Ref<OnboardingTargets> filedWith;
  glm::vec3 targetPosition{0};
};
BOOST_DESCRIBE_STRUCT(OnboardingTargetComponent, (), ())

// The pointer target of one widget among several spawned alike, such as an offer's item widget: the target is filed
// under the group's key, "_" and the widget's place among its siblings, once the component is enabled.
class OnboardingTargetGroupSetter : public OnboardingTargetComponent {
 public:
  // The prefix of the target key; a blank one files nothing.
  std::string key;

  // An enabled component moves its target to the new key at once.
  void SetKey(std::string value);

 protected:
  void OnEnable() override { FileUnderKey(); }
  void OnDisable() override { ClearOnboardingTarget(); }

 private:
  void FileUnderKey();
};
BOOST_DESCRIBE_STRUCT(OnboardingTargetGroupSetter, (OnboardingTargetComponent), (key))

class OnboardingWaitForActionCompletedComponent : public Behaviour {
 public:
  // The register to wait in; the locator's when none is given. One that ended is passed over.
  Ref<OnboardingActionRegister> Register;

  // A blank key is ignored. An enabled mark waits under its new key at once.
  void SetOnboardingKey(std::string key);
  const std::string& OnboardingKey() const { return onboardingKey; }
  // Stops waiting and forgets the key.
  void Clear();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  OnboardingActionRegister* Registry() const;
  void Withdraw();

  std::string onboardingKey;
  // Where the mark waits now.
  Ref<OnboardingActionRegister> waitingIn;
};
BOOST_DESCRIBE_STRUCT(OnboardingWaitForActionCompletedComponent, (), ())

// Marks a part of a taught screen that the narrator's window must leave in sight, such as a destination's card, so
// that what the step speaks of stays readable beside what it points at.
class OnboardingKeepClearComponent : public Behaviour {};
BOOST_DESCRIBE_STRUCT(OnboardingKeepClearComponent, (), ())

}  // namespace Tavrin::Lumex
