// A horizontal slider from 0 to 1. Dragging sends `moved`; setting `value` from code sends nothing.
import QtQuick

Item {
    id: slider
    property real value: 0
    signal moved(real value)
    implicitWidth: 400
    implicitHeight: 64
    opacity: enabled ? 1 : 0.55

    ProgressBar {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 20
        value: slider.value
        fill: Theme.premium
    }
    Rectangle {
        width: 52
        height: 52
        radius: 26
        anchors.verticalCenter: parent.verticalCenter
        x: (slider.width - width) * slider.value
        color: Theme.card
        border.color: Theme.premium
        border.width: 6
    }
    MouseArea {
        anchors.fill: parent
        enabled: slider.enabled
        function follow(mouse) {
            const next = Math.max(0, Math.min(1, (mouse.x - 26) / (slider.width - 52)))
            if (next !== slider.value) {
                slider.value = next
                slider.moved(next)
            }
        }
        onPressed: mouse => follow(mouse)
        onPositionChanged: mouse => follow(mouse)
    }
}
