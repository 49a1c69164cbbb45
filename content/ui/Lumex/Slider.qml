import QtQuick

// A value between `from` and `to`, dragged by its knob. `moved` tells of the player's changes.
Item {
    id: slider
    readonly property string kind: "Slider"
    property real from: 0
    property real to: 1
    property real value: 0
    readonly property real position: to === from ? 0 : (value - from) / (to - from)
    signal moved()

    implicitWidth: 420
    implicitHeight: 76

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 20
        radius: 10
        color: Theme.lip
        Rectangle {
            width: parent.width * slider.position
            height: parent.height
            radius: parent.radius
            color: slider.enabled ? Theme.premium : Theme.disabled
        }
    }
    Rectangle {
        width: slider.height
        height: width
        radius: width / 2
        x: slider.position * (slider.width - width)
        color: Theme.card
        border.color: Theme.lip
        border.width: 6
    }
    MouseArea {
        anchors.fill: parent
        enabled: slider.enabled
        function moveTo(x) {
            const share = Math.max(0, Math.min(1, (x - slider.height / 2) / Math.max(1, slider.width - slider.height)))
            const next = slider.from + share * (slider.to - slider.from)
            if (next !== slider.value) {
                slider.value = next
                slider.moved()
            }
        }
        onPressed: (mouse) => moveTo(mouse.x)
        onPositionChanged: (mouse) => moveTo(mouse.x)
    }
}
