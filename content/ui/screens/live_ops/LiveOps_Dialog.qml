import QtQuick
import Lumex
import Lumex.Widgets

// An announced live event: its picture and when it starts.
Item {
    anchors.fill: parent

    Script { type: "LiveOpsEventDialog"; fields: ({ cancel: frame.closeButton, headerText: frame.heading, infoText: info, image: picture }) }

    DialogFrame {
        id: frame
        cardWidth: 860
        cardHeight: 560

        AddressableIcon {
            id: picture
            objectName: "LiveOpsDialogPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            width: 200
            height: 200
        }
        Label {
            id: info
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: picture.bottom
            anchors.topMargin: Theme.spacing
            anchors.bottom: parent.bottom
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
        }
    }
}
