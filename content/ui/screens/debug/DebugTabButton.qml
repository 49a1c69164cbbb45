import QtQuick
import Lumex
import Lumex.Widgets

// A tab of the debug screen: its name on a button that stands out while its tab is shown.
GameButton {
    id: button
    width: Math.max(240, implicitWidth)
    colour: tabAnimator.tag === "selected" ? Theme.collect : Theme.neutral

    StateAnimator {
        id: tabAnimator
        parameters: [{ Name: "Normal", Kind: "Trigger" }, { Name: "Selected", Kind: "Trigger" }]
        layers: [{
            Name: "Tab", Entry: "Normal",
            States: [{ Name: "Normal", Tag: "normal" }, { Name: "Selected", Tag: "selected" }],
            Transitions: [{ From: "Any", To: "Normal", Trigger: "Normal" }, { From: "Any", To: "Selected", Trigger: "Selected" }]
        }]
    }
}
