// Popup dialogs: pooled objects named by an asset key, spawned under one container and kept on a stack whose top is the
// newest. The close button and the back key close the dialog they belong to, and the newest dialog ticks every 100 ms
// of game time. Screens never make dialogs themselves: they fill a record derived from ADialogData and ask Show, which
// answers with the dialog, or null when the dialog may not be shown now.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/scope_guard.h"
#include "base/types/ref.h"
#include "engine/scene/frame_loop.h"
#include "engine/ui/widgets.h"
#include "framework/content/game_configuration.h"
#include "framework/navigation/back_button_manager.h"
#include "framework/services/object_pool.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"

namespace Tavrin::Lumex {

struct ADialogData {
  virtual ~ADialogData() = default;

  // The key of the dialog's prefab; a kind of dialog may fix it whatever is assigned.
  virtual std::string AssetKey() const { return DialogAssetKey; }

  std::string DialogAssetKey;
  // What the close button does; replaced, when the dialog opens, by an action that first closes the dialog.
  std::function<void()> OnCancelAction;
  std::function<void()> OnConfirmAction;
  std::string HeaderText;
  std::string ConfirmButtonIconKey;
  std::string ConfirmLabelText;
  UIButtonState ConfirmButtonState = UIButtonState::Default;
  // The onboarding key of the confirm button, when not blank.
  std::string ButtonKey;
  bool HideCloseButton = false;
};

class DialogManager;

class ADialog : public Pooling::Poolable, public IBackButtonHandler {
 public:
  // The close button.
  Ref<Button> cancel;
  Ref<Label> headerText;

  // Called on the newest open dialog every 100 ms.
  virtual void OnTick() {}
  // Presses the close button, when it is shown and takes input.
  void OnBackButton() override;
  void OnDespawn() override;

 protected:
  friend class DialogManager;

  Task<> ShowBase(std::shared_ptr<ADialogData> data, DialogManager* manager);
  void Clear();
  virtual Task<> OnShowData(std::shared_ptr<ADialogData> data) = 0;
  virtual void OnClear() = 0;

  DialogManager* Manager() const { return manager; }
  UIButton* CloseButton() const;
  const ITextsApi* Texts() const;

 private:
  DialogManager* manager = nullptr;
};
BOOST_DESCRIBE_STRUCT(ADialog, (), (cancel, headerText))

template <std::derived_from<ADialogData> TDialogData>
class ADialogOf : public ADialog {
 public:
  using Data = TDialogData;

  // A dialog kept open by its caller refreshes itself from new data.
  virtual void UpdateData(const TDialogData& /*data*/) {}

 protected:
  virtual Task<> OnShow(std::shared_ptr<TDialogData> data) = 0;

 private:
  Task<> OnShowData(std::shared_ptr<ADialogData> data) final {
    return OnShow(std::static_pointer_cast<TDialogData>(std::move(data)));
  }
};

class DialogManager final : public Lifetime {
 public:
  DialogManager(FrameLoop& loop, Pooling::PoolManager& pool, SceneObject& container, BackButtonManager* backButtons,
                const ITextsApi* texts = nullptr);
  ~DialogManager() override;

  // Starts the tick.
  void Initialize();
  void SetValidator(const IDialogValidation* value) { validator = value; }
  // The texts that dialogs show their keys in, once they are loaded.
  void SetTexts(const ITextsApi* value) { texts = value; }

  // Null when the key is refused or another dialog is loading; the request is dropped, not queued. A failure to spawn
  // or to show reaches the caller, and leaves the manager and the back key as they were.
  template <std::derived_from<ADialog> TDialog>
  Task<TDialog*> Show(std::shared_ptr<typename TDialog::Data> data, bool hideActiveDialog = false) {
    if ((validator && !validator->CanShowDialog(data->AssetKey())) || isDialogLoading) {
      co_return nullptr;
    }
    TDialog* dialog = nullptr;
    {
      isDialogLoading = true;
      ScopeGuard loaded([this] { isDialogLoading = false; });
      const auto block = backButtons ? backButtons->Block(this) : BackButtonBlock();
      dialog = co_await pool.SpawnUnderParentAsync<TDialog>(data->AssetKey(), container.Get());
    }
    co_await Set(dialog, std::move(data), hideActiveDialog);
    co_return dialog;
  }

  // Puts a spawned dialog on the stack and shows it.
  Task<> Set(ADialog* dialog, std::shared_ptr<ADialogData> data, bool hideActiveDialog);

  // Closes the newest dialog.
  void Hide();
  // Closes that dialog wherever it is on the stack; one that is not open is left alone.
  void Hide(ADialog& dialog);
  void HideAll();
  bool HasOpenThisDialog(const ADialog& dialog) const;

  std::size_t OpenCount() const { return openedDialogs.size(); }
  ADialog* Top() const { return openedDialogs.empty() ? nullptr : openedDialogs.back().Get(); }
  bool IsLoading() const { return isDialogLoading; }
  const ITextsApi* Texts() const { return texts; }
  BackButtonManager* BackButtons() const { return backButtons; }
  FrameLoop& Loop() const { return loop; }
  Pooling::PoolManager& Pool() const { return pool; }

 private:
  Task<> TickLoop();

  FrameLoop& loop;
  Pooling::PoolManager& pool;
  Ref<SceneObject> container;
  BackButtonManager* backButtons;
  const ITextsApi* texts;
  const IDialogValidation* validator = nullptr;
  std::vector<Ref<ADialog>> openedDialogs;
  bool isDialogLoading = false;
  Task<> ticking;
};

}  // namespace Tavrin::Lumex
