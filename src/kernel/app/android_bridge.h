// What the game asks the studio's Java utility library on Android: the device's country and language, its connection,
// the package that installed the game, whether the play services are there, and the install referrer. The Java side is
// reached through IJavaBridge, which an Android build supplies; elsewhere there is none, and the desktop's facts come
// from platform/device_info.h instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kernel/registry/principal.h"

namespace Tavrin::Android {

class JavaProxy;

// What crosses into Java and back.
using JavaValue = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, std::shared_ptr<JavaProxy>>;

// An object of ours that the Java side sees as an implementation of the named interface, and calls back.
class JavaProxy {
 public:
  explicit JavaProxy(std::string interfaceName) : interface(std::move(interfaceName)) {}
  virtual ~JavaProxy() = default;

  const std::string& Interface() const { return interface; }

  // Called on a Java thread.
  virtual void Invoke(std::string_view method, std::span<const JavaValue> args) = 0;

 private:
  std::string interface;
};

class IJavaBridge {
 public:
  virtual ~IJavaBridge() = default;

  // 0 when the calling thread is now attached to the virtual machine.
  virtual int AttachCurrentThread() = 0;
  virtual int DetachCurrentThread() = 0;

  // Opens the class, calls its static method and closes the class again, also when the call fails.
  virtual JavaValue CallStatic(std::string_view className, std::string_view method,
                               std::span<const JavaValue> args) = 0;
};

// Static calls into Java from any thread: a thread other than the main one is attached for the call and detached
// afterwards.
class AndroidJavaInvoker {
 public:
  static JavaValue CallStatic(IJavaBridge& bridge, std::string_view className, std::string_view method,
                              std::span<const JavaValue> args = {});

  // The answer as T; an answer of another kind is an InvalidCastError.
  template <typename T>
  static T CallStatic(IJavaBridge& bridge, std::string_view className, std::string_view method,
                      std::span<const JavaValue> args = {});
};

struct ReferrerResult {
  std::string Url;
  std::int64_t ClickTime = 0;
  std::int64_t InstallTime = 0;
};

// The typed face of the Java class "com.tavrin.Util".
class UtilWrapper {
 public:
  static constexpr std::string_view ClassName = "com.tavrin.Util";
  static constexpr std::string_view ReferrerInterface = "com.tavrin.InstallReferrerCallback";

  static std::string GetCountry(IJavaBridge& bridge);
  static std::string GetLanguage(IJavaBridge& bridge);
  static std::string GetConnectionType(IJavaBridge& bridge);
  static std::string GetInstallerPackageName(IJavaBridge& bridge);
  static std::int32_t GetPlayServicesEnabled(IJavaBridge& bridge);

  // The callback hears of the referrer on a Java thread, and only when there is one; failures are logged.
  static void GetInstallReferrer(IJavaBridge& bridge, std::function<void(const ReferrerResult&)> callback);
};

// The five facts, asked once.
class AndroidPluginWrapper {
 public:
  explicit AndroidPluginWrapper(IJavaBridge& bridge) : bridge(bridge) {}

  // False when a question failed; the answers before it stay.
  bool Initialize();

  const std::string& Country() const { return country; }
  const std::string& Language() const { return language; }
  const std::string& ConnectionType() const { return connectionType; }
  const std::string& InstallerPackageName() const { return installerPackageName; }
  std::int32_t PaymentsSupported() const { return paymentsSupported; }

 private:
  IJavaBridge& bridge;
  std::string country;
  std::string language;
  std::string connectionType;
  std::string installerPackageName;
  std::int32_t paymentsSupported = 0;
};

// The device-information service of an Android build.
class DeviceInfo final : public IDeviceInfo {
 public:
  explicit DeviceInfo(IJavaBridge& bridge) : plugin(bridge) {}

  void Initialize() { plugin.Initialize(); }
  const std::string& Country() const { return plugin.Country(); }

 private:
  AndroidPluginWrapper plugin;
};

}  // namespace Tavrin::Android
