// The trade post screen's view controller: it fills the trade card, registers the top bar and owns the train list's
// view side.
#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "client/trade/trade_destination_api.h"
#include "screens/trade/trade_train_list.h"
#include "screens/trade/trade_view.h"

namespace Tavrin::Lumex {

// What the trade post screen works with besides what every destination screen does.
struct TradeScreenServices {
  DestinationServices Common;
  TradeDestinationApi* Trades = nullptr;
};
BOOST_DESCRIBE_STRUCT(TradeScreenServices, (), (Common, Trades))

class TradeDestinationViewController final : public ADestinationViewController<TradeDestinationView> {
 public:
  explicit TradeDestinationViewController(TradeScreenServices services)
      : ADestinationViewController(services.Common), services(std::move(services)) {}
  ~TradeDestinationViewController() override;

  Task<> SetTradeDestinationCard(TradeDestinationCardViewModel model);

  // The train list's view side, made over the view's list on first use.
  TradeDestinationTrainScrollSubViewController& TrainScrollSubViewController() {
    return TrainListIn(trainScrollSubViewController);
  }
  TradeDestinationView& TheView() const { return *View(); }

 protected:
  std::string OnGetViewKey() const override { return "TradeDestinationView"; }
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  TradeScreenServices services;
  std::unique_ptr<TradeDestinationTrainScrollSubViewController> trainScrollSubViewController;
};

}  // namespace Tavrin::Lumex
