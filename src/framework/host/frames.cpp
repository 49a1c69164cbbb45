#include "framework/host/frames.h"

#include <atomic>
#include <bit>
#include <cstring>

#include <fmt/format.h>

#include "base/crypto.h"
#include "base/date_time.h"
#include "framework/protocol/model_serializer.h"

namespace Tavrin {
namespace {

std::atomic<const IClock*> timeSource = nullptr;

class ByteWriter {
 public:
  template <std::integral Integer>
  ByteWriter& Add(Integer value) {
    using Unsigned = std::make_unsigned_t<Integer>;
    auto bits = static_cast<Unsigned>(value);
    for (std::size_t byte = 0; byte < sizeof(Integer); ++byte) {
      bytes += static_cast<char>(bits & 0xFF);
      bits = static_cast<Unsigned>(bits >> 8);
    }
    return *this;
  }

  ByteWriter& Add(std::string_view raw) {
    bytes += raw;
    return *this;
  }

  std::string Take() { return std::move(bytes); }

 private:
  std::string bytes;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes(bytes) {}

  template <typename Integer>
  Integer Read() {
    Need(sizeof(Integer));
    std::make_unsigned_t<Integer> bits = 0;
    for (std::size_t byte = 0; byte < sizeof(Integer); ++byte) {
      bits |= static_cast<std::make_unsigned_t<Integer>>(static_cast<unsigned char>(bytes[offset + byte]))
              << (8 * byte);
    }
    offset += sizeof(Integer);
    return static_cast<Integer>(bits);
  }

  std::string ReadBytes(std::int32_t length) {
    if (length < 0) {
      throw FrameError(fmt::format("The frame states a negative payload length {}", length));
    }
    Need(static_cast<std::size_t>(length));
    std::string raw(bytes.substr(offset, length));
    offset += length;
    return raw;
  }

 private:
  void Need(std::size_t count) const {
    if (bytes.size() - offset < count) {
      throw FrameError(fmt::format("The frame ends at byte {}, before its field of {} bytes", bytes.size(), count));
    }
  }

  std::string_view bytes;
  std::size_t offset = 0;
};

std::int32_t LengthOf(const std::string& message) {
  if (message.size() > static_cast<std::size_t>(INT32_MAX)) {
    throw std::length_error("A payload must stay below 2 GiB");
  }
  return static_cast<std::int32_t>(message.size());
}

}  // namespace

void SetFrameTimeSource(const IClock* clock) {
  timeSource = clock;
}

std::int64_t FrameTimeNow() {
  static const SystemClock system;
  const IClock* clock = timeSource.load();
  return (clock ? clock : &system)->UtcNow().ToUnixMilliseconds();
}

BinaryRequest BinaryRequest::WithPayload(std::int64_t requestId, ServiceId service, ActionId action, Payload payload) {
  BinaryRequest request{.Service = service, .Action = action, .RequestId = requestId};
  request.Format = payload.Format;
  request.Message = std::move(payload.Message);
  return request;
}

BinaryRequest BinaryRequest::WithoutPayload(std::int64_t requestId, ServiceId service, ActionId action,
                                            CommunicationMessageFormat format) {
  return {.Service = service, .Action = action, .RequestId = requestId, .Format = format};
}

std::string BinaryRequest::GetBytes(std::string_view signingKey) {
  if (SentTimestamp == 0) {
    SentTimestamp = FrameTimeNow();
  }
  ByteWriter writer;
  writer.Add(CurrentBinaryVersion)
      .Add(Service)
      .Add(Action)
      .Add(RequestId)
      .Add(SentTimestamp)
      .Add(Word(Format))
      .Add(LengthOf(Message))
      .Add(Message);
  return SignArray(signingKey, writer.Take());
}

BinaryRequest BinaryRequest::FromBytes(std::string_view bytes) {
  ByteReader reader(bytes);
  reader.Read<std::uint8_t>();
  BinaryRequest request;
  request.Service = reader.Read<std::uint8_t>();
  request.Action = reader.Read<std::uint8_t>();
  request.RequestId = reader.Read<std::int64_t>();
  request.SentTimestamp = reader.Read<std::int64_t>();
  request.Format = CommunicationMessageFormat(reader.Read<std::uint16_t>());
  request.Message = reader.ReadBytes(reader.Read<std::int32_t>());
  request.ReceivedTimestamp = FrameTimeNow();
  return request;
}

bool BinaryRequest::Verify(std::string_view frame, std::string_view signingKey) {
  if (frame.size() < SignatureSize) {
    throw FrameError(fmt::format("A signed frame has at least {} bytes, not {}", SignatureSize, frame.size()));
  }
  const auto signedPart = frame.substr(0, frame.size() - SignatureSize);
  return SecretsAreEqual(HmacSha256(signingKey, signedPart), frame.substr(signedPart.size()));
}

std::string BinaryRequest::SignArray(std::string_view signingKey, std::string_view bytes) {
  return std::string(bytes) + HmacSha256(signingKey, bytes);
}

std::string BinaryRequest::ToShortString() const {
  // "12:41.3", made for every request that a log line names: the numbers are written without parsing a format.
  const fmt::format_int number(RequestId);
  const fmt::format_int service(Service);
  const fmt::format_int action(Action);
  std::string text;
  text.reserve(number.size() + service.size() + action.size() + 2);
  text.append(number.data(), number.size()).append(1, ':').append(service.data(), service.size());
  return text.append(1, '.').append(action.data(), action.size());
}

Payload ErrorModel(std::string message, std::uint16_t code, std::optional<std::string> trace) {
  if (code < BinaryResponse::FirstErrorCode) {
    throw std::out_of_range(fmt::format("Error codes must be {}+ (errorCode)", BinaryResponse::FirstErrorCode));
  }
  return Payload::Make(CommunicationMessageFormat::Json,
                       ModelSerializer::Serialize(ErrorMessage{std::move(message), code, std::move(trace)}));
}

BinaryResponse BinaryResponse::Ok(std::shared_ptr<const BinaryRequest> request, Payload payload, std::uint16_t code) {
  if (!request) {
    throw std::invalid_argument("An answer needs its request (originalRequest)");
  }
  if (code >= FirstErrorCode) {
    throw std::out_of_range(fmt::format("Response code must be < {} (responseCode)", FirstErrorCode));
  }
  BinaryResponse response{.ResponseCode = code,
                          .RequestId = request->RequestId,
                          .ReceivedTimestamp = request->ReceivedTimestamp,
                          .Format = payload.Format,
                          .Message = std::move(payload.Message)};
  response.OriginalRequest = std::move(request);
  return response;
}

BinaryResponse BinaryResponse::OkWithoutRequest(Payload payload, std::uint16_t code) {
  if (code >= FirstErrorCode) {
    throw std::out_of_range(fmt::format("Response code must be < {} (responseCode)", FirstErrorCode));
  }
  return {.ResponseCode = code,
          .ReceivedTimestamp = FrameTimeNow(),
          .Format = payload.Format,
          .Message = std::move(payload.Message)};
}

BinaryResponse BinaryResponse::Error(std::shared_ptr<const BinaryRequest> request, Payload errorModel) {
  const auto body = ModelSerializer::Deserialize<ErrorMessage>(errorModel.Message);
  BinaryResponse response{
      .ResponseCode = body.Code, .Format = errorModel.Format, .Message = std::move(errorModel.Message)};
  if (request) {
    response.RequestId = request->RequestId;
    response.ReceivedTimestamp = request->ReceivedTimestamp;
    response.OriginalRequest = std::move(request);
  }
  return response;
}

std::string BinaryResponse::GetBytes() {
  if (SentTimestamp == 0) {
    SentTimestamp = FrameTimeNow();
  }
  ByteWriter writer;
  writer.Add(CurrentBinaryVersion)
      .Add(ResponseCode)
      .Add(RequestId)
      .Add(ReceivedTimestamp)
      .Add(SentTimestamp)
      .Add(Word(Format))
      .Add(LengthOf(Message))
      .Add(Message);
  return writer.Take();
}

BinaryResponse BinaryResponse::FromBytes(std::string_view bytes) {
  ByteReader reader(bytes);
  reader.Read<std::uint8_t>();
  BinaryResponse response;
  response.ResponseCode = reader.Read<std::uint16_t>();
  response.RequestId = reader.Read<std::int64_t>();
  response.ReceivedTimestamp = reader.Read<std::int64_t>();
  response.SentTimestamp = reader.Read<std::int64_t>();
  response.Format = CommunicationMessageFormat(reader.Read<std::uint16_t>());
  response.Message = reader.ReadBytes(reader.Read<std::int32_t>());
  response.ClientReceivedTimestamp = FrameTimeNow();
  return response;
}

}  // namespace Tavrin
