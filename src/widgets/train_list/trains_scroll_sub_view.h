// The train list of a destination screen as it stands in the view: the cards and the two offer cards under one
// container without layout, and for each of them an invisible placeholder in a row that lays itself out. Sorting moves
// placeholders and cards together by child index; once the row is laid out, every card goes to its placeholder. The
// view only spawns, keeps, places and despawns cards: which exist, in which order and state, the list controllers say.
#pragma once

#include <map>
#include <string>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/types/id.h"
#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"
#include "framework/services/object_pool.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/train_list/train_widget.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

namespace TrainScrollSubViewConstants {
inline constexpr const char* NoAvailableTrainsKey = "UI/TrainScrollSubView/NoAvailableTrains";
inline constexpr const char* GetMoreResourcesKey = "UI/Buttons/GetMoreResources";
// Why a train cannot go, or be sent again, for a load that the warehouse has no room for.
inline constexpr const char* FullWarehouseKey = "UI/States/Mine/FullWarehouse";
inline constexpr const char* GetMoreDispatchersKey = "UI/States/Dispatchers/HireButton";
// The picture of the offer that leads to hiring dispatchers.
inline constexpr const char* DispatcherOfferIcon = "Icon_Dispatcher";
inline constexpr const char* VisitShopKey = "UI/VisitShop";
inline constexpr const char* AllEnRoute = "ALL_EN_ROUTE";
inline constexpr const char* MissingRarity = "MISSING_RARITY";
}  // namespace TrainScrollSubViewConstants

// An offer card in the row: a picture, a caption and a button, such as the one that leads to hiring dispatchers or
// the one that leads to where a resource comes from.
class CardPoolable : public Pooling::Poolable {
 public:
  Ref<UIAddressableImage> trainImage;
  Ref<UIButton> trainBtn;
  Ref<Label> trainText;
  std::int64_t CardId = 0;

  // Shows the caption and the picture of the asset key; ends once the picture has loaded.
  Task<> Load(std::int64_t cardId, std::string header, std::string assetKey);
};
BOOST_DESCRIBE_STRUCT(CardPoolable, (), (trainImage, trainBtn, trainText))

class TrainsScrollSubView : public Behaviour {
 public:
  static constexpr const char* GetDispatcherCardKey = "Card_GetDispatcher";
  static constexpr const char* GetResourceCardKey = "Card_GetResource";
  static constexpr const char* PositionKey = "Card_Train_Position";

  Ref<SceneObject> trainsContainer;
  Ref<Widget> trainsPositionContainer;
  Ref<Label> actionDescription;
  Ref<Label> noAvailableTrainsText;
  Ref<Widget> scrollContainer;
  Ref<SceneObject> visitShopSection;
  Ref<UIButton> visitShopButton;
  Ref<Label> visitShopText;
  // Over the row: while a pointer is down on it, and a moment after, the cards stay where the player sees them.
  Ref<PressWatch> pressWatch;

  // Where cards come from, and the texts of the view's own lines.
  void Use(Pooling::PoolManager& pool, const ITextsApi* texts);

  // The train's card, spawned under that key when it has none. A stored card of another type gives none.
  template <std::derived_from<TrainWidget> T>
  Task<T*> GetTrainWidget(std::string widgetKey, Id trainId) {
    TrainWidget* card = co_await GetOrSpawn(std::move(widgetKey), trainId);
    co_return dynamic_cast<T*>(card);
  }
  // The stored card of the train, or none; never spawns.
  template <std::derived_from<TrainWidget> T>
  T* GetTrainWidget(Id trainId) const {
    const auto found = trainWidgets.find(trainId);
    return found == trainWidgets.end() ? nullptr : dynamic_cast<T*>(found->second.Get());
  }
  bool TrainWidgetExist(Id trainId) const { return trainWidgets.contains(trainId); }
  const std::map<Id, Ref<TrainWidget>>& TrainWidgets() const { return trainWidgets; }

  Task<CardPoolable*> GetDispatcherOfferCard();
  Task<CardPoolable*> GetResourceOfferCard();
  CardPoolable* DispatcherOfferCard() const { return dispatcherOfferCard.Get(); }
  CardPoolable* ResourceOfferCard() const { return resourceOfferCard.Get(); }
  Pooling::Poolable* DispatcherOfferCardPosition() const { return dispatcherOfferCardPosition.Get(); }
  Pooling::Poolable* ResourceOfferCardPosition() const { return resourceOfferCardPosition.Get(); }

  // Despawns every card with its placeholder and hides the offer cards, which stay for the next list.
  void Clear();
  void SetAvailableTrainsText(bool visible);
  // How the cards reach their placeholders: gliding there, or put there at once, as in a list made anew, whose cards
  // the player has not yet seen anywhere else.
  enum class Motion { Glide, Place };
  // Lays the row out, waits a frame, and sends every card to its placeholder. Started, not awaited.
  void StartSortAnimation(Motion motion = Motion::Glide);
  // The scrolled content as wide as the row of placeholders.
  void FitContentWidth();
  // Whether the cards must stay in place: a pointer is down on the row or over it, or lifted from it only a moment
  // ago.
  bool IsHeld() const;

 private:
  Task<TrainWidget*> GetOrSpawn(std::string widgetKey, Id trainId);
  enum class Offer { Dispatcher, Resource };
  Task<CardPoolable*> GetOfferCard(Offer offer);
  Task<Pooling::Poolable*> SpawnPosition();
  Task<> SortAnimation(Motion motion);
  // Every card and offer card onto its placeholder at once.
  void PlaceCards();
  void PlaceOfferCards();

  Ref<Pooling::PoolManager> pool;
  const ITextsApi* texts = nullptr;
  std::map<Id, Ref<TrainWidget>> trainWidgets;
  Ref<Pooling::Poolable> dispatcherOfferCardPosition;
  Ref<Pooling::Poolable> resourceOfferCardPosition;
  Ref<CardPoolable> dispatcherOfferCard;
  Ref<CardPoolable> resourceOfferCard;
};
BOOST_DESCRIBE_STRUCT(TrainsScrollSubView, (),
                      (trainsContainer, trainsPositionContainer, actionDescription, noAvailableTrainsText,
                       scrollContainer, visitShopSection, visitShopButton, visitShopText, pressWatch))

}  // namespace Tavrin::Lumex
