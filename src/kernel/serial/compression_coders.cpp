#include "kernel/serial/compression_coders.h"

namespace Tavrin {

ZlibCoder::ZlibCoder(ZlibStream::Direction direction, ZlibFrame frame) : stream(direction, frame) {}
ZlibCoder::~ZlibCoder() = default;

void ZlibCoder::Reset() {
  stream.Reset();
}

void ZlibCoder::Free() {
  stream.End();
}

DeflateEncoder::DeflateEncoder() : DeflateEncoder(ZlibFrame::RawDeflate) {}
DeflateEncoder::DeflateEncoder(ZlibFrame frame) : ZlibCoder(ZlibStream::Direction::Compress, frame) {}

std::string DeflateEncoder::Encode(std::string_view bytes) {
  return stream.Run(bytes, std::string::npos);
}

DeflateDecoder::DeflateDecoder() : DeflateDecoder(ZlibFrame::RawDeflate) {}
DeflateDecoder::DeflateDecoder(ZlibFrame frame) : ZlibCoder(ZlibStream::Direction::Expand, frame) {}

std::string DeflateDecoder::Decode(std::string_view bytes, std::size_t limit) {
  return stream.Run(bytes, limit);
}

GZipEncoder::GZipEncoder() : DeflateEncoder(ZlibFrame::Gzip) {}
GZipDecoder::GZipDecoder() : DeflateDecoder(ZlibFrame::Gzip) {}

}  // namespace Tavrin
