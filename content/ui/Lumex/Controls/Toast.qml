// A short message that slides in above the bottom of the screen and fades by itself.
import QtQuick

Rectangle {
    id: toast
    property string text: ""
    property string icon: ""
    width: Math.min(row.implicitWidth + Theme.padding * 2, 1200)
    height: Theme.controlHeight
    radius: height / 2
    color: Qt.rgba(0.141, 0.22, 0.29, 0.94)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.gap
        Icon {
            key: toast.icon
            width: 44
            height: 44
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: toast.text
            anchors.verticalCenter: parent.verticalCenter
            font.family: Theme.font
            font.weight: Theme.heavy
            font.pixelSize: Theme.textBody
            color: Theme.inkOnColour
        }
    }
}
