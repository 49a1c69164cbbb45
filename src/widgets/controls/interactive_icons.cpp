/*
 * Shows cross-promotion icons in two ways: an overlay that requests a batch and fills a layout,
 * and single displays that take turns through a shared queue. Both wait until the service can
 * supply an icon, keep the ad, and reveal it once its picture is ready; a tap is passed on to the
 * ad. A container follows its displays' events to show or hide itself, and a further widget turns
 * the screen's safe area into margins.
 */
#include "widgets/controls/interactive_icons.h"

#include <algorithm>

#include "engine/scene/behaviour_types.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pixel_pictures.h"
#include "sdk/core/core.h"
#include "sdk/cross_promo/cross_promo_service.h"
#include "sdk/cross_promo/units/interactive_icons.h"
#include "widgets/controls/native_ad_video_player.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

namespace {

using Ombrel::CrossPromo::CrossPromoService;
using Ombrel::CrossPromo::InteractiveIcon;

// Every object of the tree whose name is that, in the layout's order.
void Named(const SceneObject& object, std::string_view name, std::vector<SceneObject*>& found) {
  // Searches depth first below the object, not the object itself. The position in this list is
  // what pairs an icon with its ad slot.
  for (const auto& child : object.Children()) {
    if (child->Name() == name) {
      found.push_back(child.get());
    }
    Named(*child, name, found);
  }
}

// Looked up on each call, since the service may appear only later; the answer can be null.
std::shared_ptr<CrossPromoService> Service() {
  return Ombrel::Core::GetService<CrossPromoService>();
}

bool IconAvailable() {
  const auto service = Service();
  return service && service->IsAdAvailable<InteractiveIcon>();
}

}  // namespace

void TexturePicture::Show(Image& image, const std::shared_ptr<Texture>& texture) {
  // Publishing copies the picture's pixels out, so a texture already shown is skipped; Update
  // relies on this when it calls every frame. The weak reference does not keep the texture alive,
  // and once expired it never equals a new one.
  if (!texture || shown.lock() == texture) {
    return;
  }
  shown = texture;
  const PixelPicture& picture = texture->Picture;
  image.Item().SetProperty("source", PixelPictures::Publish(key, picture.Width, picture.Height, picture.Pixels));
}

// The overlay.

InteractiveIconsUiOverlay* InteractiveIconsUiOverlay::Instance = nullptr;

Event<>& InteractiveIconsUiOverlay::Init() {
  // Built on first use, so a listener may subscribe before any overlay exists.
  static Event<> init;
  return init;
}

SceneObject& InteractiveIconsUiOverlay::Document() const {
  return iconLayoutDocument ? *iconLayoutDocument : Object();
}

void InteractiveIconsUiOverlay::Awake() {
  Instance = this;
}

void InteractiveIconsUiOverlay::OnEnable() {
  // The icons are collected afresh at each enabling, while slots that already exist stay, and with
  // them the ads loaded earlier.
  icons.clear();
  Named(Document(), IconClassname, icons);
  iconCount = static_cast<std::int32_t>(icons.size());
  if (slots.empty()) {
    slots = std::vector<Slot>(icons.size());
  }
  if (overrideIconSizeInLayout) {
    // Millimetres divided by millimetres per inch give inches, and the reference density turns
    // those into layout units.
    const float side = referenceDpi * iconSizeInMm / MmInInch;
    for (SceneObject* icon : icons) {
      if (auto* widget = icon->Get<Widget>()) {
        widget->SetSize({side, side});
      }
    }
  }
  SetShown(false);
  // Raised after the icons are counted, so a listener that asks for the icons here requests the
  // right number.
  Init().Raise();
  if (prepared) {
    running.push_back(ShowWhenReady(false));
  }
}

void InteractiveIconsUiOverlay::Start() {
  if (showIconsOnStart && !prepared) {
    running.push_back(PrepareIcons());
  }
}

void InteractiveIconsUiOverlay::OnDestroy() {
  for (Slot& slot : slots) {
    if (slot.Ad) {
      slot.Ad->Destroy();
    }
  }
  slots.clear();
  // A newer overlay may have taken over the shared pointer, and its entry must survive this one's
  // end.
  if (Instance == this) {
    Instance = nullptr;
  }
}

void InteractiveIconsUiOverlay::SetShown(bool visible) {
  shown = visible;
  if (auto* root = Document().Get<Widget>()) {
    root->Item().SetProperty("visible", visible);
  }
  for (SceneObject* icon : icons) {
    if (auto* widget = icon->Get<Widget>()) {
      widget->Item().SetProperty("visible", visible);
    }
  }
}

Task<> InteractiveIconsUiOverlay::PrepareIcons() {
  // Set before the first wait, so that ShowAll or Start does not request a second batch meanwhile.
  prepared = true;
  co_await Loop().WaitUntil(IconAvailable);
  const auto ads = Service()->GetAdsInBulk<InteractiveIcon>(iconCount);
  // Grows but never shrinks: six ads for four icons make six slots, and the last two get neither a
  // tap handler nor a picture.
  slots.resize(std::max(slots.size(), ads.size()));
  for (std::size_t index = 0; index < ads.size(); ++index) {
    slots[index].Ad = ads[index];
    if (ads[index]) {
      ads[index]->Show();
      RegisterClick(index);
    }
  }
  co_await ShowWhenReady(false);
}

void InteractiveIconsUiOverlay::RegisterClick(std::size_t index) {
  if (index >= icons.size()) {
    return;
  }
  auto* button = icons[index]->Get<Button>();
  if (!button) {
    return;
  }
  // The handler keeps the index and looks the slot up at each tap, because the slots may have been
  // resized, emptied or given another ad since.
  slots[index].Tap = button->Clicked.Subscribe([this, index] {
    if (index < slots.size() && slots[index].Ad) {
      slots[index].Ad->Click();
    }
  });
}

Task<> InteractiveIconsUiOverlay::ShowWhenReady(bool whateverTheBackgrounds) {
  co_await Loop().NextFrame();
  // Slots without an ad count as ready, so an empty slot does not hold up the rest.
  co_await Loop().WaitUntil(
      [this] { return std::ranges::all_of(slots, [](const Slot& slot) { return !slot.Ad || slot.Ad->IsReady(); }); });
  bool anyPicture = false;
  for (std::size_t index = 0; index < slots.size() && index < icons.size(); ++index) {
    Image* picture = icons[index]->FindInChildren<Image>(Inactive::Include);
    if (slots[index].Ad && picture) {
      // A still picture: an animated icon does not move in the overlay.
      slots[index].Picture.Show(*picture, slots[index].Ad->Tex());
      anyPicture = true;
    }
  }
  // With no picture to show the overlay stays hidden, unless the caller asked for it regardless,
  // as ShowAll does.
  SetShown(anyPicture || whateverTheBackgrounds);
}

void InteractiveIconsUiOverlay::ShowAll() {
  if (!prepared) {
    running.push_back(PrepareIcons());
    return;
  }
  running.push_back(ShowWhenReady(true));
}

void InteractiveIconsUiOverlay::HideAll() {
  // The ads stay loaded, so ShowAll can bring them back without a new request.
  SetShown(false);
}

void InteractiveIconsUiOverlay::UnloadAll() {
  for (Slot& slot : slots) {
    if (slot.Ad) {
      slot.Ad->Destroy();
    }
    // A fresh slot drops the ad, its tap subscription and the memory of the last texture together.
    slot = Slot();
  }
  SetShown(false);
  // Lets the next ShowAll request a new batch.
  prepared = false;
}

// The single display.

Ombrel::CrossPromo::SimplePriorityQueue<InteractiveIconsUiSingleDisplay*, std::int32_t>&
InteractiveIconsUiSingleDisplay::InitQueue() {
  // One queue serves all displays, and it holds plain pointers, so a display must take itself out
  // before it is destroyed.
  static Ombrel::CrossPromo::SimplePriorityQueue<InteractiveIconsUiSingleDisplay*, std::int32_t> queue;
  return queue;
}

bool& InteractiveIconsUiSingleDisplay::AlreadyStartedInit() {
  static bool started = false;
  return started;
}

std::vector<InteractiveIconsUiSingleDisplay*>& InteractiveIconsUiSingleDisplay::LoadOrder() {
  static std::vector<InteractiveIconsUiSingleDisplay*> order;
  return order;
}

void InteractiveIconsUiSingleDisplay::Awake() {
  // Cleared at each waking, so that displays created after an earlier round can start the queue
  // again.
  AlreadyStartedInit() = false;
  if (button) {
    tap = button->Clicked.Subscribe([this] { OnTap(); });
  }
}

void InteractiveIconsUiSingleDisplay::Start() {
  routines.push_back(StartRoutine());
}

Task<> InteractiveIconsUiSingleDisplay::StartRoutine() {
  SetVisible(false);
  if (!loadAdAtStart) {
    co_return;
  }
  // Each display queues itself, but only the first starts the emptying. Those that start while it
  // waits for an icon join the same round.
  InitQueue().Enqueue(this, priority);
  if (!AlreadyStartedInit()) {
    co_await InitialDequeue();
  }
}

Task<> InteractiveIconsUiSingleDisplay::InitialDequeue() {
  AlreadyStartedInit() = true;
  co_await Loop().WaitUntil(IconAvailable);
  // Each load is stored with the display it belongs to, not with the one emptying the queue, so
  // Unload on a display drops its own load.
  while (const auto next = InitQueue().Dequeue()) {
    (*next)->routines.push_back((*next)->OwnLoad());
  }
}

Task<> InteractiveIconsUiSingleDisplay::OwnLoad() {
  LoadOrder().push_back(this);
  co_await Loop().WaitUntil([] { return Service() != nullptr; });
  ad = Service()->GetAd<InteractiveIcon>();
  if (!ad) {
    co_return;
  }
  ad->Show();
  co_await ShowWhenReady(ad);
}

Task<> InteractiveIconsUiSingleDisplay::ShowWhenReady(std::shared_ptr<InteractiveIcon> icon) {
  // An ad that was unloaded will not become ready, so that ends the wait too.
  co_await Loop().WaitUntil([icon] { return icon->IsReady() || icon->IsUnloaded(); });
  // Another ad may have taken this one's place during the wait; the stale icon must not be shown.
  if (icon != ad || !icon->IsReady()) {
    co_return;
  }
  if (image) {
    picture.Show(*image, icon->Tex());
  }
  SetVisible(true);
}

Task<> InteractiveIconsUiSingleDisplay::NextAdRoutine() {
  const auto previous = ad;
  const auto service = Service();
  // The member is replaced before the old ad is destroyed, so a wait still running for the old one
  // sees that it is no longer current.
  ad = service ? service->GetAd<InteractiveIcon>() : nullptr;
  if (previous) {
    previous->Destroy();
  }
  SetVisible(false);
  if (!ad) {
    co_return;
  }
  ad->Show();
  co_await ShowWhenReady(ad);
}

void InteractiveIconsUiSingleDisplay::Update() {
  if (ad && ad->IsReady() && image) {
    // An animated icon keeps moving.
    picture.Show(*image, ad->Tex());
  }
}

void InteractiveIconsUiSingleDisplay::OnTap() {
  // The click must reach the present ad before NextAd replaces it.
  if (ad) {
    ad->Click();
  }
  NextAd();
}

void InteractiveIconsUiSingleDisplay::Show() {
  forceHide = false;
  // Without a visible ad there is nothing to bring back, so a new one is requested.
  if (!ad || !ad->IsVisible()) {
    NextAd();
    return;
  }
  if (image) {
    picture.Show(*image, ad->Tex());
  }
  SetVisible(true);
}

void InteractiveIconsUiSingleDisplay::Hide() {
  // Stays set until Show, so an ad that finishes loading in the meantime cannot reveal the
  // display.
  forceHide = true;
  SetVisible(false);
}

void InteractiveIconsUiSingleDisplay::NextAd() {
  routines.push_back(NextAdRoutine());
}

void InteractiveIconsUiSingleDisplay::Unload() {
  // The pending routines go first, so none of them can carry on with the ad destroyed below.
  routines.clear();
  if (ad) {
    ad->Destroy();
  }
  ad = nullptr;
}

void InteractiveIconsUiSingleDisplay::OnDestroy() {
  Unload();
  // A display that goes before its turn leaves the queue, or the next start would load through a freed one.
  InitQueue().Remove([this](const InteractiveIconsUiSingleDisplay* waiting) { return waiting == this; });
  std::erase(LoadOrder(), this);
}

void InteractiveIconsUiSingleDisplay::SetVisible(bool visible) {
  // Stored before the events are raised, because the container's handler asks the displays whether
  // they are visible. An event is raised on every call, even when nothing changed.
  isVisible = visible && !forceHide;
  if (canvasGroup) {
    canvasGroup->SetAlpha(isVisible ? 1.0F : 0.0F);
    canvasGroup->SetBlocksInput(isVisible);
    canvasGroup->SetInteractable(isVisible);
  }
  if (isVisible) {
    Shown.Raise(*this);
  } else {
    Hidden.Raise(*this);
  }
}

// The container.

void IconContainer::Awake() {
  displays = Object().FindAllInChildren<InteractiveIconsUiSingleDisplay>(Inactive::Include);
}

void IconContainer::OnEnable() {
  for (InteractiveIconsUiSingleDisplay* display : displays) {
    subscriptions.push_back(display->Shown.Subscribe([this](InteractiveIconsUiSingleDisplay&) { OnShown(); }));
    subscriptions.push_back(display->Hidden.Subscribe([this](InteractiveIconsUiSingleDisplay&) { OnHidden(); }));
  }
}

void IconContainer::OnDisable() {
  subscriptions.clear();
}

void IconContainer::OnShown() {
  canvasGroup->SetAlpha(1);
  canvasGroup->SetInteractable(true);
}

void IconContainer::OnHidden() {
  // One display hiding is not enough: while another is still visible, the container stays shown.
  if (std::ranges::none_of(displays, &InteractiveIconsUiSingleDisplay::IsVisible)) {
    canvasGroup->SetAlpha(0);
    canvasGroup->SetInteractable(false);
  }
}

// The safe area.

std::function<ScreenSafeArea()>& SafeArea::Source() {
  static std::function<ScreenSafeArea()> source;
  return source;
}

void SafeArea::Start() {
  Apply();
}

void SafeArea::Update() {
  if (Size() != lastSize) {
    Apply();
  }
}

void SafeArea::Apply() {
  lastSize = Size();
  const ScreenSafeArea area = Source() ? Source()() : ScreenSafeArea{};
  // Without a screen height there is no scale, and dividing by zero is avoided; the margins stay
  // as they were.
  if (area.ScreenHeight <= 0) {
    return;
  }
  // Screen pixels to canvas units: the canvas is 1080 high whatever the screen.
  const float scale = 1080.0F / area.ScreenHeight;
  const float left = area.X * scale;
  // The area is measured from the bottom, the margins from each edge. On a screen 2160 high the
  // scale is 0.5; an area at Y 60 and 2000 high gives a top margin of 50 and a bottom margin of
  // 30.
  const float top = (area.ScreenHeight - (area.Y + area.Height)) * scale;
  const float right = (area.ScreenWidth - (area.X + area.Width)) * scale;
  const float bottom = area.Y * scale;
  margins = {left, top, right, bottom};
  Item().SetProperty("leftMargin", static_cast<double>(left));
  Item().SetProperty("topMargin", static_cast<double>(top));
  Item().SetProperty("rightMargin", static_cast<double>(right));
  Item().SetProperty("bottomMargin", static_cast<double>(bottom));
}

void AddInteractiveIconBehaviours(BehaviourTypes& types) {
  types.Add<InteractiveIconsUiOverlay>("InteractiveIconsUiOverlay", {"iconLayoutDocument"});
  types.Add<InteractiveIconsUiSingleDisplay>("InteractiveIconsUiSingleDisplay", {"image", "canvasGroup", "button"});
  AddByTypeName<IconContainer, SafeArea>(types);
  types.Add<NativeAdVideoPlayer>("NativeAdVideoPlayer", {"button"});
}

}  // namespace Tavrin::Lumex
