import QtQuick
import Lumex

// The game's button with its behaviour: one click action, states, the onboarding's lock and its click.
Button {
    Script { type: "UIButton" }
    Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
}
