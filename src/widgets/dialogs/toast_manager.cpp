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
  toast->SetMessage(std::move(message), [this](ToastMessage& done) {
    if (activeToast.Get() == &done) {
      activeToast = nullptr;
    }
    if (done.IsSpawned()) {
      pool.Despawn(done);
    }
  });
}

}  // namespace Tavrin::Lumex
