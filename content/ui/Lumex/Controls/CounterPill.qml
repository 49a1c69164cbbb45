// A counter of the top bar: an icon that overlaps a dark pill with the amount.
import QtQuick

Item {
    id: pill
    property string icon: ""
    property string text: ""
    implicitWidth: 230
    implicitHeight: 64

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: pill.height * 0.45
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        radius: height / 2
        color: Qt.rgba(0.141, 0.22, 0.29, 0.88)
        Text {
            anchors.right: parent.right
            anchors.rightMargin: Theme.padding
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - pill.height * 0.7 - Theme.padding
            horizontalAlignment: Text.AlignRight
            text: pill.text
            font.family: Theme.font
            font.weight: Theme.heavy
            font.pixelSize: Theme.textBody
            minimumPixelSize: Theme.textSmall
            fontSizeMode: Text.HorizontalFit
            color: Theme.inkOnColour
        }
    }
    Icon {
        key: pill.icon
        width: pill.height
        height: pill.height
    }
}
