import QtQuick
import Lumex
import Lumex.Widgets

// The pin of a quest giver: the giver's portrait in a ring of the quest's colour, a ribbon while the quest is new, a
// lock while it is out of reach, the delivery's progress with the wanted good and the next train, and a big checkmark
// when the reward waits. Quest stations, building sites and event quests share it in their own colours.
Item {
    id: pin
    property color accent: Theme.gold
    property string pinType: "Destination"

    Script { type: "DestinationPinView"; fields: ({ animationWidget: body, pinType: pin.pinType }) }
    Script { type: "OnboardingTargetComponent" }
    // The tutorial waits here for the destination's collect.
    Item {
        objectName: "OnboardingWaitForActionCompletedComponent"
        Script { type: "OnboardingWaitForActionCompletedComponent" }
    }

    Item {
        id: body
        Script {
            type: "QuestAnimationWidget"
            fields: ({ visibilityGroup: fade, root: body, Circle: ring, IndicatorCheckmarkBig: done,
                       IndicatorLockedBig: lock, Indicators: indicators, IndicatorCheckmark: smallCheck,
                       IndicatorDelivery: wagon, PinRibbon: ribbon, ProgressBar: progress, Timer: timer,
                       ValueLabel: value, Avatar: portrait })
        }

        Group {
            id: fade
            PinFace {
                id: face
                RoundedBox {
                    id: ring
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    borderColor: pin.accent
                    borderWidth: 6
                }
                Item {
                    id: portrait
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 72
                    height: 72
                    y: (parent.height - height) / 2
                    // The giver's portrait, cut round to sit inside the ring.
                    AddressableIcon {
                        id: portraitImage
                        objectName: "PinImage"
                        anchors.fill: parent
                        drawnAsPicture: true
                        Script {
                            type: "ShaderMaskingComponent"
                            fields: ({ maskedImage: portraitImage, maskSprite: "Mask_Portrait" })
                        }
                    }
                }
                PinBadge {
                    id: done
                    key: "Icon_Check"
                    width: 56
                    height: 56
                    anchors.centerIn: parent
                    scale: 0
                }
                PinBadge {
                    id: lock
                    key: "Icon_Lock"
                    color: Theme.muted
                    width: 56
                    height: 56
                    anchors.centerIn: parent
                    scale: 0
                }
                PinBadge {
                    id: ribbon
                    key: "Icon_Exclamation"
                    color: pin.accent
                    visible: false
                    x: parent.width - width * 0.8
                    y: -height * 0.2
                }
                Item {
                    id: indicators
                    visible: false
                    x: parent.width - 36
                    y: -8
                    PinBadge { id: smallCheck; key: "Icon_Check"; visible: false }
                    PinBadge { id: wagon; key: "Icon_Wagon"; color: Theme.premium; visible: false }
                }
            }
            Row {
                id: progress
                anchors.horizontalCenter: face.horizontalCenter
                y: face.y + face.diameter - 24
                spacing: 4
                scale: 0
                PinRecipeSlot {
                    objectName: "PinRecipeGroup"
                    width: 48
                    height: 48
                }
                RoundedBox {
                    objectName: "QuestProgressComponent"
                    Script {
                        type: "QuestProgressComponent"
                        fields: ({ number: count, fill: delivered, fillAdditional: coming })
                    }
                    width: 132
                    height: 48
                    radius: height / 2
                    color: Theme.tray
                    PinBar {
                        id: coming
                        tint: Theme.lipOf(Theme.go)
                        width: parent.width - 20
                        height: 6
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 6
                    }
                    PinBar {
                        id: delivered
                        tint: Theme.go
                        width: coming.width
                        height: coming.height
                        x: coming.x
                        y: coming.y
                    }
                    Label {
                        id: count
                        visible: value.visible
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 4
                        color: Theme.onColour
                        font.pixelSize: Theme.smallTextSize
                        wrapMode: Text.NoWrap
                        fontSizeMode: Text.FixedSize
                    }
                    Item { id: value }
                    Item {
                        id: timer
                        objectName: "PinTimerComponent"
                        visible: false
                        anchors.fill: parent
                        Script { type: "PinTimerComponent"; fields: ({ timerText: time }) }
                        Label {
                            id: time
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 4
                            color: Theme.onColour
                            font.pixelSize: Theme.smallTextSize
                            wrapMode: Text.NoWrap
                            fontSizeMode: Text.FixedSize
                        }
                    }
                }
            }
        }
    }
}
