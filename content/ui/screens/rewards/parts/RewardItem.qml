import QtQuick
import Lumex

// One part of a reward on its card, hidden until its animator's "Show" pops it in. What an item declares inside it
// stands on the card.
Item {
    id: item
    property alias animator: animator

    width: 210
    height: 250
    opacity: shown
    scale: 0.7 + 0.3 * shown

    StateAnimator {
        id: animator
        parameters: [{ Name: "Show" }]
        layers: [{
            Name: "Item", Entry: "Hidden",
            States: [
                { Name: "Hidden", Tag: "hide" },
                { Name: "Show", Tag: "show", Duration: 0.25, Next: "Shown" },
                { Name: "Shown", Tag: "ShowStatic" }
            ],
            Transitions: [{ From: "Any", To: "Show", Trigger: "Show" }]
        }]
    }
    readonly property real shown: animator.state === "Hidden" ? 0 : animator.state === "Show" ? animator.progress : 1

    Card {
        z: -1
        anchors.fill: parent
    }
}
