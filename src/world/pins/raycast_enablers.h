// Switches whether a pin's pictures take taps: a hidden pin lets taps through to what lies beneath it. One enabler
// covers a list of pictures of one kind; a list of enablers covers several at once.
#pragma once

#include <vector>

#include <boost/describe.hpp>

#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

template <typename TImage>
class ARaycastEnabler : public Behaviour {
 public:
  std::vector<Ref<TImage>> images;

  void SetRaycasting(bool value) {
    for (const Ref<TImage>& image : images) {
      if (image) {
        PictureOf(*image).SetInteractable(value);
      }
    }
  }

 private:
  static Image& PictureOf(Image& image) { return image; }
  static Image& PictureOf(UIAddressableImage& image) { return image.Picture(); }
};

class ImageRaycastEnabler : public ARaycastEnabler<Image> {};
BOOST_DESCRIBE_STRUCT(ImageRaycastEnabler, (), (images))

class AddressableImageRaycastEnabler : public ARaycastEnabler<UIAddressableImage> {};
BOOST_DESCRIBE_STRUCT(AddressableImageRaycastEnabler, (), (images))

template <typename TRaycastEnabler>
class RaycastEnablerList : public Behaviour {
 public:
  std::vector<Ref<TRaycastEnabler>> raycastEnabler;

  void SetRaycasting(bool value) {
    for (const Ref<TRaycastEnabler>& enabler : raycastEnabler) {
      if (enabler) {
        enabler->SetRaycasting(value);
      }
    }
  }
};

class AddressableRaycastEnablerList : public RaycastEnablerList<AddressableImageRaycastEnabler> {};
BOOST_DESCRIBE_STRUCT(AddressableRaycastEnablerList, (), (raycastEnabler))

}  // namespace Tavrin::Lumex
