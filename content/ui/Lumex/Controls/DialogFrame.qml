// A dialog's card over a dimmed map: a title, a close button and whatever the dialog puts inside.
import QtQuick

Item {
    id: frame
    property string title: ""
    property bool closable: true
    property real cardWidth: 960
    property real cardHeight: 640
    default property alias content: inside.data
    signal closeRequested()

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }
    Card {
        id: card
        width: Math.min(frame.cardWidth, frame.width - Theme.padding * 2)
        height: Math.min(frame.cardHeight, frame.height - Theme.padding * 2)
        anchors.centerIn: parent

        Heading {
            id: heading
            text: frame.title
            anchors.top: parent.top
            anchors.topMargin: Theme.padding
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - Theme.controlHeight * 2 - Theme.padding * 2
            horizontalAlignment: Text.AlignHCenter
        }
        Item {
            id: inside
            anchors.fill: parent
            anchors.topMargin: heading.y + heading.height + Theme.gap
            anchors.margins: Theme.padding
        }
    }
    IconButton {
        visible: frame.closable
        anchors.right: card.right
        anchors.top: card.top
        anchors.rightMargin: -Theme.gap
        anchors.topMargin: -Theme.gap
        onClicked: frame.closeRequested()
    }
}
