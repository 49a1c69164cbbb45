import QtQuick
import Lumex
import Lumex.Widgets

// A named entry of a list of goods: the name over the good's icon and its amount.
Column {
    id: root
    width: 160
    spacing: Theme.gap / 2

    Script { type: "TextWidgetIconTop"; fields: ({ resourceWidget: entry, resourceName: name }) }

    Label {
        id: name
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Theme.smallTextSize
    }
    Item {
        id: entry
        width: parent.width
        height: 120
        Script { type: "WidgetIconTop"; fields: ({ uiIcon: icon, amount: amount }) }
        AddressableIcon {
            id: icon
            width: 80
            height: 80
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Label {
            id: amount
            anchors.top: icon.bottom
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.smallTextSize
        }
    }
}
