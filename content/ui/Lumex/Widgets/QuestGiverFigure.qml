import QtQuick
import Lumex

// A quest giver over its portrait. It breathes while it idles, looks about once in every few idles (when
// "IdlePlayCount" has counted down to 0), and nods as it talks on "Action". Each entry into "Idle" counts one idle.
// It fills the portrait it stands in, so that it never reaches over what lies beside the portrait.
Item {
    id: root
    property string portrait: ""
    property int idles: 3
    width: parent && parent.width > 0 ? parent.width : 168
    height: parent && parent.height > 0 ? parent.height : 168

    Script { type: "QuestGiverAnimatorPoolable"; fields: ({ animator: animator, idleAnimationsCount: root.idles }) }
    StateAnimator {
        id: animator
        parameters: [{ Name: "IdlePlayCount", Kind: "Int" }, { Name: "Action" }]
        layers: [{
            Name: "Giver", Entry: "Idle",
            States: [
                { Name: "Idle", Tag: "idle", Duration: 2.4, Next: "Idle" },
                { Name: "LookAbout", Tag: "look", Duration: 1.6, Next: "Idle" },
                { Name: "Talk", Tag: "talk", Duration: 0.9, Next: "Idle" }
            ],
            Transitions: [
                { From: "Idle", To: "LookAbout", ExitTime: 1, Conditions: [{ Parameter: "IdlePlayCount", Test: "Equals", Value: 0 }] },
                { From: "Any", To: "Talk", Trigger: "Action" }
            ]
        }]
        events: [{ State: "Idle", Time: 0, Name: "QuestGiverStateMachineBehaviour" }]
    }

    readonly property real wave: Math.sin(2 * Math.PI * animator.progress)
    Icon {
        id: face
        key: root.portrait
        anchors.fill: parent
        transformOrigin: Item.Bottom
        scale: animator.tag === "idle" ? 1 + 0.015 * root.wave : 1
        rotation: animator.tag === "look" ? 6 * root.wave : 0
        y: animator.tag === "talk" ? -10 * Math.abs(Math.sin(3 * Math.PI * animator.progress)) : 0
    }
}
