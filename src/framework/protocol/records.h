// The roots of every record that travels or is stored: answers (`Result`), local outcomes (`DataResult`), the records
// that an answer carries back for the client to apply (`ContextData`), asset keys, and vectors and curves.
//
// A feature's records are plain described structs:
//
//   struct Mine {                        // stored: kept in a SerializableDataTable, which gives it its Id
//     Tavrin::Id Id = 0;
//     int Level = 1;
//   };
//   BOOST_DESCRIBE_STRUCT(Mine, (), (Id, Level))
//
//   struct MineUpgradeRequest {          // a request: no identity
//     Tavrin::Id MineId = 0;
//   };
//   BOOST_DESCRIBE_STRUCT(MineUpgradeRequest, (), (MineId))
//
//   struct MineUpgradeResult : Result {  // an answer: Error and ContextData come with the base
//     std::shared_ptr<Mine> Mine;
//   };
//   BOOST_DESCRIBE_STRUCT(MineUpgradeResult, (Result), (Mine))
//
// A context-data record derives from ContextData and is added to TypeRegistry::Global() with ContextData as its base,
// so that it is read back as its own class from the "poly_type" that follows its members.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <boost/describe.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "base/strings.h"
#include "base/types/id.h"

namespace Tavrin {

struct ContextData {
  ContextData() = default;
  ContextData(const ContextData&) = default;
  ContextData& operator=(const ContextData&) = default;
  virtual ~ContextData() = default;
};
BOOST_DESCRIBE_STRUCT(ContextData, (), ())

using ContextDataList = std::vector<std::shared_ptr<ContextData>>;

// The answer of every action. It succeeded when Error holds no more than white space. An answer is never dropped
// unread: a refusal that goes unchecked lets an action go on as if it had succeeded.
struct [[nodiscard]] Result {
  std::string Error;
  ContextDataList ContextData;

  Result() = default;
  explicit Result(std::string error) : Error(std::move(error)) {}

  bool HasError() const { return !IsBlank(Error); }
};
BOOST_DESCRIBE_STRUCT(Result, (), (Error, ContextData))

// The outcome of a lookup or an operation inside one side; it never travels. It holds the value or the error that
// stands in its place, never both.
template <typename T>
class [[nodiscard]] DataResult {
 public:
  static DataResult Success(T value) { return DataResult(std::in_place_index<0>, std::move(value)); }
  static DataResult Failure(std::string error) { return DataResult(std::in_place_index<1>, std::move(error)); }

  bool HasError() const { return outcome.index() == 1; }

  // Empty on success.
  const std::string& Error() const {
    static const std::string none;
    return HasError() ? std::get<1>(outcome) : none;
  }

  // The value of a success; a failure has none, and asking for it throws std::bad_variant_access.
  T& Data() { return std::get<0>(outcome); }
  const T& Data() const { return std::get<0>(outcome); }

 private:
  template <std::size_t Index, typename Held>
  DataResult(std::in_place_index_t<Index> index, Held&& held) : outcome(index, std::forward<Held>(held)) {}

  std::variant<T, std::string> outcome;
};

// Keys that name assets. A key of white space is a key; only the empty one is empty.
struct AssetKeyDefinition {
  std::string AssetKey;
  bool IsEmpty() const { return AssetKey.empty(); }
};
BOOST_DESCRIBE_STRUCT(AssetKeyDefinition, (), (AssetKey))

struct Asset2DKeyDefinition {
  std::string Asset2DKey;
  bool IsEmpty() const { return Asset2DKey.empty(); }
};
BOOST_DESCRIBE_STRUCT(Asset2DKeyDefinition, (), (Asset2DKey))

struct Asset3DKeyDefinition {
  std::string Asset3DKey;
  bool IsEmpty() const { return Asset3DKey.empty(); }
};
BOOST_DESCRIBE_STRUCT(Asset3DKeyDefinition, (), (Asset3DKey))

struct Vector2Serializable {
  float X = 0;
  float Y = 0;
};
BOOST_DESCRIBE_STRUCT(Vector2Serializable, (), (X, Y))

struct Vector3Serializable {
  float X = 0;
  float Y = 0;
  float Z = 0;
};
BOOST_DESCRIBE_STRUCT(Vector3Serializable, (), (X, Y, Z))

inline glm::vec2 TranslateToVector2(const Vector2Serializable& vector) {
  return {vector.X, vector.Y};
}
inline glm::vec3 TranslateToVector3(const Vector3Serializable& vector) {
  return {vector.X, vector.Y, vector.Z};
}
inline Vector2Serializable TranslateToVector2Serializable(glm::vec2 vector) {
  return {vector.x, vector.y};
}
inline Vector3Serializable TranslateToVector3Serializable(glm::vec3 vector) {
  return {vector.x, vector.y, vector.z};
}

enum class WeightedModeSerializable { None = 0, In = 1, Out = 2, Both = 3 };
BOOST_DESCRIBE_ENUM(WeightedModeSerializable, None, In, Out, Both)

// One key of an animation curve.
struct KeyframeSerializable {
  float Time = 0;
  float Value = 0;
  float InTangent = 0;
  float OutTangent = 0;
  int TangentMode = 0;
  Tavrin::WeightedModeSerializable WeightedModeSerializable = Tavrin::WeightedModeSerializable::None;
  float InWeight = 0;
  float OutWeight = 0;
};
BOOST_DESCRIBE_STRUCT(KeyframeSerializable, (),
                      (Time, Value, InTangent, OutTangent, TangentMode, WeightedModeSerializable, InWeight, OutWeight))

struct AnimationCurveSerializable {
  std::vector<KeyframeSerializable> Keyframes;
};
BOOST_DESCRIBE_STRUCT(AnimationCurveSerializable, (), (Keyframes))

// A stored record: a described struct with a settable 64-bit Id, which its table gives it.
template <typename T>
concept StoredRecord = requires(T record) {
  { record.Id } -> std::convertible_to<Id>;
  record.Id = Id{};
};

}  // namespace Tavrin
