import QtQuick
import Lumex

// Swallows every tap while the game waits for an answer; the dim and the turning wheel come after a moment.
Item {
    id: root
    anchors.fill: parent

    Script { type: "WaitingDialog"; fields: ({ overlay: overlay }) }
    MouseArea { anchors.fill: parent }

    Rectangle {
        id: overlay
        anchors.fill: parent
        color: Theme.shade
        visible: false

        Rectangle {
            anchors.centerIn: parent
            width: 160
            height: 160
            radius: Theme.radius
            color: Theme.card
            Icon {
                key: "Icon_Refresh"
                anchors.centerIn: parent
                width: 88
                height: 88
                RotationAnimation on rotation { from: 0; to: 360; duration: 1200; loops: Animation.Infinite }
            }
        }
    }
}
