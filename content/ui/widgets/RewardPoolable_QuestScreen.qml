import QtQuick
import Lumex
import Lumex.Widgets

// One reward of a quest's task: its icon over its amount.
Item {
    id: root
    width: 112
    height: 112
    Script { type: "QuestStationRewardPoolable"; fields: ({ amount: amount, icon: icon, adsIcon: ads }) }
    IconStrokeGroup { id: icon; width: 64; height: 64; anchors.horizontalCenter: parent.horizontalCenter }
    Label {
        id: amount
        anchors.bottom: parent.bottom
        width: parent.width
        height: 44
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Theme.smallTextSize
        wrapMode: Text.NoWrap
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 16
    }
    Icon { id: ads; key: "Icon_Camera"; visible: false; width: 32; height: 32; anchors.right: parent.right }
}
