import QtQuick

// A rounded bar that fills from the left. `value` runs from 0 to 1; changes glide.
RoundedBox {
    id: bar
    property real value: 0
    property color fill: Theme.gold
    implicitHeight: 18
    radius: height / 2
    stretches: true
    color: Theme.track

    RoundedBox {
        height: parent.height
        width: Math.max(parent.height, parent.width * Math.max(0, Math.min(1, bar.value)))
        visible: bar.value > 0
        radius: parent.radius
        stretches: true
        color: bar.fill
        Behavior on width { NumberAnimation { duration: Theme.motion; easing.type: Easing.OutCubic } }
    }
}
