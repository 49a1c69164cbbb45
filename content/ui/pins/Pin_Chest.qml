import QtQuick
import Lumex
import Lumex.Widgets
import "parts"

// The pin over a chest lying on the map: the chest's picture, for a tap that claims it.
Item {
    id: pin
    Script { type: "DestinationPinView"; fields: ({ animationWidget: body, pinType: "Chest" }) }
    Script { type: "OnboardingTargetComponent" }

    Item {
        id: body
        Script { type: "MineAnimationWidget"; fields: ({ visibilityGroup: fade, root: body }) }

        Group {
            id: fade
            PinFace {
                diameter: 92
                AddressableIcon {
                    objectName: "PinImage"
                    anchors.centerIn: parent
                    width: 60
                    height: 60
                }
            }
        }
    }
}
