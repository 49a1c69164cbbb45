import QtQuick
import Lumex
import Lumex.Widgets

// A tab of the quest screen: its name on a button that stands out while its tab is shown, with a red mark in its
// corner while something on the tab waits to be claimed.
Item {
    id: root
    width: button.width
    height: Theme.controlHeight

    Script { type: "QuestTabButton"; fields: ({ button: button, animator: tabAnimator, notificationAnimator: markAnimator }) }

    StateAnimator {
        id: tabAnimator
        parameters: [{ Name: "Normal", Kind: "Trigger" }, { Name: "Selected", Kind: "Trigger" }]
        layers: [{
            Name: "Tab", Entry: "Normal",
            States: [{ Name: "Normal", Tag: "normal" }, { Name: "Selected", Tag: "selected" }],
            Transitions: [{ From: "Any", To: "Normal", Trigger: "Normal" }, { From: "Any", To: "Selected", Trigger: "Selected" }]
        }]
    }
    StateAnimator {
        id: markAnimator
        parameters: [{ Name: "Show", Kind: "Trigger" }, { Name: "Hide", Kind: "Trigger" }]
        layers: [{
            Name: "Mark", Entry: "Hidden",
            States: [
                { Name: "Hidden", Tag: "" },
                { Name: "Show", Tag: "show", Duration: 0.2, Next: "Shown" },
                { Name: "Shown", Tag: "shown" },
                { Name: "Hide", Tag: "hide", Duration: 0.15, Next: "Hidden" }
            ],
            Transitions: [{ From: "Any", To: "Show", Trigger: "Show" }, { From: "Any", To: "Hide", Trigger: "Hide" }]
        }]
        readonly property real shown: tag === "show" ? progress : tag === "shown" ? 1 : tag === "hide" ? 1 - progress : 0
    }

    GameButton {
        id: button
        width: Math.max(240, implicitWidth)
        colour: tabAnimator.tag === "selected" ? Theme.collect : Theme.neutral
    }
    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: -10
        width: 36
        height: 36
        radius: 18
        color: Theme.stop
        border.color: Theme.card
        border.width: 4
        scale: markAnimator.shown
        visible: scale > 0
    }
}
