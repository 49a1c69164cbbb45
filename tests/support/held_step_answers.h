// A sender of the tutorial's step ends that keeps each step's key and leaves its answer pending until the test gives
// it, so that a test can see what happens while an end is on its way.
#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/json/json.h"
#include "client/episode/onboarding_api.h"

namespace Tavrin::Lumex::Testing {

class HeldStepAnswers final : public IClientPluginRequestSender {
 public:
  Task<PluginResponseData> StepEndRequest(PluginData data) override {
    Sent.push_back(FromJson<CompleteOnboardingStepRequestData>(data.Data).Key);
    return Pending.emplace_back().GetTask();
  }

  std::vector<std::string> Sent;
  std::vector<TaskSource<PluginResponseData>> Pending;
};

}  // namespace Tavrin::Lumex::Testing
