import QtQuick
import Lumex
import Lumex.Widgets

// An upgrade in two panels: what it needs on the left, what it brings on the right.
Item {
    anchors.fill: parent

    Script {
        type: "NewTextRowDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, leftTitleLabel: leftTitle,
                   leftTextContainer: leftRows, rightTitleLabel: rightTitle, rightTextContainer: rightRows,
                   confirmButtonWithoutIcon: withoutIcon, confirmButtonWithIcon: withIcon })
    }

    DialogFrame {
        id: frame
        cardWidth: 1040
        cardHeight: 640

        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: buttons.top
            anchors.bottomMargin: Theme.gap
            spacing: Theme.spacing
            Repeater {
                model: 2
                Rectangle {
                    width: (parent.width - Theme.spacing) / 2
                    height: parent.height
                    radius: Theme.smallRadius
                    color: Theme.track
                }
            }
        }
        Column {
            x: Theme.gap
            width: (parent.width - Theme.spacing) / 2 - 2 * Theme.gap
            spacing: Theme.gap / 2
            Heading { id: leftTitle; width: parent.width; font.pixelSize: Theme.largeTextSize }
            Column { id: leftRows; width: parent.width; spacing: Theme.gap / 2 }
        }
        Column {
            x: (parent.width + Theme.spacing) / 2 + Theme.gap
            width: (parent.width - Theme.spacing) / 2 - 2 * Theme.gap
            spacing: Theme.gap / 2
            Heading { id: rightTitle; width: parent.width; font.pixelSize: Theme.largeTextSize }
            Column { id: rightRows; width: parent.width; spacing: Theme.gap / 2 }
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
