#include "kernel/app/android_bridge.h"

#include <fmt/format.h>

#include "kernel/app/application_error.h"
#include "kernel/async/dispatcher.h"
#include "kernel/log/exception_text.h"
#include "kernel/log/log.h"
#include "kernel/registry/instance_provider.h"

namespace Tavrin::Android {
namespace {

class ReferrerCallback final : public JavaProxy {
 public:
  explicit ReferrerCallback(std::function<void(const ReferrerResult&)> callback)
      : JavaProxy(std::string(UtilWrapper::ReferrerInterface)), referrerCallback(std::move(callback)) {}

  void Invoke(std::string_view method, std::span<const JavaValue> args) override {
    // The Java side spells the success with one r.
    if (method == "OnInstallRefererSuccess" && args.size() == 3) {
      const ReferrerResult result{Text(args[0]), Number(args[1]), Number(args[2])};
      Log::Debug(fmt::format("InstallReferrerCallback OnSuccess. uri:{}, clickTime: {}, installTime: {}", result.Url,
                             result.ClickTime, result.InstallTime));
      if (referrerCallback) {
        referrerCallback(result);
      }
    } else if (method == "OnInstallReferrerFailed") {
      Log::Error("InstallReferrerCallback OnFailed. Message:" + (args.empty() ? std::string() : Text(args[0])));
    }
  }

 private:
  static std::string Text(const JavaValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
  }

  static std::int64_t Number(const JavaValue& value) {
    if (const auto* wide = std::get_if<std::int64_t>(&value)) {
      return *wide;
    }
    const auto* narrow = std::get_if<std::int32_t>(&value);
    return narrow ? *narrow : 0;
  }

  std::function<void(const ReferrerResult&)> referrerCallback;
};

}  // namespace

JavaValue AndroidJavaInvoker::CallStatic(IJavaBridge& bridge, std::string_view className, std::string_view method,
                                         std::span<const JavaValue> args) {
  bool onMainThread = true;
  if (const auto dispatcher = InstanceProvider::TryGet<IDispatcher>()) {
    onMainThread = dispatcher->IsMainThread();
  } else {
    Log::Warning(
        "Called before IDispatcher is awailable - unable to determine correct thread! Make sure call is from main "
        "thread or it may cause the application to crash!");
  }
  if (!onMainThread && bridge.AttachCurrentThread() != 0) {
    throw ApplicationError("Attach the current thread to a Java (Dalvik) VM failed!");
  }
  const auto detach = [&] {
    if (!onMainThread && bridge.DetachCurrentThread() != 0) {
      Log::Error("Deatach the current thread from a Java (Dalvik) VM failed!");
    }
  };
  try {
    auto answer = bridge.CallStatic(className, method, args);
    detach();
    return answer;
  } catch (...) {
    detach();
    throw;
  }
}

template <typename T>
T AndroidJavaInvoker::CallStatic(IJavaBridge& bridge, std::string_view className, std::string_view method,
                                 std::span<const JavaValue> args) {
  const auto answer = CallStatic(bridge, className, method, args);
  if (const auto* typed = std::get_if<T>(&answer)) {
    return *typed;
  }
  throw InvalidCastError(fmt::format("{}.{} did not answer the expected kind", className, method));
}

template std::string AndroidJavaInvoker::CallStatic<std::string>(IJavaBridge&, std::string_view, std::string_view,
                                                                 std::span<const JavaValue>);
template std::int32_t AndroidJavaInvoker::CallStatic<std::int32_t>(IJavaBridge&, std::string_view, std::string_view,
                                                                   std::span<const JavaValue>);

std::string UtilWrapper::GetCountry(IJavaBridge& bridge) {
  return AndroidJavaInvoker::CallStatic<std::string>(bridge, ClassName, "getCountry");
}

std::string UtilWrapper::GetLanguage(IJavaBridge& bridge) {
  return AndroidJavaInvoker::CallStatic<std::string>(bridge, ClassName, "getLanguage");
}

std::string UtilWrapper::GetConnectionType(IJavaBridge& bridge) {
  return AndroidJavaInvoker::CallStatic<std::string>(bridge, ClassName, "getConnectionType");
}

std::string UtilWrapper::GetInstallerPackageName(IJavaBridge& bridge) {
  return AndroidJavaInvoker::CallStatic<std::string>(bridge, ClassName, "getInstallerPackageName");
}

std::int32_t UtilWrapper::GetPlayServicesEnabled(IJavaBridge& bridge) {
  return AndroidJavaInvoker::CallStatic<std::int32_t>(bridge, ClassName, "getPlayServicesEnabled");
}

void UtilWrapper::GetInstallReferrer(IJavaBridge& bridge, std::function<void(const ReferrerResult&)> callback) {
  const JavaValue args[] = {std::make_shared<ReferrerCallback>(std::move(callback))};
  try {
    AndroidJavaInvoker::CallStatic(bridge, ClassName, "getInstallReferrer", args);
  } catch (...) {
    Log::Error(fmt::format("InstallReferrer exception: {}", ExceptionMessage(std::current_exception())));
  }
}

bool AndroidPluginWrapper::Initialize() {
  Log::Debug("Initialize device info");
  try {
    country = UtilWrapper::GetCountry(bridge);
    language = UtilWrapper::GetLanguage(bridge);
    connectionType = UtilWrapper::GetConnectionType(bridge);
    installerPackageName = UtilWrapper::GetInstallerPackageName(bridge);
    paymentsSupported = UtilWrapper::GetPlayServicesEnabled(bridge);
    return true;
  } catch (...) {
    Log::Error(std::current_exception());
    return false;
  }
}

}  // namespace Tavrin::Android
