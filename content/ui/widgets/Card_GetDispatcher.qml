import QtQuick
import Lumex
import Lumex.Widgets

// The offer at the head of the train list that leads to hiring more dispatchers: the dispatcher's sign, why the offer
// stands here, and a button that says in words where it leads, as the train cards' buttons do.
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
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.spacing
            y: 140
            height: 60
            horizontalAlignment: Text.AlignHCenter
            color: Theme.muted
            font.pixelSize: Theme.smallTextSize
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Dispatchers/AllOut" }) }
        }
        GameButton {
            id: offer
            variant: "premium"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            // The list writes the offer's words on the button's face, beside the shop's sign.
            Row {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: (offer.pressed ? 0 : -Theme.lipHeight) / 2
                spacing: 8
                Label {
                    id: caption
                    width: Math.min(implicitWidth, offer.width - 2 * Theme.gap - shopSign.width - 8)
                    height: shopSign.height
                    color: Theme.onColour
                    wrapMode: Text.NoWrap
                }
                Icon { id: shopSign; key: "Icon_Shop"; width: 48; height: 48 }
            }
        }
    }
}
