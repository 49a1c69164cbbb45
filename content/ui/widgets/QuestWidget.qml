import QtQuick
import Lumex
import Lumex.Widgets

// The tracked quest on the map: the task's resource, how much of it has been delivered, the quest giver, and a claim
// button once the task is done.
Card {
    id: root
    width: 560
    height: 150

    Script {
        type: "QuestWidget"
        fields: ({ animator: animator, icon: icon, questGiverIcon: giver, progressLabel: title,
                   progressNumber: amount, progressSlider: bar, completedButton: claim })
    }
    StateAnimator {
        id: animator
        parameters: [{ Name: "InProgress", Kind: "Trigger" }, { Name: "ClaimStatic", Kind: "Trigger" }]
        layers: [{
            Name: "Quest", Entry: "InProgress",
            States: [
                { Name: "InProgress", Tag: "", Duration: 1, Loop: true },
                { Name: "ClaimStatic", Tag: "claim", Duration: 1, Loop: true }
            ],
            Transitions: [{ From: "Any", To: "InProgress", Trigger: "InProgress" },
                          { From: "Any", To: "ClaimStatic", Trigger: "ClaimStatic" }]
        }]
    }
    readonly property bool claimable: animator.state === "ClaimStatic"

    IconStrokeGroup {
        id: icon
        x: Theme.gap
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -Theme.lipHeight / 2
        width: 84
        height: 84
    }
    Label {
        id: title
        anchors.left: icon.right
        anchors.leftMargin: Theme.gap
        anchors.right: giverFrame.left
        anchors.rightMargin: Theme.gap
        y: 22
        elide: Text.ElideRight
        font.pixelSize: Theme.textSize
    }
    MeterBar {
        id: bar
        visible: true
        opacity: root.claimable ? 0 : 1
        anchors.left: title.left
        width: 200
        y: 86
        height: 18
        fill: Theme.gold
    }
    Label {
        id: amount
        opacity: root.claimable ? 0 : 1
        anchors.left: bar.right
        anchors.leftMargin: Theme.gap
        anchors.verticalCenter: bar.verticalCenter
        color: Theme.muted
        font.pixelSize: Theme.smallTextSize
    }
    GameButton {
        id: claim
        colour: Theme.collect
        iconKey: "Icon_Check"
        opacity: root.claimable ? 1 : 0
        enabled: root.claimable
        anchors.left: title.left
        y: 62
        width: 220
        height: 76
    }
    Item {
        id: giverFrame
        anchors.right: parent.right
        anchors.rightMargin: Theme.gap
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -Theme.lipHeight / 2
        width: 110
        height: 110
        AddressableIcon { id: giver; anchors.fill: parent }
    }
}
