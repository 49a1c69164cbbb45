import QtQuick
import Lumex
import Lumex.Widgets

// A train card in its rarity's colours, with the "new" ribbon for a train the player did not own. Its turn into
// shards plays on "TrainToShard".
Item {
    id: item
    width: 280
    height: 250

    Script {
        type: "RewardTrainPoolable"
        fields: ({ rewardText: name, animator: animator, trainIcon: picture, rarityGlowIcon: glow,
                   frameIcon: frameTint, ribbonNew: ribbon })
    }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Show" }, { Name: "TrainToShard" }]
        layers: [{
            Name: "Card", Entry: "Hidden",
            States: [
                { Name: "Hidden", Tag: "hide" },
                { Name: "Show", Tag: "show", Duration: 0.25, Next: "Shown" },
                { Name: "Shown", Tag: "ShowStatic" },
                { Name: "TrainCard-to-Shard", Tag: "convert", Duration: 0.45 }
            ],
            Transitions: [{ From: "Any", To: "Show", Trigger: "Show" },
                          { From: "Any", To: "TrainCard-to-Shard", Trigger: "TrainToShard" }]
        }]
    }
    readonly property real shown: animator.state === "Hidden" ? 0 : animator.state === "Show" ? animator.progress
        : animator.state === "TrainCard-to-Shard" ? 1 - animator.progress : 1

    Card {
        anchors.fill: parent
        opacity: item.shown
        scale: 0.7 + 0.3 * item.shown
        Icon {
            id: glow
            key: "Icon_LevelStar_Gold"
            anchors.centerIn: picture
            width: 200
            height: 200
            opacity: 0.25
        }
        Icon {
            id: frameTint
            key: "Icon_LevelStar_Gold_Empty"
            width: 40
            height: 40
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.margins: Theme.gap
        }
        AddressableIcon {
            id: picture
            width: 220
            height: 130
            anchors.horizontalCenter: parent.horizontalCenter
            y: 36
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
        Rectangle {
            id: ribbon
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: Theme.gap
            width: newLabel.implicitWidth + 2 * Theme.gap
            height: 44
            radius: height / 2
            color: Theme.stop
            Label {
                id: newLabel
                anchors.centerIn: parent
                text: "New"
                color: Theme.onColour
                font.pixelSize: Theme.smallTextSize
            }
        }
    }
}
