import QtQuick
import Lumex
import Lumex.Widgets

// An announced live event: its name, its picture and when it starts. The card is as tall as the text under the
// picture needs.
Item {
    objectName: "LiveOps_Dialog"
    anchors.fill: parent

    Script { type: "LiveOpsEventDialog"; fields: ({ cancel: frame.closeButton, headerText: frame.heading, infoText: info, image: picture }) }

    DialogFrame {
        id: frame
        cardWidth: 860
        cardHeight: frame.heading.y + frame.heading.height + Theme.gap + picture.height + Theme.spacing + info.height
                    + Theme.spacing + Theme.lipHeight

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
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
