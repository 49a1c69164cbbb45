/*
 * Checks how typed actions travel from a facade or a binary request to a service method and back.
 * The static assertions prove at compile time that an action binds its service, request and answer
 * types on both sides, so mismatches do not build. The Dispatch tests then send encoded frames
 * through a ServiceDispatcher to DepotService and decode the answers, with the session and the
 * service's total as the state that shows which methods ran. Unknown actions, foreign sessions and
 * taken ids end in exceptions, while a refusal travels inside an ordinary answer.
 */
#include <concepts>
#include <utility>

#include <gmock/gmock.h>

#include "framework/protocol/service_dispatcher.h"
#include "framework/protocol/service_facade.h"
#include "support/reported_errors.h"
#include "test_records.h"

namespace Tavrin {
namespace {

using Testing::CountChanged;
using testing::HasSubstr;
using Testing::LoadRequest;
using Testing::LoadResult;
using testing::ThrowsMessage;

// Counts the runs of the methods that take a request and this session, so a test can tell that a
// refused request never reached its method.
struct DepotSession : ServiceSession {
  int Calls = 0;
};

// Exists to be the wrong session type for DepotService.
struct OtherSession : ServiceSession {};

std::shared_ptr<CountChanged> Changed(std::string name) {
  auto changed = std::make_shared<CountChanged>();
  changed->Name = std::move(name);
  return changed;
}

namespace DepotActions {
inline constexpr ServiceId Service = 41;
// Ties the request and answer types to the id, with void where there is none. Registering and
// asking both take their types from here, so the two sides cannot drift apart.
template <typename Request, typename Answer>
using Action = ServiceAction<Service, Request, Answer>;
inline constexpr Action<LoadRequest, LoadResult> Load{1};
inline constexpr Action<void, LoadResult> Count{2};
inline constexpr Action<LoadRequest, void> Touch{3};
inline constexpr Action<void, void> Reset{4};
inline constexpr Action<LoadRequest, LoadResult> LoadWithContext{5};
inline constexpr Action<void, LoadResult> Report{6};
// The id 7 is left free, and ThrowsForWhatItCannotRun asks for it as an action that does not
// exist.
inline constexpr Action<void, LoadResult> Overflow{8};
}  // namespace DepotActions

class DepotService final : public AService<DepotSession, DepotActions::Service> {
 public:
  // Covers the shapes a method may have: with or without a request, with or without an answer, and
  // taking either the session or the Context.
  DepotService() {
    Register(DepotActions::Load, &DepotService::Load);
    Register(DepotActions::Count, &DepotService::Count);
    Register(DepotActions::Touch, &DepotService::Touch);
    Register(DepotActions::Reset, &DepotService::Reset);
    Register(DepotActions::LoadWithContext, &DepotService::LoadWithContext);
    Register(DepotActions::Report, &DepotService::Report);
    Register(DepotActions::Overflow, &DepotService::Overflow);
  }

  // Public so that the tests can see that a method ran on this very instance and not on another
  // DepotService.
  int total = 0;

 private:
  LoadResult Load(DepotSession& session, const LoadRequest& request) {
    ++session.Calls;
    total += request.Count;
    LoadResult result;
    result.Total = total;
    return result;
  }
  // Leaves session.Calls alone, which is why the count in RunsEachShapeOfAction is 2 after three
  // requests.
  LoadResult Count(DepotSession&) const {
    LoadResult result;
    result.Total = total;
    return result;
  }
  void Touch(DepotSession& session, const LoadRequest&) { ++session.Calls; }
  void Reset(DepotSession&) { total = 0; }
  // Adds records in both places, the context and the answer, to show the order in which they are
  // joined: the answer's own first, then the context's in the order they were added.
  LoadResult LoadWithContext(Context& context, const LoadRequest& request) {
    context.Add(Changed("first"));
    context.Add(Changed("second"));
    LoadResult result;
    result.Total = request.Count;
    result.ContextData.push_back(Changed("own"));
    return result;
  }
  // Neither the context nor the answer gets a record, so the decoded list must be empty.
  LoadResult Report(Context&) { return LoadResult(); }
  // Puts a record in the context and one in the answer, then refuses through the error. Neither
  // record may reach the client, since a refused action must not announce a change.
  LoadResult Overflow(Context& context) {
    context.Add(Changed("staged"));
    LoadResult result("Depot/Full");
    result.ContextData.push_back(Changed("own"));
    return result;
  }
};

// A service that registers whatever it is handed, so that the checks below can ask what would compile.
class OpenDepot final : public AService<DepotSession, 43> {
 public:
  using AService::Register;

  LoadResult Load(DepotSession&, const LoadRequest&) { return LoadResult(); }
  LoadResult Count(Context&) { return LoadResult(); }
};

// Turns "this call compiles" into a value, so that the assertions can also state what must not
// compile. A real call with the wrong types would break the build instead.
template <typename TAction, typename Method>
concept Registers = requires(OpenDepot& depot, TAction action, Method method) { depot.Register(action, method); };

// Carries the id of OpenDepot, so each refusal below comes from the one type that differs and not
// from a foreign service.
template <typename Request, typename Answer>
using OpenAction = ServiceAction<43, Request, Answer>;

static_assert(Registers<OpenAction<LoadRequest, LoadResult>, decltype(&OpenDepot::Load)>);
static_assert(Registers<OpenAction<void, LoadResult>, decltype(&OpenDepot::Count)>);
static_assert(!Registers<OpenAction<LoadRequest, Result>, decltype(&OpenDepot::Load)>, "a method of another answer");
static_assert(!Registers<OpenAction<Testing::Wagon, LoadResult>, decltype(&OpenDepot::Load)>, "of another request");
// An action with a void request arrives without a payload, so a method that expects one would have
// nothing to read.
static_assert(!Registers<OpenAction<void, LoadResult>, decltype(&OpenDepot::Load)>, "taking a request never sent");
static_assert(!Registers<OpenAction<LoadRequest, LoadResult>, decltype(&OpenDepot::Count)>, "leaving out the request");
static_assert(!Registers<ActionId, decltype(&OpenDepot::Load)>, "under a bare id");
// The request and answer fit here; only the service id differs, 41 against 43.
static_assert(!Registers<decltype(DepotActions::Load), decltype(&OpenDepot::Load)>, "an action of another service");

using DepotFacade = FeatureFacade<DepotActions::Service>;

// The pack covers both forms of the call: left empty it asks without a request, with one type it
// passes that request.
template <typename TAction, typename... Request>
concept Asks = requires(DepotFacade& facade, TAction action, Request... request) { facade.Ask(action, request...); };
// Spells the answer type out in the call. Naming Result for an action that answers LoadResult must
// not compile, even though the request fits.
template <typename Named, typename TAction, typename Request>
concept AsksNaming =
    requires(DepotFacade& facade, TAction action, Request request) { facade.template Ask<Named>(action, request); };

// A braced list has no type of its own, so this compiles only because the request's type comes
// from the action and is not deduced from the argument.
static_assert(std::same_as<decltype(std::declval<DepotFacade&>().Ask(DepotActions::Load, {.WagonId = 1, .Count = 2})),
                           Task<LoadResult>>,
              "an ask answers the action's answer");
static_assert(std::same_as<decltype(std::declval<DepotFacade&>().Ask(DepotActions::Count)), Task<LoadResult>>);
static_assert(!Asks<DepotActions::Action<LoadRequest, LoadResult>, Testing::Wagon>, "an ask of another request");
static_assert(!Asks<DepotActions::Action<LoadRequest, LoadResult>>, "an ask that leaves out the request");
static_assert(!Asks<DepotActions::Action<void, LoadResult>, LoadRequest>, "an ask with a request never sent");
static_assert(!AsksNaming<Result, DepotActions::Action<LoadRequest, LoadResult>, LoadRequest>,
              "an ask naming another answer");
static_assert(!Asks<ActionId, LoadRequest>, "an ask by a bare id");
static_assert(!Asks<OpenAction<LoadRequest, LoadResult>, LoadRequest>, "an ask of another service's action");
static_assert(!Asks<OpenAction<void, LoadResult>>, "nor of one sent without a request");

// The second Register finds id 4 taken, so the constructor itself throws and no object comes to
// exist.
class TwiceRegistered final : public AService<DepotSession, DepotActions::Service> {
 public:
  TwiceRegistered() {
    Register(DepotActions::Reset, &TwiceRegistered::Reset);
    Register(DepotActions::Reset, &TwiceRegistered::Reset);
  }

 private:
  void Reset(DepotSession&) {}
};

class Dispatch : public testing::Test {
 protected:
  Dispatch() {
    Testing::RegisterTestRecords();
    // Adds a second instance of the same class on purpose. The first one is kept, so depot->total
    // shows the effect of each request; a service of another class under the same id is refused,
    // as RefuseTakenIds checks.
    dispatcher.Add(depot).Add(std::make_shared<DepotService>());
  }

  // Sends one frame to service 41 and returns the client's part of the outcome. Without a request
  // the frame has no payload but still names a format for the answer. The number rises before each
  // frame, so the first request of a test has id 1.
  BinaryResponse Run(ActionId action, const std::optional<LoadRequest>& request = std::nullopt,
                     CommunicationMessageFormat format = CommunicationMessageFormat::Json) {
    auto frame = request ? BinaryRequest::WithPayload(++number, 41, action, EncodeModel(*request, format))
                         : BinaryRequest::WithoutPayload(++number, 41, action, format);
    return dispatcher.RunAction(session, std::make_shared<BinaryRequest>(std::move(frame))).Response;
  }

  std::shared_ptr<DepotService> depot = std::make_shared<DepotService>();
  ServiceDispatcher dispatcher;
  DepotSession session;
  std::int64_t number = 0;
};

// The steps build on each other: the load raises the total to 5, the count reads that 5 back, and
// the reset brings it to 0. Reordering them changes the expected numbers.
TEST_F(Dispatch, RunsEachShapeOfAction) {
  const auto loaded = Run(1, LoadRequest{2, 5});
  EXPECT_EQ(loaded.ResponseCode, 200);
  EXPECT_EQ(loaded.RequestId, 1);
  EXPECT_EQ(DecodeModel<LoadResult>(loaded.Body()).Total, 5);
  EXPECT_EQ(DecodeModel<LoadResult>(Run(2).Body()).Total, 5) << "the first service of its class was kept";

  const auto touched = Run(3, LoadRequest{});
  // An action with a void answer sends no body, so it has no format either, although the request
  // came as JSON.
  EXPECT_EQ(touched.Format, CommunicationMessageFormat::None);
  EXPECT_TRUE(touched.Message.empty());
  // One call from the load and one from the touch.
  EXPECT_EQ(session.Calls, 2);

  Run(4);
  EXPECT_EQ(depot->total, 0);
}

TEST_F(Dispatch, AppendsTheContextsRecordsAfterTheAnswersOwn) {
  const auto answer = DecodeModel<LoadResult>(Run(5, LoadRequest{0, 3}).Body());
  std::vector<std::string> names;
  for (const auto& record : answer.ContextData) {
    names.push_back(dynamic_cast<CountChanged&>(*record).Name);
  }
  EXPECT_THAT(names, testing::ElementsAre("own", "first", "second"));
  EXPECT_TRUE(DecodeModel<LoadResult>(Run(6).Body()).ContextData.empty());
}

TEST_F(Dispatch, TellsTheHostOfARefusalAndTellsTheClientOfNoChange) {
  // Calls the dispatcher directly because Run returns the response alone and drops the refusal.
  auto frame = BinaryRequest::WithoutPayload(++number, 41, 8, CommunicationMessageFormat::Json);
  const auto refused = dispatcher.RunAction(session, std::make_shared<BinaryRequest>(std::move(frame)));
  EXPECT_EQ(refused.Refusal, "Depot/Full");
  EXPECT_EQ(refused.Response.ResponseCode, 200) << "the client reads the reason from the answer";
  const auto answer = DecodeModel<LoadResult>(refused.Response.Body());
  EXPECT_EQ(answer.Error, "Depot/Full");
  EXPECT_TRUE(answer.ContextData.empty());

  auto loaded = BinaryRequest::WithoutPayload(++number, 41, 2, CommunicationMessageFormat::Json);
  // Refusal is empty for an action that succeeds, so the host can test it like a flag.
  EXPECT_FALSE(dispatcher.RunAction(session, std::make_shared<BinaryRequest>(std::move(loaded))).Refusal);
}

TEST_F(Dispatch, AnswersInTheRequestsFormat) {
  // The format is a set of flags, and the answer must repeat the whole set, compression included.
  EXPECT_EQ(Run(1, LoadRequest{}, CommunicationMessageFormat::Json | CommunicationMessageFormat::Gzip).Format,
            CommunicationMessageFormat::Json | CommunicationMessageFormat::Gzip);
  EXPECT_EQ(Run(2).Format, CommunicationMessageFormat::Json);
}

TEST_F(Dispatch, RefusesARequestThatDoesNotReadAsTheActionRefuses) {
  // Each text is valid JSON that does not fit the request: a word for a number, 3000000000 above
  // the 2147483647 that a 32-bit int can hold, a fraction, and an array in place of an object.
  for (const std::string json :
       {R"({"WagonId":"two","Count":1})", R"({"Count":3000000000})", R"({"Count":1.5})", R"([1])"}) {
    const auto frame = std::make_shared<BinaryRequest>(
        BinaryRequest::WithPayload(++number, 41, 1, EncodeJsonPayload(json, CommunicationMessageFormat::Json)));
    const auto answer = dispatcher.RunAction(session, frame);
    // The client gets a normal response with the error inside the answer, the same way as when the
    // method itself refuses.
    EXPECT_EQ(answer.Response.ResponseCode, 200) << json;
    EXPECT_FALSE(DecodeModel<LoadResult>(answer.Response.Body()).Error.empty()) << json;
    EXPECT_TRUE(answer.Refusal) << json;
  }
  // Reading fails before the method is called, so neither the session nor the total has moved.
  EXPECT_EQ(session.Calls, 0);
  EXPECT_EQ(depot->total, 0);
}

TEST_F(Dispatch, ThrowsForWhatItCannotRun) {
  EXPECT_THAT([&] { Run(7); }, ThrowsMessage<std::out_of_range>(
                                   HasSubstr("Method action with id 7 doesn't exist in service 'DepotService'")));
  EXPECT_THROW(Run(1), PayloadError) << "an action with a request needs its payload";

  // The action exists and needs no payload, so the session's type is the only thing wrong with
  // this call.
  OtherSession other;
  const auto frame = std::make_shared<BinaryRequest>(BinaryRequest::WithoutPayload(1, 41, 2, {}));
  EXPECT_THAT(
      [&] { dispatcher.RunAction(other, frame); },
      ThrowsMessage<std::invalid_argument>(HasSubstr("Incorrect session data type OtherSession for action ID 2")));

  Testing::ReportedErrors errors;
  const auto unknown = std::make_shared<BinaryRequest>(BinaryRequest::WithoutPayload(1, 250, 1, {}));
  // Looking up the session type of an unknown service reports an error and returns null, whereas
  // running the same frame throws.
  EXPECT_EQ(dispatcher.TryGetSessionType(*unknown), nullptr);
  EXPECT_THAT(errors.Take(), testing::ElementsAre(HasSubstr("Missing service with ID: 250")));
  EXPECT_THAT([&] { dispatcher.RunAction(session, unknown); },
              ThrowsMessage<std::invalid_argument>(HasSubstr("Missing service with ID: 250")));
  // The type belongs to the service and needs no session, so a host can learn which one to supply
  // before it runs the frame.
  EXPECT_EQ(*dispatcher.TryGetSessionType(*frame), typeid(DepotSession));
}

TEST(Services, RefuseTakenIds) {
  EXPECT_THAT([] { TwiceRegistered(); },
              ThrowsMessage<MethodActionException>(HasSubstr("Exception during automatic method registration: ")));

  // Shares the service id with DepotService but is another class, which is what makes the second
  // Add throw. The list afterwards still holds 41 once.
  class Impostor final : public AService<DepotSession, DepotActions::Service> {};
  ServiceDispatcher dispatcher;
  dispatcher.Add(std::make_shared<DepotService>());
  EXPECT_THROW(dispatcher.Add(std::make_shared<Impostor>()), std::invalid_argument);
  EXPECT_THAT(dispatcher.RegisteredServiceIds(), testing::ElementsAre(41));
}

}  // namespace
}  // namespace Tavrin
