/*
 * Builds the debug screen: tabs for currencies, trains and experience, and the buttons for
 * closing, hard reset and unlocking all. DebugViewController makes the tab controllers at each
 * entry and keeps at most one selected, hiding the old tab before it shows the next. A tab takes
 * its cards from the shared pool, puts handlers on them that call the debug service, and gives the
 * cards back when it hides. Since spawns finish late, each showing has a ticket from TabShowing,
 * and work that comes back with an old ticket is dropped. The three buttons fire events, which
 * DebugState handles.
 */
#include "screens/debug/debug_state.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "base/report.h"
#include "client/currency/currency_api.h"
#include "client/debug/debug_api.h"
#include "client/level/player_level_api.h"
#include "client/map/continent_api.h"
#include "client/train/train_api.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/exception_text.h"
#include "kernel/log/log.h"
#include "model/common/definition_set.h"
#include "model/depot/train_station.h"
#include "model/map/continent.h"
#include "screens/map_loading/map_loading_screen_names.h"
#include "screens/rewards/reward_screen_data.h"
#include "screens/rewards/reward_screen_names.h"
#include "sdk/core/files.h"
#include "widgets/dialogs/toast_manager.h"
#include "widgets/performance_logger.h"
#include "widgets/visuals/currency_particles.h"

namespace Tavrin::Lumex {

namespace {

// The key of the "+10000 ALL" row in currencyRows, where the other keys are currency ids. It is
// never sent to the service and must differ from every real id, or one of the two rows would be
// refused as a duplicate.
constexpr Id AddAllRow = -999;
// The row's label and the toasts of AddAllText spell this number out, so they must change with it.
constexpr std::int32_t AddAllAmount = 10000;
// One button is made for each amount, in this order. The size must match the list: with too few
// values the array is filled up with zeros, and buttons granting 0 would appear.
constexpr std::array<std::int32_t, 13> ExperienceAmounts{10,   50,   200,  500,   1000,  1750, 2800,
                                                         4200, 6000, 8250, 11000, 14300, 31250};

// A tab's spawns finish one frame or more after they were asked for; a tab that hid (or hid and showed again) in
// the meantime gives what arrives late straight back, so that no spawn of an earlier showing stays in the container.
class TabShowing {
 public:
  // Begin and End both raise the counter, so a ticket is current only from its Begin to the next
  // call of either. The first Begin gives 1, End makes it 2 and the next Begin gives 3: a card
  // asked for with ticket 1 is then refused, although the tab is showing again.
  std::uint64_t Begin() { return ++showing; }
  void End() { ++showing; }
  bool IsCurrent(std::uint64_t ticket) const { return ticket == showing; }

  // A card of `key` from the pool under `parent` for the showing of `ticket`; null when the tab hid while it was on
  // its way, and then given back by `giveBack`.
  template <typename Card, typename GiveBack>
  Task<Card*> Spawn(Pooling::PoolManager* pool, std::uint64_t ticket, std::string key, SceneObject* parent,
                    GiveBack giveBack) const {
    auto* card = co_await pool->SpawnUnderParentAsync<Card>(std::move(key), parent);
    // The tab may have hidden during the wait. Its Hide could not give back a card that had not
    // yet arrived, so it is done here.
    if (!IsCurrent(ticket)) {
      giveBack(*card);
      co_return nullptr;
    }
    co_return card;
  }

 private:
  std::uint64_t showing = 0;
};

// Gives a card that is still out back to the pool, once `clear` has taken off what the tab put on it.
template <typename Card, typename Clear>
void GiveBackCard(Pooling::PoolManager& pool, const Ref<Card>& card, Clear clear) {
  // A destroyed card makes the reference null, and a card already returned is no longer spawned;
  // in both cases nothing happens, so giving back the same card twice in a row is harmless.
  if (auto* spawned = card.Get(); spawned && spawned->IsSpawned()) {
    // This must come before the despawn: the pool hands the card out again, and handlers left on
    // it would act for its next user.
    clear(*spawned);
    pool.Despawn(*spawned);
  }
}

// The currency tab: one row for adding to everything, then one per currency definition with its
// balance and its plus and minus buttons.
class CurrencyTabController final : public IDebugTabViewController, public Lifetime {
 public:
  static constexpr const char* WIDGET_KEY = CurrencyGroupPoolable::AssetKey;

  CurrencyTabController(DebugView& view, const DebugScreenServices& services) : view(view), services(services) {}
  // A destructor's body runs before the members are destroyed, so the lifetime ends while the rows
  // and the ticket counter still exist.
  ~CurrencyTabController() override { EndLifetime(); }

  Task<> Show() override {
    const auto ticket = showing.Begin();
    std::vector<Task<>> rows;
    rows.push_back(BuildAddAllRow(ticket));
    for (const auto& definition : Definitions()) {
      rows.push_back(BuildRow(ticket, definition));
    }
    // The tab is made visible before any row is waited for, so it opens at once and fills as the
    // cards arrive.
    view.currencyTab->SetActive(true);
    for (auto& row : rows) {
      co_await row;
    }
  }

  void Hide() override {
    // The ticket goes stale first, so a row still on its way is given back when it arrives.
    showing.End();
    view.currencyTab->SetActive(false);
    // The map is emptied here, so an answer that arrives after the hide finds no row in Refresh
    // and cannot write on a card that the pool has handed to someone else.
    for (const auto& [id, row] : std::exchange(currencyRows, {})) {
      GiveBack(row);
    }
  }

 private:
  std::vector<std::shared_ptr<CurrencyDefinition>> Definitions() const {
    return services.Definitions ? services.Definitions->All<CurrencyDefinition>()
                                : std::vector<std::shared_ptr<CurrencyDefinition>>();
  }

  void GiveBack(const Ref<CurrencyGroupPoolable>& row) const {
    GiveBackCard(*services.Pool, row, [](CurrencyGroupPoolable& spawned) { spawned.Widget().Btn().Clear(); });
  }

  // A currency without a balance counts as 0, as does every currency when the balance service is
  // missing.
  std::int32_t AmountOf(Id currency) const {
    const auto* held = services.Currencies ? services.Currencies->Balances().Find(currency) : nullptr;
    return held ? held->Amount : 0;
  }

  // The spawned row, or null when the tab hid while it was on its way; it then went back to the pool.
  Task<CurrencyGroupPoolable*> SpawnRow(std::uint64_t ticket) {
    return showing.Spawn<CurrencyGroupPoolable>(services.Pool, ticket, WIDGET_KEY, view.currenciesContainer.Get(),
                                                [this](CurrencyGroupPoolable& row) { GiveBack(row); });
  }

  Task<> BuildAddAllRow(std::uint64_t ticket) {
    auto* row = co_await SpawnRow(ticket);
    if (row == nullptr) {
      co_return;
    }
    row->Widget().Btn().SetLabel("+10000 ALL");
    // This row uses its main button alone, so the icon and all step buttons are hidden.
    row->Widget().Btn().iconStrokeGroup->Object().SetActive(false);
    for (const auto& button : row->IncrementButtons()) {
      button->Object().SetActive(false);
    }
    for (const auto& button : row->DecrementButtons()) {
      button->Object().SetActive(false);
    }
    row->Widget().Btn().AddEventTrigger([this] { Detach(AddAll()); });
    currencyRows.try_emplace(AddAllRow, *row);
  }

  // The definition is taken by value, so the coroutine shares its ownership and does not depend on
  // the loop in Show after a wait.
  Task<> BuildRow(std::uint64_t ticket, std::shared_ptr<CurrencyDefinition> definition) {
    const std::int32_t amount = AmountOf(definition->Id);
    auto* row = co_await SpawnRow(ticket);
    if (row == nullptr) {
      co_return;
    }
    // The raw pointer cannot tell whether the row was destroyed while the icon loads; this
    // reference can.
    Ref<CurrencyGroupPoolable> held(*row);
    co_await row->Widget().Btn().SetupIconStrokeButton(fmt::format("{}", amount), definition->Asset2DKey.Asset2DKey);
    // The row is not yet in currencyRows, so Hide does not know of it. If the tab hid during the
    // setup, the row has to go back to the pool from here.
    if (!held || !showing.IsCurrent(ticket)) {
      if (held) {
        GiveBack(held);
      }
      co_return;
    }
    // The pooled row may have served as the add-all row before, which hides these buttons.
    for (const auto& button : row->IncrementButtons()) {
      button->Object().SetActive(true);
    }
    for (const auto& button : row->DecrementButtons()) {
      button->Object().SetActive(true);
    }
    // When two definitions share an id, the row that gets here first stays, and the later one is
    // logged and returned to the pool without step handlers.
    if (!currencyRows.try_emplace(definition->Id, *row).second) {
      Log::Error(fmt::format("Curre with id: {0}/{1} already added", definition->Id, definition->Name));
      for (const auto& button : row->IncrementButtons()) {
        button->Object().SetActive(false);
      }
      for (const auto& button : row->DecrementButtons()) {
        button->Object().SetActive(false);
      }
      GiveBack(held);
      co_return;
    }
    // StepsOf gives as many steps as there are buttons, so the loops below can use one index for
    // both.
    const StepLabels steps = StepsOf(definition->Type, row->IncrementButtons().size(), row->DecrementButtons().size());
    const Id currency = definition->Id;
    for (std::size_t index = 0; index < steps.Increments.size(); ++index) {
      const std::int32_t step = steps.Increments[index];
      UIButton& button = *row->IncrementButtons()[index];
      button.SetLabel(fmt::format("+{}", step));
      button.AddEventTrigger([this, currency, step] { Detach(Step(currency, step, false)); });
    }
    for (std::size_t index = 0; index < steps.Decrements.size(); ++index) {
      const std::int32_t step = steps.Decrements[index];
      UIButton& button = *row->DecrementButtons()[index];
      button.SetLabel(fmt::format("-{}", step));
      // The step stays positive for a minus button; the last argument marks the transaction as a
      // payment.
      button.AddEventTrigger([this, currency, step] { Detach(Step(currency, step, true)); });
    }
  }

  Task<Result> Send(Id currency, std::int32_t amount, std::string cause, bool isPayment) {
    CurrencyTransactionDefinition transaction = MakeTransaction(currency, amount);
    transaction.Cause = MakeCause(std::move(cause));
    // The switch is read at each transaction, so turning it in the middle of AddAll affects the
    // grants still to come. Without a switch the transaction is a real one.
    if (view.fakeIncomeSwitch && view.fakeIncomeSwitch->IsOn()) {
      co_return co_await services.Debug->ProceedFakeCurrencyTransaction(std::move(transaction), isPayment);
    }
    co_return co_await services.Debug->ProceedCurrencyTransaction(std::move(transaction), isPayment);
  }

  // Does nothing when the row is not in the map or its object is gone, as after the tab hid during
  // a request.
  void Refresh(Id currency) {
    if (const auto found = currencyRows.find(currency); found != currencyRows.end() && found->second) {
      found->second->Widget().Btn().SetLabel(fmt::format("{}", AmountOf(currency)));
    }
  }

  void ShowError(const std::string& text) const {
    if (services.Toasts) {
      services.Toasts->ShowToast(text, ToastType::Error);
    }
  }

  Task<> Step(Id currency, std::int32_t step, bool isPayment) {
    if (!services.Debug) {
      co_return;
    }
    const Result answer = co_await Send(currency, step, "DebugIncome", isPayment);
    // The label is set from the held balance even after an error, so it shows what the client has,
    // not what was asked for.
    Refresh(currency);
    if (answer.HasError()) {
      ShowError(answer.Error);
    }
  }

  // Goods take room in the warehouse, and the server refuses a grant that does not fit whole; so the goods share the
  // room there is, and the toast says what each got.
  Task<> AddAll() {
    const auto definitions = Definitions();
    if (definitions.empty() || !services.Debug) {
      co_return;
    }
    // The share is worked out once, before the first grant. Computed inside the loop, it would
    // shrink as the earlier goods fill the warehouse.
    const std::int32_t perGood = AmountPerGood(definitions);
    bool failed = false;
    for (const auto& definition : definitions) {
      const std::int32_t amount = definition->IsResource() ? perGood : AddAllAmount;
      // With no room for goods their share is 0: they are skipped, while the currencies are still
      // granted.
      if (amount <= 0) {
        continue;
      }
      // The grants go one after another. An error shows its own toast and does not stop the rest,
      // but it holds back the success toast at the end.
      const Result answer = co_await Send(definition->Id, amount, "DebugAddAll", false);
      if (answer.HasError()) {
        failed = true;
        ShowError(answer.Error);
      }
      Refresh(definition->Id);
    }
    if (!failed && services.Toasts) {
      services.Toasts->ShowToast(AddAllText(perGood), ToastType::Success);
    }
  }

  // A fake grant is taken back at once and needs no room.
  std::int32_t AmountPerGood(const std::vector<std::shared_ptr<CurrencyDefinition>>& definitions) const {
    const auto goods = std::ranges::count_if(definitions, [](const auto& each) { return each->IsResource(); });
    // With no goods there is nothing to share, and leaving here also keeps the division below from
    // dividing by zero.
    if (goods == 0 || (view.fakeIncomeSwitch && view.fakeIncomeSwitch->IsOn())) {
      return AddAllAmount;
    }
    // The room is split evenly, rounded down and capped. With 4 goods, a room of 25000 gives 6250
    // each, 90000 gives 22500 and so 10000, and 3 gives 0.
    return static_cast<std::int32_t>(std::min<std::int64_t>(AddAllAmount, services.Debug->WarehouseRoom() / goods));
  }

  // A share of 10000 takes the first text, also when there are no goods at all; 6250 takes the
  // second, which names the share; 0 takes the third.
  static std::string AddAllText(std::int32_t perGood) {
    if (perGood >= AddAllAmount) {
      return "Added 10000 of ALL currencies and resources!";
    }
    if (perGood > 0) {
      return fmt::format("Added 10000 of ALL currencies and {} of each resource, as much as the warehouse holds!",
                         perGood);
    }
    return "Added 10000 of ALL currencies; the warehouse has no room for resources!";
  }

  // The view and the services are held by reference and must outlive the tab controller.
  DebugView& view;
  const DebugScreenServices& services;
  std::map<Id, Ref<CurrencyGroupPoolable>> currencyRows;
  TabShowing showing;
};

// The trains tab: a card for each train model of the active map's depot. Pressing a card asks the
// debug service for that train.
class TrainsTabController final : public IDebugTabViewController, public Lifetime {
 public:
  TrainsTabController(DebugView& view, const DebugScreenServices& services) : view(view), services(services) {}
  ~TrainsTabController() override { EndLifetime(); }

  Task<> Show() override {
    const auto ticket = showing.Begin();
    view.trainsTab->SetActive(true);
    // The list is a temporary of this loop, so its models can be moved out. Each card is finished
    // before the next is asked for, which keeps them in the order of the list.
    for (TrainModel& model : ModelsOf(DepotTrains())) {
      co_await ShowCard(ticket, std::move(model));
    }
  }

  void Hide() override {
    showing.End();
    view.trainsTab->SetActive(false);
    for (const auto& card : std::exchange(poolables, {})) {
      GiveBack(card);
    }
  }

 private:
  // Follows the active map to its definition, from there to the train station, and takes the
  // station's train ids. A missing link anywhere gives an empty list, and so a tab without cards.
  std::vector<Id> DepotTrains() const {
    const auto* map = services.Continent ? services.Continent->ActiveMap() : nullptr;
    const auto* definition = map && services.Definitions ? services.Definitions->Find(map->Definition) : nullptr;
    // A definition can only have been found through the definition set, so the set needs no second
    // check here.
    const auto* depot = definition ? services.Definitions->Find(definition->TrainStationDefinitionSelection) : nullptr;
    return depot ? depot->TrainDefinitionIds : std::vector<Id>();
  }

  std::vector<TrainModel> ModelsOf(const std::vector<Id>& definitions) const {
    std::vector<TrainModel> models;
    if (!services.Trains) {
      return models;
    }
    const auto wrapper = services.Trains->GetAllTrainModelsByDefinitionId(definitions);
    for (const TrainModel* model : wrapper.GetTrainModels()) {
      // The models are copied, so the list does not depend on the wrapper, which ends with this
      // call.
      models.push_back(*model);
    }
    return models;
  }

  void GiveBack(const Ref<TrainCardPoolable>& card) const {
    GiveBackCard(*services.Pool, card, [](TrainCardPoolable& /*spawned*/) {});
  }

  Task<> ShowCard(std::uint64_t ticket, TrainModel model) {
    // The card's prefab depends on the train's rarity: its name is appended to the common prefix.
    const std::string key = std::string(TrainCardPoolable::KeyPrefix) + model.Definitions().Rarity->Name;
    auto* card = co_await showing.Spawn<TrainCardPoolable>(services.Pool, ticket, key, view.trainContainer.Get(),
                                                           [this](TrainCardPoolable& late) { GiveBack(late); });
    if (!card) {
      co_return;
    }
    const Ref<TrainCardPoolable> held(*card);
    // The card is listed before its model loads, so a Hide during the load can give it back.
    poolables.push_back(held);
    // The id is read now because the model is moved away in the next step.
    const Id definition = model.Definitions().Train->Id;
    co_await card->LoadModel({.Model = std::move(model)}, services.Definitions, services.Texts);
    if (!held) {
      co_return;
    }
    held->Btn().AddEventTrigger([this, held, definition, ticket] { Detach(AddTrain(ticket, held, definition)); });
  }

  Task<> AddTrain(std::uint64_t ticket, Ref<TrainCardPoolable> card, Id definition) {
    if (!services.Debug) {
      co_return;
    }
    const AddTrainResult answer = co_await services.Debug->AddTrain(Selection<TrainDefinition>(definition));
    // A refused train is only written to the log; the card stays as it was.
    if (answer.HasError()) {
      Log::Error(answer.Error);
      co_return;
    }
    // Checks that there is a first result to read, and leaves a tab alone that hid during the
    // request: its cards are already back in the pool.
    if (answer.TrainReceiveResults.empty() || !showing.IsCurrent(ticket)) {
      co_return;
    }
    const TrainReceiveResult& received = answer.TrainReceiveResults.front();
    // For a train received as such, the pressed card is replaced: it goes back to the pool and the
    // models of the received definition are fetched and shown again. Any other result leaves the
    // card in place and may show a converted reward.
    if (received.TrainReceiveType == TrainReceiveType::Receive) {
      // Taken off the list before it is given back; otherwise a later Hide could return this card
      // while the pool has it out for another use.
      std::erase_if(poolables, [&](const Ref<TrainCardPoolable>& held) { return held.Get() == card.Get(); });
      GiveBack(card);
      // When the answer carries no train, the definition of the pressed card is used.
      const Id receivedDefinition = received.Train ? received.Train->Definition.DefinitionId : definition;
      for (TrainModel& model : ModelsOf({receivedDefinition})) {
        co_await ShowCard(ticket, std::move(model));
      }
      co_return;
    }
    // The particles start from the pressed card, so they are left out when it has been destroyed.
    if (received.ConvertReward && services.Particles && card) {
      std::vector<AnimationCurrencyCollectData> entries;
      for (const auto& transaction : *received.ConvertReward) {
        entries.push_back({.TransactionDefinition = transaction, .EndPosition = glm::vec2(0)});
      }
      const glm::vec3 at = card->Object().WorldPosition();
      services.Particles->AnimateCurrencyCollect(std::move(entries), glm::vec2(at.x, at.y));
    }
  }

  DebugView& view;
  const DebugScreenServices& services;
  std::vector<Ref<TrainCardPoolable>> poolables;
  TabShowing showing;
};

// The general tab: one button for each amount of experience, shown one after another.
class GeneralTabController final : public IDebugTabViewController, public Lifetime {
 public:
  static constexpr const char* WIDGET_KEY = "Widget_Debug";

  GeneralTabController(DebugView& view, const DebugScreenServices& services) : view(view), services(services) {}
  ~GeneralTabController() override { EndLifetime(); }

  Task<> Show() override {
    const auto ticket = showing.Begin();
    view.generalTab->SetActive(true);
    for (const std::int32_t amount : ExperienceAmounts) {
      auto* widget = co_await showing.Spawn<DebugWidget>(services.Pool, ticket, WIDGET_KEY, view.xpContainer.Get(),
                                                         [this](DebugWidget& late) { GiveBack(late); });
      // No widget means the tab has hidden, so the remaining amounts are not asked for.
      if (!widget) {
        co_return;
      }
      const Ref<DebugWidget> held(*widget);
      // Listed before the icon is set up, so that a Hide during that wait finds the widget.
      debugWidgets.push_back(held);
      co_await widget->Btn().SetupIconStrokeButton(fmt::format("{}", amount), "Icon_XP");
      if (held) {
        held->Btn().AddEventTrigger([this, amount] { Detach(Grant(amount)); });
      }
    }
  }

  void Hide() override {
    showing.End();
    view.generalTab->SetActive(false);
    for (const auto& widget : std::exchange(debugWidgets, {})) {
      GiveBack(widget);
    }
  }

 private:
  void GiveBack(const Ref<DebugWidget>& widget) const {
    GiveBackCard(*services.Pool, widget, [](DebugWidget& spawned) { spawned.Btn().Clear(); });
  }

  Task<> Grant(std::int32_t amount) {
    if (!services.Debug) {
      co_return;
    }
    // On an error nothing more happens: no toast and no reward screen.
    if ((co_await services.Debug->ProceedExperienceIncrease(amount)).HasError()) {
      co_return;
    }
    const auto& record = services.Level ? services.Level->Record() : std::nullopt;
    // The reward screen opens only when there is a level record whose reward is still to be
    // received; a grant that leaves none pending stays on the debug screen.
    if (record && !record->RewardReceived) {
      if (const auto navigation = CommonLocator::Global().TryGet<ViewVortexManager>()) {
        navigation->ShowDisplayable(
            {ScreenNames::LevelUpReward, RewardScreenDataPtr(std::make_shared<LevelUpRewardScreenData>())});
      }
    }
  }

  DebugView& view;
  const DebugScreenServices& services;
  std::vector<Ref<DebugWidget>> debugWidgets;
  TabShowing showing;
};

}  // namespace

// A folder given beforehand is kept, and only an empty one becomes the persistent data path. The
// hard reset deletes files in this folder, so anything that must not touch the real saves has to
// set it first.
void DebugScreenServices::FillFromLocator() {
  FillDescribedFromLocator(*this);
  if (DataFolder.empty()) {
    DataFolder = Ombrel::FileUtility::Paths().PersistentDataPath;
  }
}

// The increments grow by the factor and the decrements run back down from the largest. Three
// buttons each give 100, 1000, 10000 and 10000, 1000, 100 for a currency, and 5, 25, 125 and 125,
// 25, 5 for anything else. The 32-bit step has room for eight increments of a currency or thirteen
// of the others; one more would overflow.
StepLabels StepsOf(CurrencyType type, std::size_t increments, std::size_t decrements) {
  const bool isCurrency = type == CurrencyType::Currency;
  const std::int32_t factor = isCurrency ? 10 : 5;
  std::int32_t step = isCurrency ? 10 : 1;
  StepLabels labels;
  for (std::size_t index = 0; index < increments; ++index) {
    step *= factor;
    labels.Increments.push_back(step);
  }
  for (std::size_t index = 0; index < decrements; ++index) {
    labels.Decrements.push_back(step);
    step /= factor;
  }
  return labels;
}

DebugViewController::~DebugViewController() {
  EndLifetime();
}

// Gives null for an index without a bound tab, as when the layout has fewer than three tab
// buttons.
IDebugTabViewController* DebugViewController::Tab(std::size_t index) const {
  return index < tabBinding.size() ? tabBinding[index].second.get() : nullptr;
}

Task<> DebugViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  DebugView& view = *View();
  // Destroys the controllers of an earlier entry, so each entry starts with new ones.
  tabBinding.clear();
  const auto bind = [&](std::size_t index, std::unique_ptr<IDebugTabViewController> tab) {
    // A tab without a button in the layout could never be selected, so its controller is dropped
    // instead of bound.
    if (index < view.tabButtons.size()) {
      tabBinding.emplace_back(view.tabButtons[index], std::move(tab));
    }
  };
  bind(0, std::make_unique<CurrencyTabController>(view, *services));
  bind(1, std::make_unique<TrainsTabController>(view, *services));
  bind(2, std::make_unique<GeneralTabController>(view, *services));
  view.closeBtn->AddEventTrigger([this] { Events().FireEvent(CloseDebugMenuEvent{}); });
  view.hardResetBtn->AddEventTrigger([this] { Events().FireEvent(HardResetEvent{}); });
  view.unlockAllBtn->AddEventTrigger([this] { Events().FireEvent(UnlockAllEvent{}); });
  for (const auto& [button, tab] : tabBinding) {
    UIButton* pressed = button.Get();
    button->AddEventTrigger([this, pressed] { SwitchTab(*pressed); });
  }
  // Only the tab selected below shows.
  for (const auto& tab : {view.currencyTab, view.trainsTab, view.generalTab}) {
    tab->SetActive(false);
  }
  view.performanceLog->SetText(services->Performance ? services->Performance->GetLogText() : std::string());
  if (!tabBinding.empty()) {
    SwitchTab(*tabBinding.front().first);
  }
  co_return;
}

Task<> DebugViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // Hiding the selected tab returns its cards to the pool before the screen goes.
  if (auto* selected = selectedTabButton.Get()) {
    DeselectTab(*selected);
  }
  co_return;
}

// Pressing the selected tab again hides it and shows it anew, which rebuilds its cards from the
// current data.
void DebugViewController::SwitchTab(UIButton& button) {
  if (auto* selected = selectedTabButton.Get()) {
    DeselectTab(*selected);
  }
  SelectTab(button);
}

void DebugViewController::SelectTab(UIButton& button) {
  for (const auto& [bound, tab] : tabBinding) {
    if (bound.Get() == &button) {
      // The switch does not wait for the tab to fill, so another tab can be chosen while spawns
      // are still under way; the tickets sort those out.
      Detach(tab->Show());
    }
  }
  selectedTabButton = button;
  // The animator may sit on an inactive child, and a button without one is selected all the same.
  if (auto* animator = button.Object().FindInChildren<Animator>(Inactive::Include)) {
    animator->SetTrigger("Selected");
  }
}

// The counterpart of SelectTab. The selection is emptied, so leaving the screen afterwards does
// not hide the tab a second time.
void DebugViewController::DeselectTab(UIButton& button) {
  for (const auto& [bound, tab] : tabBinding) {
    if (bound.Get() == &button) {
      tab->Hide();
    }
  }
  selectedTabButton = {};
  if (auto* animator = button.Object().FindInChildren<Animator>(Inactive::Include)) {
    animator->SetTrigger("Normal");
  }
}

// The base is constructed before the services member, so the controller receives the address of an
// object that does not exist yet: its constructor may keep the pointer but must not read through
// it.
DebugState::DebugState(ViewVortexManager& manager, DebugScreenServices screenServices)
    : DisplayableOf(manager, std::make_unique<DebugViewController>(&services)), services(std::move(screenServices)) {
  if (!services.Quit) {
    // The default ends the frame loop. It refers to the manager, which must outlive this state.
    services.Quit = [&manager] { manager.Loop().Quit(); };
  }
}

DebugState::~DebugState() {
  EndLifetime();
}

void DebugState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &DebugState::OnClose, &DebugState::OnHardReset, &DebugState::OnUnlockAll);
}

Task<> DebugState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  if (services.WorldShown) {
    services.WorldShown->SetRenderState(RenderState::OnlyUI);
  }
  co_return;
}

// Deletes the save tables directly in the folder and returns their names; subfolders are not
// entered. For example, trains.json goes, while preferences.json, notes.txt and a folder named
// old.json stay. A missing folder or a failed removal throws, and what was deleted before that
// stays deleted.
std::vector<std::string> DebugState::DeleteSaveTables(const std::filesystem::path& folder) {
  std::vector<std::string> deleted;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto name = entry.path().filename().string();
    // The preference store keeps its file beside the tables; a reset keeps the preferences.
    if (!entry.is_regular_file() || entry.path().extension() != ".json" || name == "preferences.json") {
      continue;
    }
    std::filesystem::remove(entry.path());
    deleted.push_back(name);
  }
  return deleted;
}

void DebugState::OnHardReset(const HardResetEvent& /*event*/) {
  try {
    DeleteSaveTables(services.DataFolder);
    // Reached only when every table was deleted. After an error the game keeps running and shows
    // the reason in the log and, where there are toasts, in a toast.
    if (services.Quit) {
      services.Quit();
    }
  } catch (...) {
    const std::string text = "An error occurred: " + ExceptionMessage(std::current_exception());
    Log::Error(text);
    if (services.Toasts) {
      services.Toasts->ShowToast(text, ToastType::Error);
    }
  }
}

// Unlocks everything through the debug service and moves on to the map loading screen only when
// neither the answer nor any construction site reports an error.
Task<> DebugState::OnUnlockAll(UnlockAllEvent /*event*/) {
  if (!services.Debug) {
    co_return;
  }
  const UnlockAllResult answer = co_await services.Debug->UnlockAll();
  std::vector<std::string> errors;
  for (const auto& site : answer.ConstructionResults) {
    if (site.HasError()) {
      Log::Error("An error occurred: " + site.Error);
      errors.push_back(site.Error);
    }
  }
  if (answer.HasError()) {
    Log::Error("An error occurred: " + answer.Error);
    // The error of the whole answer goes to the front because the toast shows only the first one.
    // With site errors A and B and an overall error C the list is C, A, B: the toast shows C, and
    // the log has all three.
    errors.insert(errors.begin(), answer.Error);
  }
  if (!errors.empty()) {
    if (services.Toasts) {
      services.Toasts->ShowToast(errors.front(), ToastType::Error);
    }
    // Any error keeps the tester on the debug screen, even when some sites were unlocked.
    co_return;
  }
  ShowDisplayable(ScreenNames::MapLoading);
}

}  // namespace Tavrin::Lumex
