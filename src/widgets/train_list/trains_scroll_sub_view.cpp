#include "widgets/train_list/trains_scroll_sub_view.h"

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

void TrainsScrollSubView::Awake() {
  if (auto* watch = pressWatch.Get()) {
    watch->Released.Subscribe(*this, [this] { heldUntil = Time().RealTime + HoldAfterRelease; });
  }
}

bool TrainsScrollSubView::IsHeld() const {
  const auto* watch = pressWatch.Get();
  return watch != nullptr && (watch->IsHeld() || Time().RealTime < heldUntil);
}

void TrainsScrollSubView::Use(Pooling::PoolManager& poolManager, const ITextsApi* textsApi) {
  pool = poolManager;
  texts = textsApi;
}

Task<Pooling::Poolable*> TrainsScrollSubView::SpawnPosition() {
  auto* position =
      co_await pool->SpawnUnderParentAsync<Pooling::Poolable>(PositionKey, &trainsPositionContainer->Object());
  position->Object().SetLocalPosition(glm::vec3(0));
  co_return position;
}

Task<TrainWidget*> TrainsScrollSubView::GetOrSpawn(std::string widgetKey, Id trainId) {
  if (const auto found = trainWidgets.find(trainId); found != trainWidgets.end()) {
    co_return found->second.Get();
  }
  auto* card = co_await pool->SpawnUnderParentAsync<TrainWidget>(std::move(widgetKey), trainsContainer.Get());
  auto* position = co_await SpawnPosition();
  card->TrainWidgetPosition = *position;
  card->Object().SetLocalPosition(position->Object().LocalPosition());
  trainWidgets.insert_or_assign(trainId, Ref<TrainWidget>(*card));
  StartSortAnimation();
  co_return card;
}

Task<CardPoolable*> TrainsScrollSubView::GetOfferCard(Offer offer) {
  const bool dispatcher = offer == Offer::Dispatcher;
  if (auto* existing = (dispatcher ? dispatcherOfferCard : resourceOfferCard).Get()) {
    co_return existing;
  }
  auto* made = co_await pool->SpawnUnderParentAsync<CardPoolable>(
      dispatcher ? GetDispatcherCardKey : GetResourceCardKey, trainsContainer.Get());
  auto* placeholder = co_await SpawnPosition();
  made->Object().SetLocalPosition(placeholder->Object().LocalPosition());
  (dispatcher ? dispatcherOfferCard : resourceOfferCard) = *made;
  (dispatcher ? dispatcherOfferCardPosition : resourceOfferCardPosition) = *placeholder;
  StartSortAnimation();
  co_return made;
}

Task<CardPoolable*> TrainsScrollSubView::GetDispatcherOfferCard() {
  return GetOfferCard(Offer::Dispatcher);
}

Task<CardPoolable*> TrainsScrollSubView::GetResourceOfferCard() {
  return GetOfferCard(Offer::Resource);
}

void TrainsScrollSubView::Clear() {
  for (auto& [trainId, ref] : trainWidgets) {
    auto* card = ref.Get();
    if (!card) {
      continue;
    }
    card->ClearOnboardingTarget();
    if (auto* position = card->TrainWidgetPosition.Get()) {
      pool->Despawn(*position);
    }
    card->TrainWidgetPosition = {};
    pool->Despawn(*card);
  }
  trainWidgets.clear();
  for (auto* offer : {dispatcherOfferCard.Get(), resourceOfferCard.Get()}) {
    if (offer) {
      offer->Object().SetActive(false);
    }
  }
  for (auto* position : {dispatcherOfferCardPosition.Get(), resourceOfferCardPosition.Get()}) {
    if (position) {
      position->Object().SetActive(false);
    }
  }
}

void TrainsScrollSubView::SetAvailableTrainsText(bool visible) {
  noAvailableTrainsText->Object().SetActive(visible);
  noAvailableTrainsText->SetText(visible && texts ? texts->GetText(TrainScrollSubViewConstants::NoAvailableTrainsKey)
                                                  : std::string());
}

void TrainsScrollSubView::StartSortAnimation() {
  Detach(SortAnimation());
}

Task<> TrainsScrollSubView::SortAnimation() {
  trainsPositionContainer->ForceLayout();
  co_await Loop().NextFrame();
  trainsPositionContainer->ForceLayout();
  for (auto& [trainId, card] : trainWidgets) {
    if (auto* widget = card.Get()) {
      widget->OnWidgetPositionChanged();
    }
  }
  const std::pair<CardPoolable*, Pooling::Poolable*> offers[] = {
      {dispatcherOfferCard.Get(), dispatcherOfferCardPosition.Get()},
      {resourceOfferCard.Get(), resourceOfferCardPosition.Get()}};
  for (const auto& [offer, position] : offers) {
    if (offer && position) {
      offer->Object().SetWorldPosition(position->Object().WorldPosition());
    }
  }
}

void TrainsScrollSubView::FitContentWidth() {
  if (auto* content = scrollContainer.Get()) {
    const glm::vec2 row = trainsPositionContainer->Size();
    content->SetSize({row.x, content->Size().y});
  }
}

}  // namespace Tavrin::Lumex
