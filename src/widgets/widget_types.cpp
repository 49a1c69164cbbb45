/*
 * Fills the table through which the prefabs of widgets and dialogs attach behaviours by name. A
 * type goes in by one of three ways: under its own C++ name in the long template list, under a
 * quoted name together with the fields that its prefabs may leave unset, or through a helper
 * function that adds a group. AddInterfaceBehaviours is the wider entry point and joins the widget
 * types to those of localisation, localised texts and the tester. Neither function holds state of
 * its own; both work on the table passed in.
 */
#include "widgets/widget_types.h"

#include "framework/services/audio_manager.h"
#include "framework/services/gadsme_manager.h"
#include "sdk/tester/tester_overlay.h"
#include "sdk/texts/localized_label.h"
#include "widgets/controls/audio_toggle.h"
#include "widgets/controls/infinite_scroll.h"
#include "widgets/controls/interactive_icons.h"
#include "widgets/controls/localized_text_components.h"
#include "widgets/controls/notification_button.h"
#include "widgets/controls/player_level_widget.h"
#include "widgets/controls/quest_widget.h"
#include "widgets/controls/sections_button.h"
#include "widgets/controls/shown_by_tag.h"
#include "widgets/controls/train_dispatcher_widget.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/controls/watch_ad_button.h"
#include "widgets/destination/destination_cards.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/production_dialogs.h"
#include "widgets/dialogs/chest_dialog.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/dialogs/connection_error.h"
#include "widgets/dialogs/consent_dialogs.h"
#include "widgets/dialogs/exit_game_dialog.h"
#include "widgets/dialogs/speedup_dialog.h"
#include "widgets/dialogs/toast_manager.h"
#include "widgets/dialogs/tooltips.h"
#include "widgets/onboarding/onboarding_button_lift.h"
#include "widgets/onboarding/onboarding_manager.h"
#include "widgets/shop/shop_item_widget.h"
#include "widgets/small_utilities.h"
#include "widgets/top_bar/top_bar_behaviours.h"
#include "widgets/train_list/trains_scroll_sub_view.h"
#include "widgets/visuals/currency_particles.h"
#include "widgets/visuals/gradient_effects.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

void AddWidgetBehaviours(BehaviourTypes& types) {
  // The name comes from the type itself with its namespaces dropped, so Audio::SfxTrigger goes in
  // as "SfxTrigger" and Pooling::Poolable as "Poolable". Renaming a class here therefore changes
  // the name that prefabs must use, and two classes that differ only in namespace would claim the
  // same one. No optional fields can be given this way; a type whose prefabs may leave one unset
  // belongs among the entries below.
  AddByTypeName<GadsmePlacement, GadsmePlacementController, Audio::SfxTrigger, Audio::SfxRandomTrigger,
                Audio::MusicTrigger, Audio::MusicStopper, AudioToggle, OnboardingLayerView, OnboardingButtonLift,
                ToggleImageDeactivator, ConsentServiceRow, ResourceStrokeWidget, TextStyleChanger, ShadowGradient,
                OutlineGradient, InfiniteScroll, ConnectionNotification, SimpleFPSCounter, OnboardingPointerComponent,
                RotateTowardsCameraComponent, RotateTowardsCameraOnboardingComponent, RotateSimpleOnboardingComponent,
                LocalizableTooltipPoolable, ToastMessage, UIAddressableImage, UIIconStrokeGroup, CurrencyWidget,
                ValueWidget, WidgetIconLeft, WidgetIconTop, UIIconAmountComponent, TextWidgetIconTop, TimerGroup,
                ProgressBar, TimerGroupIcon, ProgressBarIcon, Segment, ProgressBarSegment, PlayerLevelWidget,
                QuestWidget, PlayerLevelInfoWidget, Pooling::Poolable, ShownByTag, CardPoolable,
                OnboardingTargetComponent, OnboardingWaitForActionCompletedComponent, OnboardingKeepClearComponent>(
      types);
  // Types added inside such a helper do not appear in this function, so look there too before
  // adding a name that seems absent.
  AddInteractiveIconBehaviours(types);
  // The braces list the fields that a prefab may leave unset. The name is a literal here, so
  // renaming the class leaves the registered name as it was until the string is changed too.
  types.Add<UIButton>("UIButton", {"label", "activationListener"});
  types.Add<UIIconButton>("UIIconButton", {"label", "activationListener"});
  types.Add<UIIconStrokeButton>("UIIconStrokeButton", {"label", "activationListener"});
  // Each entry carries its own full list, so a field that becomes optional for several dialogs has
  // to be added to the entry of each.
  types.Add<ConfirmationDialog>("ConfirmationDialog", {"cancel", "headerText"});
  types.Add<ConsentBannerDialog>("ConsentBannerDialog", {"cancel", "headerText"});
  types.Add<ConsentSettingsDialog>("ConsentSettingsDialog", {"cancel", "headerText"});
  types.Add<WaitingDialog>("WaitingDialog", {"cancel", "headerText"});
  types.Add<UnlockDialog>("UnlockDialog", {"cancel", "headerText"});
  types.Add<TextRowDialog>("TextRowDialog", {"cancel", "headerText"});
  // Both forms of the confirm button are optional here, so a prefab may hold just one of them.
  types.Add<NewTextRowDialog>("NewTextRowDialog",
                              {"cancel", "headerText", "confirmButtonWithoutIcon", "confirmButtonWithIcon"});
  types.Add<TextRowPoolable>("TextRowPoolable", {"icon", "textRight", "textStyleChanger"});
  types.Add<SpeedupConfirmDialog>("SpeedupConfirmDialog",
                                  {"cancel", "headerText", "confirmButtonBottomText", "confirmAdsButtonBottomText"});
  AddProductionDialogBehaviours(types);
  types.Add<WatchAdButtonComponent>("WatchAdButtonComponent", {"watchAdTimer"});
  types.Add<UITooltipButtonWidget>("UITooltipButtonWidget", {"label", "activationListener", "forcedParent"});
  types.Add<ConnectionErrorDialog>("ConnectionErrorDialog", {"cancel", "headerText"});
  types.Add<MaintenanceErrorDialog>("MaintenanceErrorDialog", {"cancel", "headerText"});
  types.Add<CurrencyParticlePoolable>("CurrencyParticlePoolable", {"sfxTrigger"});
  types.Add<UIIconStrokeAmountButton>("UIIconStrokeAmountButton", {"label", "activationListener"});
  types.Add<UIIconStrokeSectionsButton>("UIIconStrokeSectionsButton", {"label", "activationListener"});
  types.Add<ResourceWidget>("ResourceWidget", {"enoughResourceIndicator"});
  types.Add<ExitGameDialog>("ExitGameDialog", {"cancel", "headerText"});
  // Unlike the dialogs added one by one above, this one does not list cancel among its optional
  // fields.
  types.Add<ChestDialog>("ChestDialog", {"headerText"});
  types.Add<UINotificationButton>("UINotificationButton",
                                  {"label", "activationListener", "notification", "animator", "amountText"});
  AddTopBarBehaviours(types);
  types.Add<TrainDispatcherExpandableWidget>("TrainDispatcherExpandableWidget", {"dispatchersCountText"});
  types.Add<TrainsScrollSubView>("TrainsScrollSubView", {"actionDescription", "scrollContainer", "visitShopSection",
                                                         "visitShopButton", "visitShopText"});
  // The tutorial's marks stand on pins, train cards and dialogs alike.
  types.Add<OnboardingTargetGroupSetter>("OnboardingTargetGroupSetter", {"key"});
  AddTrainListBehaviours(types);
  AddDestinationCardBehaviours(types);
  types.Add<BuySection>("BuySection", {"noteText"});
  types.Add<TimerSection>("TimerSection", {"stateText", "useOneText", "showTimeOnly"});
  types.Add<ShopItemWidget>("ShopItemWidget", {"itemIcon", "buySection", "timerSection", "confirmPurchase",
                                               "purchaseSource", "rewardAmount"});
}

// Already includes the widget types, so calling AddWidgetBehaviours on the same table as well
// would add them twice.
void AddInterfaceBehaviours(BehaviourTypes& types) {
  Ombrel::AddLocalizationBehaviours(types);
  AddLocalizedTextBehaviours(types);
  Ombrel::AddTesterBehaviours(types);
  AddWidgetBehaviours(types);
}

}  // namespace Tavrin::Lumex
