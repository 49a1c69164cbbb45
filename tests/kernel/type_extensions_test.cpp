/*
 * Checks the creation of objects from a type, the questions asked about types, and the conversion
 * of JSON values. Creation behaves in two ways: with no application loaded it goes through the
 * global type registry and takes no arguments, and with a server application loaded it picks a
 * constructor by the arguments. The small structs below supply the cases: described, derived,
 * abstract, and without a default constructor. Registrations are global and outlive the test that
 * makes them.
 */
#include "kernel/registry/type_extensions.h"

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "base/types/ordered_map.h"
#include "base/types/type_registry.h"
#include "kernel/app/application_error.h"
#include "kernel/text/text_utilities.h"
#include "kernel_fixtures.h"

namespace Tavrin {
namespace {

struct Base {
  virtual ~Base() = default;
  int Number = 0;
};
BOOST_DESCRIBE_STRUCT(Base, (), (Number))

struct Derived : Base {};
BOOST_DESCRIBE_STRUCT(Derived, (Base), ())

struct Unregistered {
  // Declaring this constructor suppresses the implicit default one, which makes the type unfit for
  // creation without arguments.
  explicit Unregistered(int value) : Value(value) {}
  int Value;
};

// Offers both an empty and a two-argument constructor; the server test adds the latter to the
// factory explicitly.
struct Registered {
  Registered() = default;
  Registered(std::string text, int count) : Text(std::move(text)), Count(count) {}
  std::string Text;
  int Count = 0;
};

struct Abstract {
  virtual ~Abstract() = default;
  virtual void Work() = 0;
};
BOOST_DESCRIBE_STRUCT(Abstract, (), ())

struct Made final : Abstract {
  void Work() override {}
};
BOOST_DESCRIBE_STRUCT(Made, (Abstract), ())

TEST(InstanceFactory, ClientMakesRegisteredTypesWithoutArgumentsOnly) {
  TypeRegistry::Global().Add<Derived, Base>("FactoryDerived");
  EXPECT_NE(InstanceFactory::Create<Derived>(), nullptr);
  EXPECT_THROW(InstanceFactory::Create(nullptr), ArgumentNullError);

  try {
    InstanceFactory::Create<Unregistered>();
    // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
    ADD_FAILURE();
  } catch (const ArgumentError& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("Could not find empty constructor for type"));
    EXPECT_EQ(error.Data().at("TYPE"), "Tavrin::(anonymous namespace)::Unregistered");
    EXPECT_TRUE(error.Data().contains("TRACE"));
  }
  // Arguments are refused here even though Derived is registered and could be made without them.
  const std::any args[] = {1};
  EXPECT_THROW(InstanceFactory::Create<Derived>(args), NotSupportedError);

  // Registering Made under Abstract is what makes the abstract base known to the registry, which
  // the lookup by type_info below needs.
  TypeRegistry::Global().Add<Made, Abstract>("FactoryMade");
  // Named at run time, an abstract base that the registry knows of is refused the same way.
  for (const auto& create : std::vector<std::function<void()>>{[] { InstanceFactory::Create<Abstract>(); },
                                                               [] { InstanceFactory::Create(&typeid(Abstract)); }}) {
    try {
      create();
      ADD_FAILURE();
    } catch (const ArgumentError& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr("Cannot create instance of abstract or interface"));
      // This refusal names the offending parameter and carries no TYPE entry, unlike the one for a
      // missing constructor above.
      EXPECT_EQ(error.Parameter(), "type");
      EXPECT_FALSE(error.Data().contains("TYPE"));
    }
  }
  EXPECT_NE(InstanceFactory::Create(&typeid(Made)), nullptr);
  // A base that could be made itself is not refused as abstract, though the registry cannot make it.
  EXPECT_THAT([] { InstanceFactory::Create(&typeid(Base)); },
              testing::ThrowsMessage<ArgumentError>(testing::HasSubstr("Could not find empty constructor")));
}

TEST(InstanceFactory, ServerChoosesTheConstructorByTheArgumentsAndKeepsIt) {
  Testing::UnloadsApplication unloads;
  testing::internal::CaptureStdout();
  // Creation switches to the server's behaviour through the loaded application's flag, so the load
  // must have finished before the first Create below.
  ApplicationManager::LoadAsync(
      {},
      std::make_shared<Testing::TestApplication>(Testing::TestApplication::FailAt::Nowhere, ApplicationFlags::Server),
      "server")
      .Wait();
  testing::internal::GetCapturedStdout();
  InstanceFactory::AddConstructor<Registered, std::string, int>();

  // Without arguments the server answers null for a type it cannot make, where the client case
  // above throws.
  EXPECT_EQ(InstanceFactory::Create<Unregistered>(), nullptr);
  // The string type is spelled out because std::any keeps the exact type given: a bare literal
  // would be stored as const char*, not as the std::string named in AddConstructor.
  const std::any fitting[] = {std::string("crate"), 3};
  const auto made = InstanceFactory::Create<Registered>(fitting);
  EXPECT_EQ(made->Text, "crate");
  EXPECT_EQ(made->Count, 3);

  // Once arguments are given, a missing match throws instead of returning null, and the message
  // lists the types of the arguments.
  const std::any unfit[] = {1.5};
  try {
    InstanceFactory::Create<Unregistered>(unfit);
    ADD_FAILURE();
  } catch (const ArgumentError& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("with appropriate argument list: [double]!"));
  }
}

TEST(TypeExtensions, SubtypesAndContainers) {
  // Repeats the registration from the first test so that this test also holds when run alone. In a
  // joint run the same pair is added twice, which the registry has to accept.
  TypeRegistry::Global().Add<Derived, Base>("FactoryDerived");
  EXPECT_TRUE(IsSubclass(&typeid(Derived), &typeid(Derived)));
  // A type counts as its own subclass unless the third argument is false. A null type is a
  // subclass of nothing and does not throw.
  EXPECT_FALSE(IsSubclass(&typeid(Derived), &typeid(Derived), false));
  EXPECT_TRUE(IsSubclass(&typeid(Derived), &typeid(Base)));
  EXPECT_FALSE(IsSubclass(&typeid(Base), &typeid(Derived)));
  EXPECT_FALSE(IsSubclass(nullptr, &typeid(Base)));

  EXPECT_TRUE(ListValueType(TypeOf<std::vector<int>>()).Is<int>());
  EXPECT_TRUE(DictionaryKeyType(TypeOf<OrderedMap<std::string, int>>()).Is<std::string>());
  EXPECT_TRUE(DictionaryValueType(TypeOf<OrderedMap<std::string, int>>()).Is<int>());
  EXPECT_THROW(ListValueType(TypeOf<Base>()), ArgumentError);
  EXPECT_THROW(DictionaryKeyType(TypeOf<std::vector<int>>()), ArgumentError);
}

TEST(TypeExtensions, KindsOfTypes) {
  EXPECT_EQ(ConvertibleKind(TypeOf<std::string>()), PrimitiveKind::String);
  EXPECT_EQ(ConvertibleKind(TypeOf<std::int32_t>()), PrimitiveKind::Int32);
  EXPECT_EQ(ConvertibleKind(TypeOf<std::uint16_t>()), PrimitiveKind::UInt16);
  // An enumeration reports the kind of its underlying integer, and below it does not count as a
  // struct.
  EXPECT_EQ(ConvertibleKind(TypeOf<TimePrecision>()), PrimitiveKind::Int32);
  EXPECT_FALSE(IsConvertible(TypeOf<std::vector<int>>()));
  EXPECT_FALSE(IsStruct(TypeOf<int>()));
  EXPECT_TRUE(IsStruct(TypeOf<Base>()));
  EXPECT_FALSE(IsStruct(TypeOf<TimePrecision>()));
  EXPECT_TRUE(IsSerializable(TypeOf<Base>()));
  EXPECT_THAT(PrettyFullName(typeid(std::map<std::string, int>)), testing::StartsWith("std::map<std::"));
}

TEST(TypeExtensions, ConvertsEnumeratorsByNameInAnyCaseOrByNumber) {
  EXPECT_EQ(ConvertValue<TimePrecision>(JsonValue("Seconds")), TimePrecision::Seconds);
  EXPECT_EQ(ConvertValue<TimePrecision>(JsonValue("seconds")), TimePrecision::Seconds);
  // A number is taken as the enumerator's value, so 2 means Seconds. An unknown name throws
  // instead of falling back to a default.
  EXPECT_EQ(ConvertValue<TimePrecision>(JsonValue(2)), TimePrecision::Seconds);
  EXPECT_EQ(ConvertValue<std::optional<int>>(JsonValue(nullptr)), std::nullopt);
  EXPECT_THROW(ConvertValue<TimePrecision>(JsonValue("hours")), JsonError);
}

TEST(TypeExtensions, NullValues) {
  EXPECT_TRUE(IsNull(std::shared_ptr<int>()));
  EXPECT_TRUE(IsNull(std::optional<int>()));
  // Only empty holders count as null; a plain zero is a value.
  EXPECT_FALSE(IsNull(0));
}

}  // namespace
}  // namespace Tavrin
