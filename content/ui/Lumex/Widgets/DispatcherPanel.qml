import QtQuick
import Lumex

// The dispatcher panel: how many dispatchers are busy out of how many, a countdown to the next arrival while trains are
// out, or a call to collect; a tap opens the dispatchers. It bounces a little when the counts change.
Item {
    id: root
    width: 300
    height: 96
    property alias openButton: open
    // Where the panel opens nothing, as over the dispatchers' own cards, it is a plate that tells the same, not a
    // button: a finished trip shows in the collect colour of the cards' buttons, which collect.
    property bool tellsOnly: false
    readonly property color ink: tellsOnly ? Theme.ink : Theme.onColour

    Script {
        type: "TrainDispatcherExpandableWidget"
        fields: ({ animator: animator, openButton: open, stateText: state, enRoutDispatcherCountText: counts,
                   enRouteTimerText: countdown })
    }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Idle" }, { Name: "EnRoute" }, { Name: "Collect" }, { Name: "CountChange" }]
        layers: [{
            Name: "Panel", Entry: "Idle",
            States: [{ Name: "Idle", Tag: "idle" }, { Name: "EnRoute", Tag: "enroute" }, { Name: "Collect", Tag: "collect" }],
            Transitions: [{ From: "Any", To: "Idle", Trigger: "Idle" }, { From: "Any", To: "EnRoute", Trigger: "EnRoute" },
                          { From: "Any", To: "Collect", Trigger: "Collect" }]
        }, {
            Name: "Count", Entry: "Still",
            States: [{ Name: "Still", Tag: "" }, { Name: "Bounce", Tag: "bounce", Duration: 0.3, Next: "Still" }],
            Transitions: [{ From: "Any", To: "Bounce", Trigger: "CountChange" }]
        }]
    }

    Button {
        id: open
        anchors.fill: parent
        caption.visible: false
        variant: animator.tag === "collect" && !root.tellsOnly ? "collect" : ""
        colour: root.tellsOnly ? Theme.track : Theme.tray
        flat: root.tellsOnly
        scale: (animator.layerStates[1] || "") === "Bounce" ? 1 + 0.06 * Math.sin(Math.PI * (animator.layerProgress[1] || 0)) : 1
        Script { type: "UIButton" }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }

        Row {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: root.tellsOnly ? 0 : -Theme.lipHeight / 2
            spacing: Theme.gap / 2
            Icon { key: "Icon_Dispatcher"; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
            Label {
                id: state
                color: root.tellsOnly && animator.tag === "collect" ? Theme.collect : root.ink
                wrapMode: Text.NoWrap
                anchors.verticalCenter: parent.verticalCenter
            }
            Label { id: counts; color: root.ink; wrapMode: Text.NoWrap; anchors.verticalCenter: parent.verticalCenter }
            Icon { key: "Icon_Clock"; visible: countdown.visible; width: 34; height: 34; anchors.verticalCenter: parent.verticalCenter }
            Label {
                id: countdown
                color: root.ink
                font.pixelSize: Theme.smallTextSize
                wrapMode: Text.NoWrap
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
