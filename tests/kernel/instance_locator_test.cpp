/*
 * Checks the registry that creates, shares or pools objects by type, and the process-wide provider
 * in front of it. A registration ties one or two types to a creator and a mode; Get then makes an
 * object, returns the shared one or takes one from the pool, and Release hands it back. Pooled
 * objects carry their own mode flags, which decide whether a release is accepted, refused or ends
 * in freeing the object. The record returned by Register lets the tests count the pool directly.
 */
#include "kernel/registry/instance_locator.h"

#include <thread>

#include <gmock/gmock.h>

#include "kernel/app/application_context.h"
#include "kernel/registry/instance_provider.h"

namespace Tavrin {
namespace {

class IService {
 public:
  virtual ~IService() = default;
};
class IOther {
 public:
  virtual ~IOther() = default;
};
class Service : public IService, public IOther {};

// Counts its resets and frees, so that the tests can see which path an object took through the
// pool.
class Reusable : public Poolable {
 public:
  void Reset() override { ++Resets; }
  void Free() override { ++Frees; }
  int Resets = 0;
  int Frees = 0;
};

class DerivedReusable : public Reusable {};

TEST(InstanceLocator, TwoTypeRegistrationAnswersBothAndNothingElse) {
  InstanceLocator locator;
  locator.Register<IService, Service>(CreationMode::Create, [] { return std::make_shared<Service>(); });

  EXPECT_TRUE(locator.Get<IService>());
  EXPECT_TRUE(locator.Get<Service>());
  // Service also derives from IOther, but only the types named in the registration are answered;
  // base classes are not searched.
  EXPECT_EQ(locator.TryGet<IOther>(), nullptr);
  EXPECT_THROW(locator.Get<IOther>(), ArgumentError);
}

TEST(InstanceLocator, LastRegistrationWinsAndCreatorIsRequired) {
  InstanceLocator locator;
  auto first = std::make_shared<Service>();
  auto second = std::make_shared<Service>();
  locator.Register<Service>(CreationMode::Singleton, [first] { return first; });
  locator.Register<Service>(CreationMode::Singleton, [second] { return second; });

  EXPECT_EQ(locator.Get<Service>(), second);
  EXPECT_THROW(locator.Register<Service>(CreationMode::Create, nullptr), ArgumentNullError);
  // A mode outside the enum is refused when it is registered, not at the first Get.
  EXPECT_THROW(locator.Register<Service>(static_cast<CreationMode>(7), [] { return std::make_shared<Service>(); }),
               ApplicationError);
}

TEST(InstanceLocator, SingletonAskedFromTwoThreadsIsMadeOnce) {
  InstanceLocator locator;
  std::atomic<int> made = 0;
  locator.Register<Service>(CreationMode::Singleton, [&] {
    ++made;
    return std::make_shared<Service>();
  });

  std::shared_ptr<Service> seen[2];
  std::thread other([&] { seen[0] = locator.Get<Service>(); });
  seen[1] = locator.Get<Service>();
  other.join();

  // Both threads may ask before the object exists, so creation has to be guarded, or the creator
  // could run twice and hand out two singletons.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(seen[0], seen[1]);
}

TEST(InstanceLocator, PooledObjectCyclesThroughItsModes) {
  InstanceLocator locator;
  const auto& record = locator.Register<Reusable>(
      CreationMode::Pool, [] { return std::make_shared<Reusable>(); }, [](Reusable& value) { value.Reset(); });

  const auto taken = locator.Get<Reusable>();
  EXPECT_EQ(taken->Mode(), PoolableMode::Used);
  locator.Release(taken);
  // A release adds Queued and leaves Used set. Used marks an object that came from the pool, and
  // Queued one that is lying in it now.
  EXPECT_EQ(taken->Mode(), PoolableMode::Used | PoolableMode::Queued);
  EXPECT_EQ(record.PoolCount(), 1u);

  // The Queued flag exposes a second release. If it were accepted, the pool would hold the object
  // twice and could give it to two callers.
  EXPECT_THROW(locator.Release(taken), ArgumentError);
  EXPECT_EQ(record.PoolCount(), 1u);

  const auto again = locator.Get<Reusable>();
  EXPECT_EQ(again, taken);
  EXPECT_EQ(again->Mode(), PoolableMode::Used);
  EXPECT_EQ(again->Resets, 1);
}

TEST(InstanceLocator, ObjectMadeOutsideThePoolIsFreedNotPooled) {
  InstanceLocator locator;
  const auto& record = locator.Register<Reusable>(CreationMode::Pool, [] { return std::make_shared<Reusable>(); });
  const auto stranger = std::make_shared<Reusable>();

  // This object was never taken from the locator, so its mode is None. It is freed instead of
  // pooled, and the pool stays empty.
  locator.Release(stranger);

  EXPECT_EQ(stranger->Frees, 1);
  EXPECT_EQ(stranger->Mode(), PoolableMode::None);
  EXPECT_EQ(record.PoolCount(), 0u);
}

TEST(InstanceLocator, HandingBackGoesByTheObjectsOwnClass) {
  InstanceLocator locator;
  locator.Register<Reusable>(CreationMode::Pool, [] { return std::make_shared<Reusable>(); });
  // The pointer type is registered but the class of the object is not. Release and Remove look up
  // the latter, so both fail.
  std::shared_ptr<Reusable> derived = std::make_shared<DerivedReusable>();

  try {
    locator.Release(derived);
    ADD_FAILURE();
  } catch (const ApplicationError& error) {
    EXPECT_THAT(error.what(), testing::EndsWith("DerivedReusable' cannot release!"));
  }
  EXPECT_THROW(locator.Remove(derived), ApplicationError);
}

TEST(InstanceLocator, TrimDropsAShareRoundedHalfToEven) {
  // At 30 percent, 5 gives 1.5 and rounds to 2, while 15 gives 4.5 and rounds to 4: a half goes to
  // the even neighbour. A single object gives 0.3, so it stays.
  const std::pair<std::size_t, std::size_t> cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {15, 4}};
  for (const auto& [count, dropped] : cases) {
    EXPECT_EQ(TrimCount(count, 30), dropped) << count;
  }

  InstanceLocator locator;
  const auto& record = locator.Register<Reusable>(CreationMode::Pool, [] { return std::make_shared<Reusable>(); });
  std::vector<std::shared_ptr<Reusable>> taken;
  // All five are taken before any is released. Releasing each at once would hand the same object
  // out again, and the pool would never hold more than one.
  for (int index = 0; index < 5; ++index) {
    taken.push_back(locator.Get<Reusable>());
  }
  for (const auto& value : taken) {
    locator.Release(value);
  }
  locator.Trim(30);

  EXPECT_EQ(record.PoolCount(), 3u);
  const auto freed = std::count_if(taken.begin(), taken.end(), [](const auto& value) { return value->Frees == 1; });
  // Trimmed objects are freed as well as dropped from the pool.
  EXPECT_EQ(freed, 2);
}

TEST(InstanceLocator, RecordUnderTwoTypesIsTrimmedOncePerEntry) {
  InstanceLocator locator;
  class IReusable : public Poolable {};
  class Both : public IReusable {
   public:
    void Reset() override {}
  };
  // One record is entered under both types, and Trim goes by entries, so it visits the same pool
  // twice.
  const auto& record = locator.Register<IReusable, Both>(CreationMode::Pool, [] { return std::make_shared<Both>(); });
  std::vector<std::shared_ptr<Both>> taken;
  for (int index = 0; index < 4; ++index) {
    taken.push_back(locator.Get<Both>());
  }
  for (const auto& value : taken) {
    locator.Release(value);
  }
  locator.Trim(30);
  // 4 drops 1, then 3 drops 1.
  EXPECT_EQ(record.PoolCount(), 2u);
}

TEST(InstanceLocator, DisposalDisposesSingletonsAndForgetsEverything) {
  struct Disposable : IDisposable {
    void Dispose() override { ++Disposals; }
    int Disposals = 0;
  };
  auto shared = std::make_shared<Disposable>();
  InstanceLocator locator;
  locator.Register<Disposable>(CreationMode::Singleton, [shared] { return shared; });
  // Asking once has the singleton made, so that there is an object to dispose of.
  locator.Get<Disposable>();

  locator.Dispose();

  EXPECT_EQ(shared->Disposals, 1);
  EXPECT_EQ(locator.TryGet<Disposable>(), nullptr);
}

TEST(InstanceProvider, NothingIsFoundBetweenAContextAndItsPublication) {
  // The provider is shared by the whole process, so the test resets it here and again at the end
  // to keep its state from reaching other tests.
  InstanceProvider::Reset();
  EXPECT_TRUE(InstanceProvider::IsReady());

  ApplicationContext context;
  context.RegisterSingleton<Service>();
  // Creating a context is enough to make the provider not ready. Until SetLocator publishes a
  // locator, lookups give null and a release passes without an exception.
  EXPECT_FALSE(InstanceProvider::IsReady());
  EXPECT_EQ(InstanceProvider::TryGet<Service>(), nullptr);
  EXPECT_NO_THROW(InstanceProvider::Release(std::make_shared<Service>()));

  InstanceProvider::SetLocator(context.Locator());
  EXPECT_NE(InstanceProvider::TryGet<Service>(), nullptr);
  InstanceProvider::Reset();
}

}  // namespace
}  // namespace Tavrin
