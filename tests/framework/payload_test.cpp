/*
 * Sends records through EncodeModel and DecodeModel and checks the format word chosen, the errors
 * raised for bad input and the limit on decompressed size. WagonOfJsonSize gives records of an
 * exact encoded length, so that cases can sit right at the compression threshold. That threshold
 * is shared by the process, so the test that changes it also puts the default back.
 */
#include "framework/protocol/payload.h"

#include <gmock/gmock.h>

#include "base/codecs.h"
#include "test_records.h"

namespace Tavrin {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;
using Format = CommunicationMessageFormat;

// A JSON text of exactly `size` bytes.
Testing::Wagon WagonOfJsonSize(std::size_t size) {
  Testing::Wagon wagon;
  // Each 'c' needs no JSON escape and adds one byte. A size below that of the unfilled record
  // would wrap the unsigned subtraction.
  wagon.Cargo = std::string(size - ToJson(wagon).size(), 'c');
  return wagon;
}

// Plain JSON of 512 bytes stays plain and 513 bytes turn to Brotli, while a compression asked for
// by name applies even to 40 bytes.
TEST(Payload, CompressesByTheRequestedWordOrBySize) {
  const struct {
    std::size_t JsonSize;
    Format Requested;
    Format Expected;
  } cases[] = {
      {512, Format::Json, Format::Json},
      {513, Format::Json, Format::Json | Format::Brotli},
      {513, Format::None, Format::Json | Format::Brotli},
      {40, Format::None, Format::Json},
      {40, Format::Json | Format::Brotli, Format::Json | Format::Brotli},
      {40, Format::Json | Format::Gzip, Format::Json | Format::Gzip},
  };
  for (const auto& [size, requested, expected] : cases) {
    const auto wagon = WagonOfJsonSize(size);
    const auto payload = EncodeModel(wagon, requested);
    EXPECT_EQ(payload.Format, expected) << size << " bytes as " << Word(requested);
    EXPECT_EQ(DecodeModel<Testing::Wagon>(payload).Cargo, wagon.Cargo);
    if (expected == Format::Json) {
      EXPECT_EQ(payload.Message, ToJson(wagon));
    }
  }

  // The threshold is a setting of the process.
  EXPECT_EQ(AutoCompressionByteThreshold(), DefaultAutoCompressionByteThreshold);
  SetAutoCompressionByteThreshold(100);
  // The threshold itself still travels plain: 101 bytes exceed 100 and are compressed, 100 are
  // not.
  EXPECT_EQ(EncodeModel(WagonOfJsonSize(101), Format::Json).Format, Format::Json | Format::Brotli);
  EXPECT_EQ(EncodeModel(WagonOfJsonSize(100), Format::Json).Format, Format::Json);
  SetAutoCompressionByteThreshold(DefaultAutoCompressionByteThreshold);
}

TEST(Payload, RefusesWhatItCannotEncodeOrDecode) {
  EXPECT_THAT([] { EncodeModel(Testing::Wagon(), Format::Bson); },
              ThrowsMessage<PayloadError>(HasSubstr("serialization format Bson")));
  // 259 is 256 + 3: the serialization part is accepted, and the error quotes the remaining 3.
  EXPECT_THAT([] { EncodeModel(Testing::Wagon(), Format(259)); },
              ThrowsMessage<PayloadError>(HasSubstr("compression format 3")));
  EXPECT_THAT([] { DecodeModel<Testing::Wagon>(Payload()); }, ThrowsMessage<PayloadError>(HasSubstr("has no message")));
  // Braces fill the payload directly, so decoding meets an empty message that Payload::Make below
  // refuses to build.
  EXPECT_THAT([] { DecodeModel<Testing::Wagon>({Format::Json, ""}); },
              ThrowsMessage<PayloadError>(HasSubstr("Missing message")));
  EXPECT_THAT([] { DecodeModel<Testing::Wagon>({Format::Json, "null"}); },
              ThrowsMessage<PayloadError>(HasSubstr("returned null")));
  EXPECT_THROW(DecodeModel<Testing::Wagon>({Format::Json | Format::Brotli, "{}"}), CodecError);
  EXPECT_THROW(DecodeModel<Testing::Wagon>({Format::Json, "{"}), JsonError);
  EXPECT_THROW(Payload::Make(Format::None, "{}"), std::invalid_argument);
  EXPECT_THROW(Payload::Make(Format::Json, ""), std::invalid_argument);
}

TEST(Payload, ReadsAStreamThatLacksItsEndButNotOneThatGrowsWithoutBound) {
  const auto wagon = WagonOfJsonSize(5000);
  const auto json = ToJson(wagon);
  for (const auto compression : {Format::Brotli, Format::Gzip}) {
    auto payload = EncodeModel(wagon, Format::Json | compression);
    // Without its last byte the stream still decodes, to some leading part of the JSON instead of
    // an error.
    payload.Message.pop_back();
    EXPECT_TRUE(json.starts_with(DecodeJsonPayload(payload))) << Word(compression);
  }

  // A run of spaces compresses to very little, so it is the decompressed size, one byte over, that
  // is refused.
  const Payload bomb{Format::Json | Format::Brotli, BrotliCompress(std::string(PayloadDecompressionLimit + 1, ' '))};
  EXPECT_THROW(DecodeJsonPayload(bomb), CodecError);
}

TEST(Payload, NamesItsFormatShortly) {
  EXPECT_EQ(ToShortString(Format::Json), "J");
  EXPECT_EQ(ToShortString(Format::Json | Format::Brotli), "JB");
  EXPECT_EQ(ToShortString(Format::Json | Format::Gzip), "JG");
  EXPECT_EQ(ToShortString(Format::None), "_");
  EXPECT_FALSE(HasMessage(Format(255)));
  EXPECT_TRUE(HasMessage(Format::Json));
}

}  // namespace
}  // namespace Tavrin
