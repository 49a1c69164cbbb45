import QtQuick
import Lumex

// The game's button with its behaviour: one click action, states, the onboarding's lock and its click. While a
// tutorial step lets it through and holds the rest, it stands above the items beside it.
Button {
    id: root
    Script { type: "OnboardingButtonLift" }
    Script { type: "UIButton"; fields: ({ activationListener: root }) }
    Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
}
