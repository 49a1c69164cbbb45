/*
 * Answers consent requests with a JSON decision that holds a grant or refusal per configured
 * service. A first-layer request is answered from the preferences when a decision is kept and
 * display is not forced; otherwise it opens the banner, whose third button moves on to the
 * per-service dialog. The proxy puts callbacks into the dialogs' data, and both dialogs lead to
 * Answer, which saves the decision and then replies. StoredChoices supplies the list for both.
 */
#include "widgets/dialogs/consent_dialogs.h"

#include "base/json/json.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"

namespace Tavrin::Lumex {

namespace {

constexpr std::string_view ProxyName = "DesktopUsercentricsProxy";

void SetUpButton(UIButton& button, const std::string& label, std::function<void()> action) {
  button.SetLabel(label);
  button.AddEventTrigger(std::move(action));
  button.SetState(UIButtonState::Default);
}

std::vector<DesktopConsentService> ConfiguredServices() {
  const auto config = Ombrel::Core::Config();
  if (!config) {
    return {};
  }
  return config->GetConfigNode<DesktopConsentConfigNode>()->services;
}

}  // namespace

Task<> ConsentBannerDialog::OnShow(std::shared_ptr<ConsentBannerDialogData> data) {
  const ITextsApi* texts = Texts();
  const auto text = [texts](const char* key) { return texts ? texts->GetText(key) : std::string(key); };
  // DialogManager::Set always fills in a cancel action, so ShowBase has just shown the close
  // button. Hiding it also silences the back key, which presses that button only while it is
  // active, so neither can close the dialog without an answer.
  CloseButton()->Object().SetActive(false);
  headerText->SetText(text("UI/Privacy/Banner/Title"));
  messageText->SetText(text("UI/Privacy/Banner/Message"));
  SetUpButton(*acceptAllButton, text("UI/Privacy/AcceptAll"), data->OnAcceptAll);
  SetUpButton(*denyAllButton, text("UI/Privacy/DenyAll"), data->OnDenyAll);
  SetUpButton(*moreOptionsButton, text("UI/Privacy/MoreOptions"), data->OnMoreOptions);
  co_return;
}

void ConsentBannerDialog::OnClear() {
  for (const auto& button : {acceptAllButton, denyAllButton, moreOptionsButton}) {
    if (button) {
      button->RemoveEventTrigger();
    }
  }
}

Task<> ConsentSettingsDialog::OnShow(std::shared_ptr<ConsentSettingsDialogData> data) {
  const ITextsApi* texts = Texts();
  const auto text = [texts](const std::string& key) { return texts ? texts->GetText(key) : key; };
  // Decide needs the record after this call. ShowBase has already run OnClear, which would have
  // reset it.
  shown = data;
  CloseButton()->Object().SetActive(false);
  headerText->SetText(text("UI/Privacy/Settings/Title"));
  messageText->SetText(text("UI/Privacy/Settings/Message"));
  SetUpButton(*acceptAllButton, text("UI/Privacy/AcceptAll"), [this] { Decide(true); });
  SetUpButton(*denyAllButton, text("UI/Privacy/DenyAll"), [this] { Decide(false); });
  SetUpButton(*saveButton, text("UI/Privacy/Save"), [this] { Decide(std::nullopt); });
  // Rows are spawned one after another in the order of the choices, so that Decide can match a row
  // to a choice by index.
  for (const ConsentChoice& choice : data->Choices) {
    auto* row = co_await Manager()->Pool().SpawnUnderParentAsync<ConsentServiceRow>(ConsentServiceRow::Key,
                                                                                    rowsContainer.Get());
    row->nameText->SetText(text(choice.Service.name));
    row->purposeText->SetText(text(choice.Service.purpose));
    row->toggle->SetIsOn(choice.Granted, Notify::No);
    rows.emplace_back(*row);
  }
}

// A value applies to each choice, while nullopt reads the switches. With three choices and only
// two rows present, saving leaves the third refused.
void ConsentSettingsDialog::Decide(std::optional<bool> all) {
  // This copy keeps the record alive: the reset below and the OnClear that Hide leads to both drop
  // the member.
  const auto data = shown;
  if (!data) {
    return;
  }
  std::vector<ConsentChoice> choices = data->Choices;
  for (std::size_t index = 0; index < choices.size(); ++index) {
    const ConsentServiceRow* row = index < rows.size() ? rows[index].Get() : nullptr;
    choices[index].Granted = all ? *all : row != nullptr && row->toggle->IsOn();
  }
  // Emptied before the callback, so a second press finds no record and cannot decide twice. The
  // switches have to be read by now, since hiding gives the rows back to the pool.
  shown.reset();
  Manager()->Hide(*this);
  if (data->OnDecided) {
    data->OnDecided(std::move(choices));
  }
}

void ConsentSettingsDialog::OnClear() {
  for (const auto& button : {acceptAllButton, denyAllButton, saveButton}) {
    if (button) {
      button->RemoveEventTrigger();
    }
  }
  for (const auto& entry : rows) {
    if (auto* row = entry.Get()) {
      Manager()->Pool().Despawn(*row);
    }
  }
  rows.clear();
  shown.reset();
}

DesktopUsercentricsProxy::DesktopUsercentricsProxy(std::function<DialogManager*()> dialogs, Preferences& preferences)
    : Ombrel::UsercentricsProxyListener(std::string(ProxyName)),
      dialogs(std::move(dialogs)),
      preferences(preferences) {}

DesktopUsercentricsProxy::~DesktopUsercentricsProxy() {
  EndLifetime();
}

void DesktopUsercentricsProxy::ShowFirstLayerIfNeeded(Ombrel::ConsentViewCallback callback) {
  Ombrel::Log::InfoFormat("{0}::{1}", ProxyName, "ShowFirstLayerIfNeeded");
  // Stored before the decision is looked up, because a kept one is answered within this very call.
  showCallback = std::move(callback);
  const auto config = Ombrel::Core::Config();
  const bool forced = config && config->GetConfigNode<Ombrel::UsercentricsConfigNode>()->forcePopupDisplay;
  if (preferences.HasKey(DecisionKey) && !forced) {
    ResponseReceived(preferences.GetString(DecisionKey));
    return;
  }
  ShowBanner().Detach();
}

void DesktopUsercentricsProxy::ShowSecondLayer(Ombrel::ConsentViewCallback callback) {
  Ombrel::Log::InfoFormat("{0}::{1}", ProxyName, "ShowSecondLayer");
  showCallback = std::move(callback);
  ShowChoices().Detach();
}

void DesktopUsercentricsProxy::ReinitializeConsent() {
  Ombrel::Log::InfoFormat("{0}::{1}", ProxyName, "ReinitializeConsent");
}

// Both parameters are taken by value so that the coroutine owns them: `shown` is read again after
// the wait, when the caller's temporaries are gone.
template <typename Dialog, typename Data>
Task<> DesktopUsercentricsProxy::ShowOnLayer(std::string shown,
                                             std::function<void(Data& data, DialogManager& manager)> fill) {
  DialogManager* manager = dialogs ? dialogs() : nullptr;
  if (manager == nullptr) {
    ResponseFailed(fmt::format("There is no dialog layer to show the {} on", shown));
    co_return;
  }
  auto data = std::make_shared<Data>();
  fill(*data, *manager);
  // Null means that the validator refused the key or another dialog was loading. Show does not
  // queue the request, so the consent view is told at once.
  if (co_await manager->Show<Dialog>(std::move(data)) == nullptr) {
    ResponseFailed(fmt::format("The {} could not be shown", shown));
  }
}

Task<> DesktopUsercentricsProxy::ShowBanner() {
  return ShowOnLayer<ConsentBannerDialog, ConsentBannerDialogData>(
      "consent banner", [this](ConsentBannerDialogData& data, DialogManager& manager) {
        const auto decideAll = [this, &manager](bool granted) {
          // Hide without an argument closes the newest dialog, so this counts on the banner being
          // on top.
          manager.Hide();
          std::vector<ConsentChoice> choices = StoredChoices();
          for (ConsentChoice& choice : choices) {
            choice.Granted = granted;
          }
          Answer(choices);
        };
        data.OnAcceptAll = [decideAll] { decideAll(true); };
        data.OnDenyAll = [decideAll] { decideAll(false); };
        data.OnMoreOptions = [this, &manager] {
          manager.Hide();
          ShowChoices().Detach();
        };
      });
}

Task<> DesktopUsercentricsProxy::ShowChoices() {
  return ShowOnLayer<ConsentSettingsDialog, ConsentSettingsDialogData>(
      "privacy choices", [this](ConsentSettingsDialogData& data, DialogManager& /*manager*/) {
        data.Choices = StoredChoices();
        data.OnDecided = [this](std::vector<ConsentChoice> choices) { Answer(choices); };
      });
}

// Matches the configured services with the kept consents by templateId. With A and B configured
// and B and C kept as granted, the result is A refused, B granted and C left out.
std::vector<ConsentChoice> DesktopUsercentricsProxy::StoredChoices() const {
  std::vector<Ombrel::UsercentricsConsent> stored;
  if (preferences.HasKey(DecisionKey)) {
    // Unreadable JSON is logged and treated like no decision, which leaves each service refused.
    try {
      stored = FromJson<Ombrel::UsercentricsConsentResult>(preferences.GetString(DecisionKey))
                   .consents.value_or(std::vector<Ombrel::UsercentricsConsent>{});
    } catch (const std::exception& error) {
      Ombrel::Log::Warning(std::string("The kept privacy decision could not be read: ") + error.what());
    }
  }
  std::vector<ConsentChoice> choices;
  for (DesktopConsentService& service : ConfiguredServices()) {
    const auto kept = std::ranges::find_if(
        stored, [&](const Ombrel::UsercentricsConsent& consent) { return consent.templateId == service.templateId; });
    choices.push_back({.Service = std::move(service), .Granted = kept != stored.end() && kept->status});
  }
  return choices;
}

void DesktopUsercentricsProxy::Answer(const std::vector<ConsentChoice>& choices) {
  // The list is created up front since the loop pushes through the optional; with no services it
  // is empty rather than absent.
  Ombrel::UsercentricsConsentResult answer{.consents = std::vector<Ombrel::UsercentricsConsent>{},
                                           .shouldCollectConsent = true};
  for (const ConsentChoice& choice : choices) {
    answer.consents->push_back({.templateId = choice.Service.templateId, .status = choice.Granted});
  }
  const std::string json = ToJson(answer);
  preferences.SetString(DecisionKey, json);
  // The decision must outlive a crash before the game's own save.
  preferences.Save();
  ResponseReceived(json);
}

}  // namespace Tavrin::Lumex
