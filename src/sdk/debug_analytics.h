// The records of the game server's debug analytics service, by which testers check that the server answers and that
// its exceptions are reported.
#pragma once

#include <cstdint>
#include <string>

#include <boost/describe.hpp>

namespace Kestro {

struct KsAnalyticsServiceConstants {
  static constexpr std::uint8_t SERVICE_ID = 102;
  static constexpr std::uint8_t SEND_SERVER_SIDE_TEST_EVENT = 1;
  static constexpr std::uint8_t UPDATE_DEV_TO_DEV_ID = 2;
  static constexpr std::uint8_t THROW_SERVER_SIDE_EXCEPTION = 3;
};

struct SendServerSideTestEventRequest {
  bool Value = false;
};
BOOST_DESCRIBE_STRUCT(SendServerSideTestEventRequest, (), (Value))

struct ThrowServerSideExceptionRequest {
  std::string Message;
};
BOOST_DESCRIBE_STRUCT(ThrowServerSideExceptionRequest, (), (Message))

struct UpdateDevToDevIdRequest {
  std::int64_t DevToDevId = 0;
};
BOOST_DESCRIBE_STRUCT(UpdateDevToDevIdRequest, (), (DevToDevId))

}  // namespace Kestro
