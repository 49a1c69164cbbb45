#include "kernel/serial/compression_coders.h"

namespace Tavrin {

DeflateEncoder::DeflateEncoder() : DeflateEncoder(ZlibFrame::RawDeflate) {}
DeflateEncoder::DeflateEncoder(ZlibFrame frame) : stream(ZlibStream::Direction::Compress, frame) {}
DeflateEncoder::~DeflateEncoder() = default;

std::string DeflateEncoder::Encode(std::string_view bytes) {
  return stream.Run(bytes, std::string::npos);
}

void DeflateEncoder::Reset() {
  stream.Reset();
}

void DeflateEncoder::Free() {
  stream.End();
}

DeflateDecoder::DeflateDecoder() : DeflateDecoder(ZlibFrame::RawDeflate) {}
DeflateDecoder::DeflateDecoder(ZlibFrame frame) : stream(ZlibStream::Direction::Expand, frame) {}
DeflateDecoder::~DeflateDecoder() = default;

std::string DeflateDecoder::Decode(std::string_view bytes, std::size_t limit) {
  return stream.Run(bytes, limit);
}

void DeflateDecoder::Reset() {
  stream.Reset();
}

void DeflateDecoder::Free() {
  stream.End();
}

GZipEncoder::GZipEncoder() : DeflateEncoder(ZlibFrame::Gzip) {}
GZipDecoder::GZipDecoder() : DeflateDecoder(ZlibFrame::Gzip) {}

}  // namespace Tavrin
