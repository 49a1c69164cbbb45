import QtQuick
import Lumex

// The line between two cards of the dispatcher window. The row's last one stands after no card and shows nothing.
Item {
    id: root
    // Read for the looks only: a size that followed it would lay the row out again and again.
    readonly property bool last: Positioner.isLastItem
    width: 4
    height: 500

    Script { type: "TrainDispatcherWidgetSeparator"; fields: ({ animator: animator }) }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Show" }, { Name: "Hide" }]
        layers: [{
            Name: "ShowHide", Entry: "Hidden",
            States: [{ Name: "Hidden", Tag: "hidden" }, { Name: "Shown", Tag: "shown" }],
            Transitions: [{ From: "Any", To: "Shown", Trigger: "Show" }, { From: "Any", To: "Hidden", Trigger: "Hide" }]
        }]
    }

    Rectangle {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -Theme.lipHeight / 2
        width: 4
        height: parent.height - 120
        radius: 2
        color: Theme.lip
        opacity: root.last || animator.tag === "hidden" ? 0 : 0.8
        Behavior on opacity { NumberAnimation { duration: Theme.motion; easing.type: Easing.OutCubic } }
    }
}
