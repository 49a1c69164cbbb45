import QtQuick
import Lumex
import Lumex.Widgets

// The game server is being looked after: its message, a button that asks the server again and one that closes the
// game.
Item {
    anchors.fill: parent

    Script { type: "MaintenanceErrorDialog"; fields: ({ text: message, button: quit, retry: retry }) }

    DialogFrame {
        id: frame
        title: "Maintenance"
        closable: false
        cardWidth: 820
        cardHeight: 460

        Icon {
            id: tools
            key: "Icon_Hammer"
            width: 96
            height: 96
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
        }
        Label {
            id: message
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: tools.bottom
            anchors.bottom: buttons.top
            anchors.margins: Theme.gap
            horizontalAlignment: Text.AlignHCenter
        }
        Row {
            id: buttons
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            spacing: Theme.gap

            GameButton {
                id: retry
                text: "Try again"
                width: 320
            }
            GameButton {
                id: quit
                text: "Close the game"
                colour: Theme.stop
                width: 320
            }
        }
    }
}
