import QtQuick
import Lumex
import Lumex.Widgets

// A counter of the top bar that opens the shop, or the warehouse, when tapped.
Group {
    id: root
    // As wide as its figure needs beside the icon, with room for a few more digits, so that the figure stays near it.
    width: height + Math.max(96, amount.implicitWidth) + 2 * Theme.spacing
    height: 72

    Script {
        type: "CurrencyInteractiveWidget"
        fields: ({ uiIconStrokeGroup: icon, amount: amount, fadeGroup: root, button: press })
    }

    Item {
        id: face
        anchors.fill: parent

        RoundedBox {
            anchors.fill: parent
            anchors.leftMargin: root.height * 0.45
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            radius: height / 2
            stretches: true
            // Faded by its colour, which keeps it in one draw with the shapes beside it; the tray's darker lip, so
            // that the counter still stands out on screens whose background is the tray itself.
            color: Qt.rgba(Theme.trayLip.r, Theme.trayLip.g, Theme.trayLip.b, 0.92)
        }
        Label {
            id: amount
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - root.height - Theme.spacing
            horizontalAlignment: Text.AlignRight
            color: Theme.onColour
            font.pixelSize: Theme.smallTextSize
        }
        IconStrokeGroup {
            id: icon
            width: root.height
            height: root.height
        }
    }
    Pressable {
        id: press
        anchors.fill: parent
        target: face
    }
}
