import QtQuick
import Lumex
import Lumex.Widgets
import "parts"

// A resource generator's pin, shown once the generator is full: the good it makes with its outline, rays behind it and
// the amount a tap collects.
Item {
    id: pin
    Script { type: "DestinationPinView"; fields: ({ animationWidget: body, pinType: "Destination" }) }
    Script { type: "OnboardingTargetComponent" }
    // The tutorial waits here for the destination's collect.
    Item {
        objectName: "OnboardingWaitForActionCompletedComponent"
        Script { type: "OnboardingWaitForActionCompletedComponent" }
    }

    Item {
        id: body
        Script {
            type: "BonusAnimationWidget"
            fields: ({ visibilityGroup: fade, root: body, Checkmark: checkmark, Icon: icon, RaysParticles: rays,
                       PinCanvasGroup: disc, Timer: timer })
        }

        Group {
            id: fade
            RoundedBox {
                id: rays
                visible: false
                width: 150
                height: 150
                radius: width / 2
                x: -width / 2
                y: -face.height / 2 - face.diameter / 2 - height / 2 + 16
                color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.35)
            }
            PinFace {
                id: face
                Group {
                    id: disc
                    anchors.fill: parent
                }
                IconStrokeGroup {
                    id: icon
                    objectName: "UIIconStrokeGroup"
                    anchors.centerIn: parent
                    width: 68
                    height: 68
                }
                PinBadge {
                    id: checkmark
                    key: "Icon_Check"
                    visible: false
                    x: parent.width - width * 0.8
                    y: -height * 0.2
                }
            }
            PinPill {
                label.objectName: "ResourceCounter"
                // Under the timer's pill, which covers it; hidden, it leaves the pins' texts to be drawn together.
                label.visible: !timer.visible
                anchors.horizontalCenter: face.horizontalCenter
                y: face.y + face.diameter - height * 0.55
                color: Theme.collect
                borderColor: Theme.lipOf(Theme.collect)
            }
            PinPill {
                id: timer
                visible: false
                anchors.horizontalCenter: face.horizontalCenter
                y: face.y + face.diameter - height * 0.55
                color: Theme.premium
            }
        }
    }
}
