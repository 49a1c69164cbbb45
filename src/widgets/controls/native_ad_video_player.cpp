/*
 * Looks for an ad at each update while none shows, and has the embedded square it gets draw into
 * one texture made at Awake. The image stays transparent until the square reports that it is
 * shown, and turns transparent again when the square hides.
 */
#include "widgets/controls/native_ad_video_player.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/cross_promo/cross_promo_service.h"

namespace Tavrin::Lumex {

namespace {

using Ombrel::CrossPromo::CrossPromoService;
using Ombrel::CrossPromo::EmbeddedSquare;

}  // namespace

void NativeAdVideoPlayer::Awake() {
  texture = std::make_shared<Texture>(Texture{.Format = TextureFormat::ARGB32, .MipCount = 1, .Linear = true});
  texture->Picture.Width = renderTextureResolution;
  texture->Picture.Height = renderTextureResolution;
  // Widened before multiplying, so a large resolution does not overflow 32 bits; 512 gives 262144
  // pixels.
  texture->Picture.Pixels.resize(static_cast<std::size_t>(renderTextureResolution) *
                                 static_cast<std::size_t>(renderTextureResolution));
  image->SetOpacity(0);
  if (button) {
    tap = button->Clicked.Subscribe([this] {
      Ombrel::Log::Info("[CP] Clicked an ad");
      if (square) {
        square->Click();
      }
    });
  }
}

void NativeAdVideoPlayer::Update() {
  // Dropped before the search below, so that ShowAd fetches a new square instead of showing the
  // hidden one again.
  if (std::exchange(forget, false)) {
    square = nullptr;
  }
  if (showing) {
    if (square && !square->IsDestroyed()) {
      picture.Show(*image, texture);
    }
    return;
  }
  const auto service = Ombrel::Core::GetService<CrossPromoService>();
  if (service && service->IsAdAvailable(Ombrel::CrossPromo::AdUnit::EmbeddedSquare, Placement())) {
    ShowAd();
  }
}

void NativeAdVideoPlayer::ShowAd() {
  Ombrel::Log::Info("[CP] Show Ad");
  // Set before square->Show, so a hide reported from within that call still leaves it false.
  showing = true;
  if (!square) {
    const auto service = Ombrel::Core::GetService<CrossPromoService>();
    square = service ? service->GetAd<EmbeddedSquare>(Placement()) : nullptr;
  }
  if (!square) {
    // Asked again at the next frame that has an ad.
    showing = false;
    return;
  }
  shown = square->Shown.Subscribe([this] {
    shown.Reset();
    image->SetOpacity(1);
  });
  square->Show(texture, Ref<SceneObject>(Object()), [this](EmbeddedSquare&) { OnHidden(); });
}

void NativeAdVideoPlayer::OnHidden() {
  if (destroying) {
    return;
  }
  // Let go in the next frame: the square is still hiding.
  forget = true;
  showing = false;
  image->SetOpacity(0);
}

void NativeAdVideoPlayer::OnDestroy() {
  // Set before Hide, whose callback then returns at once and leaves the image alone.
  destroying = true;
  if (square) {
    shown.Reset();
    if (!square->IsDestroyed()) {
      square->Hide();
    }
  }
  square = nullptr;
  texture.reset();
}

}  // namespace Tavrin::Lumex
