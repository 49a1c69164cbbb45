/*
 * Opens a debug menu by a touch gesture or F10, once an access code has been accepted. As long as
 * there is no menu the opener listens; the first request makes one, hands it the inputs and asks
 * for the code, and from then on the controller listens for itself. The popup checks the typed
 * text against a hash and gives the verdict to OnCodeAnswer, which shows the menu or folds
 * everything away. Attach has to come before the popup is shown, as it supplies the hash. HideAll
 * is the common way back to the closed state.
 */
#include "screens/debug/debug_menu.h"

#include <cctype>
#include <cmath>

#include "base/crypto.h"
#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "base/report.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

namespace {

std::string LowerHex(std::string_view bytes) {
  static constexpr std::string_view Digits = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    // char may be signed, and a negative value would make a negative index below. As an unsigned
    // byte, 0xa7 gives 'a' from its high half and '7' from its low one.
    const auto value = static_cast<unsigned char>(byte);
    hex.push_back(Digits[value >> 4]);
    hex.push_back(Digits[value & 0x0f]);
  }
  return hex;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& letter : lower) {
    // std::tolower is defined only for EOF and values that fit an unsigned char, so a negative
    // char has to be converted first.
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  }
  return lower;
}

}  // namespace

DebugMenuSettings ReadDebugMenuSettings(const std::optional<std::filesystem::path>& content) {
  const std::filesystem::path relative = std::filesystem::path("config") / "debug_menu.json";
  // A file in the given content folder wins; without that folder, or without the file in it, the
  // one in ContentFolder() is read.
  const std::filesystem::path file =
      content && RealFileSystem().Exists(*content / relative) ? *content / relative : ContentFolder() / relative;
  try {
    const auto text = RealFileSystem().Read(file);
    if (!text) {
      // Thrown so that a missing file takes the same path as a malformed one or one with an
      // unknown member: the error is reported and the caller gets default settings.
      throw std::runtime_error("There are no debug menu settings in " + file.string());
    }
    return FromJson<DebugMenuSettings>(*text, UnknownMembers::Refuse);
  } catch (const std::exception& error) {
    ReportError(error.what());
    return {};
  }
}

bool IsAccessCode(std::string_view typed, std::string_view codeSha256) {
  // With no hash configured no code is accepted, whatever was typed.
  if (codeSha256.empty()) {
    return false;
  }
  // The setting holds the hash, not the code, so the typed text is hashed before the two are
  // compared. Lowering the setting lets a hash written in capitals match, as LowerHex yields small
  // letters only.
  return SecretsAreEqual(LowerHex(Sha256(typed)), Lower(codeSha256));
}

bool IsDebugGesture(const std::vector<glm::vec2>& touches, int minTouchCount, float maxTouchPosition) {
  // The second touch is read below, so a minimum under 2 is refused outright rather than risk
  // reading past the end.
  if (minTouchCount < 2 || touches.size() < static_cast<std::size_t>(minTouchCount)) {
    return false;
  }
  // Only the second touch has to lie in the square at the origin, edges included; the others may
  // be anywhere. With a limit of 100, (40, 100) passes and (40, 101) does not.
  const glm::vec2 second = touches[1];
  return second.x >= 0 && second.x <= maxTouchPosition && second.y >= 0 && second.y <= maxTouchPosition;
}

bool MakesDebugGesture(const PointerInput& pointer, const std::function<float()>& pixelsPerUnit) {
  // This is asked every frame, so the count is tested before the positions are copied and scaled.
  if (pointer.PointerCount() < static_cast<std::size_t>(DebugMenuViewController::MinTouchCount)) {
    return false;
  }
  // Without a scale function positions are taken as they are; with a scale of 2, a touch at (30,
  // 20) is tested as (60, 40).
  const float scale = pixelsPerUnit ? pixelsPerUnit() : 1.0f;
  std::vector<glm::vec2> touches = pointer.Positions();
  for (auto& touch : touches) {
    touch *= scale;
  }
  return IsDebugGesture(touches, DebugMenuViewController::MinTouchCount, DebugMenuViewController::MaxTouchPosition);
}

void DebugMenuPasswordPopup::Show(std::function<void(bool)> answer) {
  onValidPass = std::move(answer);
  Object().SetActive(true);
  // Subscriptions from an earlier Show are dropped first, so one tap on confirm gives one answer.
  clicks.clear();
  clicks.push_back(confirmBtn->Clicked.Subscribe([this] { Confirm(); }));
  clicks.push_back(cancelBtn->Clicked.Subscribe([this] { Close(); }));
  clicks.push_back(closeBtn->Clicked.Subscribe([this] { Close(); }));
}

void DebugMenuPasswordPopup::Hide() {
  onValidPass = nullptr;
  Object().SetActive(false);
  // The typed code is wiped without telling the field's listeners, so the next Show starts with an
  // empty field.
  inputField->SetText("", Notify::No);
  clicks.clear();
}

void DebugMenuPasswordPopup::Close() {
  // The popup folds by itself first, so it closes even when no controller is found; HideAll then
  // hides it a second time, with the same result.
  Hide();
  if (auto* controller = DebugMenuViewController::Instance(Loop())) {
    controller->HideAll();
  }
}

void DebugMenuPasswordPopup::Confirm() {
  const bool valid = IsAccessCode(inputField->Text(), PasswordSha256);
  // Called through a copy, because the controller's answer calls Hide, which empties `onValidPass`
  // while the function is still running.
  if (const auto answer = onValidPass) {
    answer(valid);
  }
}

void DebugMenuViewModel::Awake() {
  for (const auto& section : sections) {
    if (section) {
      section->Object().SetActive(false);
    }
  }
}

void DebugMenuViewModel::OnShow() {
  clicks.clear();
  clicks.push_back(systemBtn->Clicked.Subscribe([this] { ShowSection<DebugSectionSystemInfoView>(); }));
  clicks.push_back(consoleBtn->Clicked.Subscribe([this] { ShowSection<DebugSectionConsoleView>(); }));
  clicks.push_back(onboardingBtn->Clicked.Subscribe([this] { ShowSection<DebugSectionOnboardingView>(); }));
  clicks.push_back(debugBtn->Clicked.Subscribe([this] { ShowSection<DebugSectionDebugView>(); }));
  clicks.push_back(miscBtn->Clicked.Subscribe([this] { ShowSection<DebugSectionMiscView>(); }));
}

void DebugMenuViewModel::ShowSection(const std::function<bool(DebugSectionBaseView&)>& isWanted) {
  if (auto* shown = currentSection.Get()) {
    shown->Hide();
  }
  // Emptied before the search, so that when no section matches, none counts as current instead of
  // the one just hidden.
  currentSection = {};
  for (const auto& section : sections) {
    if (section && isWanted(*section)) {
      currentSection = section;
      break;
    }
  }
  if (auto* found = currentSection.Get()) {
    found->Show();
  }
}

void DebugMenuViewModel::Clear() {
  if (auto* shown = currentSection.Get()) {
    shown->Hide();
  }
  currentSection = {};
  clicks.clear();
  // Every section is cleared, not just the one on show, since others may have been opened earlier
  // in the same visit.
  for (const auto& section : sections) {
    if (section) {
      section->Clear();
    }
  }
}

void DebugMenuViewController::SceneSingletonInit() {
  // The overlay stands on the interface's canvas, which lives in the scene that survives every load already; moving
  // it out would take it off the canvas.
  if (&Object().OwnerScene() != &Loop().PersistentScene()) {
    Loop().DontDestroyOnLoad(Object());
  }
  Log::Debug("Init Debug Menu [" + version + "]");
  closed = closeBtn->Clicked.Subscribe([this] { HideAll(); });
  if (auto* shownContent = content.Get()) {
    shownContent->SetActive(false);
  }
  menu->SetActive(false);
  if (auto* asking = popup.Get()) {
    asking->Object().SetActive(false);
  }
}

void DebugMenuViewController::Attach(Inputs given) {
  inputs = std::move(given);
  if (auto* asking = popup.Get()) {
    asking->PasswordSha256 = inputs.AccessCodeSha256;
  }
  if (auto* model = viewModel.Get(); model && inputs.Facts) {
    for (const auto& section : model->sections) {
      if (auto* report = dynamic_cast<DebugSectionSystemInfoView*>(section.Get())) {
        report->Facts = inputs.Facts;
      }
    }
  }
  // The old key subscription ends even when the new inputs have no pointer, so a second Attach
  // neither doubles F10 nor leaves it tied to the earlier pointer.
  keys = {};
  if (inputs.Pointer != nullptr) {
    keys = inputs.Pointer->KeyPressed.Subscribe([this](FunctionKey key) {
      if (key == FunctionKey::F10 && IsWatching()) {
        ShowPasswordPopup();
      }
    });
  }
}

void DebugMenuViewController::Update() {
  if (!IsWatching() || inputs.Pointer == nullptr) {
    return;
  }
  if (MakesDebugGesture(*inputs.Pointer, inputs.PixelsPerUnit)) {
    ShowPasswordPopup();
  }
}

void DebugMenuViewController::ShowPasswordPopup() {
  // The opener calls this directly after Attach, without a test of its own, so the check stands
  // here as well as with the other callers.
  if (!IsWatching()) {
    return;
  }
  isMenuActive = true;
  if (auto* shownContent = content.Get()) {
    shownContent->SetActive(true);
  }
  if (auto* asking = popup.Get()) {
    asking->Show([this](bool isValid) { OnCodeAnswer(isValid); });
  }
}

void DebugMenuViewController::OnCodeAnswer(bool isValid) {
  if (auto* asking = popup.Get()) {
    asking->Hide();
  }
  // After a valid code `isMenuActive` stays set from ShowPasswordPopup until HideAll clears it.
  if (isValid) {
    menu->SetActive(true);
    if (auto* model = viewModel.Get()) {
      model->OnShow();
    }
    return;
  }
  isMenuActive = false;
  if (auto* shownContent = content.Get()) {
    shownContent->SetActive(false);
  }
  // Only a refused code counts; leaving by cancel or close goes through HideAll, which does not
  // touch the number.
  ++worngPassCount;
}

void DebugMenuViewController::HideAll() {
  if (auto* asking = popup.Get()) {
    asking->Hide();
  }
  if (auto* model = viewModel.Get()) {
    model->Clear();
  }
  menu->SetActive(false);
  if (auto* shownContent = content.Get()) {
    shownContent->SetActive(false);
  }
  isMenuActive = false;
}

void DebugMenuOpener::Attach(DebugMenuViewController::Inputs given) {
  inputs = std::move(given);
  if (auto* made = menu.Get()) {
    made->Attach(inputs);
    return;
  }
  keys = {};
  if (inputs.Pointer != nullptr) {
    keys = inputs.Pointer->KeyPressed.Subscribe([this](FunctionKey key) {
      // The subscription outlives the making of the menu, but goes quiet as long as one exists,
      // since the controller then answers F10 itself.
      if (key == FunctionKey::F10 && !menu) {
        Open();
      }
    });
  }
}

void DebugMenuOpener::Update() {
  if (!menu && inputs.Pointer != nullptr && MakesDebugGesture(*inputs.Pointer, inputs.PixelsPerUnit)) {
    Open();
  }
}

void DebugMenuOpener::Open() {
  DebugMenuViewController& made = make();
  // Noted before anything else, so neither the key nor the gesture makes a second menu.
  menu = made;
  made.Attach(inputs);
  made.ShowPasswordPopup();
}

}  // namespace Tavrin::Lumex
