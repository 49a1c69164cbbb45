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
        // The heading, the two panels as tall as the longer of them, and the button: no empty panel below the rows.
        cardHeight: frame.heading.height + panels.height + Theme.controlHeight + 3 * Theme.spacing + 2 * Theme.gap
                    + Theme.lipHeight

        Row {
            id: panels
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            spacing: Theme.spacing
            height: Math.max(leftPanel.height, rightPanel.height) + 2 * Theme.gap
            Rectangle {
                width: (parent.width - Theme.spacing) / 2
                height: parent.height
                radius: Theme.smallRadius
                color: Theme.track
                Column {
                    id: leftPanel
                    x: Theme.gap
                    y: Theme.gap
                    width: parent.width - 2 * Theme.gap
                    spacing: Theme.gap / 2
                    Heading { id: leftTitle; width: parent.width; font.pixelSize: Theme.largeTextSize }
                    Column { id: leftRows; width: parent.width; spacing: Theme.gap / 2 }
                }
            }
            Rectangle {
                width: (parent.width - Theme.spacing) / 2
                height: parent.height
                radius: Theme.smallRadius
                color: Theme.track
                Column {
                    id: rightPanel
                    x: Theme.gap
                    y: Theme.gap
                    width: parent.width - 2 * Theme.gap
                    spacing: Theme.gap / 2
                    Heading { id: rightTitle; width: parent.width; font.pixelSize: Theme.largeTextSize }
                    Column { id: rightRows; width: parent.width; spacing: Theme.gap / 2 }
                }
            }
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
