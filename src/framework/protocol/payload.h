// A model as a payload: a 16-bit format word and bytes. The word's low byte names the compression, its high byte the
// serialization; the words that occur are 0 (no payload), 256 (JSON), 257 (JSON, gzip) and 258 (JSON, Brotli).
//
// Encoding with the plain JSON word leaves the compression to size: Brotli above 512 bytes, nothing up to there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

#include "framework/protocol/model_serializer.h"

namespace Tavrin {

enum class CommunicationMessageFormat : std::uint16_t {
  None = 0,
  Gzip = 1,
  Brotli = 2,
  Json = 0x0100,
  Bson = 0x0200,
  MessagePack = 0x0400,
};
BOOST_DESCRIBE_ENUM(CommunicationMessageFormat, None, Gzip, Brotli, Json, Bson, MessagePack)

constexpr CommunicationMessageFormat operator|(CommunicationMessageFormat left, CommunicationMessageFormat right) {
  return CommunicationMessageFormat(static_cast<std::uint16_t>(left) | static_cast<std::uint16_t>(right));
}

constexpr std::uint16_t Word(CommunicationMessageFormat format) {
  return static_cast<std::uint16_t>(format);
}

constexpr CommunicationMessageFormat CompressionPart(CommunicationMessageFormat format) {
  return CommunicationMessageFormat(Word(format) & 0x00FF);
}
constexpr CommunicationMessageFormat SerializationPart(CommunicationMessageFormat format) {
  return CommunicationMessageFormat(Word(format) & 0xFF00);
}
constexpr bool HasCompression(CommunicationMessageFormat format) {
  return Word(CompressionPart(format)) != 0;
}
// Whether the word names a serialization, and so a payload.
constexpr bool HasMessage(CommunicationMessageFormat format) {
  return Word(format) > 0xFF;
}

// The form used in logs: "J", "JB", "JG", "_".
std::string ToShortString(CommunicationMessageFormat format);

// The name of a part, such as "Bson", or its number when it has none.
std::string PartName(CommunicationMessageFormat part);

// A JSON payload asked for without compression is sent with Brotli once it is longer than the threshold. The threshold
// is the process's, and may be set from any thread.
inline constexpr std::int32_t DefaultAutoCompressionByteThreshold = 512;
std::int32_t AutoCompressionByteThreshold();
void SetAutoCompressionByteThreshold(std::int32_t bytes);

// A decoded payload may not grow past this, so that a few hostile bytes cannot fill the memory.
inline constexpr std::size_t PayloadDecompressionLimit = 32 * 1024 * 1024;

// A payload's word and bytes where they lie, in a frame or a Payload, so that reading them copies nothing.
struct PayloadView {
  CommunicationMessageFormat Format = CommunicationMessageFormat::None;
  std::string_view Message;
};

// An encoded model. One made by Make always holds bytes under a word that names a serialization.
struct Payload {
  CommunicationMessageFormat Format = CommunicationMessageFormat::None;
  std::string Message;

  // Throws std::invalid_argument for the word 0 or no bytes.
  static Payload Make(CommunicationMessageFormat format, std::string message);

  operator PayloadView() const { return {Format, Message}; }  // NOLINT(google-explicit-constructor)
};

// Unsupported formats, and payloads that say they hold no message.
class PayloadError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

Payload EncodeJsonPayload(std::string_view json, CommunicationMessageFormat requested);
// The same for a text of its own, which an uncompressed payload takes as its bytes.
Payload MakeJsonPayload(std::string json, CommunicationMessageFormat requested);

// The JSON text of a payload. A corrupt stream throws CodecError.
std::string DecodeJsonPayload(PayloadView payload);

// The same, where it lies: the payload's own bytes when they are not compressed, else the inflated text, which is kept
// in `inflated`.
std::string_view DecodeJsonPayload(PayloadView payload, std::string& inflated);

template <typename T>
Payload EncodeModel(const T& model, CommunicationMessageFormat requested = CommunicationMessageFormat::Json) {
  return MakeJsonPayload(ModelSerializer::Serialize(model), requested);
}

// Throws PayloadError for a JSON null, JsonError for malformed JSON and CodecError for a corrupt stream. The text is
// read straight into the model.
template <typename T>
T DecodeModel(PayloadView payload) {
  std::string inflated;
  auto model = ModelSerializer::ReadDocument<T>(DecodeJsonPayload(payload, inflated));
  if (!model) {
    throw PayloadError("JSON deserialization returned null");
  }
  return std::move(*model);
}

}  // namespace Tavrin
