import QtQuick
import Lumex
import Lumex.Widgets
import "parts"

// The pin of the warehouse, the depot, factories and trade destinations: the building's picture, and an arrow that pops while an upgrade
// can be bought, or a lock while the destination is locked. The pin stands with its tip on the building.
Item {
    id: pin
    Script { type: "DestinationPinView"; fields: ({ animationWidget: body, pinType: "Destination" }) }
    Script { type: "OnboardingTargetComponent" }
    // The tutorial waits here for the destination's collect.
    Item {
        objectName: "OnboardingWaitForActionCompletedComponent"
        Script { type: "OnboardingWaitForActionCompletedComponent" }
    }

    // A soft shadow where the pin stands, drawn from the medium quality up while the pin shows.
    PinShadow { id: shadow }
    Script {
        type: "QualityBasedPinsSwitcher"
        fields: ({ animationWidget: body,
                   switcherData: [{ QualityLevel: "Low", Objects: [shadow], AreEnabled: false },
                                  { QualityLevel: "Medium", Objects: [shadow], AreEnabled: true },
                                  { QualityLevel: "High", Objects: [shadow], AreEnabled: true }] })
    }

    Item {
        id: body
        Script {
            type: "DestinationAnimationWidget"
            fields: ({ visibilityGroup: fade, root: body, UpgradeIcon: upgrade, IndicatorLocked: locked })
        }

        Group {
            id: fade
            PinFace {
                id: face
                AddressableIcon {
                    objectName: "PinImage"
                    anchors.centerIn: parent
                    width: 64
                    height: 64
                }
                PinBadge {
                    id: upgrade
                    key: "Icon_ArrowUp"
                    x: parent.width - width * 0.8
                    y: -height * 0.2
                    scale: 0
                }
                PinBadge {
                    id: locked
                    key: "Icon_Lock"
                    color: Theme.muted
                    visible: false
                    x: parent.width - width * 0.8
                    y: -height * 0.2
                }
            }
            PinPill {
                anchors.horizontalCenter: face.horizontalCenter
                y: face.y + face.diameter - height * 0.55
                label.objectName: "ResourceCounter"
                visible: label.text !== ""
            }
        }
    }
}
