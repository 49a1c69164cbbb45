// The two frames of the game server protocol, as objects and as little-endian bytes.
//
// A request (binary version 4): version, service id, action id, request number, sent time, format word, payload length,
// payload, and an HMAC-SHA256 over all of that keyed with the signing key; 57 bytes and the payload. An answer (binary
// version 3): version, response code, request number, the server's received and sent times, format word, payload
// length and payload; 33 bytes and the payload. Times are Unix milliseconds. A server push has request number 0.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/clock.h"
#include "framework/protocol/payload.h"

namespace Tavrin {

using ServiceId = std::uint8_t;
using ActionId = std::uint8_t;

// A frame shorter than its fields or its stated payload.
class FrameError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// The clock by which frames stamp their times: the server-synchronised one once it is set, else the system's.
void SetFrameTimeSource(const IClock* clock);
std::int64_t FrameTimeNow();

struct BinaryRequest {
  static constexpr std::uint8_t CurrentBinaryVersion = 4;
  static constexpr std::size_t SignatureSize = 32;
  static constexpr std::size_t HeaderSize = 25;

  ServiceId Service = 0;
  ActionId Action = 0;
  std::int64_t RequestId = 0;
  std::int64_t SentTimestamp = 0;
  std::int64_t ReceivedTimestamp = 0;
  CommunicationMessageFormat Format = CommunicationMessageFormat::None;
  std::string Message;

  static BinaryRequest WithPayload(std::int64_t requestId, ServiceId service, ActionId action, Payload payload);

  // A frame without payload keeps the requested word, such as 256.
  static BinaryRequest WithoutPayload(std::int64_t requestId, ServiceId service, ActionId action,
                                      CommunicationMessageFormat format);

  // The payload where it lies in the frame.
  PayloadView Body() const { return {Format, Message}; }

  // Stamps the sent time on the first call, so that writing again repeats the frame.
  std::string GetBytes(std::string_view signingKey);

  // Neither the version nor the signature is checked here; the received time is now.
  static BinaryRequest FromBytes(std::string_view bytes);

  // Whether the last 32 bytes sign the rest. Throws FrameError for fewer than 32 bytes.
  static bool Verify(std::string_view frame, std::string_view signingKey);
  static std::string SignArray(std::string_view signingKey, std::string_view bytes);

  // "17:41.2": request number, service id and action id.
  std::string ToShortString() const;
};

// The body of an error answer: {"Msg":..,"Code":..,"Trace":..}.
struct ErrorMessage {
  std::string Msg;
  std::uint16_t Code = 0;
  std::optional<std::string> Trace;
};
BOOST_DESCRIBE_STRUCT(ErrorMessage, (), (Msg, Code, Trace))

// Refuses a code below 400.
Payload ErrorModel(std::string message, std::uint16_t code, std::optional<std::string> trace = std::nullopt);

struct BinaryResponse {
  static constexpr std::uint8_t CurrentBinaryVersion = 3;
  static constexpr std::size_t HeaderSize = 33;
  static constexpr std::uint16_t OkResponseCode = 200;
  static constexpr std::uint16_t FirstErrorCode = 400;

  std::uint16_t ResponseCode = OkResponseCode;
  std::int64_t RequestId = 0;
  std::int64_t ReceivedTimestamp = 0;
  std::int64_t SentTimestamp = 0;
  std::int64_t ClientReceivedTimestamp = 0;
  CommunicationMessageFormat Format = CommunicationMessageFormat::None;
  std::string Message;

  // The request this answers, when it is known; it never travels.
  std::shared_ptr<const BinaryRequest> OriginalRequest;

  bool IsOkResponse() const { return ResponseCode < FirstErrorCode; }
  // The payload where it lies in the frame.
  PayloadView Body() const { return {Format, Message}; }

  // Refuses a code of 400 or more with std::out_of_range. An empty payload (format 0) answers a void action.
  static BinaryResponse Ok(std::shared_ptr<const BinaryRequest> request, Payload payload,
                           std::uint16_t code = OkResponseCode);
  static BinaryResponse OkWithoutRequest(Payload payload, std::uint16_t code = OkResponseCode);

  // The payload is an ErrorModel; its code becomes the answer's.
  static BinaryResponse Error(std::shared_ptr<const BinaryRequest> request, Payload errorModel);

  std::string GetBytes();
  static BinaryResponse FromBytes(std::string_view bytes);
};

// The push a server sends on its own: {"ServiceId":..,"Message":..}.
struct BroadcastMessage {
  std::int32_t ServiceId = 0;
  std::string Message;
};
BOOST_DESCRIBE_STRUCT(BroadcastMessage, (), (ServiceId, Message))

// What a transport answers to connecting. Connected exactly for the codes 100 to 399.
struct ServerConnectionResult {
  bool IsConnected = false;
  int StatusCode = 0;
  std::optional<std::string> ErrorMessage;

  static ServerConnectionResult Status(int code, std::optional<std::string> error = std::nullopt) {
    return {code >= 100 && code <= 399, code, std::move(error)};
  }
  static ServerConnectionResult Ok() { return Status(200); }
  static ServerConnectionResult Error(std::string error) { return {false, 0, std::move(error)}; }
};

// What starting or stopping communication answers.
struct CommunicationReturnStatus {
  bool IsOk = false;
  std::string Message;
  std::exception_ptr Error;

  static CommunicationReturnStatus Ok(std::string message) { return {true, std::move(message), nullptr}; }
  static CommunicationReturnStatus Failed(std::string message, std::exception_ptr error = nullptr) {
    return {false, std::move(message), std::move(error)};
  }
};

}  // namespace Tavrin
