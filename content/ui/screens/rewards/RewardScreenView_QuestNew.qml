import QtQuick
import Lumex
import Lumex.Widgets
import "parts"

// A finished quest's reward under the picture of whoever gave the quest.
RewardScreenFrame {
    id: frame
    headerHeight: 220

    Script {
        type: "QuestRewardScreenView"
        fields: ({ animator: frame.animator, title: frame.title, rewardItemContainer: frame.items,
                   claimButton: frame.claimButton, watchAdButton: frame.watchAdButton,
                   watchAdTimer: frame.watchAdTimer, questGiverImage: giver, itemShowDelayInMilliseconds: 150,
                   initialDelayInMilliseconds: 250 })
    }

    header: Item {
        anchors.fill: parent
        AddressableIcon {
            id: giver
            width: 220
            height: 220
            anchors.centerIn: parent
        }
    }
}
