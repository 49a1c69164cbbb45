/*
 * Checks the records that travel between client and service: when a result counts as failed, how
 * context data keeps its classes through JSON, and what an animation curve keeps when converted to
 * its runtime form and back. The JSON texts are compared literally, so renaming or reordering a
 * member of these records shows up here.
 */
#include "framework/protocol/records.h"

#include <variant>

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "framework/protocol/curve_records.h"
#include "test_records.h"

namespace Tavrin {
namespace {

using Testing::CountChanged;
using Testing::LoadResult;
using Testing::WagonSold;

// Blank text is no error for Result, whereas DataResult fails by the way it was made, even with an
// empty text.
TEST(Result, SucceedsUnlessItsErrorHoldsText) {
  EXPECT_FALSE(Result().HasError());
  EXPECT_TRUE(Result().ContextData.empty());
  EXPECT_FALSE(Result(" \t").HasError());
  EXPECT_TRUE(Result("General/Communication/TooManyRequests").HasError());

  const auto refused = DataResult<int>::Failure("");
  EXPECT_TRUE(refused.HasError()) << "a failure is one even without a text";
  EXPECT_THROW(static_cast<void>(refused.Data()), std::bad_variant_access) << "a failure holds no value";
  const auto first = DataResult<int>::Success(1);
  const auto second = DataResult<int>::Success(2);
  EXPECT_EQ(first.Data(), 1);
  EXPECT_EQ(second.Data(), 2);
  EXPECT_FALSE(first.HasError());
  EXPECT_EQ(first.Error(), "");
  // Value and error are both strings here, so the type alone cannot tell success from failure.
  EXPECT_EQ(DataResult<std::string>::Failure("No mine 3").Error(), "No mine 3");
  EXPECT_FALSE(DataResult<std::string>::Success("No mine 3").HasError()) << "a text is a value too";
}

TEST(Result, TravelsWithItsContextDataInTheirOwnClasses) {
  // Reading finds the class by the name in poly_type, so the classes have to be registered first.
  Testing::RegisterTestRecords();
  LoadResult result;
  result.Total = 3;
  auto changed = std::make_shared<CountChanged>();
  changed->Name = "Coal";
  changed->Change = 2;
  auto sold = std::make_shared<WagonSold>();
  sold->WagonId = 7;
  result.ContextData = {changed, sold};

  const auto json = ToJson(result);
  // Inherited members come before the record's own, which puts Total last, and poly_type closes
  // each element.
  EXPECT_EQ(json, R"({"Error":"","ContextData":[{"Name":"Coal","Change":2,"poly_type":"CountChanged"},)"
                  R"({"WagonId":7,"poly_type":"WagonSold"}],"Total":3})");

  const auto copy = FromJson<LoadResult>(json);
  ASSERT_EQ(copy.ContextData.size(), 2);
  // The cast to a reference throws std::bad_cast if the element came back as another class.
  EXPECT_EQ(dynamic_cast<CountChanged&>(*copy.ContextData[0]).Change, 2);
  EXPECT_EQ(dynamic_cast<WagonSold&>(*copy.ContextData[1]).WagonId, 7);

  // Of two elements only WagonSold remains; one unknown name does not fail the whole result. Error
  // and Total may be absent from the text as well.
  const auto unknown = FromJson<LoadResult>(R"({"ContextData":[{"poly_type":"Nobody"},{"poly_type":"WagonSold"}]})");
  EXPECT_EQ(unknown.ContextData.size(), 1) << "an unknown class is left out";
}

TEST(AssetKeys, AreEmptyOnlyWithoutText) {
  EXPECT_TRUE(Asset2DKeyDefinition().IsEmpty());
  // A single space counts as text here, unlike in the error of a Result.
  EXPECT_FALSE(Asset3DKeyDefinition{" "}.IsEmpty());
  EXPECT_EQ(ToJson(AssetKeyDefinition{"Mine"}), R"({"AssetKey":"Mine"})");
}

TEST(AnimationCurveRecord, CarriesEveryKeyButItsTangentModeBothWays) {
  // The later key is listed first, so the key at 0.5 must move to index 1 once the curve has
  // sorted them by time.
  const AnimationCurveSerializable record{
      .Keyframes = {KeyframeSerializable{.Time = 0.5f,
                                         .Value = 2,
                                         .InTangent = 0.25f,
                                         .OutTangent = -1,
                                         .TangentMode = 34,
                                         .WeightedModeSerializable = WeightedModeSerializable::Both,
                                         .InWeight = 0.2f,
                                         .OutWeight = 0.7f},
                    KeyframeSerializable{.Time = 0, .Value = 1, .TangentMode = 1}}};
  const AnimationCurve curve = TranslateToAnimationCurve(record);
  ASSERT_EQ(curve.Keys().size(), 2u);
  // The curve keeps its keys by time.
  const Keyframe& key = curve.Keys()[1];
  EXPECT_EQ(key.Time, 0.5f);
  EXPECT_EQ(key.Value, 2);
  EXPECT_EQ(key.InTangent, 0.25f);
  EXPECT_EQ(key.OutTangent, -1);
  EXPECT_EQ(key.Weighted, WeightedMode::Both);
  EXPECT_EQ(key.InWeight, 0.2f);
  EXPECT_EQ(key.OutWeight, 0.7f);
  // The 34 given above is dropped on the way in, leaving 0.
  EXPECT_EQ(key.TangentMode, 0);

  const AnimationCurveSerializable back = TranslateToAnimationCurveSerializable(curve);
  ASSERT_EQ(back.Keyframes.size(), 2u);
  // Comparing the JSON covers all members at once. The expected key leaves TangentMode at its
  // default, since the curve did not carry the 34.
  EXPECT_EQ(ToJson(back.Keyframes[1]),
            ToJson(KeyframeSerializable{.Time = 0.5f,
                                        .Value = 2,
                                        .InTangent = 0.25f,
                                        .OutTangent = -1,
                                        .WeightedModeSerializable = WeightedModeSerializable::Both,
                                        .InWeight = 0.2f,
                                        .OutWeight = 0.7f}));
  EXPECT_EQ(back.Keyframes[0].Value, 1);
  EXPECT_EQ(back.Keyframes[0].TangentMode, 0);
}

}  // namespace
}  // namespace Tavrin
