import QtQuick
import Lumex
import Lumex.Widgets

// Buys a production, queue or storage slot for its price.
Item {
    anchors.fill: parent

    Script {
        type: "BuySlotDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, confirmButtonWithIcon: price,
                   confirmButtonStyleChanger: price.priceStyle })
    }

    DialogFrame {
        id: frame
        cardWidth: 760
        cardHeight: 400
        Icon {
            key: "Icon_Plus"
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
