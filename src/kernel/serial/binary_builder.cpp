#include "kernel/serial/binary_builder.h"

#include <stdexcept>

namespace Tavrin {

BinaryBuilder& BinaryBuilder::AddValue(char16_t unit) {
  if (unit >= 0xD800 && unit <= 0xDFFF) {
    throw std::invalid_argument("A lone surrogate has no UTF-8 form");
  }
  if (unit < 0x80) {
    written += static_cast<char>(unit);
  } else if (unit < 0x800) {
    written += static_cast<char>(0xC0 | (unit >> 6));
    written += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    written += static_cast<char>(0xE0 | (unit >> 12));
    written += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    written += static_cast<char>(0x80 | (unit & 0x3F));
  }
  return *this;
}

void BinaryParser::Require(std::int64_t length) const {
  if (length < 0) {
    throw std::out_of_range("A stated length of " + std::to_string(length) + " bytes is negative");
  }
  if (static_cast<std::uint64_t>(length) > Remaining()) {
    throw std::out_of_range("The bytes end before the " + std::to_string(length) + "-byte value at offset " +
                            std::to_string(offset));
  }
}

BinaryParser& BinaryParser::ReadValue(std::string& value, std::int64_t length) {
  Require(length);
  value.assign(bytes.substr(offset, static_cast<std::size_t>(length)));
  offset += static_cast<std::size_t>(length);
  return *this;
}

}  // namespace Tavrin
