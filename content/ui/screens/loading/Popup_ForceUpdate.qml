import QtQuick
import Lumex
import Lumex.Widgets

// The game is too old to go on: one button leads to its page in the store.
Item {
    anchors.fill: parent

    Script {
        type: "ForceUpdateDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, button: update, messageText: message })
    }

    DialogFrame {
        id: frame
        cardWidth: 900
        cardHeight: 520

        Label {
            id: message
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: update.top
            anchors.bottomMargin: Theme.spacing
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.largeTextSize
        }
        GameButton {
            id: update
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            colour: Theme.go
            width: 360
        }
    }
}
