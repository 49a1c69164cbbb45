import QtQuick
import Lumex
import Lumex.Widgets

// Unlocks a destination for its price.
Item {
    anchors.fill: parent

    Script { type: "UnlockDialog"; fields: ({ cancel: frame.closeButton, headerText: frame.heading, confirm: price,
                                    messageText: message }) }

    DialogFrame {
        id: frame
        cardWidth: 760
        cardHeight: 460

        Icon {
            key: "Icon_Lock"
            width: 120
            height: 120
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
        }
        Label {
            id: message
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.topMargin: 130
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        PriceButton {
            id: price
            colour: Theme.go
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
        }
    }
}
