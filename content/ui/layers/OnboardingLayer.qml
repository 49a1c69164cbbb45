import QtQuick
import Lumex
import Lumex.Widgets

// The tutorial's layer, over the dialogs and under the toasts. Code places the hand and the glow on their targets and
// shows the narrator's window in the half of the screen that the target leaves free. Only the window takes presses;
// everything else lets them through to the controls underneath.
Item {
    id: layer
    anchors.fill: parent

    Script {
        type: "OnboardingLayerView"
        fields: ({ pointer: pointer, highlight: highlight, textWindow: textWindow, speaker: speaker,
                   message: message, continueButton: continueButton, skipButton: skipButton })
    }

    // A glow round the target; code sets its size and centre.
    Group {
        id: highlight
        width: 200
        height: 120
        Rectangle {
            anchors.fill: parent
            radius: Theme.radius
            color: "transparent"
            border.width: 8
            border.color: Theme.gold
            opacity: 0.55 + 0.45 * pulse.value
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -10
            radius: Theme.radius + 10
            color: "transparent"
            border.width: 6
            border.color: "#80f0b429"
        }
    }

    // The hand: a ring on the target's centre and an arrow that bobs towards it. `turn` swings the arrow about the
    // centre, counter-clockwise from above the target.
    Group {
        id: pointer
        property real turn: 0
        width: 0
        height: 0
        Rectangle {
            width: 90 + 30 * pulse.value
            height: width
            radius: width / 2
            anchors.centerIn: parent
            color: "transparent"
            border.width: 6
            border.color: Theme.onColour
            opacity: 1 - 0.6 * pulse.value
        }
        Item {
            anchors.centerIn: parent
            width: 0
            height: 0
            rotation: -pointer.turn
            Item {
                x: -width / 2
                y: -height - 60 - 24 * pulse.value
                width: 110
                height: 130
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 46
                    height: 70
                    radius: 12
                    color: Theme.collect
                    border.width: 5
                    border.color: Theme.onColour
                }
                Canvas {
                    id: tip
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 110
                    height: 66
                    onPaint: {
                        const context = getContext("2d");
                        context.reset();
                        context.beginPath();
                        context.moveTo(5, 5);
                        context.lineTo(width - 5, 5);
                        context.lineTo(width / 2, height - 5);
                        context.closePath();
                        context.fillStyle = Theme.collect;
                        context.fill();
                        context.lineWidth = 5;
                        context.strokeStyle = Theme.onColour;
                        context.stroke();
                    }
                }
            }
        }
    }

    // One beat shared by the hand and the glow.
    QtObject {
        id: pulse
        property real value: 0
    }
    SequentialAnimation {
        running: pointer.visible || highlight.visible
        loops: Animation.Infinite
        NumberAnimation { target: pulse; property: "value"; from: 0; to: 1; duration: 550; easing.type: Easing.InOutSine }
        NumberAnimation { target: pulse; property: "value"; from: 1; to: 0; duration: 550; easing.type: Easing.InOutSine }
    }

    // Where the narrator's window comes to rest, which toasts keep clear of: one that shows while the window stands,
    // or that the window comes up under, drops in below it rather than over the narrator's words.
    Item {
        id: windowPlace
        visible: textWindow.visible
        x: textWindow.spanLeft + (textWindow.spanWidth - width) / 2
        y: textWindow.restingY
        width: textWindow.width
        height: textWindow.height
        Component.onCompleted: ToastRoom.keepClear(this)
        Component.onDestruction: ToastRoom.release(this)
    }

    // The narrator's window, below the top bar or at the bottom of the screen, centred in the span of the width that
    // code leaves it beside what the step must keep in sight. It is as wide as its words need, up to that span: the
    // portrait, the speaker over the message and the buttons stand side by side, each centred on the window's middle.
    Group {
        id: textWindow
        property bool atTop: false
        property real spanLeft: 0
        property real spanWidth: layer.width
        readonly property real room: Math.min(1400, spanWidth - 2 * Theme.spacing)
        // Beside a card on a narrow screen: a smaller portrait and type, and more lines.
        readonly property bool narrow: room < 1000
        readonly property real portraitSize: narrow ? 160 : 200
        readonly property real buttonsWidth: continueButton.visible || skipButton.visible
                                            ? Math.max(continueButton.visible ? continueButton.width : 0,
                                                       skipButton.visible ? skipButton.width : 0) + Theme.spacing
                                            : 0
        // What the portrait, the margins and the buttons leave for the words.
        readonly property real textRoom: Math.max(200, room - Theme.spacing - portraitSize - Theme.spacing
                                                  - buttonsWidth - Theme.spacing)
        readonly property real textWidth: Math.min(textRoom, Math.max(speaker.implicitWidth, message.implicitWidth) + 2)
        blocksInput: true
        width: Theme.spacing + portraitSize + Theme.spacing + textWidth + buttonsWidth + Theme.spacing
        height: Math.max(portraitSize, words.height, buttonsWidth > 0 ? buttons.height : 0) + 2 * Theme.gap + Theme.lipHeight
        x: spanLeft + (spanWidth - width) / 2
        readonly property real restingY: atTop ? 130 : layer.height - height - Theme.spacing
        y: restingY
        Behavior on y { NumberAnimation { duration: Theme.motion; easing.type: Easing.OutCubic } }
        Behavior on x { NumberAnimation { duration: Theme.motion; easing.type: Easing.OutCubic } }

        Card {
            anchors.fill: parent
        }
        // The middle of the card above its lip.
        Item {
            id: middle
            anchors.fill: parent
            anchors.bottomMargin: Theme.lipHeight
        }
        Icon {
            id: portrait
            key: "Portrait_Thomas"
            width: textWindow.portraitSize
            height: width
            x: Theme.spacing
            anchors.verticalCenter: middle.verticalCenter
        }
        Item {
            id: words
            anchors.left: portrait.right
            anchors.leftMargin: Theme.spacing
            anchors.verticalCenter: middle.verticalCenter
            width: textWindow.textWidth
            height: speaker.height + message.height
            Label {
                id: speaker
                width: parent.width
                height: implicitHeight
                color: Theme.collect
                font.pixelSize: Theme.largeTextSize
                fontSizeMode: Text.FixedSize
                wrapMode: Text.NoWrap
            }
            Label {
                id: message
                anchors.top: speaker.bottom
                width: parent.width
                height: implicitHeight
                verticalAlignment: Text.AlignTop
                font.pixelSize: textWindow.narrow ? Theme.textSize : Theme.largeTextSize
                fontSizeMode: Text.FixedSize
                elide: Text.ElideNone
                lineHeight: 1.1
            }
        }
        Column {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            anchors.verticalCenter: middle.verticalCenter
            spacing: Theme.gap
            GameButton { id: continueButton; objectName: "OnboardingContinue"; colour: Theme.go; width: textWindow.narrow ? 190 : 240 }
            GameButton { id: skipButton; objectName: "OnboardingSkip"; colour: Theme.neutral; width: textWindow.narrow ? 190 : 240; height: 64 }
        }
    }
}
