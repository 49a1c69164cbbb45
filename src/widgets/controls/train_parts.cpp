/*
 * Fills the widgets of the train screens and, for the turntable, turns drag input into a yaw. The
 * widgets do not call one another; each setup call takes model values and pushes them into labels,
 * images, animators or sliders. Prices and rarity glows also take objects from the shared pool, so
 * a new load first gives back what the last one spawned. Several methods suspend while images or
 * pooled objects load, and those that touch members afterwards hold a Ref to themselves to notice
 * that the widget has gone. Flags meant for an animator are kept in members, so that enabling the
 * object can write them again.
 */
#include "widgets/controls/train_parts.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "client/train/train_models.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

const char* EvolutionStar::IconOf(EvolutionStarState value) {
  switch (value) {
    case EvolutionStarState::Acquired:
      return GOLD_STAR_ASSET_KEY;
    case EvolutionStarState::Acquiring:
      return HALF_EMPTY_STAR_ASSET_KEY;
    case EvolutionStarState::Unacquired:
      break;
  }
  return EMPTY_STAR_ASSET_KEY;
}

Task<> EvolutionStar::Setup(EvolutionStarState value) {
  state = value;
  if (icon) {
    co_await icon->SetImage(IconOf(value));
  }
}

void EvolutionStar::Clear() {
  if (icon) {
    icon->Clear();
  }
}

Task<> EvolutionStar::PlayAcquireAnimation() {
  // The star can be destroyed while its image loads, so this Ref is tested before any member is
  // read after the wait.
  const Ref<EvolutionStar> self(*this);
  if (auto* played = animator.Get()) {
    played->SetTrigger(AcquireTrigger);
  }
  co_await Setup(EvolutionStarState::Acquired);
  if (!self || !animator || !animator->HasState(IdleState)) {
    co_return;
  }
  // The trigger needs a frame to take the animator out of the idle state; tested at once, the wait
  // below could find it still idle and end before the animation began.
  co_await Loop().NextFrame();
  // The lambda holds its own copy of the animator reference, so it never reads the star, and a
  // destroyed animator ends the wait instead of hanging it.
  co_await Loop().WaitUntil([animator = animator] { return !animator || animator->CurrentState().IsName(IdleState); });
}

void EvolutionStarsWidget::CollectStars() {
  // Runs from Awake and again from Setup, so Setup also works on a row that has not woken yet. A
  // filled list, whether set by the view or by an earlier call, is left as it is.
  if (!evolutionStars.empty()) {
    return;
  }
  for (EvolutionStar* star : Object().FindAllInChildren<EvolutionStar>(Inactive::Include)) {
    evolutionStars.emplace_back(*star);
  }
}

// Levels count from 1 and stars from 0. With level 3 of 5 and didEvolve, stars 0 and 1 are
// Acquired, star 2 is Acquiring and is remembered for PlayLevelUpAnimation, and stars 3 and 4 are
// Unacquired. Without didEvolve star 2 is Acquired too and nothing is remembered, so the level-up
// animation has nothing to play.
Task<> EvolutionStarsWidget::Setup(std::int32_t currentLevel, std::int32_t maxLevel, bool didEvolve) {
  CollectStars();
  if (maxLevel != static_cast<std::int32_t>(evolutionStars.size())) {
    Log::Error(fmt::format("Max evolution level is {}, but evolution stars widget only contains {} stars", maxLevel,
                           evolutionStars.size()));
    co_return;
  }
  acquiredStar.reset();
  std::vector<Task<>> loads;
  for (std::int32_t index = 0; index < maxLevel; ++index) {
    const std::int32_t number = index + 1;
    EvolutionStarState state = EvolutionStarState::Unacquired;
    if (number < currentLevel) {
      state = EvolutionStarState::Acquired;
    } else if (number == currentLevel) {
      state = didEvolve ? EvolutionStarState::Acquiring : EvolutionStarState::Acquired;
      if (didEvolve) {
        acquiredStar = static_cast<std::size_t>(index);
      }
    }
    if (auto* star = evolutionStars[static_cast<std::size_t>(index)].Get()) {
      loads.push_back(star->Setup(state));
    }
  }
  for (Task<>& load : loads) {
    co_await std::move(load);
  }
}

Task<> EvolutionStarsWidget::PlayLevelUpAnimation() {
  if (!acquiredStar || *acquiredStar >= evolutionStars.size()) {
    co_return;
  }
  if (auto* star = evolutionStars[*acquiredStar].Get()) {
    co_await star->PlayAcquireAnimation();
  }
}

void EvolutionStarsWidget::Clear() {
  for (const auto& star : evolutionStars) {
    if (auto* shown = star.Get()) {
      shown->Clear();
    }
  }
}

Task<> EngineTypeWidget::Setup(TrainClassDefinition definition, const ITextsApi* texts) {
  if (typeName) {
    typeName->SetText(texts ? texts->GetText(definition.Name) : definition.Name);
  }
  if (icon) {
    co_await icon->SetImage(definition.Asset2DKey);
  }
}

// The definitions must not be null when the price has entries, as both the sorting and the
// spawning look currencies up in them. A currency they do not know weighs 0 in the sort, then is
// logged and skipped.
Task<> MultipleCurrenciesPriceWidget::Load(Price price, std::string widgetKey, Formatter formatter,
                                           const DefinitionSet* definitions) {
  Clear();
  auto pool = CommonLocator::Global().TryGet<Pooling::PoolManager>();
  if (!pool) {
    Log::Error("The price cannot show without the pool");
    co_return;
  }
  if (!formatter) {
    formatter = [](std::int32_t amount) { return fmt::format("{}", amount); };
  }
  // One counter per currency, the heaviest first; entries of one weight keep their order.
  std::vector<CurrencyTransactionDefinition> entries;
  for (const CurrencyTransactionDefinition& entry : price) {
    const auto same = std::ranges::find(entries, entry.DefinitionId(), &CurrencyTransactionDefinition::DefinitionId);
    if (same != entries.end()) {
      same->Amount += entry.Amount;
    } else {
      entries.push_back(entry);
    }
  }
  const auto weightOf = [&definitions](const CurrencyTransactionDefinition& entry) {
    const auto* currency = definitions->Find<CurrencyDefinition>(entry.DefinitionId());
    return currency ? currency->Weight : 0;
  };
  // Sorted by weight, then by the entry's place, which keeps entries of one weight in their order.
  std::vector<std::pair<std::int32_t, std::size_t>> order;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    // The negated weight makes an ascending sort put the heaviest first, and the index settles
    // ties. Weights 5, 20, 5 give (-5,0), (-20,1), (-5,2), which sort to the places 1, 0, 2.
    order.emplace_back(-weightOf(entries[index]), index);
  }
  std::ranges::sort(order);
  std::vector<CurrencyTransactionDefinition> sorted;
  for (const auto& [weight, index] : order) {
    sorted.push_back(entries[index]);
  }
  entries = std::move(sorted);
  const Ref<MultipleCurrenciesPriceWidget> self(*this);
  for (const CurrencyTransactionDefinition& entry : entries) {
    const auto* currency = definitions->Find<CurrencyDefinition>(entry.DefinitionId());
    if (currency == nullptr) {
      Log::Error(fmt::format("Could not find currency definition with id: {}", entry.DefinitionId()));
      continue;
    }
    auto* widget = co_await pool->SpawnUnderParentAsync<CurrencyWidget>(widgetKey, rewardContainer.Get());
    if (!self) {
      co_return;
    }
    // Recorded before the icon loads, so that a Clear during that wait can still hand the widget
    // back to the pool.
    spawnedPoolables.emplace_back(*widget);
    widget->amount->SetText(formatter(entry.Amount));
    co_await widget->uiIconStrokeGroup->LoadIconImage(currency->Asset2DKey.Asset2DKey);
    if (!self) {
      co_return;
    }
    currencyToWidget[entry.DefinitionId()] = Ref<CurrencyWidget>(*widget);
  }
}

void MultipleCurrenciesPriceWidget::Clear() {
  auto pool = CommonLocator::Global().TryGet<Pooling::PoolManager>();
  // The list is emptied before the loop starts, so anything that reaches this widget during a
  // despawn finds no stale entries. Widgets that are gone or no longer spawned are passed over.
  for (const auto& widget : std::exchange(spawnedPoolables, {})) {
    if (auto* spawned = widget.Get(); spawned && spawned->IsSpawned() && pool) {
      spawned->Clear();
      pool->Despawn(*spawned);
    }
  }
  currencyToWidget.clear();
}

void StarLevelDetailComponent::Load(const TrainModel& model) {
  const Train* train = model.Train();
  if (train == nullptr) {
    return;
  }
  // Load only stores the flag and picks the label that goes with it; OnEnable is what hands the
  // flag to the animator.
  isMaxed = model.IsTrainMaxLevel();
  Label* shown = isMaxed ? maxLevelTxt.Get() : levelTxt.Get();
  if (shown) {
    shown->SetText(fmt::format("{}", train->StarLevel));
  }
}

void StarLevelDetailComponent::LoadNotOwned() {
  isMaxed = false;
  if (animator) {
    animator->SetBool(IsMaxed, false);
  }
  if (levelTxt) {
    levelTxt->SetText("0");
  }
}

void StarLevelDetailComponent::OnEnable() {
  if (animator && animator->HasParameter(IsMaxed)) {
    animator->SetBool(IsMaxed, isMaxed);
  }
}

void StarLevelWidget::SetStarLevel(std::int32_t level, const Look& look) {
  isFull = look.Full;
  isPremium = look.Premium;
  isTextVisible = look.TextVisible;
  // An inactive widget only stores the look; OnEnable writes it to the animator when the widget
  // comes up.
  if (Object().ActiveInHierarchy()) {
    ReloadAnimator();
  }
  if (Label* shown = look.Premium ? premiumLevelTxt.Get() : standardLevelTxt.Get()) {
    shown->SetText(fmt::format("{}", level));
  }
}

void StarLevelWidget::ReloadAnimator() {
  if (auto* shown = animator.Get()) {
    shown->SetBool("IsPremium", isPremium);
    shown->SetBool("IsFull", isFull);
    shown->SetBool("TextVisible", isTextVisible);
  }
}

void TrainAttributeComponentWithSlider::SetValues(const std::string& current, const std::string& max,
                                                  const std::string& upgrade) {
  // Text of nothing but spaces counts as no gain. The cast is needed because std::isspace is
  // undefined for negative char values, which bytes outside ASCII can be.
  const bool gains = std::ranges::any_of(upgrade, [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
  if (upgradeValueTxt) {
    upgradeValueTxt->Object().SetActive(gains);
    upgradeValueTxt->SetText("+" + upgrade);
  }
  if (currentValueTxt) {
    currentValueTxt->SetText(current);
  }
  if (maxValueTxt) {
    maxValueTxt->SetText(max);
  }
}

void TrainAttributeComponentWithSlider::SetProgress(float current, float upgrade) {
  if (currentSlider) {
    currentSlider->SetValue(current, Notify::No);
  }
  if (upgradeSlider) {
    upgradeSlider->SetValue(upgrade, Notify::No);
  }
}

Colour ColourOf(const RarityColor& colour) {
  return {colour.Red, colour.Green, colour.Blue, colour.Alpha};
}

Task<> RarityGlowComponent::Load(TrainRarityDefinition rarity) {
  std::string wanted = KeyPrefix + rarity.Name;
  // The same rarity keeps its glow only while that glow still exists; if it has gone, the key
  // alone does not stop a new spawn.
  if (wanted == key && glow) {
    co_return;
  }
  auto pool = CommonLocator::Global().TryGet<Pooling::PoolManager>();
  if (!pool) {
    co_return;
  }
  if (auto* old = glow.Get(); old && old->IsSpawned()) {
    pool->Despawn(*old);
  }
  glow = Ref<RarityGlowPoolable>();
  // Copied here because the spawn call below moves the string away.
  key = wanted;
  const Ref<RarityGlowComponent> self(*this);
  auto* made = co_await pool->SpawnUnderParentAsync<RarityGlowPoolable>(std::move(wanted), &Object());
  if (self) {
    glow = Ref<RarityGlowPoolable>(*made);
  }
}

void RotationController::Awake() {
  framerateManager = CommonLocator::Global().TryGet<FramerateManager>();
  if (auto* area = Object().Get<TouchArea>()) {
    down = area->PointerDown.Subscribe([this](glm::vec2 point) { OnPointerDown(point); });
    dragged = area->PointerDragged.Subscribe([this](glm::vec2 point) { OnDrag(point, Time().DeltaTime); });
  }
}

void RotationController::OnEnable() {
  if (framerateManager) {
    framerateManager->RequestSmoothMode(this);
  }
}

void RotationController::OnDisable() {
  if (framerateManager) {
    framerateManager->ReleaseSmoothMode(this);
  }
}

// The yaw comes from where the local forward axis points on the ground plane. atan2 gives -180 to
// 180 and negatives are shifted up, so a forward of (-1, 0, 0) yields -90 and is stored as 270.
// Both angles get the same value, so a new target does not start turning by itself.
void RotationController::SetTargetTransform(SceneObject& turned) {
  target = Ref<SceneObject>(turned);
  const glm::vec3 forward = turned.LocalRotation() * glm::vec3(0, 0, 1);
  float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  if (yaw < 0) {
    yaw += 360;
  }
  rotationY = yaw;
  targetRotationY = yaw;
}

void RotationController::OnDrag(glm::vec2 position, float seconds) {
  // Only the sideways movement counts: dragging right turns the deck towards the smaller angle.
  targetRotationY -= RotationSpeed * (position.x - startDragPosition.x) * seconds;
  // The start point follows the pointer, so each event adds only the movement since the one
  // before.
  startDragPosition = position;
}

void RotationController::Update() {
  SceneObject* turned = target.Get();
  if (turned == nullptr) {
    return;
  }
  // RotationSpeed also sets the easing: at 10 and a 0.02 second frame the share is 0.2, so a gap
  // of 90 degrees shrinks to 72. The clamp keeps a long frame from overshooting the target angle.
  const float share = std::clamp(RotationSpeed * Time().DeltaTime, 0.0f, 1.0f);
  rotationY += (targetRotationY - rotationY) * share;
  // Replaces the whole local rotation, so any tilt the target had is dropped, and a rotation set
  // elsewhere lasts only until the next update.
  turned->SetLocalRotation(glm::angleAxis(glm::radians(rotationY), glm::vec3(0, 1, 0)));
}

}  // namespace Tavrin::Lumex
