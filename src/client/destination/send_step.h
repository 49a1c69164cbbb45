// The one shape of every destination request on the client: test on the client's copies, send, and mirror.
//
//   co_return co_await SendChecked<Result>(
//       mines.CheckClaim(trainId, speedup, video, now),
//       [&] { return serviceFacade.ClaimAssignment({.TrainId = trainId}); },
//       [&](const MineClaimAssignmentResult& answer) { return mines.MirrorClaim(answer, speedup && !video); });
//
// A refusal found on the copies is answered without sending anything. The server's refusal is answered as it came, and
// logged when the caller hands a logger. Only a successful answer is mirrored. The mirror may return nothing, a
// `Result` whose error replaces the answer (the copies could not follow the server), a task to wait for (placing what
// the answer built), or the whole value to answer.
#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/async/task.h"
#include "framework/protocol/records.h"
#include "framework/services/log_manager.h"

namespace Tavrin::Lumex {

// Where the server's refusals are logged, under the caller's action name when it has one.
struct RefusalLog {
  const Logger& Log;
  std::string_view Action;
};

// `Out` is what the caller answers: the server's answer itself or a plain `Result`, or a record of its own that the
// mirror builds. Each must be constructible from an error text.
template <typename Out, typename Send, typename Mirror>
Task<Out> SendChecked(Result check, Send send, Mirror mirror, std::optional<RefusalLog> refusals = std::nullopt) {
  if (check.HasError()) {
    co_return Out(std::move(check.Error));
  }
  auto answer = co_await send();
  using Answer = decltype(answer);
  if (answer.HasError()) {
    if (refusals) {
      if (refusals->Action.empty()) {
        refusals->Log.Error("{Error}", answer.Error);
      } else {
        refusals->Log.Error("{Action}: {Error}", refusals->Action, answer.Error);
      }
    }
    if constexpr (std::is_same_v<Out, Answer>) {
      co_return answer;
    } else {
      co_return Out(std::move(answer.Error));
    }
  }
  using Mirrored = std::invoke_result_t<Mirror&, Answer&>;
  if constexpr (std::is_same_v<Mirrored, Out>) {
    co_return mirror(answer);
  } else {
    if constexpr (std::is_same_v<Mirrored, Result>) {
      if (Result mirrored = mirror(answer); mirrored.HasError()) {
        co_return Out(std::move(mirrored.Error));
      }
    } else if constexpr (std::is_same_v<Mirrored, Task<Result>>) {
      if (Result mirrored = co_await mirror(answer); mirrored.HasError()) {
        co_return Out(std::move(mirrored.Error));
      }
    } else if constexpr (std::is_same_v<Mirrored, Task<>>) {
      co_await mirror(answer);
    } else {
      static_assert(std::is_void_v<Mirrored>, "a mirror returns nothing, a Result, a task or the value to answer");
      mirror(answer);
    }
    if constexpr (std::is_same_v<Out, Answer>) {
      co_return answer;
    } else {
      static_assert(std::is_same_v<Out, Result>, "a mirror that does not build the answer leaves Out a Result");
      co_return Out();
    }
  }
}

}  // namespace Tavrin::Lumex
