import QtQuick

// A dialog's card over the dimmed game: a title, a close button and whatever the dialog holds.
Item {
    id: frame
    property alias title: heading.text
    property bool closable: true
    property real cardWidth: 960
    property real cardHeight: 640
    property alias closeButton: close
    property alias heading: heading
    default property alias content: inside.data

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }
    Card {
        id: card
        width: Math.min(frame.cardWidth, frame.width - 2 * Theme.spacing)
        height: Math.min(frame.cardHeight, frame.height - 2 * Theme.spacing)
        anchors.centerIn: parent

        Heading {
            id: heading
            anchors.top: parent.top
            anchors.topMargin: Theme.spacing
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 2 * (Theme.controlHeight + Theme.spacing)
            horizontalAlignment: Text.AlignHCenter
            Component.onCompleted: ToastRoom.keepClear(this)
            Component.onDestruction: ToastRoom.release(this)
        }
        Item {
            id: inside
            anchors.fill: parent
            anchors.topMargin: heading.y + heading.height + Theme.gap
            anchors.margins: Theme.spacing
        }
    }
    IconButton {
        id: close
        visible: frame.closable
        anchors.right: card.right
        anchors.top: card.top
        anchors.rightMargin: -Theme.gap
        anchors.topMargin: -Theme.gap
    }
}
