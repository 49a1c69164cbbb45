// A red dot with a count, pinned to the corner of whatever needs attention. Hidden at zero.
import QtQuick

Rectangle {
    property int count: 0
    visible: count > 0
    width: Math.max(height, label.implicitWidth + 20)
    height: 44
    radius: height / 2
    color: Theme.stop
    border.color: Theme.card
    border.width: 4
    Text {
        id: label
        anchors.centerIn: parent
        text: parent.count > 99 ? "99+" : parent.count
        font.family: Theme.font
        font.weight: Theme.heavy
        font.pixelSize: Theme.textSmall
        color: Theme.inkOnColour
    }
}
