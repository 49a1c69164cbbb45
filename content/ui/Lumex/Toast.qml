import QtQuick

// A short message on a dark pill, with an optional icon before it.
Rectangle {
    id: toast
    property alias text: message.text
    property string iconName: ""
    width: Math.min(row.implicitWidth + 2 * Theme.spacing, 1200)
    height: Theme.controlHeight
    radius: height / 2
    color: Theme.tray

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.gap
        Icon {
            key: toast.iconName
            visible: toast.iconName !== ""
            width: 44
            height: 44
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            id: message
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.onColour
            font.pixelSize: Theme.smallTextSize
            wrapMode: Text.NoWrap
        }
    }
}
