import QtQuick
import Lumex
import Lumex.Widgets

// A button of the debug screen with an icon and a figure: an amount of experience, or a currency's balance.
Item {
    id: root
    width: 260
    height: Theme.controlHeight

    Script { type: "DebugWidget"; fields: ({ btn: button }) }

    Button {
        id: button
        anchors.fill: parent
        colour: Theme.premium
        caption.visible: false
        Script { type: "UIIconStrokeAmountButton"; fields: ({ label: caption, iconStrokeGroup: icon, amountText: caption }) }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
        Row {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: (button.pressed ? Theme.lipHeight / 2 : 0) - Theme.lipHeight / 2
            spacing: Theme.gap / 2
            IconStrokeGroup { id: icon; width: 52; height: 52; anchors.verticalCenter: parent.verticalCenter }
            Label {
                id: caption
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.onColour
                wrapMode: Text.NoWrap
                font.pixelSize: Theme.textSize
            }
        }
    }
}
