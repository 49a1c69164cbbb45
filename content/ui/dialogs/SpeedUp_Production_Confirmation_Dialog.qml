import QtQuick
import Lumex
import Lumex.Widgets

// Finishes a production now, for its price as it stood when the dialog opened.
Item {
    anchors.fill: parent

    Script {
        type: "SpeedupProductionDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, confirmButtonWithIcon: pay,
                   textStyleChanger: pay.priceStyle })
    }

    DialogFrame {
        id: frame
        cardWidth: 760
        cardHeight: 400
        Icon {
            key: "Icon_SpeedUp"
            width: 120
            height: 120
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
        }
        PriceButton {
            id: pay
            variant: "premium"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
        }
    }
}
