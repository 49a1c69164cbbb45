/*
 * Cards and their placeholders come from the pool in pairs, and a new pair ends by starting a
 * detached sort run. That run lays the row out, waits a frame, lays it out again, and only then
 * chooses between a glide and a jump for the cards. The card map and the offer refs are the shared
 * state: spawning fills them, while sorting and clearing read them, so a card takes part only once
 * it is stored. Use has to come before the first spawn, because the spawns reach the pool through
 * what it sets.
 */
#include "widgets/train_list/trains_scroll_sub_view.h"

#include <algorithm>
#include <vector>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

Task<> CardPoolable::Load(std::int64_t cardId, std::string header, std::string assetKey) {
  // The id and caption are set before the picture is awaited, so they already stand while it
  // loads. Without an image the task ends with no wait at all.
  CardId = cardId;
  if (auto* caption = trainText.Get()) {
    caption->SetText(std::move(header));
  }
  if (auto* image = trainImage.Get()) {
    co_await image->SetImage(std::move(assetKey));
  }
}

bool TrainsScrollSubView::IsHeld() const {
  const auto* watch = pressWatch.Get();
  // A card stays where it is while the pointer that may tap it is over the list, and a moment after a touch lifts.
  return watch != nullptr && watch->HoldsStill();
}

void TrainsScrollSubView::Use(Pooling::PoolManager& poolManager, const ITextsApi* textsApi) {
  // The texts object is not owned and must outlive its use here. It may be null:
  // SetAvailableTrainsText then shows an empty line.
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
  // A train that is already stored gets its entry back with no new sort run, and the widget key is
  // ignored even if the card was spawned under another one.
  if (const auto found = trainWidgets.find(trainId); found != trainWidgets.end()) {
    co_return found->second.Get();
  }
  auto* card = co_await pool->SpawnUnderParentAsync<TrainWidget>(std::move(widgetKey), trainsContainer.Get());
  auto* position = co_await SpawnPosition();
  card->TrainWidgetPosition = *position;
  // A new card is first seen on its place in the row, not at the row's start.
  trainsPositionContainer->ForceLayout();
  card->PlaceAtPosition();
  // Stored only after both spawns, with the placeholder linked, so a sort run that wakes in
  // between does not meet a card that has no place yet.
  trainWidgets.insert_or_assign(trainId, Ref<TrainWidget>(*card));
  StartSortAnimation();
  co_return card;
}

Task<CardPoolable*> TrainsScrollSubView::GetOfferCard(Offer offer) {
  const bool dispatcher = offer == Offer::Dispatcher;
  // An existing offer card comes back as it stands. After Clear that means inactive, and nothing
  // here switches it or its placeholder on again.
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
    // The map holds refs, so a card may be gone while its entry remains; such entries are skipped
    // and dropped with the map.
    if (!card) {
      continue;
    }
    card->ClearOnboardingTarget();
    if (auto* position = card->TrainWidgetPosition.Get()) {
      pool->Despawn(*position);
    }
    // The link is cut before the card returns to the pool, so a reused card does not still point
    // at a placeholder that another card may have by then.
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

void TrainsScrollSubView::StartSortAnimation(Motion motion) {
  // Each spawn starts a run of its own, so several can be waiting at once. Each one reads the
  // positions afresh after its frame.
  Detach(SortAnimation(motion));
}

Task<> TrainsScrollSubView::SortAnimation(Motion motion) {
  trainsPositionContainer->ForceLayout();
  // A list made anew is placed before the frame wait as well as after it, so its cards are not
  // seen at their old positions for that one frame.
  if (motion == Motion::Place) {
    PlaceCards();
  }
  co_await Loop().NextFrame();
  trainsPositionContainer->ForceLayout();
  // The cards glide only when none passes another on the way: glides that start together and keep the row's order
  // stay as far apart as they stand at either end, while cards that change places would slide through each other.
  struct Move {
    TrainWidget* Card;
    float From;
    float To;
  };
  // The raw card pointers are gathered after the frame wait and used without another suspension,
  // so a card despawned during the wait cannot be among them.
  std::vector<Move> moves;
  for (auto& [trainId, card] : trainWidgets) {
    auto* widget = card.Get();
    auto* placeholder = widget ? widget->TrainWidgetPosition.Get() : nullptr;
    if (placeholder && widget->Object().ActiveInHierarchy()) {
      moves.push_back({widget, widget->Object().WorldPosition().x, placeholder->Object().WorldPosition().x});
    }
  }
  // Sorted by present position, the cards keep their order if their targets rise too. Ties fall
  // back to the target, which keeps the result independent of the map's order.
  std::ranges::sort(moves, [](const Move& left, const Move& right) {
    return left.From != right.From ? left.From < right.From : left.To < right.To;
  });
  // Cards at 0 and 100 bound for 100 and 200 glide. If they are bound for 200 and 100, the second
  // target is below the first, so the whole row is placed at once. Two cards on the same spot with
  // different targets also count as a change of order, since they would start on top of each
  // other.
  const bool keepsOrder =
      motion == Motion::Glide && std::ranges::adjacent_find(moves, [](const Move& left, const Move& right) {
                                   return right.To < left.To || (left.From == right.From && left.To != right.To);
                                 }) == moves.end();
  if (!keepsOrder) {
    PlaceCards();
    co_return;
  }
  // A card out of sight goes straight to its place: it would be seen halfway there.
  for (auto& [trainId, card] : trainWidgets) {
    if (auto* widget = card.Get()) {
      if (widget->Object().ActiveInHierarchy()) {
        widget->OnWidgetPositionChanged();
      } else {
        widget->PlaceAtPosition();
      }
    }
  }
  // Offer cards take no part in the order check and do not glide; they jump to their placeholders
  // even while the train cards are gliding.
  PlaceOfferCards();
}

void TrainsScrollSubView::PlaceCards() {
  for (auto& [trainId, card] : trainWidgets) {
    if (auto* widget = card.Get()) {
      widget->PlaceAtPosition();
    }
  }
  PlaceOfferCards();
}

void TrainsScrollSubView::PlaceOfferCards() {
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
    // This reads the row's size as it stands and lays nothing out first; the content's own height
    // is kept.
    const glm::vec2 row = trainsPositionContainer->Size();
    content->SetSize({row.x, content->Size().y});
  }
}

}  // namespace Tavrin::Lumex
