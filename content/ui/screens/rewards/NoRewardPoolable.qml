import QtQuick
import Lumex
import "parts"

// The line a reward screen shows when a reward gives nothing.
RewardItem {
    id: item
    width: 640
    height: 160
    Script { type: "NoRewardPoolable"; fields: ({ rewardText: message, animator: item.animator }) }

    Heading {
        id: message
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacing
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
}
