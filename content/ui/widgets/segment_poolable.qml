import QtQuick
import Lumex

// One stage of a segmented bar: lit or dark, with a thin separator before it when asked.
Item {
    id: root
    width: 48
    height: 24

    Script { type: "Segment"; fields: ({ animator: animator, image: tint }) }
    StateAnimator {
        id: animator
        parameters: [{ Name: "SegmentActive", Kind: "Bool", Default: 1 }, { Name: "SeparatorActive", Kind: "Bool" }]
        layers: [{
            Name: "Segment", Entry: "Lit",
            States: [{ Name: "Lit", Duration: 1, Loop: true }, { Name: "Dark", Duration: 1, Loop: true }],
            Transitions: [
                { From: "Lit", To: "Dark", Conditions: [{ Parameter: "SegmentActive", Test: "IsFalse" }] },
                { From: "Dark", To: "Lit", Conditions: [{ Parameter: "SegmentActive", Test: "IsTrue" }] }
            ]
        }, {
            Name: "Separator", Entry: "Plain",
            States: [{ Name: "Plain", Duration: 1, Loop: true }, { Name: "Separated", Duration: 1, Loop: true }],
            Transitions: [
                { From: "Plain", To: "Separated", Conditions: [{ Parameter: "SeparatorActive", Test: "IsTrue" }] },
                { From: "Separated", To: "Plain", Conditions: [{ Parameter: "SeparatorActive", Test: "IsFalse" }] }
            ]
        }]
    }

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 3
        radius: height / 2
        color: animator.state === "Dark" ? Theme.track : Theme.gold
    }
    Rectangle {
        width: 3
        height: parent.height
        color: Theme.lip
        visible: animator.layerStates.length > 1 && animator.layerStates[1] === "Separated"
    }
    // Tinted by code for bars of another colour.
    Icon { id: tint; visible: false }
}
