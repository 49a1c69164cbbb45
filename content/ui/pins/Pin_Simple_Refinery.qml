import QtQuick
import Lumex
import Lumex.Widgets
import "parts"

// A refinery's pin: its product, a cog that turns while it refines, a checkmark when the product is ready, the time of
// the last train on its way, and under it one slot per recipe input showing how much of it is held.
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
            type: "RefineryAnimationWidget"
            fields: ({ visibilityGroup: fade, root: body, Checkmark: checkmark, DeliveryIndicator: delivery,
                       RefiningCog: cog })
        }

        Group {
            id: fade
            Row {
                id: recipes
                objectName: "PinRecipeGroup"
                Script { type: "PinRecipeGroup"; fields: ({ pinRecipes: [first, second, third] }) }
                spacing: 6
                x: -width / 2
                y: face.y - height - 4
                PinRecipeSlot { id: first; objectName: "RecipeSlot1" }
                PinRecipeSlot { id: second; objectName: "RecipeSlot2" }
                PinRecipeSlot { id: third; objectName: "RecipeSlot3" }
            }
            PinFace {
                id: face
                AddressableIcon {
                    objectName: "PinImage"
                    anchors.centerIn: parent
                    width: 64
                    height: 64
                }
                PinBar {
                    objectName: "ResourceFillBar"
                    tint: Theme.go
                    width: 56
                    height: 6
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 12
                }
                PinBadge {
                    id: cog
                    key: "Icon_Cog"
                    color: Theme.muted
                    x: -width * 0.2
                    y: -height * 0.2
                }
                PinBadge {
                    id: checkmark
                    key: "Icon_Check"
                    visible: false
                    x: parent.width - width * 0.8
                    y: -height * 0.2
                }
            }
            Item {
                objectName: "PinTimerComponent"
                Script { type: "PinTimerComponent"; fields: ({ timerText: timer.label }) }
                anchors.horizontalCenter: face.horizontalCenter
                y: face.y + face.diameter - timer.height * 0.55
                width: timer.width
                height: timer.height
                visible: delivery.visible
                PinPill {
                    id: timer
                    color: Theme.premium
                }
            }
            Item {
                id: delivery
                visible: false
            }
        }
    }
}
