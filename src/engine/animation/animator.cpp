/*
 * Runs layers of states against one shared set of parameters. Each frame Update passes the elapsed
 * time to Evaluate, which advances the layers in index order; a layer either takes the first
 * transition that holds or moves its normalised time on, raising the events it passes.
 * Transitions, Play and a state's running out all change state through Enter, which announces the
 * new state and publishes it. The constructor checks the names that layers and transitions use,
 * and the code that runs each frame relies on this when it looks them up.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "base/report.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {

namespace {

constexpr std::string_view AnyState = "Any";

// How a missing parameter of the kind is named in the report, in the order of the kinds.
constexpr std::array<std::string_view, 4> KindNames = {"trigger", "bool", "integer", "float"};

// The kind's numeric value is the index, so a new kind needs its name at the same place in the
// array; at() throws for a value outside it.
std::string_view NameOf(ParameterKind kind) {
  return KindNames.at(static_cast<std::size_t>(kind));
}

}  // namespace

// Parameters are filled in before the layers are checked, because the checks on triggers and
// conditions search them. The first problem found throws, so no animator exists with an unknown
// entry state, transition target, trigger or condition parameter.
Animator::Animator(AnimatorDefinition declared, std::string where)
    : definition(std::move(declared)), source(std::move(where)) {
  const auto fail = [&](const std::string& problem) {
    throw std::invalid_argument(fmt::format("{}: the animator {}", source, problem));
  };
  for (const auto& parameter : definition.Parameters) {
    parameters.push_back({parameter, parameter.Default});
  }
  if (definition.Layers.empty()) {
    fail("has no layer");
  }
  for (const auto& layer : definition.Layers) {
    if (layer.States.empty()) {
      fail(fmt::format("layer \"{}\" has no state", layer.Name));
    }
    // Points into this animator's own definition, whose layers must therefore stay in place for as
    // long as the animator is used. State 0 stands unless an entry is named.
    Layer running{&layer};
    if (!layer.Entry.empty()) {
      const auto entry = StateIndex(running, layer.Entry);
      if (entry < 0) {
        fail(fmt::format("layer \"{}\" starts in \"{}\", which it lacks", layer.Name, layer.Entry));
      }
      running.State = static_cast<std::size_t>(entry);
    }
    for (const auto& state : layer.States) {
      if (!state.Next.empty() && StateIndex(running, state.Next) < 0) {
        fail(fmt::format("state \"{}\" goes on to \"{}\", which layer \"{}\" lacks", state.Name, state.Next,
                         layer.Name));
      }
    }
    for (const auto& transition : layer.Transitions) {
      if ((transition.From != AnyState && StateIndex(running, transition.From) < 0) ||
          StateIndex(running, transition.To) < 0) {
        fail(fmt::format("layer \"{}\" has a transition from \"{}\" to \"{}\", a state it lacks", layer.Name,
                         transition.From, transition.To));
      }
      if (!transition.Trigger.empty() && !Find(transition.Trigger, ParameterKind::Trigger)) {
        fail(fmt::format("transition to \"{}\" waits for the trigger \"{}\", which is not declared", transition.To,
                         transition.Trigger));
      }
      for (const auto& condition : transition.Conditions) {
        // A condition may test a parameter of any kind, so only the name is compared, whereas a
        // transition's trigger must also be of the trigger kind.
        const auto known = std::any_of(parameters.begin(), parameters.end(), [&](const Parameter& parameter) {
          return parameter.Definition.Name == condition.Parameter;
        });
        if (!known) {
          fail(fmt::format("transition to \"{}\" tests \"{}\", which is not declared", transition.To,
                           condition.Parameter));
        }
      }
    }
    layers.push_back(running);
  }
}

void Animator::ReportMissing(std::string_view what, std::string_view name) const {
  ReportError(fmt::format("{}: the animator has no {} \"{}\"", source, what, name));
}

Animator::Parameter* Animator::Find(std::string_view name, ParameterKind kind) {
  for (auto& parameter : parameters) {
    if (parameter.Definition.Name == name && parameter.Definition.Kind == kind) {
      return &parameter;
    }
  }
  return nullptr;
}

// The cast only shares the search: the other overload changes nothing, and the result is const
// again.
const Animator::Parameter* Animator::Find(std::string_view name, ParameterKind kind) const {
  return const_cast<Animator*>(this)->Find(name, kind);
}

bool Animator::HasParameter(std::string_view name) const {
  return std::any_of(parameters.begin(), parameters.end(),
                     [&](const Parameter& parameter) { return parameter.Definition.Name == name; });
}

void Animator::Put(std::string_view name, ParameterKind kind, double value) {
  if (auto* parameter = Find(name, kind)) {
    parameter->Value = value;
  } else {
    ReportMissing(NameOf(kind), name);
  }
}

double Animator::Read(std::string_view name, ParameterKind kind) const {
  const auto* parameter = Find(name, kind);
  if (!parameter) {
    ReportMissing(NameOf(kind), name);
  }
  return parameter ? parameter->Value : 0;
}

void Animator::SetTrigger(std::string_view name) {
  Put(name, ParameterKind::Trigger, 1);
}

void Animator::ResetTrigger(std::string_view name) {
  Put(name, ParameterKind::Trigger, 0);
}

void Animator::SetBool(std::string_view name, bool value) {
  Put(name, ParameterKind::Bool, value ? 1 : 0);
}

bool Animator::GetBool(std::string_view name) const {
  return Read(name, ParameterKind::Bool) != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
  Put(name, ParameterKind::Int, value);
}

int Animator::GetInteger(std::string_view name) const {
  return static_cast<int>(Read(name, ParameterKind::Int));
}

// Values are held as double. 0.5 comes through exactly, but 0.1 as a float widens to a slightly
// different number than the double 0.1, which matters to a condition that tests for equality.
void Animator::SetFloat(std::string_view name, float value) {
  Put(name, ParameterKind::Float, value);
}

float Animator::GetFloat(std::string_view name) const {
  return static_cast<float>(Read(name, ParameterKind::Float));
}

// An unknown name is reported and answered with layer 0, which exists because the constructor
// refuses a definition without layers.
std::size_t Animator::LayerIndex(std::string_view name) const {
  for (std::size_t index = 0; index < layers.size(); ++index) {
    if (layers[index].Definition->Name == name) {
      return index;
    }
  }
  ReportMissing("layer", name);
  return 0;
}

// Uses only the layer's definition, so the constructor can call it before the layer is stored. The
// result is signed to leave room for -1, no such state; of two states with one name the first is
// found.
std::ptrdiff_t Animator::StateIndex(const Layer& layer, std::string_view name) const {
  const auto& states = layer.Definition->States;
  const auto found =
      std::find_if(states.begin(), states.end(), [&](const AnimatorState& state) { return state.Name == name; });
  return found == states.end() ? -1 : found - states.begin();
}

bool Animator::HasState(std::string_view name, std::size_t layer) const {
  return layer < layers.size() && StateIndex(layers[layer], name) >= 0;
}

AnimatorStateInfo Animator::CurrentState(std::size_t layer) const {
  if (layer >= layers.size()) {
    ReportMissing("layer", std::to_string(layer));
    return {};
  }
  const auto& state = layers[layer].Definition->States[layers[layer].State];
  return {state.Name, state.Tag, layers[layer].Time, state.Duration};
}

// An unknown layer or state is reported and changes nothing. Playing the current state enters it
// afresh, and a time outside 0 to 1 is brought to the nearer end.
void Animator::Play(std::string_view state, std::size_t layer, double normalizedTime) {
  if (layer >= layers.size()) {
    ReportMissing("layer", std::to_string(layer));
    return;
  }
  const auto index = StateIndex(layers[layer], state);
  if (index < 0) {
    ReportMissing("state", state);
    return;
  }
  Enter(layer, static_cast<std::size_t>(index), std::clamp(normalizedTime, 0.0, 1.0));
}

bool Animator::Holds(const AnimatorTransition& transition, const Layer& layer) const {
  const auto& current = layer.Definition->States[layer.State];
  // From any state, a transition into the current state does not hold, or it would restart that
  // state at every step. A transition that names its own target as its source is allowed to.
  if (transition.From == AnyState ? transition.To == current.Name : transition.From != current.Name) {
    return false;
  }
  if (transition.ExitTime >= 0 && layer.Time < transition.ExitTime) {
    return false;
  }
  // The constructor has refused undeclared triggers, so the search finds one. The trigger is only
  // read here; Advance uses it up once the whole transition holds.
  if (!transition.Trigger.empty() && Find(transition.Trigger, ParameterKind::Trigger)->Value == 0) {
    return false;
  }
  for (const auto& condition : transition.Conditions) {
    const auto parameter = std::find_if(parameters.begin(), parameters.end(), [&](const Parameter& candidate) {
      return candidate.Definition.Name == condition.Parameter;
    });
    // The constructor made sure of a parameter with this name; if several kinds share it, the
    // first declared is read.
    const auto value = parameter->Value;
    const bool holds = [&] {
      switch (condition.Test) {
        case Comparison::IsTrue:
          return value != 0;
        case Comparison::IsFalse:
          return value == 0;
        case Comparison::Equals:
          return value == condition.Value;
        case Comparison::NotEquals:
          return value != condition.Value;
        case Comparison::Greater:
          return value > condition.Value;
        case Comparison::Less:
          return value < condition.Value;
      }
      return false;
    }();
    if (!holds) {
      return false;
    }
  }
  return true;
}

void Animator::Enter(std::size_t layerIndex, std::size_t state, double time) {
  auto& layer = layers[layerIndex];
  layer.State = state;
  layer.Time = time;
  const auto& name = layer.Definition->States[state].Name;
  StateEntered.Raise(layerIndex, name);
  // Advance raises only events later than the time it starts from, so those at 0 have to be raised
  // on entry. Entering part of the way through raises none of the events skipped.
  if (time == 0) {
    for (const auto& event : definition.Events) {
      if (event.State == name && event.Time <= 0) {
        EventReached.Raise(event.Name);
      }
    }
  }
  Publish(layerIndex);
}

// Transitions are tried in declared order, against the time reached by the step before. With an
// exit time of 0.75, a step from 0.7 to 0.8 stays in the state and the next one leaves it. A step
// changes state at most once by itself, and one that takes a transition adds no time to the new
// state.
void Animator::Advance(std::size_t layerIndex, double seconds) {
  auto& layer = layers[layerIndex];
  for (const auto& transition : layer.Definition->Transitions) {
    if (Holds(transition, layer)) {
      if (!transition.Trigger.empty()) {
        // Cleared before Enter, so handlers of the new state can set the trigger again without
        // losing it. Layers after this one no longer see it.
        Find(transition.Trigger, ParameterKind::Trigger)->Value = 0;
      }
      Enter(layerIndex, static_cast<std::size_t>(StateIndex(layer, transition.To)), 0);
      return;
    }
  }
  const auto& state = layer.Definition->States[layer.State];
  // Without time to add, a state that has a length stays where it is, while one of 0 seconds can
  // still run out.
  if (seconds <= 0 && state.Duration > 0) {
    return;
  }
  const auto before = layer.Time;
  // A 4-second state at speed 2 gains 0.25 in half a second. A state of 0 seconds goes straight to
  // 1, which also keeps the division away from zero.
  auto after = state.Duration > 0 ? before + seconds * state.Speed / state.Duration : 1.0;
  // A state that ran out and stays at its end has nothing new to show.
  if (after == before || (before >= 1 && after >= 1 && !state.Loop && state.Next.empty())) {
    return;
  }
  for (const auto& event : definition.Events) {
    if (event.State == state.Name && event.Time > before && event.Time <= after) {
      EventReached.Raise(event.Name);
    }
  }
  // A loop carries the excess over, 1.15 becoming 0.15, while going on to the next state drops it
  // and starts at 0.
  if (after >= 1 && state.Loop && state.Duration > 0) {
    after = std::fmod(after, 1.0);
  } else if (after >= 1 && !state.Next.empty()) {
    Enter(layerIndex, static_cast<std::size_t>(StateIndex(layer, state.Next)), 0);
    return;
  }
  layer.Time = std::min(after, 1.0);
  Publish(layerIndex);
}

// A speed of 0 stops time but not transitions, which are still tested at each call.
void Animator::Evaluate(double seconds) {
  for (std::size_t index = 0; index < layers.size(); ++index) {
    Advance(index, seconds * speed);
  }
}

void Animator::Publish(std::size_t layerIndex) {
  if (Published) {
    Published(layerIndex, CurrentState(layerIndex));
  }
}

// Shows the starting states, which the constructor set without Enter; StateEntered and events at
// time 0 are not raised for them.
void Animator::Awake() {
  for (std::size_t index = 0; index < layers.size(); ++index) {
    Publish(index);
  }
}

void Animator::Update() {
  Evaluate(Time().DeltaTime);
}

// The tag is taken by value because the task outlives the call. Waiting a frame before the first
// test gives a trigger set just beforehand the chance to be acted on.
Task<> Animator::WaitWhileTag(std::string tag, std::size_t layer) {
  if (layer >= layers.size()) {
    ReportMissing("layer", std::to_string(layer));
    co_return;
  }
  do {
    co_await Loop().NextFrame();
  } while (CurrentState(layer).IsTag(tag));
}

// HasState is also false for a layer out of range, so the loop reads only a valid one. A layer
// already in the state ends the wait without a frame passing.
Task<> Animator::WaitForState(std::string state, std::size_t layer) {
  if (!HasState(state, layer)) {
    ReportMissing("state", state);
    co_return;
  }
  while (!CurrentState(layer).IsName(state)) {
    co_await Loop().NextFrame();
  }
}

}  // namespace Tavrin
