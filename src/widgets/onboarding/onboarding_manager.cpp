/*
 * Drives one tutorial step or one prompt at a time from the layer's frame callback. Update first
 * lets UpdateStep compare the pending step with the one on show, then gives a prompt its turn if
 * no step holds the layer. Spawn fills the layer and locks controls, Follow re-measures the
 * targets and places hand, glow and window, and CheckEnds or OnButton leads to End. From there
 * LockForEnd and WaitForEnd hold the step until Despawn undoes its locks. Steps and prompts share
 * the hand and the text window, so one is hidden before the other shows. The free functions at the
 * top are pure geometry on the canvas.
 */
#include "widgets/onboarding/onboarding_manager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "widgets/onboarding/onboarding_hooks.h"

namespace Tavrin::Lumex {
namespace {

// How far the glow reaches round its target, in canvas units.
constexpr float HighlightMargin = 18;
// How far the hand reaches from the centre of its target, in canvas units.
constexpr float HandReach = 200;
// The arrow of the layer's hand: its width, and how near and how far from the target's centre it comes as it bobs.
constexpr float ArrowWidth = 110;
constexpr float ArrowNear = 60;
constexpr float ArrowFar = 214;

// How much of the two rectangles lies in both.
float Overlap(const CanvasRect& one, const CanvasRect& other) {
  // Both sides must be positive before they are multiplied, or two rectangles apart on both axes
  // would give a positive area. Squares spanning 0 to 10 and 6 to 20 on both axes share 4 by 4, so
  // 16.
  const glm::vec2 size = glm::min(one.Max, other.Max) - glm::max(one.Min, other.Min);
  return size.x > 0 && size.y > 0 ? size.x * size.y : 0;
}

}  // namespace

// Takes the corners of the arrow's strip between its near and far ends and returns the upright box
// round them. For a target at (500, 500), turn 0 gives (445, 560) to (555, 714), and turn 90
// points left and gives (286, 445) to (440, 555).
CanvasRect HandArrow(glm::vec2 target, float turn) {
  const float radians = glm::radians(turn);
  // Counter-clockwise from above, y up.
  const glm::vec2 away(-std::sin(radians), std::cos(radians));
  const glm::vec2 across(away.y, -away.x);
  const glm::vec2 near = target + away * ArrowNear;
  const glm::vec2 far = target + away * ArrowFar;
  const glm::vec2 side = across * (ArrowWidth / 2);
  const glm::vec2 low = glm::min(glm::min(near - side, near + side), glm::min(far - side, far + side));
  const glm::vec2 high = glm::max(glm::max(near - side, near + side), glm::max(far - side, far + side));
  return {.Min = low, .Max = high};
}

float TurnHand(glm::vec2 canvas, glm::vec2 target, const std::vector<CanvasRect>& texts) {
  std::optional<std::pair<float, float>> best;
  // The order of the turns is the order of preference: a later one wins by covering strictly less,
  // so ties stay with the earlier one.
  for (const float turn : {0.0f, 180.0f, 90.0f, 270.0f}) {
    const CanvasRect arrow = HandArrow(target, turn);
    // On a canvas 1080 high, a target at y 1000 would put the upper arrow's end at 1214, so turn 0
    // is dropped and turn 180, reaching from 786 to 940, is tried next.
    if (arrow.Min.x < 0 || arrow.Min.y < 0 || arrow.Max.x > canvas.x || arrow.Max.y > canvas.y) {
      continue;
    }
    float covered = 0;
    for (const CanvasRect& text : texts) {
      covered += Overlap(arrow, text);
    }
    if (!best || covered < best->second) {
      best = std::pair{turn, covered};
    }
  }
  return best ? best->first : 0;
}

NarratorPlace PlaceNarrator(glm::vec2 canvas, float windowHeight, const std::vector<CanvasRect>& keepClear) {
  const float margin = NarratorPlace::Margin;
  // The bands' lower and upper edges, y up: the top one below the top bar, the bottom one on the screen's edge.
  const float topBandTop = canvas.y - NarratorPlace::TopOffset;
  // With a canvas 1080 high and a window of 200, the top band runs from 750 to 950 and the bottom
  // one from 24 to 224.
  const std::pair<float, float> top{topBandTop - windowHeight, topBandTop};
  const std::pair<float, float> bottom{margin, margin + windowHeight};
  // The widest span of the band's width that nothing to keep clear reaches into.
  const auto freeSpan = [&](std::pair<float, float> band) {
    // Sweeps from left to right over the rectangles that reach into the band, each widened by the
    // margin on both sides. On a width of 1920, one from 800 to 1000 takes 776 to 1024, which
    // leaves gaps of 776 and 896, and the right one is returned.
    std::vector<std::pair<float, float>> taken;
    for (const CanvasRect& rect : keepClear) {
      if (rect.Max.y > band.first && rect.Min.y < band.second) {
        taken.emplace_back(rect.Min.x - margin, rect.Max.x + margin);
      }
    }
    std::ranges::sort(taken);
    std::pair<float, float> best{0, 0};
    float from = 0;
    for (const auto& [left, right] : taken) {
      if (left - from > best.second - best.first) {
        best = {from, left};
      }
      // Rectangles may overlap or lie inside one another, so the sweep keeps the furthest right
      // edge so far and never steps back.
      from = std::max(from, right);
    }
    // The gap after the last rectangle, or the whole width when none reaches into the band. A band
    // with no gap at all keeps the empty span {0, 0}, which fails the minimum width later.
    if (canvas.x - from > best.second - best.first) {
      best = {from, canvas.x};
    }
    return best;
  };
  const auto topSpan = freeSpan(top);
  const auto bottomSpan = freeSpan(bottom);
  // A span is whole when it touches both edges of the canvas, so a rectangle that lies off the
  // canvas, margin included, does not spoil it.
  const auto whole = [&](std::pair<float, float> span) { return span.first <= 0 && span.second >= canvas.x; };
  const auto width = [](std::pair<float, float> span) { return span.second - span.first; };
  const auto at = [](bool atTop, std::pair<float, float> span) {
    return NarratorPlace{.AtTop = atTop, .SpanLeft = span.first, .SpanWidth = span.second - span.first};
  };
  if (whole(topSpan)) {
    return at(true, topSpan);
  }
  if (whole(bottomSpan)) {
    return at(false, bottomSpan);
  }
  // Beside what must stay in sight, where the wider room is and the window still reads.
  const bool topWider = width(topSpan) >= width(bottomSpan);
  if (const auto span = topWider ? topSpan : bottomSpan; width(span) >= NarratorPlace::MinimumWidth) {
    return at(topWider, span);
  }
  // Nowhere is clear: the half of the screen that the first thing to keep clear, the pointer's target, leaves free.
  const bool targetLow = keepClear.empty() || keepClear.front().Centre().y < canvas.y / 2;
  // Here the window may cover something; a first rectangle centred below the middle sends it to
  // the top band, and one at or above the middle to the bottom.
  return at(targetLow, {0, canvas.x});
}

OnboardingManager::OnboardingManager(OnboardingLayerView& layer, OnboardingManagerServices services)
    : OnboardingManager(std::move(services)) {
  Attach(layer);
}

OnboardingManager::OnboardingManager(OnboardingManagerServices services) : services(std::move(services)) {
  // The parameter of the same name has been moved from by now, so the member has to be named
  // through this.
  if (this->services.Actions) {
    this->services.Actions->OnButtonSubscribe(this, [this](IUIAction& action) { OnButton(action); });
  }
}

// The first layer stays: a later call changes nothing. The layer's callback holds a bare this,
// which the destructor takes back.
void OnboardingManager::Attach(OnboardingLayerView& made) {
  if (layer) {
    return;
  }
  layer = made;
  made.OnUpdate = [this] { Update(); };
  made.pointer->Object().SetActive(false);
  made.highlight->Object().SetActive(false);
  made.textWindow->Object().SetActive(false);
  if (services.Actions) {
    // The key makes Continue an action like any other button, which OnButton can match against a
    // step's list or against a prompt.
    UIButton::Of(*made.continueButton).SetOnboardingKey(ContinueKey);
    UIButton::Of(*made.continueButton).AddEventTrigger(nullptr, services.Actions.get());
  }
  made.skipButton->Clicked.Subscribe(*this, [this] {
    // Skip raises the hook's event and leaves the step standing; UpdateStep notices when the step
    // then ends or changes. While an end is already on its way the press does nothing.
    if (shown && !shown->Ending && shown->Hook) {
      shown->Hook->OpenSkipOnboardingEvent.Raise();
    }
  });
}

// The layer is held by reference and may live on, so its callback goes first. Despawn needs the
// services and the layer, and gives back the controls that a step on show had locked.
OnboardingManager::~OnboardingManager() {
  if (layer) {
    layer->OnUpdate = nullptr;
  }
  Despawn();
  EndLifetime();
}

void OnboardingManager::RegisterHook(OnboardingStepComponent& hook) {
  // Dropping the same hook before adding it keeps a second registration from listing it twice, and
  // hooks that are gone are cleared on the way.
  std::erase_if(hooks, [&hook](const auto& held) { return !held || held.Get() == &hook; });
  hooks.emplace_back(hook);
}

void OnboardingManager::UnregisterHook(const OnboardingStepComponent& hook) {
  std::erase_if(hooks, [&hook](const auto& held) { return !held || held.Get() == &hook; });
}

// A dialog that is open or still loading counts as covering the view. Without navigation there is
// nothing to compare with, and the view passes.
bool OnboardingManager::IsOnTopAndIdle(const SceneObject& view) const {
  if (services.Dialogs && (services.Dialogs->OpenCount() > 0 || services.Dialogs->IsLoading())) {
    return false;
  }
  return !services.Navigation || TopView() == &view;
}

SceneObject* OnboardingManager::TopView() const {
  const auto& navigation = services.Navigation;
  if (!navigation || navigation->State() != ViewVortexState::Idle) {
    return nullptr;
  }
  const Displayable* top = nullptr;
  // The windows stand over the screen and the last in the list is the topmost, so the screen is
  // asked for only when no window is displayed.
  if (const auto& windows = navigation->Windows().CurrentlyDisplayedWindows(); !windows.empty()) {
    top = windows.back()->Binding.Instance.get();
  } else if (const auto& screen = navigation->Screens().CurrentlyDisplayedScreen()) {
    top = screen->Binding.Instance.get();
  }
  if (top == nullptr || top->State() != DisplayableState::Idle) {
    return nullptr;
  }
  const GameView* spawned = top->Controller().SpawnedView();
  return spawned != nullptr ? &spawned->Object() : nullptr;
}

// Looks through all displayed windows and the screen, so a view covered by another window still
// counts, unlike in IsOnTopAndIdle. Navigation must be set; PromptViewStands returns before this
// without it.
bool OnboardingManager::IsDisplayed(const SceneObject& view) const {
  const auto shows = [&view](const Displayable* shown) {
    const GameView* spawned = shown != nullptr ? shown->Controller().SpawnedView() : nullptr;
    return spawned != nullptr && &spawned->Object() == &view;
  };
  const auto& navigation = *services.Navigation;
  if (const auto& screen = navigation.Screens().CurrentlyDisplayedScreen();
      screen && shows(screen->Binding.Instance.get())) {
    return true;
  }
  return std::ranges::any_of(navigation.Windows().CurrentlyDisplayedWindows(),
                             [&shows](const auto& window) { return shows(window->Binding.Instance.get()); });
}

std::vector<CanvasRect> OnboardingManager::TextsBeside(const SceneObject* view, const SceneObject& target) {
  std::vector<CanvasRect> texts;
  if (view == nullptr) {
    return texts;
  }
  for (const Label* label : view->FindAllInChildren<Label>()) {
    const SceneObject& object = label->Object();
    // The target's own label lies under the hand's aim anyway, and an empty label has nothing to
    // cover. Hidden labels drop out below, where BoundsOf gives nothing.
    if (&object == &target || object.IsDescendantOf(target) || label->Item().Text("text").empty()) {
      continue;
    }
    if (const auto bounds = BoundsOf(object)) {
      texts.push_back(CanvasRect::Around(bounds->first, bounds->second));
    }
  }
  return texts;
}

// Returns the first hook registered under the key whose view is ready. Null also covers a hook
// whose screen is hidden, moving or under a dialog, which makes UpdateStep take the step away
// until the view is back.
OnboardingStepComponent* OnboardingManager::ShowingHook(const std::string& key) const {
  for (const auto& held : hooks) {
    OnboardingStepComponent* hook = held.Get();
    if (hook != nullptr && hook->Key() == key && hook->IsActiveAndEnabled() && IsOnTopAndIdle(hook->Object())) {
      return hook;
    }
  }
  return nullptr;
}

void OnboardingManager::FillFromLocator() {
  const CommonLocator& locator = CommonLocator::Global();
  if (!services.Onboarding) {
    services.Onboarding = locator.TryGet<OnboardingApi>();
  }
  if (!services.Texts) {
    services.Texts = locator.TryGet<ITextsApi>();
  }
  if (!services.World) {
    // World and Camera are filled with a lookup and not with its result, so each use asks the
    // locator again. The callers use the raw pointer at once and do not keep it.
    services.World = [] { return CommonLocator::Global().TryGet<IOnboardingWorldActions>().get(); };
  }
  if (!services.Camera) {
    services.Camera = [] { return CommonLocator::Global().TryGet<IOnboardingCameraAction>().get(); };
  }
}

void OnboardingManager::Update() {
  // Runs before the layer check and on every frame, since a service may reach the locator later
  // than this manager was made.
  FillFromLocator();
  if (!layer) {
    return;
  }
  if (services.Onboarding) {
    UpdateStep();
  }
  // Asked after UpdateStep, so a prompt hidden by a step can come back in the same frame in which
  // that step goes.
  if (!shown) {
    UpdatePrompt();
  }
}

void OnboardingManager::UpdateStep() {
  // WaitForEnd owns a step that is ending; replacing it here would lift its locks too early.
  if (shown && shown->Ending) {
    return;
  }
  const auto next = services.Onboarding->GetNextStep();
  OnboardingStepComponent* hook = next ? ShowingHook(next->OnboardingStepNodeDefinition.OnboardingKey) : nullptr;
  // The step goes when nothing is pending, when its hook is not ready, or when the id or the hook
  // differs. One that comes back through the same hook is spawned afresh, so its timers start
  // again from 0.
  if (shown && (!next || !hook || next->Step.Id != shown->Model.Step.Id || hook != shown->Hook.Get())) {
    Despawn();
  }
  if (!shown && hook != nullptr) {
    Spawn(*next, *hook);
  }
  if (!shown) {
    return;
  }
  // A skip or a debug command sent the end by another way.
  if (services.Onboarding->IsNextStepEnding()) {
    LockForEnd();
    return;
  }
  shown->Elapsed += layer->Loop().Time().DeltaTime;
  Follow();
  CheckEnds();
}

void OnboardingManager::Spawn(const OnboardingStepModel& model, OnboardingStepComponent& hook) {
  // A prompt waits while a step shows, and comes back after it.
  HidePrompt();
  // Lock and Follow both write into shown, so it has to be filled before either is called.
  shown.emplace(ShownStep{.Model = model, .Hook = hook});
  const OnboardingStepNodeDefinition& node = model.OnboardingStepNodeDefinition;
  log.Information("Show onboarding step {Id} ({Name}) on {Hook}", node.Id, node.StepName, hook.Key());
  Lock(node);
  const auto& windows = node.OnboardingTextWindowDefinitions;
  if (!windows.empty()) {
    layer->speaker->SetText(Text(NarratorNameKey));
    layer->message->SetText(Text(windows.front().TextKey));
    // Continue appears when the step lists its key, since OnButton would ignore the press
    // otherwise; such a step ends by another button, a wait or a timer.
    const bool continues = std::ranges::any_of(node.OnboardingButtonActionDefinitions, [](const auto& button) {
      return button.OnboardingButtonKey == ContinueKey;
    });
    layer->continueButton->Object().SetActive(continues);
    UIButton::Of(*layer->continueButton).SetLabel(Text(ContinueTextKey));
    layer->skipButton->Object().SetActive(hook.Key() == OnboardingHooks::Map);
    UIButton::Of(*layer->skipButton).SetLabel(Text(SkipTextKey));
    layer->textWindow->Object().SetActive(true);
  }
  if (!node.OnboardingPointerDefinitions.empty()) {
    // The block is kept in the shown step, so it lasts until Despawn resets that. Steps that point
    // at nothing leave the back button alone.
    shown->BackBlock = services.BackButtons ? services.BackButtons->Block(this) : BackButtonBlock();
  }
  IOnboardingCameraAction* camera = services.Camera ? services.Camera() : nullptr;
  for (const auto& move : node.OnboardingCameraMoveDefinitions) {
    const OnboardingTargetComponent* target = services.Targets ? services.Targets->Find(move.TargetKey) : nullptr;
    if (camera == nullptr || target == nullptr) {
      log.Warning("No camera move to {Target}: it is not on the map", move.TargetKey);
      continue;
    }
    // What the move does not set is passed as nullopt: one with Zoom but without Move hands over
    // its ratio and no position.
    camera->OnboardingCameraMoveToTarget(move.Move ? std::optional(target->TargetPosition()) : std::nullopt,
                                         move.Seconds, move.Zoom ? std::optional(move.ZoomRatio) : std::nullopt);
  }
  // Comes after the text window is switched on, because PlaceWindow does nothing while that window
  // is inactive.
  Follow();
}

// Merges the step's locks into one list of interface keys and one of world keys. A world lock with
// key A and an interface lock with key B leave buttons A, B and Continue enabled, while the world
// is given A alone.
void OnboardingManager::Lock(const OnboardingStepNodeDefinition& node) {
  std::vector<std::string> interfaceKeys;
  std::vector<std::string> worldKeys;
  // Kept apart from the lists because a lock without any enabled keys is still a lock, the
  // strictest one.
  bool interfaceLock = false;
  bool worldLock = false;
  for (const auto& lock : node.OnboardingLockedControlsDefinitions) {
    auto& keys = lock.Layer == OnboardingLockLayer::World ? worldKeys : interfaceKeys;
    (lock.Layer == OnboardingLockLayer::World ? worldLock : interfaceLock) = true;
    keys.insert(keys.end(), lock.EnabledKeys.begin(), lock.EnabledKeys.end());
  }
  // A world lock holds the interface too: the map's buttons are as much the world's as its pins.
  if (worldLock || interfaceLock) {
    std::vector<std::string> keys = interfaceKeys;
    keys.insert(keys.end(), worldKeys.begin(), worldKeys.end());
    keys.emplace_back(ContinueKey);
    if (services.Actions) {
      services.Actions->DisableButtons(std::move(keys));
    }
    // Tells Despawn that there are buttons to enable again.
    shown->InterfaceLocked = true;
  }
  if (worldLock) {
    if (IOnboardingWorldActions* world = services.World ? services.World() : nullptr) {
      world->OnboardingDisableActions(worldKeys);
      // Saved only when the world took the lock, so that Despawn hands back the very same keys.
      // The interface list above has already copied them, which is why they can be moved here.
      shown->WorldLockKeys = std::move(worldKeys);
    }
  }
}

void OnboardingManager::LockForEnd() {
  if (!shown || shown->Ending) {
    return;
  }
  // Set before anything else: it stops UpdateStep, OnButton and a second LockForEnd from acting on
  // this step again.
  shown->Ending = true;
  if (services.Actions) {
    services.Actions->DisableButtons({});
  }
  // A step without locks of its own has its buttons disabled here too, and Despawn enables them by
  // this flag.
  shown->InterfaceLocked = true;
  layer->pointer->Object().SetActive(false);
  layer->highlight->Object().SetActive(false);
  layer->textWindow->Object().SetActive(false);
  // WaitForEnd clears shown when it is done, so callers return after this without reading the step
  // again.
  Detach(WaitForEnd());
}

// Waits frame by frame until no end is pending, whatever its outcome. If the same step is still
// the next one after that, UpdateStep shows it again from the start.
Task<> OnboardingManager::WaitForEnd() {
  while (services.Onboarding && services.Onboarding->IsNextStepEnding()) {
    co_await layer->Loop().NextFrame();
  }
  Despawn();
}

// Does nothing when no step is on show, so it can be called at any time. The locks are lifted
// before the reset, since the keys to give back live in the step.
void OnboardingManager::Despawn() {
  if (!shown) {
    return;
  }
  if (shown->InterfaceLocked && services.Actions) {
    services.Actions->EnableButtons();
  }
  if (shown->WorldLockKeys) {
    // The world is asked for anew, as the map that took the lock may have gone since.
    if (IOnboardingWorldActions* world = services.World ? services.World() : nullptr) {
      world->OnboardingEnableActions(*shown->WorldLockKeys);
    }
  }
  shown.reset();
  if (layer) {
    layer->pointer->Object().SetActive(false);
    layer->highlight->Object().SetActive(false);
    layer->textWindow->Object().SetActive(false);
  }
}

std::optional<std::pair<glm::vec2, glm::vec2>> OnboardingManager::TargetBounds(const std::string& key) const {
  // The control of the key comes first: a pin's target stands at its tip on the map, its button where it is tapped.
  const SceneObject* object = nullptr;
  // A control found under the key settles the matter even while it is hidden: the result is then
  // empty, and the target registered under the same key is not tried.
  if (const IUIAction* button = services.Actions ? services.Actions->Find(key) : nullptr) {
    object = &button->Object();
  } else if (const OnboardingTargetComponent* target = services.Targets ? services.Targets->Find(key) : nullptr) {
    object = &target->Object();
  }
  return object != nullptr ? BoundsOf(*object) : std::nullopt;
}

std::optional<std::pair<glm::vec2, glm::vec2>> OnboardingManager::BoundsOf(const SceneObject& object) {
  if (!object.ActiveInHierarchy()) {
    return std::nullopt;
  }
  const auto* item = dynamic_cast<const InterfaceNode*>(&object.Node());
  if (item == nullptr || !item->IsDrawn()) {
    return std::nullopt;
  }
  const glm::mat4 world = object.WorldMatrix();
  // The lengths of the first two columns are the scale with every parent's included and any turn
  // left out. An item of 200 by 80 at scale 0.5 measures 100 by 40.
  const glm::vec2 scale(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])));
  return std::pair{glm::vec2(object.WorldPosition()), item->Size() * scale};
}

void OnboardingManager::Follow() {
  const OnboardingStepNodeDefinition& node = shown->Model.OnboardingStepNodeDefinition;
  std::optional<std::pair<glm::vec2, glm::vec2>> pointed;
  // Cleared on each pass, so that Survey does not name a target that the hand has left.
  shown->PointerTarget.clear();
  for (const auto& pointer : node.OnboardingPointerDefinitions) {
    // The definitions are tried in order and the first target that can be measured gets the hand.
    // If none can, pointed stays empty and the hand is hidden below; the glow works the same way.
    if ((pointed = TargetBounds(pointer.TargetKey))) {
      shown->PointerTarget = pointer.TargetKey;
      SceneObject& hand = layer->pointer->Object();
      hand.SetWorldPosition(glm::vec3(pointed->first, 0));
      layer->pointer->Item().SetProperty("turn", static_cast<double>(pointer.Rotation));
      break;
    }
  }
  layer->pointer->Object().SetActive(pointed.has_value());

  std::optional<std::pair<glm::vec2, glm::vec2>> glowing;
  for (const auto& highlight : node.OnboardingHighlightDefinitions) {
    if ((glowing = TargetBounds(highlight.TargetKey))) {
      layer->highlight->Object().SetWorldPosition(glm::vec3(glowing->first, 0));
      // The margin is added on both sides, so a target of 200 by 80 gets a glow of 236 by 116.
      layer->highlight->SetSize(glowing->second + glm::vec2(2 * HighlightMargin));
      break;
    }
  }
  layer->highlight->Object().SetActive(glowing.has_value());

  PlaceWindow(pointed, glowing, shown->Hook ? &shown->Hook->Object() : nullptr);
}

void OnboardingManager::PlaceWindow(const std::optional<std::pair<glm::vec2, glm::vec2>>& pointed,
                                    const std::optional<std::pair<glm::vec2, glm::vec2>>& glowing,
                                    const SceneObject* marked) {
  if (!layer->textWindow->Object().ActiveInHierarchy()) {
    return;
  }
  std::vector<CanvasRect> clear;
  // The hand stands off its target, turned any way.
  if (pointed) {
    // Pushed first because PlaceNarrator falls back on the first rectangle when no band has room.
    // A target of 200 by 80 grows to 600 by 480, which leaves space for the hand on any side.
    clear.push_back(CanvasRect::Around(pointed->first, pointed->second + glm::vec2(2 * HandReach)));
  }
  if (glowing) {
    clear.push_back(CanvasRect::Around(glowing->first, glowing->second + glm::vec2(2 * HighlightMargin)));
  }
  if (marked != nullptr) {
    // The marks are measured anew on each call, so those that are hidden now do not hold any room.
    for (const auto* mark : marked->FindAllInChildren<OnboardingKeepClearComponent>()) {
      if (const auto bounds = BoundsOf(mark->Object())) {
        clear.push_back(CanvasRect::Around(bounds->first, bounds->second));
      }
    }
  }
  const auto* canvas = dynamic_cast<const InterfaceNode*>(&layer->Object().Node());
  const glm::vec2 size = canvas != nullptr ? canvas->Size() : glm::vec2(1920, 1080);
  // Just the window's height matters for the choice; its span across is the result.
  const NarratorPlace place = PlaceNarrator(size, layer->textWindow->Size().y, clear);
  InterfaceNode& window = layer->textWindow->Item();
  window.SetProperty("atTop", place.AtTop);
  window.SetProperty("spanLeft", static_cast<double>(place.SpanLeft));
  window.SetProperty("spanWidth", static_cast<double>(place.SpanWidth));
}

void OnboardingManager::ShowPrompt(Prompt asked) {
  // Hides the look of the prompt being replaced, which is then dropped without its Done being run.
  HidePrompt();
  // Read before the move below. It later tells a prompt whose button has gone from one that never
  // had a button.
  const bool points = asked.Target.Get() != nullptr;
  prompt.emplace(ShownPrompt{.Asked = std::move(asked), .Points = points});
}

bool OnboardingManager::PromptViewStands(const UIButton* target) {
  if (!services.Navigation) {
    return true;
  }
  // The view is chosen once and then kept, so a screen opened later does not take the prompt over.
  // While no view can be named yet, the prompt waits hidden and tries again on the next frame.
  if (!prompt->Bound) {
    const GameView* own = target != nullptr ? target->Object().FindInParents<GameView>() : nullptr;
    SceneObject* view = own != nullptr ? &own->Object() : TopView();
    if (view == nullptr) {
      HidePrompt();
      return false;
    }
    prompt->View = Ref<SceneObject>(*view);
    prompt->Bound = true;
  }
  const SceneObject* view = prompt->View.Get();
  // The player left the screen the prompt spoke of: what it said belongs there, and it goes with it.
  if (view == nullptr || (services.Navigation->State() == ViewVortexState::Idle && !IsDisplayed(*view))) {
    FinishPrompt();
    return false;
  }
  // The view is still on show but covered or busy: the prompt is hidden and kept, and shows again
  // later.
  if (!IsOnTopAndIdle(*view)) {
    HidePrompt();
    return false;
  }
  return true;
}

void OnboardingManager::UpdatePrompt() {
  if (!prompt) {
    return;
  }
  if (prompt->Pressed) {
    FinishPrompt();
    return;
  }
  UIButton* target = prompt->Asked.Target.Get();
  if (target == nullptr && prompt->Points) {
    // The button it pointed at went with its screen: the prompt has nothing left to show.
    FinishPrompt();
    return;
  }
  // A false answer may mean that the prompt has been finished and reset, so nothing below may
  // touch it then.
  if (!PromptViewStands(target)) {
    return;
  }
  // Done once for each time the prompt appears. After a HidePrompt it runs again, which restores
  // the texts a step may have written over.
  if (!prompt->Showing) {
    prompt->Showing = true;
    log.Information("Show onboarding prompt {Text}", prompt->Asked.TextKey);
    layer->speaker->SetText(Text(NarratorNameKey));
    layer->message->SetText(Text(prompt->Asked.TextKey));
    layer->continueButton->Object().SetActive(target == nullptr);
    UIButton::Of(*layer->continueButton).SetLabel(Text(ContinueTextKey));
    layer->skipButton->Object().SetActive(false);
    layer->textWindow->Object().SetActive(true);
    if (target != nullptr) {
      prompt->TargetPressed = target->Control().Clicked.Subscribe([this] { prompt->Pressed = true; });
    }
  }
  const GameView* own = target != nullptr ? target->Object().FindInParents<GameView>() : nullptr;
  // Without navigation the prompt is never bound, and the view then comes from the button itself.
  const SceneObject* view = prompt->Bound ? prompt->View.Get() : (own != nullptr ? &own->Object() : nullptr);
  std::optional<std::pair<glm::vec2, glm::vec2>> pointed;
  if (target != nullptr) {
    pointed = BoundsOf(target->Object());
  }
  if (pointed) {
    const auto* canvas = dynamic_cast<const InterfaceNode*>(&layer->Object().Node());
    const glm::vec2 size = canvas != nullptr ? canvas->Size() : glm::vec2(1920, 1080);
    // A prompt carries no rotation of its own, so the side is worked out each frame from where the
    // button and the texts are now.
    const float turn = TurnHand(size, pointed->first, TextsBeside(view, target->Object()));
    layer->pointer->Object().SetWorldPosition(glm::vec3(pointed->first, 0));
    layer->pointer->Item().SetProperty("turn", static_cast<double>(turn));
  }
  layer->pointer->Object().SetActive(pointed.has_value());
  PlaceWindow(pointed, std::nullopt, view);
}

void OnboardingManager::HidePrompt() {
  // Showing is set only by UpdatePrompt, which runs once there is a layer, so the layer can be
  // used below without a check.
  if (!prompt || !prompt->Showing) {
    return;
  }
  prompt->Showing = false;
  // Lets go of the button's click while the prompt is hidden; UpdatePrompt subscribes again when
  // it shows.
  prompt->TargetPressed = {};
  layer->pointer->Object().SetActive(false);
  layer->textWindow->Object().SetActive(false);
}

void OnboardingManager::FinishPrompt() {
  if (!prompt) {
    return;
  }
  HidePrompt();
  // Done is taken out and the prompt reset before the call, so that Done may ask for another
  // prompt without having it wiped afterwards.
  std::function<void()> done = std::move(prompt->Asked.Done);
  prompt.reset();
  if (done) {
    done();
  }
}

// Waits go before timers: if both are due in one frame, the wait's key is the one sent. Each End
// is followed by a return, since the step may not be read after it.
void OnboardingManager::CheckEnds() {
  const OnboardingStepNodeDefinition& node = shown->Model.OnboardingStepNodeDefinition;
  for (const auto& wait : node.OnboardingWaitForActionDefinitions) {
    if (services.Waits && services.Waits->IsRegistered(wait.OnboardingKey)) {
      End(wait.OnboardingKey);
      return;
    }
  }
  for (const auto& timer : node.OnboardingTimerDefinitions) {
    // Elapsed already includes the current frame, so a timer of 0 seconds ends the step on its
    // first pass.
    if (shown->Elapsed >= timer.Seconds) {
      End(timer.TimerKey);
      return;
    }
  }
}

void OnboardingManager::OnButton(const IUIAction& button) {
  // Continue belongs to the prompt only while no step is shown; during a step it counts as one of
  // the step's buttons.
  if (!shown && prompt && prompt->Showing && button.Key() == ContinueKey) {
    prompt->Pressed = true;
    return;
  }
  if (!shown || shown->Ending) {
    return;
  }
  const auto& buttons = shown->Model.OnboardingStepNodeDefinition.OnboardingButtonActionDefinitions;
  const bool listed =
      std::ranges::any_of(buttons, [&](const auto& action) { return action.OnboardingButtonKey == button.Key(); });
  if (listed) {
    End(button.Key());
  }
}

// Needs a step on show, which UpdateStep spawns only once Onboarding is there. The key is taken by
// value, so it does not hang on the step's definition.
void OnboardingManager::End(std::string key) {
  const Id stepId = shown->Model.Step.Id;
  log.Information("End onboarding step {Id} by {Key}", shown->Model.OnboardingStepNodeDefinition.Id, key);
  // The end is sent before the lock, because WaitForEnd drops the step as soon as it finds no end
  // pending.
  Detach(services.Onboarding->CompleteStep(stepId, std::move(key)));
  LockForEnd();
}

OnboardingSurvey OnboardingManager::Survey() const {
  OnboardingSurvey survey;
  if (services.Onboarding) {
    survey.NextStepId = services.Onboarding->GetNextStepId();
  }
  // The target's name belongs to a step, so a hand shown for a prompt is not reported.
  if (shown && !shown->PointerTarget.empty() && layer && layer->pointer->Object().ActiveInHierarchy()) {
    survey.ShownPointer = OnboardingSurvey::Pointer{.Target = shown->PointerTarget,
                                                    .Position = glm::vec2(layer->pointer->Object().WorldPosition())};
  }
  return survey;
}

std::string OnboardingManager::Text(const std::string& key) const {
  return services.Texts ? services.Texts->GetText(key) : key;
}

}  // namespace Tavrin::Lumex
