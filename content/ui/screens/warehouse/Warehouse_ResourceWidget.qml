import QtQuick
import Lumex
import Lumex.Widgets

// One good the warehouse holds: its icon, name and amount, and for resources the button to its details.
Rectangle {
    id: root
    width: 200
    height: 230
    radius: Theme.smallRadius
    color: Theme.track

    Script {
        type: "WarehouseResourceWidget"
        fields: ({ resourceAmount: amount, resourceName: name, infoButton: info, strokeGroup: icon })
    }

    IconStrokeGroup {
        id: icon
        width: 100
        height: 100
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.gap
    }
    Label {
        id: amount
        anchors.top: icon.bottom
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Theme.largeTextSize
    }
    Label {
        id: name
        anchors.top: amount.bottom
        width: parent.width - 2 * Theme.gap
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: Theme.muted
        font.pixelSize: Theme.smallTextSize
    }
    IconButton {
        id: info
        iconName: "Icon_Info"
        colour: Theme.premium
        width: 60
        height: 60
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: -Theme.gap / 2
        Script { type: "UIButton" }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
    }
}
