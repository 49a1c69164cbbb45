// A ready-made square of the interface that plays the cross-promotion videos of its placement: it asks for an
// embedded square whenever one is available and none shows, draws its video into a texture of its own, and clicks
// the ad when tapped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "base/types/ref.h"
#include "engine/assets/texture.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"
#include "widgets/controls/interactive_icons.h"

namespace Ombrel::CrossPromo {
class EmbeddedSquare;
}

namespace Tavrin::Lumex {

class NativeAdVideoPlayer : public Behaviour {
 public:
  // "default" when empty.
  std::string placement;
  std::int32_t renderTextureResolution = 512;
  Ref<Image> image;
  Ref<Button> button;

  const std::shared_ptr<Ombrel::CrossPromo::EmbeddedSquare>& Square() const { return square; }
  const std::shared_ptr<Texture>& RenderTexture() const { return texture; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::string Placement() const { return placement.empty() ? std::string("default") : placement; }
  void ShowAd();
  void OnHidden();

  std::shared_ptr<Texture> texture;
  std::shared_ptr<Ombrel::CrossPromo::EmbeddedSquare> square;
  bool showing = false;
  bool destroying = false;
  bool forget = false;
  Subscription shown;
  Subscription tap;
  TexturePicture picture;
};
BOOST_DESCRIBE_STRUCT(NativeAdVideoPlayer, (), (placement, renderTextureResolution, image, button))

}  // namespace Tavrin::Lumex
