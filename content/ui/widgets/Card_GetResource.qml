import QtQuick
import Lumex
import Lumex.Widgets

// The offer at the head of the train list that leads to getting more of a resource: the resource, and a button that
// says in words what it does, as the train cards' buttons do. It leads to the place that makes the resource.
Item {
    width: 400
    height: 310
    Script { type: "CardPoolable"; fields: ({ trainImage: picture, trainBtn: offer, trainText: caption }) }

    Card {
        anchors.fill: parent
        // The resource that the offer leads to, as the list loads it.
        AddressableIcon {
            id: picture
            width: 130
            height: 130
            anchors.horizontalCenter: parent.horizontalCenter
            y: Theme.spacing + 20
        }
        GameButton {
            id: offer
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            // The list writes the offer's words on the button's face.
            Label {
                id: caption
                anchors.centerIn: parent
                anchors.verticalCenterOffset: (offer.pressed ? 0 : -Theme.lipHeight) / 2
                width: Math.min(implicitWidth, offer.width - 2 * Theme.gap)
                horizontalAlignment: Text.AlignHCenter
                color: Theme.onColour
                wrapMode: Text.NoWrap
            }
        }
    }
}
