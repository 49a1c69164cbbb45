// The tutorial's registries of pointer targets and wait marks, put where the map's marks look for them and taken away
// again when the test ends.
#pragma once

#include "framework/host/common_locator.h"
#include "widgets/onboarding/onboarding_marks.h"

namespace Tavrin::Lumex::Testing {

struct TutorialMarks {
  TutorialMarks() {
    CommonLocator::Global().Clear();
    CommonLocator::Global().Lend(Targets);
    CommonLocator::Global().Lend(Actions);
  }
  ~TutorialMarks() { CommonLocator::Global().Clear(); }
  TutorialMarks(const TutorialMarks&) = delete;
  TutorialMarks& operator=(const TutorialMarks&) = delete;

  OnboardingTargets Targets;
  OnboardingActionRegister Actions;
};

}  // namespace Tavrin::Lumex::Testing
