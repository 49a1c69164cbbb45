// The in-game ads SDK: ads drawn on placements that stand in the 3D scene, filmed by one camera, answering the
// player's taps. The game tells it whether GDPR applies and the player's consent, starts it, hands it the camera and
// lets it handle the placements' taps frame by frame. The desktop's does nothing; the recording one keeps the calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {

class IWorldStage;

// The SDK's component on a placement object of the scene: the ad space, and whether it answers taps.
class GadsmePlacement : public Behaviour {
 public:
  std::string placementId;
  bool interactable = true;
};
BOOST_DESCRIBE_STRUCT(GadsmePlacement, (), (placementId, interactable))

// What an ad shown on a placement earned.
struct GadsmeImpression {
  std::string PlacementId;
  double NetRevenue = 0;
};

class IGadsmePlatform {
 public:
  using ImpressionListener = std::function<void(const GadsmeImpression&)>;

  virtual ~IGadsmePlatform() = default;

  virtual void SetGdprApplies(bool applies) = 0;
  virtual void Init() = 0;
  virtual void SetGdprConsent(bool consent) = 0;
  // The camera that films the placements: the stage that draws the 3D scene.
  virtual void SetCamera(IWorldStage* camera) = 0;
  // Whether the SDK handles taps on its placements by itself, besides the frames the game hands it.
  virtual void SetHandlesInteractionsItself(bool handles) = 0;
  virtual void HandlePlacementInteractions() = 0;
  // Told of each impression, on the SDK's thread; an empty listener stops the telling.
  virtual void SetImpressionListener(ImpressionListener listener) = 0;

  // Whether an object that a tap hit is one of the SDK's placements, or lies within one.
  static bool IsPlacementResult(const SceneObject& hit) {
    for (const SceneObject* object = &hit; object != nullptr; object = object->Parent()) {
      if (object->Get<GadsmePlacement>() != nullptr) {
        return true;
      }
    }
    return false;
  }
};

// No in-game ads on the desktop: the SDK starts, shows nothing and answers no tap.
class DesktopGadsmePlatform final : public IGadsmePlatform {
 public:
  void SetGdprApplies(bool) override {}
  void Init() override {}
  void SetGdprConsent(bool) override {}
  void SetCamera(IWorldStage*) override {}
  void SetHandlesInteractionsItself(bool) override {}
  void HandlePlacementInteractions() override {}
  void SetImpressionListener(ImpressionListener) override {}
};

// Keeps each call in order, as text, and counts the frames it was handed.
class RecordingGadsmePlatform final : public IGadsmePlatform {
 public:
  void SetGdprApplies(bool applies) override {
    Calls.push_back(applies ? "SetGdprApplies(true)" : "SetGdprApplies(false)");
  }
  void Init() override { Calls.emplace_back("Init"); }
  void SetGdprConsent(bool consent) override {
    Calls.push_back(consent ? "SetGdprConsent(true)" : "SetGdprConsent(false)");
  }
  void SetCamera(IWorldStage* camera) override {
    Camera = camera;
    Calls.emplace_back("SetCamera");
  }
  void SetHandlesInteractionsItself(bool handles) override {
    Calls.push_back(handles ? "SetHandlesInteractionsItself(true)" : "SetHandlesInteractionsItself(false)");
  }
  void HandlePlacementInteractions() override { ++HandledFrames; }
  void SetImpressionListener(ImpressionListener listener) override { Impression = std::move(listener); }

  std::vector<std::string> Calls;
  IWorldStage* Camera = nullptr;
  int HandledFrames = 0;
  // What the game listens with; a test reports an impression through it.
  ImpressionListener Impression;
};

}  // namespace Tavrin
