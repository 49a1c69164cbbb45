import QtQuick
import Lumex
import Lumex.Widgets

// One tile of the possible rewards: its picture, its amount and name, and its chance.
Item {
    width: parent ? parent.width : 800
    height: 76

    Script {
        type: "FortuneWheelRewardPreviewComponent"
        fields: ({ rewardNameLabel: name, rewardChanceLabel: chance, rewardImage: image })
    }

    RoundedBox { anchors.fill: parent; radius: Theme.smallRadius; color: Theme.track }
    AddressableIcon { id: image; x: Theme.gap; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
    Label {
        id: name
        x: image.x + image.width + Theme.gap
        width: parent.width - x - chance.width - 2 * Theme.gap
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }
    Label {
        id: chance
        anchors.right: parent.right
        anchors.rightMargin: Theme.gap
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.muted
        wrapMode: Text.NoWrap
    }
}
