/*
 * Pins the byte layout of request and response frames, and the rules for building and reading
 * them. Requests are written with a key and end in a signature, which Verify checks; FromBytes
 * reads a frame without checking it, so a caller must do both. Responses are built from the
 * request they answer and take over its id and received time.
 */
#include "framework/host/frames.h"

#include <gmock/gmock.h>

#include "base/codecs.h"
#include "base/crypto.h"

namespace Tavrin {
namespace {

constexpr std::string_view Key = "signing key";

TEST(BinaryRequest, IsWrittenLittleEndianAndSigned) {
  auto request = BinaryRequest::WithPayload(1, 41, 2, Payload::Make(CommunicationMessageFormat::Json, "{}"));
  request.SentTimestamp = 1'700'000'000'000;

  const auto bytes = request.GetBytes(Key);

  // 25 bytes stand before the payload, then come 2 bytes of payload and 32 of signature.
  ASSERT_EQ(bytes.size(), 59);
  // In order: three single bytes, of which 0x29 is the 41 and 02 the 2; the id in eight bytes; the
  // sent time in eight; two bytes; the payload's length in four; the payload "{}".
  EXPECT_EQ(ToHex(bytes.substr(0, 27)),
            "042902"
            "0100000000000000"
            "0068e5cf8b010000"
            "0001"
            "02000000"
            "7b7d");
  EXPECT_EQ(bytes.substr(27), HmacSha256(Key, bytes.substr(0, 27)));
  EXPECT_TRUE(BinaryRequest::Verify(bytes, Key));
  EXPECT_EQ(request.GetBytes(Key), bytes) << "the sent time is kept";

  auto tampered = bytes;
  tampered[25] = '[';
  EXPECT_FALSE(BinaryRequest::Verify(tampered, Key));
  EXPECT_FALSE(BinaryRequest::Verify(bytes, "another key"));
  // With fewer than the signature's 32 bytes there is nothing to compare, so this throws instead
  // of returning false.
  EXPECT_THROW(BinaryRequest::Verify(bytes.substr(0, 31), Key), FrameError);

  // Reading accepts another first byte and a signature that no longer matches. Byte 25 is the
  // first of the payload, hence "[}" below.
  tampered[0] = 9;
  const auto read = BinaryRequest::FromBytes(tampered);
  EXPECT_EQ(read.ToShortString(), "1:41.2");
  EXPECT_EQ(read.SentTimestamp, 1'700'000'000'000);
  EXPECT_EQ(read.Message, "[}");
  EXPECT_NE(read.ReceivedTimestamp, 0);
}

TEST(BinaryRequest, WithoutPayloadKeepsItsWord) {
  auto request = BinaryRequest::WithoutPayload(3, 8, 1, CommunicationMessageFormat::Json);
  const auto bytes = request.GetBytes(Key);
  EXPECT_EQ(bytes.size(), 57);
  EXPECT_EQ(BinaryRequest::FromBytes(bytes).Format, CommunicationMessageFormat::Json);
  EXPECT_NE(request.SentTimestamp, 0);
}

TEST(Frames, ShortOrLyingFramesDoNotRead) {
  auto request = BinaryRequest::WithPayload(1, 41, 2, Payload::Make(CommunicationMessageFormat::Json, "{}"));
  const auto bytes = request.GetBytes(Key);
  EXPECT_THROW(BinaryRequest::FromBytes(bytes.substr(0, 26)), FrameError);

  // Bytes 21 to 24 hold the length, lowest byte first, so 0x80 in the last one sets the sign bit.
  auto negative = bytes;
  negative[24] = '\x80';
  EXPECT_THROW(BinaryRequest::FromBytes(negative), FrameError);

  auto response = BinaryResponse::Ok(std::make_shared<BinaryRequest>(request), {});
  const auto answer = response.GetBytes();
  EXPECT_EQ(answer.size(), 33);
  EXPECT_THROW(BinaryResponse::FromBytes(answer.substr(0, 32)), FrameError);
}

TEST(BinaryResponse, TellsOkFromErrorAtCode400) {
  const auto request = std::make_shared<BinaryRequest>(BinaryRequest::WithoutPayload(5, 1, 1, {}));
  // 399 and 400 are the two sides of the border: Ok refuses 400 and ErrorModel refuses 399.
  EXPECT_TRUE(BinaryResponse::Ok(request, {}, 399).IsOkResponse());
  EXPECT_THROW(BinaryResponse::Ok(request, {}, 400), std::out_of_range);
  EXPECT_THROW(BinaryResponse::Ok(nullptr, {}), std::invalid_argument);
  EXPECT_THROW(ErrorModel("too low", 399), std::out_of_range);

  const auto error = ErrorModel("Unable to determine session type", 500);
  EXPECT_EQ(error.Format, CommunicationMessageFormat::Json);
  EXPECT_EQ(error.Message, R"({"Msg":"Unable to determine session type","Code":500,"Trace":null})");

  const auto answered = BinaryResponse::Error(request, error);
  EXPECT_EQ(answered.ResponseCode, 500);
  EXPECT_EQ(answered.RequestId, 5);
  EXPECT_FALSE(answered.IsOkResponse());

  // Unlike Ok, Error accepts a null request, and leaves the id and received time at 0.
  const auto orphan = BinaryResponse::Error(nullptr, error);
  EXPECT_EQ(orphan.RequestId, 0);
  EXPECT_EQ(orphan.ReceivedTimestamp, 0);

  const auto push = BinaryResponse::OkWithoutRequest(Payload::Make(CommunicationMessageFormat::Json, "{}"));
  EXPECT_EQ(push.RequestId, 0);
  EXPECT_NE(push.ReceivedTimestamp, 0);
}

TEST(BinaryResponse, RoundTripsThroughBytes) {
  auto request = BinaryRequest::WithoutPayload(9, 1, 1, {});
  // Must be set before the response is built, because make_shared copies the request there.
  request.ReceivedTimestamp = 11;
  auto response = BinaryResponse::Ok(std::make_shared<BinaryRequest>(request),
                                     Payload::Make(CommunicationMessageFormat::Json, R"({"a":1})"), 201);
  response.SentTimestamp = 12;

  const auto read = BinaryResponse::FromBytes(response.GetBytes());

  EXPECT_EQ(read.ResponseCode, 201);
  EXPECT_EQ(read.RequestId, 9);
  EXPECT_EQ(read.ReceivedTimestamp, 11);
  EXPECT_EQ(read.SentTimestamp, 12);
  EXPECT_EQ(read.Message, R"({"a":1})");
  EXPECT_NE(read.ClientReceivedTimestamp, 0);
}

TEST(ServerConnectionResult, ConnectsForCodes100To399) {
  for (const int code : {99, 400}) {
    EXPECT_FALSE(ServerConnectionResult::Status(code).IsConnected) << code;
  }
  for (const int code : {100, 200, 399}) {
    EXPECT_TRUE(ServerConnectionResult::Status(code).IsConnected) << code;
  }
}

}  // namespace
}  // namespace Tavrin
