import QtQuick
import Lumex
import Lumex.Widgets
import "parts"

// A mine's pin: what it yields, the stock lying there of what it can hold, the time of the next train, a checkmark
// once a train waits to be collected, and a lock while the mine is locked. The pin stands with its tip on the mine.
Item {
    id: pin
    Script { type: "DestinationPinView"; fields: ({ animationWidget: body, pinType: "Destination" }) }
    Script { type: "OnboardingTargetComponent" }
    // The tutorial waits here for the destination's collect.
    Item {
        objectName: "OnboardingWaitForActionCompletedComponent"
        Script { type: "OnboardingWaitForActionCompletedComponent" }
    }

    // While the pin is hidden, its pictures let taps through to what lies beneath.
    Item {
        objectName: "LockedState"
        Script { type: "ImageRaycastEnabler"; fields: ({ images: [locked.image] }) }
    }
    Item {
        objectName: "RaycastEnablerList"
        Script { type: "AddressableRaycastEnablerList"; fields: ({ raycastEnabler: [pictureTaps] }) }
        Item {
            id: pictureTaps
            Script { type: "AddressableImageRaycastEnabler"; fields: ({ images: [picture] }) }
        }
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
            type: "MineAnimationWidget"
            fields: ({ visibilityGroup: fade, root: body, IndicatorCheckmark: checkmark, IndicatorDelivery: delivery,
                       IndicatorLocked: locked })
        }

        Group {
            id: fade
            PinFace {
                id: face
                AddressableIcon {
                    id: picture
                    objectName: "PinImage"
                    anchors.centerIn: parent
                    width: 64
                    height: 64
                }
                PinBadge {
                    id: checkmark
                    key: "Icon_Check"
                    visible: false
                    x: parent.width - width * 0.8
                    y: -height * 0.2
                }
                PinBadge {
                    id: delivery
                    key: "Icon_Wagon"
                    color: Theme.premium
                    visible: false
                    x: parent.width - width * 0.8
                    y: -height * 0.2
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
                id: pill
                anchors.horizontalCenter: face.horizontalCenter
                y: face.y + face.diameter - height * 0.55
                label.objectName: "ResourceCounter"
                // Under the timer's pill, which covers it; hidden, it leaves the pins' texts to be drawn together.
                label.visible: !delivery.visible
                PinBar {
                    objectName: "ResourceFillBar"
                    tint: Theme.gold
                    width: parent.width - 24
                    height: 6
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 5
                }
            }
            Item {
                objectName: "PinTimerComponent"
                Script { type: "PinTimerComponent"; fields: ({ timerText: timer.label }) }
                anchors.fill: pill
                visible: delivery.visible
                PinPill {
                    id: timer
                    anchors.centerIn: parent
                    color: Theme.premium
                }
            }
        }
    }
}
