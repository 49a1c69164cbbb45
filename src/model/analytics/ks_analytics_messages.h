// The tester's check of the analytics road to the game server, as both sides speak it: a test event that comes back
// with its value, the vendor's user id handed over, and an exception thrown on the server on purpose.
#pragma once

#include <cstdint>
#include <string>

#include <boost/describe.hpp>

#include "framework/protocol/action.h"
#include "framework/protocol/records.h"

namespace Tavrin::Lumex {

struct SendServerSideTestEventRequest {
  bool Value = false;
};
BOOST_DESCRIBE_STRUCT(SendServerSideTestEventRequest, (), (Value))

struct [[nodiscard]] SendServerSideTestEventResult : Result {
  bool Value = false;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(SendServerSideTestEventResult, (Result), (Value))

struct ThrowServerSideExceptionRequest {
  std::string Message;
};
BOOST_DESCRIBE_STRUCT(ThrowServerSideExceptionRequest, (), (Message))

struct UpdateDevToDevIdRequest {
  std::int64_t DevToDevId = 0;
};
BOOST_DESCRIBE_STRUCT(UpdateDevToDevIdRequest, (), (DevToDevId))

struct KsAnalyticsActions : ServiceActions<102> {
  static constexpr Action<SendServerSideTestEventRequest, SendServerSideTestEventResult> SendServerSideTestEvent{1};
  static constexpr Action<UpdateDevToDevIdRequest, Result> UpdateDevToDevId{2};
  static constexpr Action<ThrowServerSideExceptionRequest, Result> ThrowServerSideException{3};
};

}  // namespace Tavrin::Lumex
