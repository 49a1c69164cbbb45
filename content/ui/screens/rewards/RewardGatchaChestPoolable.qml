import QtQuick
import Lumex
import Lumex.Widgets
import "parts"

// A gacha chest that a reward gives, or the closed chest about to be opened.
RewardItem {
    id: item
    Script { type: "RewardGatchaChestPoolable"; fields: ({ rewardText: name, animator: item.animator, icon: icon }) }

    AddressableIcon {
        id: icon
        width: 150
        height: 150
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
    }
    Label {
        id: name
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        width: parent.width - 2 * Theme.gap
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }
}
