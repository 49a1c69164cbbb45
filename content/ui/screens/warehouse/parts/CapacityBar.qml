import QtQuick
import Lumex

// How full the warehouse is: a bar that code drives as a slider the player cannot drag.
Rectangle {
    id: bar
    readonly property string kind: "Slider"
    property real from: 0
    property real to: 1
    property real value: 0
    readonly property real share: to <= from ? 0 : Math.max(0, Math.min(1, (value - from) / (to - from)))
    signal moved()

    implicitWidth: 420
    implicitHeight: 28
    radius: height / 2
    color: Theme.track

    Rectangle {
        height: parent.height
        width: Math.max(parent.height, parent.width * bar.share)
        visible: bar.share > 0
        radius: parent.radius
        color: bar.share >= 1 ? Theme.stop : Theme.gold
        Behavior on width { NumberAnimation { duration: Theme.motion; easing.type: Easing.OutCubic } }
    }
}
