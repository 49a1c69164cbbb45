import QtQuick
import Lumex
import Lumex.Widgets

// One line of the season's rewards: the reward's picture, and its count and name.
Item {
    width: 760
    height: 72

    Script { type: "RewardContentWidget"; fields: ({ iconImage: icon, textLabel: text }) }

    RoundedBox { anchors.fill: parent; radius: Theme.smallRadius; color: Theme.track }
    AddressableIcon { id: icon; x: Theme.gap; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
    Label {
        id: text
        anchors.left: icon.right
        anchors.leftMargin: Theme.gap
        anchors.right: parent.right
        anchors.rightMargin: Theme.gap
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }
}
