#include "widgets/dialogs/toast_manager.h"

#include "base/strings.h"

namespace Tavrin::Lumex {

std::string ToastAssetKey(ToastType type, bool isSimple) {
  const char* kind = "default";
  switch (type) {
    case ToastType::Default:
      break;
    case ToastType::Success:
      kind = "success";
      break;
    case ToastType::Warning:
      kind = "warning";
      break;
    case ToastType::Error:
      kind = "error";
      break;
  }
  return std::string("toast_message_") + kind + (isSimple ? "_simple" : "");
}

void ToastMessage::Start() {
  animator->EventReached.Subscribe(*this, [this](const std::string& name) {
    if (name == CompletedEvent && completed) {
      completed(*this);
    }
  });
}

void ToastMessage::OnSpawn() {
  Poolable::OnSpawn();
  // A pooled toast may come back with the hide it was last sent still set: it would cut the new message short.
  animator->ResetTrigger("Hide");
  animator->Play("Show");
}

void ToastMessage::Update() {
  if (shownWhile && !shownWhile()) {
    // Asked once: the hide then runs its own animation to the end.
    shownWhile = nullptr;
    Hide();
  }
}

void ToastMessage::OnDespawn() {
  shownWhile = nullptr;
  Poolable::OnDespawn();
}

void ToastMessage::SetMessage(std::string message, std::function<void(ToastMessage&)> onCompleted) {
  completed = std::move(onCompleted);
  text->SetText(std::move(message));
}

void ToastMessage::Hide() {
  animator->SetTrigger("Hide");
}

void ToastManager::ShowToast(std::string message, ToastType toastType, bool isSimple) {
  // A toast that has gone back to the pool is not sent away: the hide would wait in it for its next message.
  if (auto* shown = activeToast.Get(); shown && shown->IsSpawned()) {
    shown->Hide();
  }
  activeToast = nullptr;
  Detach(Spawn(ToastAssetKey(toastType, isSimple), std::move(message)));
}

Task<> ToastManager::Spawn(std::string key, std::string message) {
  auto* toast = co_await pool.SpawnUnderParentAsync<ToastMessage>(std::move(key), parent.Get());
  activeToast = toast;
  toast->SetShownWhile(OwnerShown());
  toast->SetMessage(std::move(message), [this](ToastMessage& done) {
    if (activeToast.Get() == &done) {
      activeToast = nullptr;
    }
    if (done.IsSpawned()) {
      pool.Despawn(done);
    }
  });
}

namespace {

// The screen or window on top, as the player sees it.
std::shared_ptr<Displayable> TopDisplayed(const ViewVortexManager& navigation) {
  const auto& windows = navigation.Windows().CurrentlyDisplayedWindows();
  if (!windows.empty() && windows.back()) {
    return windows.back()->Binding.Instance;
  }
  const auto& screen = navigation.Screens().CurrentlyDisplayedScreen();
  return screen ? screen->Binding.Instance : nullptr;
}

bool IsDisplayed(const ViewVortexManager& navigation, const Displayable* displayable) {
  for (const auto& window : navigation.Windows().CurrentlyDisplayedWindows()) {
    if (window && window->Binding.Instance.get() == displayable) {
      return true;
    }
  }
  const auto& screen = navigation.Screens().CurrentlyDisplayedScreen();
  return screen && screen->Binding.Instance.get() == displayable;
}

}  // namespace

std::function<bool()> ToastManager::OwnerShown() const {
  if (navigation == nullptr) {
    return nullptr;
  }
  struct Owner {
    std::weak_ptr<Displayable> Shown;
    bool Picked = false;
    bool OverNothing = false;
  };
  return [navigation = navigation, owner = std::make_shared<Owner>()] {
    // A toast raised while one screen gives way to another belongs to the one that arrives.
    if (navigation->State() != ViewVortexState::Idle) {
      return true;
    }
    if (!owner->Picked) {
      owner->Picked = true;
      owner->Shown = TopDisplayed(*navigation);
      owner->OverNothing = owner->Shown.expired();
      return true;
    }
    // One raised while nothing was shown has no screen to end with.
    if (owner->OverNothing) {
      return true;
    }
    const std::shared_ptr<Displayable> shown = owner->Shown.lock();
    return shown && IsDisplayed(*navigation, shown.get());
  };
}

}  // namespace Tavrin::Lumex
