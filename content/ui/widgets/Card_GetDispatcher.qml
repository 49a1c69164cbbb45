import QtQuick
import Lumex
import Lumex.Widgets

// The offer at the head of the train list that leads to hiring more dispatchers.
Item {
    width: 400
    height: 310
    Script { type: "CardPoolable"; fields: ({ trainImage: picture, trainBtn: offer, trainText: caption }) }

    Card {
        anchors.fill: parent
        // The dispatcher's sign, as the list loads it.
        AddressableIcon {
            id: picture
            width: 110
            height: 110
            anchors.horizontalCenter: parent.horizontalCenter
            y: Theme.spacing
        }
        Label {
            id: caption
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.spacing
            y: 140
            height: 60
            horizontalAlignment: Text.AlignHCenter
        }
        GameButton {
            id: offer
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            // The shop's sign alone says where the button leads, so it fills the face as a caption would.
            Icon {
                key: "Icon_Shop"
                width: 64
                height: 64
                anchors.centerIn: parent
                anchors.verticalCenterOffset: (offer.pressed ? 0 : -Theme.lipHeight) / 2
            }
        }
    }
}
