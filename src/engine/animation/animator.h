// An animation controller: layers of named and tagged states, with transitions taken on triggers, bools, integers and
// floats, or when a state's time runs out. Prefabs declare one and bind their look to the `state` and `progress` that
// it publishes; game code sets its parameters, reads its states and waits on them.
//
// Naming a state or a parameter that the controller lacks is reported, with the prefab, and never leaves a wait
// hanging.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "base/async/task.h"
#include "engine/scene/behaviour.h"

namespace Tavrin {

enum class ParameterKind { Trigger, Bool, Int, Float };
BOOST_DESCRIBE_ENUM(ParameterKind, Trigger, Bool, Int, Float)

enum class Comparison { IsTrue, IsFalse, Equals, NotEquals, Greater, Less };
BOOST_DESCRIBE_ENUM(Comparison, IsTrue, IsFalse, Equals, NotEquals, Greater, Less)

struct AnimatorParameter {
  std::string Name;
  ParameterKind Kind = ParameterKind::Trigger;
  double Default = 0;
};
BOOST_DESCRIBE_STRUCT(AnimatorParameter, (), (Name, Kind, Default))

struct AnimatorCondition {
  std::string Parameter;
  Comparison Test = Comparison::IsTrue;
  double Value = 0;
};
BOOST_DESCRIBE_STRUCT(AnimatorCondition, (), (Parameter, Test, Value))

struct AnimatorState {
  std::string Name;
  std::string Tag;
  // Seconds from normalised time 0 to 1; a state of 0 seconds is at its end at once.
  double Duration = 0;
  double Speed = 1;
  bool Loop = false;
  // Where the state goes when its time runs out; empty to stay at its end.
  std::string Next;
};
BOOST_DESCRIBE_STRUCT(AnimatorState, (), (Name, Tag, Duration, Speed, Loop, Next))

struct AnimatorTransition {
  // A state's name, or "Any".
  std::string From = "Any";
  std::string To;
  // A trigger that the transition waits for and uses up; empty when the conditions alone decide.
  std::string Trigger;
  std::vector<AnimatorCondition> Conditions;
  // The normalised time from which the transition may be taken; negative for any time.
  double ExitTime = -1;
};
BOOST_DESCRIBE_STRUCT(AnimatorTransition, (), (From, To, Trigger, Conditions, ExitTime))

struct AnimatorLayer {
  std::string Name;
  // The state it starts in; the first when empty.
  std::string Entry;
  std::vector<AnimatorState> States;
  std::vector<AnimatorTransition> Transitions;
};
BOOST_DESCRIBE_STRUCT(AnimatorLayer, (), (Name, Entry, States, Transitions))

// A call into code when a state's normalised time passes a point.
struct AnimatorEvent {
  std::string State;
  double Time = 0;
  std::string Name;
};
BOOST_DESCRIBE_STRUCT(AnimatorEvent, (), (State, Time, Name))

struct AnimatorDefinition {
  std::vector<AnimatorParameter> Parameters;
  std::vector<AnimatorLayer> Layers;
  std::vector<AnimatorEvent> Events;
};
BOOST_DESCRIBE_STRUCT(AnimatorDefinition, (), (Parameters, Layers, Events))

struct AnimatorStateInfo {
  std::string Name;
  std::string Tag;
  double NormalizedTime = 0;
  double Duration = 0;

  bool IsName(std::string_view name) const { return Name == name; }
  bool IsTag(std::string_view tag) const { return Tag == tag; }
};

class Animator : public Behaviour {
 public:
  // `source` names where the controller was declared, for messages. The definition is checked here and throws
  // std::invalid_argument naming what is wrong.
  Animator(AnimatorDefinition definition, std::string source);

  // An animation event reached, by its name.
  Event<const std::string&> EventReached;
  // A layer entered a state: the layer's index and the state's name.
  Event<std::size_t, const std::string&> StateEntered;
  // Called whenever a layer's state or time changes, for the look to follow.
  std::function<void(std::size_t layer, const AnimatorStateInfo& state)> Published;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  float Speed() const { return speed; }
  void SetSpeed(float value) { speed = value; }

  std::size_t LayerCount() const { return layers.size(); }
  std::size_t LayerIndex(std::string_view name) const;
  AnimatorStateInfo CurrentState(std::size_t layer = 0) const;
  bool HasState(std::string_view name, std::size_t layer = 0) const;

  // Jumps to the state at the given normalised time.
  void Play(std::string_view state, std::size_t layer = 0, double normalizedTime = 0);
  // Moves the controller on by that much time now; with 0 it only takes the transitions that are due.
  void Evaluate(double seconds);

  // Waits, checking once a frame after the next one, while the layer's state carries the tag.
  Task<> WaitWhileTag(std::string tag, std::size_t layer = 0);
  // Waits until the layer is in the state; at once, with an error, when it has no such state.
  Task<> WaitForState(std::string state, std::size_t layer = 0);

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Parameter {
    AnimatorParameter Definition;
    double Value = 0;
  };
  struct Layer {
    const AnimatorLayer* Definition;
    std::size_t State = 0;
    double Time = 0;
  };

  Parameter* Find(std::string_view name, ParameterKind kind);
  const Parameter* Find(std::string_view name, ParameterKind kind) const;
  // A parameter's value set or read, reported as missing when the animator has no parameter of that name and kind;
  // a missing one reads as 0.
  void Put(std::string_view name, ParameterKind kind, double value);
  double Read(std::string_view name, ParameterKind kind) const;
  std::ptrdiff_t StateIndex(const Layer& layer, std::string_view name) const;
  bool Holds(const AnimatorTransition& transition, const Layer& layer) const;
  void Enter(std::size_t layerIndex, std::size_t state, double time);
  void Advance(std::size_t layerIndex, double seconds);
  void Publish(std::size_t layerIndex);
  void ReportMissing(std::string_view what, std::string_view name) const;

  AnimatorDefinition definition;
  std::string source;
  std::vector<Parameter> parameters;
  std::vector<Layer> layers;
  float speed = 1;
};

}  // namespace Tavrin
