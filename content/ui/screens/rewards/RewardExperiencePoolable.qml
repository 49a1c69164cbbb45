import QtQuick
import Lumex
import Lumex.Widgets
import "parts"

// Experience, or dispatchers, that a reward gives: the icon over the amount.
RewardItem {
    id: item
    Script { type: "RewardExperiencePoolable"; fields: ({ rewardText: amount, animator: item.animator, icon: icon }) }

    IconStrokeGroup {
        id: icon
        width: 120
        height: 120
        anchors.horizontalCenter: parent.horizontalCenter
        y: 30
    }
    Heading {
        id: amount
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
    }
}
