import QtQuick
import Lumex

// The game's button with its behaviour: one click action, states and the onboarding's lock.
Button {
    Script { type: "UIButton" }
}
