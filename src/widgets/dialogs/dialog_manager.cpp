/*
 * Runs a stack of pooled dialogs from opening to closing. Set pushes a dialog, wraps its cancel
 * action and awaits ShowBase, which clears old state, binds the close button, lets the derived
 * class fill itself and only then registers for the back key. Each Hide takes a dialog off the
 * stack before despawning it, and OnDespawn clears and unregisters it. The tick loop reads the
 * same stack and serves its newest entry.
 */
#include "widgets/dialogs/dialog_manager.h"

#include <algorithm>

#include "base/process_memory.h"
#include "base/report.h"
#include "base/scope_guard.h"

namespace Tavrin::Lumex {

namespace {

constexpr auto TickInterval = TimeSpan::FromMilliseconds(100);

}  // namespace

const ITextsApi* ADialog::Texts() const {
  return manager ? manager->Texts() : nullptr;
}

UIButton* ADialog::CloseButton() const {
  return cancel ? &UIButton::Of(*cancel) : nullptr;
}

// Runs before each show as well as on despawn, so an OnClear override has to cope with a dialog
// that was never filled.
void ADialog::Clear() {
  if (auto* close = CloseButton()) {
    close->RemoveEventTrigger();
  }
  OnClear();
}

Task<> ADialog::ShowBase(std::shared_ptr<ADialogData> data, DialogManager* owner) {
  // Set before Clear, since OnClear and the show may already ask for the manager or its texts.
  manager = owner;
  Clear();
  if (auto* close = CloseButton()) {
    close->Object().SetActive(data->OnCancelAction && !data->HideCloseButton);
    close->AddEventTrigger(data->OnCancelAction);
    close->SetState(UIButtonState::Default);
  }
  if (auto* header = headerText.Get()) {
    header->SetText(data->HeaderText);
  }
  co_await OnShowData(data);
  if (auto* backButtons = owner->BackButtons()) {
    backButtons->RegisterHandler(*this);
  }
}

void ADialog::OnBackButton() {
  // A list opened over the dialog is the topmost thing the player sees, so the key closes that alone.
  for (Dropdown* list : Object().FindAllInChildren<Dropdown>()) {
    if (list->IsOpen()) {
      list->Close();
      return;
    }
  }
  auto* close = CloseButton();
  // With the close button hidden or refusing input, the key does nothing.
  if (close && close->Object().ActiveInHierarchy() && close->IsActiveAndEnabled() && close->Control().Interactable()) {
    close->Click();
  }
}

void ADialog::OnDespawn() {
  Poolable::OnDespawn();
  Clear();
  if (manager && manager->BackButtons()) {
    manager->BackButtons()->UnregisterHandler(*this);
  }
}

DialogManager::DialogManager(FrameLoop& frameLoop, Pooling::PoolManager& objectPool, SceneObject& dialogContainer,
                             BackButtonManager* backButtonManager, const ITextsApi* textsApi)
    : loop(frameLoop), pool(objectPool), container(dialogContainer), backButtons(backButtonManager), texts(textsApi) {}

DialogManager::~DialogManager() {
  EndLifetime();
}

void DialogManager::Initialize() {
  ticking = TickLoop();
}

Task<> DialogManager::Set(ADialog* dialog, std::shared_ptr<ADialogData> data, bool hideActiveDialog) {
  const auto block = backButtons ? backButtons->Block(dialog) : BackButtonBlock();
  if (hideActiveDialog && !openedDialogs.empty()) {
    HideAll();
  }
  openedDialogs.emplace_back(*dialog);
  // The close button closes its own dialog, whichever is newest, and then runs what the caller asked for.
  Ref<ADialog> own(*dialog);
  // The caller's action is moved into the wrapper before the wrapper takes its place. The Ref lets
  // a late press find null once the dialog is gone.
  data->OnCancelAction = [this, own, callerAction = std::move(data->OnCancelAction)] {
    if (auto* closing = own.Get()) {
      Hide(*closing);
    }
    if (callerAction) {
      callerAction();
    }
  };
  // A dialog that fails to show is taken down again rather than left open and deaf.
  ScopeGuard failed([this, own] {
    if (auto* broken = own.Get()) {
      Hide(*broken);
    }
  });
  // If this throws, the guard hides the dialog and the exception travels on to the caller of Show.
  co_await dialog->ShowBase(std::move(data), this);
  failed.Dismiss();
}

void DialogManager::Hide() {
  if (openedDialogs.empty()) {
    return;
  }
  const auto top = openedDialogs.back();
  openedDialogs.pop_back();
  if (auto* dialog = top.Get()) {
    pool.Despawn(*dialog);
  }
  // What the dialog made and let go lies free between the blocks still in use, as a closed screen's does.
  ReturnFreedPagesSoon();
}

// From a stack of A, B, C, hiding B leaves A, C with C still on top.
void DialogManager::Hide(ADialog& dialog) {
  const auto found = std::find_if(openedDialogs.begin(), openedDialogs.end(),
                                  [&](const Ref<ADialog>& open) { return open.Get() == &dialog; });
  if (found == openedDialogs.end()) {
    return;
  }
  openedDialogs.erase(found);
  pool.Despawn(dialog);
  ReturnFreedPagesSoon();
}

void DialogManager::HideAll() {
  while (!openedDialogs.empty()) {
    Hide();
  }
}

bool DialogManager::HasOpenThisDialog(const ADialog& dialog) const {
  return std::any_of(openedDialogs.begin(), openedDialogs.end(),
                     [&](const Ref<ADialog>& open) { return open.Get() == &dialog; });
}

Task<> DialogManager::TickLoop() {
  for (;;) {
    co_await loop.Delay(TickInterval);
    if (auto* top = Top()) {
      // Caught inside the loop, because an escaping exception would end the coroutine and with it
      // the ticks of later dialogs.
      try {
        top->OnTick();
      } catch (...) {
        ReportException("A dialog's tick failed");
      }
    }
  }
}

}  // namespace Tavrin::Lumex
