// An action of a service as both halves know it: the service it belongs to, its id on the wire, the request it takes
// and the answer it gives. A feature's messages declare each action once, among the actions of their service, whose
// base gives them the service's id:
//
//   struct MineActions : ServiceActions<3> {
//     static constexpr Action<MineUpgradeRequest, MineUpgradeResult> Upgrade{7};
//     static constexpr Action<void, LoadWarehouseResult> LoadWarehouse{1};  // sends no request at all
//   };
//
// the service registers its method under it (`Register(MineActions::Upgrade, &MineService::Upgrade)`) and the client
// asks through it (`Ask(MineActions::Upgrade, {.MineId = id})`); a method or an ask of other types, or an action of
// another service, does not compile. Where only the wire's id is wanted (a frame, a log), the action reads as it. An
// action whose messages travel in another format than plain JSON says so where it is declared, and the client sends
// it so: `Action<void, LoadWarehouseResult> LoadWarehouse{1, CommunicationMessageFormat::Json | Brotli}`.
#pragma once

#include "framework/host/frames.h"

namespace Tavrin {

template <ServiceId TService, typename TRequest, typename TAnswer>
struct ServiceAction {
  static constexpr ServiceId Service = TService;
  // void for an action that is sent without a request.
  using Request = TRequest;
  using Answer = TAnswer;

  ActionId Id = 0;
  // How the client encodes the request, which the server's answer follows.
  CommunicationMessageFormat Format = CommunicationMessageFormat::Json;

  constexpr operator ActionId() const { return Id; }  // NOLINT(google-explicit-constructor)
};

// The base of the list of one service's actions: its id (`MineActions::ServiceId`) and the type of its actions.
template <ServiceId TService>
struct ServiceActions {
  static constexpr Tavrin::ServiceId ServiceId = TService;

  template <typename Request, typename Answer>
  using Action = ServiceAction<TService, Request, Answer>;
};

}  // namespace Tavrin
