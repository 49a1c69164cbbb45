#pragma once

#include <algorithm>
#include <map>
#include <vector>

namespace Tavrin {

class FrameLoop;

// The live members of one kind in each frame loop, such as its colliders or its virtual cameras, so that those who
// look for them need not search the scenes every frame. Members enter when they are enabled and leave when they are
// disabled or destroyed.
template <typename T>
class LoopRegistry {
 public:
  static const std::vector<T*>& Of(const FrameLoop& loop) {
    static const std::vector<T*> none;
    const auto found = Members().find(&loop);
    return found == Members().end() ? none : found->second;
  }

  static void Enter(const FrameLoop& loop, T& member) { Members()[&loop].push_back(&member); }

  static void Leave(const FrameLoop& loop, T& member) {
    const auto found = Members().find(&loop);
    if (found == Members().end()) {
      return;
    }
    std::erase(found->second, &member);
    if (found->second.empty()) {
      Members().erase(found);
    }
  }

 private:
  static std::map<const FrameLoop*, std::vector<T*>>& Members() {
    static std::map<const FrameLoop*, std::vector<T*>> members;
    return members;
  }
};

}  // namespace Tavrin
