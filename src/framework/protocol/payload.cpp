/*
 * Turns JSON text into a payload and back, with the format word deciding each step. Encoding
 * settles the compression, packs the text and writes the word to match; decoding checks the word,
 * unpacks by its low byte and hands out the text without parsing it. Gzip goes through a pooled
 * coder where there is one, while Brotli is called directly. The compression threshold is shared
 * by the whole process, hence atomic.
 */
#include "framework/protocol/payload.h"

#include <atomic>

#include <fmt/format.h>

#include "base/codecs.h"
#include "kernel/registry/instance_provider.h"
#include "kernel/serial/compression_coders.h"

namespace Tavrin {

namespace {

// The application's pooled coder when it registered one, so that zlib is not set up afresh for every message; else
// none, where the codec runs without the application (tools, and the server's own tests).
template <typename TCoder, typename TUse, typename TFallback>
std::string WithPooledCoder(TUse use, TFallback fallback) {
  const auto coder = InstanceProvider::IsReady() ? InstanceProvider::TryGet<TCoder>() : nullptr;
  if (!coder) {
    return fallback();
  }
  // Returns the coder when the scope ends, also when its use throws, as decoding a corrupt stream
  // can. It refers to the pointer above, which is declared first and so outlives it.
  struct GiveBack {
    const std::shared_ptr<TCoder>& coder;
    ~GiveBack() { InstanceProvider::Release(coder); }
  } giveBack{coder};
  return use(*coder);
}

std::string GzipOfPayload(std::string_view json) {
  return WithPooledCoder<GZipEncoder>([json](GZipEncoder& coder) { return coder.Encode(json); },
                                      [json] { return GzipCompress(json); });
}

std::string JsonOfGzip(std::string_view bytes) {
  return WithPooledCoder<GZipDecoder>(
      [bytes](GZipDecoder& coder) { return coder.Decode(bytes, PayloadDecompressionLimit); },
      [bytes] { return GzipDecompress(bytes, PayloadDecompressionLimit); });
}

}  // namespace

// 258 gives "JB" and 0 gives "_". A compression without a letter adds nothing, so 259 reads as
// plain "J".
std::string ToShortString(CommunicationMessageFormat format) {
  std::string text;
  switch (SerializationPart(format)) {
    case CommunicationMessageFormat::Json:
      text = "J";
      break;
    case CommunicationMessageFormat::Bson:
      text = "B";
      break;
    case CommunicationMessageFormat::MessagePack:
      text = "M";
      break;
    default:
      text = "_";
  }
  switch (CompressionPart(format)) {
    case CommunicationMessageFormat::Brotli:
      return text + "B";
    case CommunicationMessageFormat::Gzip:
      return text + "G";
    default:
      return text;
  }
}

// Expects a single part: a whole word such as 258 matches no enumerator and comes out as "258".
std::string PartName(CommunicationMessageFormat part) {
  const char* name = boost::describe::enum_to_string(part, nullptr);
  return name != nullptr ? name : std::to_string(Word(part));
}

Payload Payload::Make(CommunicationMessageFormat format, std::string message) {
  if (format == CommunicationMessageFormat::None) {
    throw std::invalid_argument("Message format can't be None");
  }
  if (message.empty()) {
    throw std::invalid_argument("Message must contain some data");
  }
  return {format, std::move(message)};
}

namespace {
std::atomic<std::int32_t> autoCompressionByteThreshold = DefaultAutoCompressionByteThreshold;
}  // namespace

std::int32_t AutoCompressionByteThreshold() {
  return autoCompressionByteThreshold.load();
}

void SetAutoCompressionByteThreshold(std::int32_t bytes) {
  autoCompressionByteThreshold.store(bytes);
}

namespace {

// The text is copied into the payload only when it goes uncompressed and is not the payload's own.
template <typename Text>
Payload EncodeJson(Text&& json, CommunicationMessageFormat requested) {
  // A word without a serialization is taken as JSON, so a request for 2 is encoded as 258.
  const auto serialization = SerializationPart(requested);
  if (serialization != CommunicationMessageFormat::None && serialization != CommunicationMessageFormat::Json) {
    throw PayloadError(fmt::format("Unknown/unsupported serialization format {}", PartName(serialization)));
  }
  // Only a request without compression is subject to the threshold: at 512, a text of 513 bytes
  // asked for as 256 leaves as 258, while one asked for as 257 stays gzip at any size. The size is
  // cast to a signed type because, compared as unsigned, a threshold of -1 would become the
  // largest value and compress nothing.
  auto compression = CompressionPart(requested);
  // A threshold below zero compresses every payload.
  if (compression == CommunicationMessageFormat::None &&
      static_cast<std::int64_t>(json.size()) > AutoCompressionByteThreshold()) {
    compression = CommunicationMessageFormat::Brotli;
  }
  // Built from the compression in use, not the one requested, since the decoder has only this word
  // to go by.
  const auto word = compression | CommunicationMessageFormat::Json;
  switch (compression) {
    case CommunicationMessageFormat::None:
      return Payload::Make(word, std::string(std::forward<Text>(json)));
    case CommunicationMessageFormat::Gzip:
      return Payload::Make(word, GzipOfPayload(json));
    case CommunicationMessageFormat::Brotli:
      return Payload::Make(word, BrotliCompress(json));
    default:
      throw PayloadError(fmt::format("Unknown/unsupported compression format {}", PartName(compression)));
  }
}

}  // namespace

Payload EncodeJsonPayload(std::string_view json, CommunicationMessageFormat requested) {
  return EncodeJson(json, requested);
}

Payload MakeJsonPayload(std::string json, CommunicationMessageFormat requested) {
  return EncodeJson(std::move(json), requested);
}

std::string DecodeJsonPayload(PayloadView payload) {
  std::string inflated;
  const std::string_view json = DecodeJsonPayload(payload, inflated);
  // Equal pointers mean that the text was unpacked into the local string, which can be moved out.
  // Otherwise the view lies in the caller's payload and has to be copied.
  return json.data() == inflated.data() ? std::move(inflated) : std::string(json);
}

// The view is good only while the payload's bytes and `inflated` both stay alive and unchanged. An
// uncompressed payload leaves `inflated` as it was.
std::string_view DecodeJsonPayload(PayloadView payload, std::string& inflated) {
  if (!HasMessage(payload.Format)) {
    throw PayloadError("This communication model has no message");
  }
  if (payload.Message.empty()) {
    throw PayloadError("Missing message (communicationModel)");
  }
  std::string_view json;
  switch (const auto compression = CompressionPart(payload.Format)) {
    case CommunicationMessageFormat::None:
      json = payload.Message;
      break;
    case CommunicationMessageFormat::Gzip:
      inflated = JsonOfGzip(payload.Message);
      json = inflated;
      break;
    case CommunicationMessageFormat::Brotli:
      inflated = BrotliDecompress(payload.Message, PayloadDecompressionLimit);
      json = inflated;
      break;
    default:
      throw PayloadError(fmt::format("Unknown/unsupported compression format {}", PartName(compression)));
  }
  // Checked after unpacking, so a corrupt gzip stream under the word 0x0201 fails as a stream
  // before its Bson part is refused.
  if (const auto serialization = SerializationPart(payload.Format); serialization != CommunicationMessageFormat::Json) {
    throw PayloadError(fmt::format("Unknown/unsupported serialization format {}", PartName(serialization)));
  }
  return json;
}

}  // namespace Tavrin
