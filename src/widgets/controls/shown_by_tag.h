// Shows its object only while an animator's first layer is in a state with one of the listed tags, so that a prefab
// can give each face of a card its own parts. The object's shown flag is the game's own, so code and the hit test see
// what the player sees.
#pragma once

#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/scene/behaviour.h"

namespace Tavrin::Lumex {

class ShownByTag : public Behaviour {
 public:
  Ref<Animator> animator;
  std::vector<std::string> tags;

 protected:
  void Awake() override;

 private:
  void Apply();
};
BOOST_DESCRIBE_STRUCT(ShownByTag, (), (animator, tags))

}  // namespace Tavrin::Lumex
