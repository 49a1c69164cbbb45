// An on-off switch. Setting `checked` from code moves the knob without sending `toggled`.
import QtQuick

Item {
    id: toggle
    property bool checked: false
    signal toggled(bool checked)
    implicitWidth: 124
    implicitHeight: 64
    opacity: enabled ? 1 : 0.55

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: toggle.checked ? Theme.go : Theme.track
        Behavior on color { ColorAnimation { duration: Theme.quick } }
        Rectangle {
            width: parent.height - 10
            height: width
            radius: width / 2
            y: 5
            x: toggle.checked ? parent.width - width - 5 : 5
            color: Theme.card
            border.color: Theme.cardLip
            border.width: 3
            Behavior on x { NumberAnimation { duration: Theme.quick; easing.type: Easing.OutQuad } }
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: toggle.enabled
        onClicked: {
            toggle.checked = !toggle.checked
            toggle.toggled(toggle.checked)
        }
    }
}
