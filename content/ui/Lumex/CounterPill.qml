import QtQuick

// A counter of the top bar: an icon that overlaps a dark pill with the amount.
Item {
    id: pill
    property string iconName: ""
    property alias text: amount.text
    implicitWidth: 230
    implicitHeight: 64

    RoundedBox {
        anchors.fill: parent
        anchors.leftMargin: pill.height * 0.45
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        radius: height / 2
        stretches: true
        // Faded by its colour, which keeps it in one draw with the shapes beside it.
        color: Qt.rgba(Theme.tray.r, Theme.tray.g, Theme.tray.b, 0.92)
    }
    Label {
        id: amount
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - pill.height - Theme.spacing
        height: parent.height
        horizontalAlignment: Text.AlignRight
        color: Theme.onColour
        font.pixelSize: Theme.smallTextSize
    }
    Icon {
        key: pill.iconName
        width: pill.height
        height: pill.height
    }
}
