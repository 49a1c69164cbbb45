// A server service: one object per feature that answers the actions of its service id. An action is a plain member
// function that tests, then changes, then returns its answer; it never waits. The service lists its actions in its
// constructor under the action's descriptor (framework/protocol/action.h), and the shape of each, its request and its
// answer being the descriptor's, is checked as it compiles.
//
//   class MineService final : public AService<Session, MineActions::ServiceId> {
//    public:
//     explicit MineService(MinesRepository& mines) : mines(mines) {
//       Register(MineActions::Upgrade, &MineService::Upgrade);  // (Session&, const Request&) -> Answer
//       Register(MineActions::Claim, &MineService::Claim);      // (Context&, const Request&) -> Answer, with context
//       data
//     }
//
//    private:
//     MineUpgradeResult Upgrade(Session& session, const MineUpgradeRequest& request);
//     MineClaimResult Claim(ServiceContext<Session>& context, const MineClaimRequest& request);
//
//     MinesRepository& mines;
//   };
//
// Only the actions of the service's own id register. An action declared without a request (`Action<void, Answer>`)
// registers a method that takes none. An answer
// whose Error is set is a refusal: the host keeps nothing that the action saved, and the answer tells of no change.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include <fmt/format.h>

#include "base/json/json.h"
#include "framework/host/frames.h"
#include "framework/protocol/action.h"
#include "framework/protocol/payload.h"
#include "framework/protocol/records.h"

namespace Tavrin {

// A service that breaks the contract of services.
class MethodActionException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// What every action knows of the player who asked. The game's session derives from it.
struct ServiceSession {
  ServiceSession() = default;
  ServiceSession(const ServiceSession&) = default;
  ServiceSession& operator=(const ServiceSession&) = default;
  virtual ~ServiceSession() = default;

  Id UserId = 0;
  std::string UserUniqueId;
  std::string SessionId;
  std::string ClientVersion;
  std::int64_t DataVersion = 0;
  std::string ApplicationVersion;
  std::int64_t StartTimestamp = 0;
  std::string FirebaseAppInstanceId;

  // Whatever a service keeps for the session.
  std::map<std::string, std::any> CustomCache;
};

// What a context action adds here reaches the client after the answer's own context data.
template <typename TSession>
struct ServiceContext {
  TSession& Session;
  ContextDataList ContextData;

  void Add(std::shared_ptr<Tavrin::ContextData> record) { ContextData.push_back(std::move(record)); }
};

// An action's encoded answer, and the error text of an answer that refused. The host commits what the action saved
// only when there is none.
struct ActionAnswer {
  Payload Body;
  std::optional<std::string> Refusal;
};

// The dispatcher's view of a service.
class IService {
 public:
  virtual ~IService() = default;

  virtual ServiceId GetServiceId() const = 0;
  virtual std::string GetServiceName() const = 0;
  virtual const std::type_info& SessionType() const = 0;

  // Decodes the request, runs the action and encodes its answer in the request's format. Throws std::invalid_argument
  // for a session of another type and std::out_of_range for an unknown action; whatever the action throws passes.
  virtual ActionAnswer RunAction(ActionId action, ServiceSession& session, PayloadView request) = 0;
};

namespace Detail {

template <typename T>
struct IsServiceContext : std::false_type {};
template <typename TSession>
struct IsServiceContext<ServiceContext<TSession>> : std::true_type {};

// Whether a method of these parameters (the session or context first) that returns Returned answers the action of
// this request and answer: the same answer, and the same request or, for an action sent without one, none.
template <typename Request, typename Answer, typename Returned, typename First, typename... Rest>
constexpr bool TakesAndAnswers() {
  if constexpr (!std::is_same_v<Returned, Answer>) {
    return false;
  } else if constexpr (std::is_void_v<Request>) {
    return sizeof...(Rest) == 0;
  } else if constexpr (sizeof...(Rest) != 1) {
    return false;
  } else {
    return (std::is_same_v<std::remove_cvref_t<Rest>, Request> && ...);
  }
}

template <typename Request, typename Answer, typename Returned, typename... Parameters>
concept AnswersAs = sizeof...(Parameters) >= 1 && TakesAndAnswers<Request, Answer, Returned, Parameters...>();

}  // namespace Detail

template <typename TSession, ServiceId Id>
class AService : public IService {
  static_assert(std::is_base_of_v<ServiceSession, TSession>, "A service's session must derive from ServiceSession");

 public:
  ServiceId GetServiceId() const final { return Id; }
  std::string GetServiceName() const final { return ShortTypeName(typeid(*this)); }
  const std::type_info& SessionType() const final { return typeid(TSession); }

  ActionAnswer RunAction(ActionId action, ServiceSession& session, PayloadView request) final {
    auto* typed = dynamic_cast<TSession*>(&session);
    if (!typed) {
      throw std::invalid_argument(fmt::format("Incorrect session data type {} for action ID {}, expected {} (session)",
                                              ShortTypeName(typeid(session)), action, ShortTypeName(typeid(TSession))));
    }
    const auto found = actions.find(action);
    if (found == actions.end()) {
      throw std::out_of_range(
          fmt::format("Method action with id {} doesn't exist in service '{}'", action, GetServiceName()));
    }
    return found->second(*typed, request);
  }

 protected:
  using Session = TSession;
  using Context = ServiceContext<TSession>;

  AService() = default;

  // The action must be the service's, and the method's answer and request the action's: a method of other types, or an
  // action of another service, does not compile.
  template <typename Request, typename Answer, typename Class, typename Returned, typename... Parameters>
    requires Detail::AnswersAs<Request, Answer, Returned, Parameters...>
  void Register(ServiceAction<Id, Request, Answer> action, Returned (Class::*method)(Parameters...)) {
    Add(action, MakeHandler<Answer, Parameters...>([this, method](auto&&... arguments) -> Answer {
          return (static_cast<Class*>(this)->*method)(std::forward<decltype(arguments)>(arguments)...);
        }));
  }

  template <typename Request, typename Answer, typename Class, typename Returned, typename... Parameters>
    requires Detail::AnswersAs<Request, Answer, Returned, Parameters...>
  void Register(ServiceAction<Id, Request, Answer> action, Returned (Class::*method)(Parameters...) const) {
    Add(action, MakeHandler<Answer, Parameters...>([this, method](auto&&... arguments) -> Answer {
          return (static_cast<const Class*>(this)->*method)(std::forward<decltype(arguments)>(arguments)...);
        }));
  }

 private:
  using Handler = std::function<ActionAnswer(TSession& session, PayloadView request)>;

  template <typename Answer, typename First, typename... Rest, typename Call>
  static Handler MakeHandler(Call call) {
    static_assert(sizeof...(Rest) <= 1, "An action must have exactly 1 or 2 parameters");
    using FirstType = std::remove_cvref_t<First>;
    constexpr bool isContext = Detail::IsServiceContext<FirstType>::value;
    if constexpr (isContext) {
      static_assert(std::is_same_v<FirstType, Context>,
                    "An action's 1st parameter must be of type TSession or IServiceContext or compatible with those");
      static_assert(std::is_base_of_v<Result, Answer>, "The answer of a context action must be assignable to a Result");
    } else {
      static_assert(std::is_base_of_v<FirstType, TSession> && std::is_base_of_v<ServiceSession, FirstType>,
                    "An action's 1st parameter must be of type TSession or IServiceContext or compatible with those");
    }
    return [call = std::move(call)](TSession& session, PayloadView request) -> ActionAnswer {
      const auto answer = [&](auto&&... requestModel) -> ActionAnswer {
        if constexpr (isContext) {
          Context context{session, {}};
          Answer result = call(context, requestModel...);
          if (!result.HasError()) {
            result.ContextData.insert(result.ContextData.end(), context.ContextData.begin(), context.ContextData.end());
          }
          return Encoded(std::move(result), request.Format);
        } else if constexpr (std::is_void_v<Answer>) {
          call(session, requestModel...);
          return {};
        } else {
          return Encoded(call(session, requestModel...), request.Format);
        }
      };
      if constexpr (sizeof...(Rest) == 1) {
        using Request = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Rest...>>>;
        if constexpr (std::is_constructible_v<Answer, std::string>) {
          // A request that does not read, such as a text where a number goes or a number past its range, is refused
          // as the action refuses, before anything changes.
          std::optional<Request> model;
          try {
            model.emplace(DecodeModel<Request>(request));
          } catch (const JsonError& error) {
            return Encoded(Answer(std::string(error.what())), request.Format);
          }
          return answer(*model);
        } else {
          return answer(DecodeModel<Request>(request));
        }
      } else {
        return answer();
      }
    };
  }

  // A refusal carries no context data: the host keeps nothing of the request, so there are no changes to tell of.
  template <typename Answer>
  static ActionAnswer Encoded(Answer result, CommunicationMessageFormat format) {
    std::optional<std::string> refusal;
    if constexpr (std::is_base_of_v<Result, Answer>) {
      if (result.HasError()) {
        refusal = result.Error;
        result.ContextData.clear();
      }
    }
    return {EncodeModel(result, format), std::move(refusal)};
  }

  void Add(ActionId action, Handler handler) {
    if (!actions.try_emplace(action, std::move(handler)).second) {
      throw MethodActionException(fmt::format(
          "Exception during automatic method registration: action {} of service {} is registered twice", action, Id));
    }
  }

  std::unordered_map<ActionId, Handler> actions;
};

}  // namespace Tavrin
