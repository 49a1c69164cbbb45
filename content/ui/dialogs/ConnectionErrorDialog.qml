import QtQuick
import Lumex
import Lumex.Widgets

// The link to the game server is broken, or the save it keeps cannot be used: what happened, and a button that tries
// again.
Item {
    anchors.fill: parent

    Script { type: "ConnectionErrorDialog"; fields: ({ text: message, button: restart, heading: frame.heading }) }

    DialogFrame {
        id: frame
        title: "No connection"
        closable: false
        cardWidth: 820
        cardHeight: 460

        Icon {
            id: signal
            key: "Icon_Exclamation"
            width: 96
            height: 96
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
        }
        Label {
            id: message
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: signal.bottom
            anchors.bottom: restart.top
            anchors.margins: Theme.gap
            horizontalAlignment: Text.AlignHCenter
        }
        GameButton {
            id: restart
            text: "Try again"
            width: 320
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
        }
    }
}
