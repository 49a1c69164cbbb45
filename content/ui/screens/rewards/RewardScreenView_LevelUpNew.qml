import QtQuick
import Lumex
import "parts"

// The reward of a level just reached: the new level in a star over what it gives.
RewardScreenFrame {
    id: frame
    headerHeight: 220

    Script {
        type: "LevelUpRewardScreenView"
        fields: ({ animator: frame.animator, title: frame.title, rewardItemContainer: frame.items,
                   claimButton: frame.claimButton, watchAdButton: frame.watchAdButton,
                   watchAdTimer: frame.watchAdTimer, levelTxt: level, itemShowDelayInMilliseconds: 180,
                   initialDelayInMilliseconds: 300 })
    }

    header: Item {
        anchors.fill: parent
        Icon {
            id: star
            key: "Icon_LevelStar_Gold"
            width: 220
            height: 220
            anchors.centerIn: parent
        }
        Label {
            id: level
            anchors.centerIn: star
            anchors.verticalCenterOffset: 8
            color: Theme.ink
            font.pixelSize: 72
        }
    }
}
