// The library's own tester sections: manual checks of remote configuration, analytics and crash reports, the
// application's identifiers, and the store's review flow.
#pragma once

#include "sdk/tester/tester_foldouts.h"

namespace Ombrel {

// Fetches the remote configuration and logs it.
class FirebaseRemoteConfigFoldout final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "FirebaseRemoteConfig"; }
  void FillContent(IElementFactory& factory) override;
};

// Sends a test analytics event.
class FirebaseSDKFoldout final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "FirebaseSDK"; }
  void FillContent(IElementFactory& factory) override;
};

// Crashes the app, so that its crash report can be checked.
class FirebaseCrashlyticsFoldout final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "FirebaseCrashlytics"; }
  void FillContent(IElementFactory& factory) override;
};

class ApplicationMetadataFoldout final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Application Metadata"; }
  void FillContent(IElementFactory& factory) override;
};

class RateMeFoldout final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Rate Me"; }
  void FillContent(IElementFactory& factory) override;
};

}  // namespace Ombrel
