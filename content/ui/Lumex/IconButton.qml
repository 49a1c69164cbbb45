import QtQuick

// A square button that shows one icon, such as close, back or settings.
Button {
    id: button
    property string iconName: "Icon_Close"
    colour: Theme.stop
    implicitWidth: Theme.controlHeight
    implicitHeight: Theme.controlHeight

    Icon {
        key: button.iconName
        anchors.horizontalCenter: parent.horizontalCenter
        y: (button.height - Theme.lipHeight - height) / 2 + (button.pressed ? Theme.lipHeight / 2 : 0)
        width: (button.height - Theme.lipHeight) * 0.55
        height: width
    }
}
