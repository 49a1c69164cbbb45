import QtQuick
import Lumex
import Lumex.Widgets
import "parts"

// The lock over ground that a building site has still to open, shown with the clouds that cover it.
Item {
    id: pin
    Script { type: "DestinationPinView"; fields: ({ pinType: "Locked" }) }

    PinFace {
        diameter: 76
        PinBadge {
            key: "Icon_Lock"
            color: Theme.muted
            anchors.centerIn: parent
            width: 52
            height: 52
        }
    }
}
