import QtQuick

// The dark band under the map that holds a list, such as the trains of a destination, under its title.
Rectangle {
    id: tray
    property alias title: heading.text
    default property alias content: holder.data
    color: Theme.tray
    opacity: 0.96

    Label {
        id: heading
        visible: text !== ""
        x: Theme.spacing
        y: Theme.gap
        width: parent.width - 2 * Theme.spacing
        color: Theme.onColour
        font.pixelSize: Theme.largeTextSize
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.topMargin: heading.visible ? heading.y + heading.height + Theme.gap : Theme.gap
        anchors.leftMargin: Theme.spacing
        anchors.rightMargin: Theme.spacing
        anchors.bottomMargin: Theme.gap
    }
}
