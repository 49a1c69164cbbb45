import QtQuick
import Lumex
import Lumex.Widgets

// Unlocks a destination for its price.
Item {
    anchors.fill: parent

    Script { type: "UnlockDialog"; fields: ({ cancel: frame.closeButton, headerText: frame.heading, confirm: price }) }

    DialogFrame {
        id: frame
        cardWidth: 760
        cardHeight: 420

        Icon {
            key: "Icon_Lock"
            width: 120
            height: 120
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
        }
        PriceButton {
            id: price
            colour: Theme.go
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
        }
    }
}
