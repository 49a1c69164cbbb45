import QtQuick
import Lumex
import Lumex.Widgets

// Asked by the back key on the map: leave the game, or stay.
Item {
    anchors.fill: parent

    Script {
        type: "ExitGameDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, confirmButton: leave, cancelButton: stay })
    }

    DialogFrame {
        id: frame
        cardWidth: 860
        cardHeight: 460

        Label {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: answers.top
            anchors.bottomMargin: Theme.spacing
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.largeTextSize
            Script { type: "LocalizedTextSetterUI"; fields: ({ textId: "UI/ExitGame/Message" }) }
        }
        Row {
            id: answers
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            GameButton {
                id: leave
                colour: Theme.stop
                width: 300
            }
            GameButton {
                id: stay
                colour: Theme.go
                width: 300
            }
        }
    }
}
