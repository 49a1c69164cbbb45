// The dark band that holds lists under the map, such as the trains of a destination.
import QtQuick

Rectangle {
    color: Qt.rgba(0.141, 0.22, 0.29, 0.92)
    default property alias content: holder.data
    property string title: ""

    Text {
        id: heading
        visible: text !== ""
        text: parent.title
        x: Theme.padding
        y: Theme.gap
        font.family: Theme.font
        font.weight: Theme.heavy
        font.pixelSize: Theme.textLarge
        color: Theme.inkOnColour
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.topMargin: heading.visible ? heading.y + heading.height + Theme.gap : Theme.gap
        anchors.leftMargin: Theme.padding
        anchors.rightMargin: Theme.padding
        anchors.bottomMargin: Theme.gap
    }
}
