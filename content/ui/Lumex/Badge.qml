import QtQuick

// A red dot with a count, pinned to the corner of whatever needs attention. Hidden at zero.
Rectangle {
    property int count: 0
    visible: count > 0
    width: Math.max(height, number.implicitWidth + 20)
    height: 44
    radius: height / 2
    color: Theme.stop
    border.color: Theme.card
    border.width: 4

    Text {
        id: number
        anchors.centerIn: parent
        text: parent.count > 99 ? "99+" : parent.count
        font.family: Theme.font
        font.weight: Font.Black
        font.pixelSize: 22
        color: Theme.onColour
    }
}
