import QtQuick
import Lumex
import Lumex.Widgets

// Finishes a trip at once: for its price, or for a video.
Item {
    anchors.fill: parent

    Script {
        type: "SpeedupConfirmDialog"
        fields: ({ cancel: frame.closeButton, speedupText: message,
                   confirmButtonWithIcon: pay, confirmAdsButtonWithIcon: video,
                   textStyleChanger: pay.priceStyle, confirmButtonBottomText: payLine,
                   confirmAdsButtonBottomText: videoLine })
    }

    DialogFrame {
        id: frame
        title: "Speed up"
        cardWidth: 900
        cardHeight: 440

        Label {
            id: message
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: choices.top
            anchors.bottomMargin: Theme.spacing
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.largeTextSize
        }
        Row {
            id: choices
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            spacing: Theme.spacing * 2
            Column {
                spacing: Theme.gap / 2
                PriceButton {
                    id: video
                    variant: "premium"
                    width: 300
                    Icon {
                        id: camera
                        key: "Icon_Camera"
                        width: 48
                        height: 48
                        x: Theme.gap
                        y: (parent.height - Theme.lipHeight - height) / 2 + (video.pressed ? Theme.lipHeight / 2 : 0)
                    }
                    // What the button does, while no countdown takes its place.
                    Label {
                        visible: video.text === ""
                        text: "Watch"
                        anchors.left: camera.right
                        anchors.right: parent.right
                        anchors.rightMargin: camera.x + camera.width
                        anchors.verticalCenter: camera.verticalCenter
                        horizontalAlignment: Text.AlignHCenter
                        color: Theme.onColour
                    }
                }
                Label { id: videoLine; width: 300; horizontalAlignment: Text.AlignHCenter; font.pixelSize: Theme.smallTextSize }
            }
            Column {
                spacing: Theme.gap / 2
                PriceButton { id: pay; width: 300; variant: "premium" }
                Label { id: payLine; width: 300; horizontalAlignment: Text.AlignHCenter; font.pixelSize: Theme.smallTextSize }
            }
        }
    }
}
