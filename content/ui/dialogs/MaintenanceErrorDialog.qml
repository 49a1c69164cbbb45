import QtQuick
import Lumex
import Lumex.Widgets

// The game server is being looked after: its message, and a button that closes the game.
Item {
    anchors.fill: parent

    Script { type: "MaintenanceErrorDialog"; fields: ({ text: message, button: quit }) }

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
            anchors.bottom: quit.top
            anchors.margins: Theme.gap
            horizontalAlignment: Text.AlignHCenter
        }
        GameButton {
            id: quit
            text: "Close the game"
            colour: Theme.stop
            width: 360
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
        }
    }
}
