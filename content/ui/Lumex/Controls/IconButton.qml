// A square button that shows one icon, such as close, back or settings.
import QtQuick

Item {
    id: button
    property string kind: "stop"
    property string icon: "Icon_Close"
    readonly property bool pressed: touch.pressed
    signal clicked()

    implicitWidth: Theme.controlHeight
    implicitHeight: Theme.controlHeight
    opacity: enabled ? 1 : 0.55
    readonly property color face: enabled ? Theme.actionColour(kind) : Theme.neutral

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: Theme.lip
        radius: Theme.radiusSmall
        color: Theme.lipOf(button.face)
    }
    Rectangle {
        width: parent.width
        height: parent.height - Theme.lip
        y: button.pressed ? Theme.lip * 0.7 : 0
        radius: Theme.radiusSmall
        color: button.face
        Icon {
            key: button.icon
            anchors.centerIn: parent
            width: parent.height * 0.55
            height: width
        }
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.clicked()
    }
}
