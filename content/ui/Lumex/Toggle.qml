import QtQuick

// A switch. `userToggled` tells of the player's taps; code that sets `checked` is told by the widget.
Item {
    id: toggle
    readonly property string kind: "Toggle"
    property bool checked: false
    signal userToggled()

    implicitWidth: 140
    implicitHeight: 76

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: !toggle.enabled ? Theme.disabled : toggle.checked ? Theme.go : Theme.lip
        Behavior on color { ColorAnimation { duration: Theme.shortMotion } }
    }
    Rectangle {
        width: parent.height - 12
        height: width
        radius: width / 2
        y: 6
        x: toggle.checked ? parent.width - width - 6 : 6
        color: Theme.card
        Behavior on x { NumberAnimation { duration: Theme.shortMotion; easing.type: Easing.OutCubic } }
    }
    MouseArea {
        anchors.fill: parent
        enabled: toggle.enabled
        onClicked: {
            toggle.checked = !toggle.checked
            toggle.userToggled()
        }
    }
}
