import QtQuick
import Lumex
import Lumex.Widgets

// The confirmation of an upgrade or purchase: what it brings, what it needs, and what it costs.
Item {
    anchors.fill: parent

    Script {
        type: "TextRowDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, upgradeContainer: upgrades,
                   requirementsContainer: requirements, currencyContainer: prices,
                   confirmButtonWithIcon: withIcon, confirmButtonWithoutIcon: withoutIcon })
    }

    DialogFrame {
        id: frame
        cardWidth: 900
        cardHeight: 640

        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: prices.top
            anchors.bottomMargin: Theme.gap
            spacing: Theme.spacing
            Column {
                id: upgrades
                width: (parent.width - Theme.spacing) / 2
                spacing: Theme.gap / 2
            }
            Column {
                id: requirements
                width: (parent.width - Theme.spacing) / 2
                spacing: Theme.gap / 2
            }
        }
        Row {
            id: prices
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: buttons.top
            anchors.bottomMargin: Theme.gap
            height: 72
            spacing: Theme.gap
        }
        Item {
            id: buttons
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Theme.controlHeight
            PriceButton { id: withIcon; visible: false; anchors.horizontalCenter: parent.horizontalCenter }
            GameButton { id: withoutIcon; visible: false; width: 320; anchors.horizontalCenter: parent.horizontalCenter }
        }
    }
}
