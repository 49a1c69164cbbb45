import QtQuick
import Lumex
import "parts"

// A reward that was already received, or the content of a gacha chest.
RewardScreenFrame {
    id: frame

    Script {
        type: "BasicRewardScreenView"
        fields: ({ animator: frame.animator, title: frame.title, rewardItemContainer: frame.items,
                   claimButton: frame.claimButton, itemShowDelayInMilliseconds: 30 })
    }
}
