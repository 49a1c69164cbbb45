import QtQuick
import Lumex
import Lumex.Widgets

// Offers over the map: the shop's cards of one or more store items side by side, under the banner that says a
// purchase turns the ads off. Code sets the card's width from its items and the row's top margin from the banner.
Item {
    objectName: "OfferDialog"
    anchors.fill: parent

    Script {
        type: "OfferDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, container: items, popupTransform: frame,
                   noAdsObject: noAds, noAdsEnabledPadding: noAds.height + Theme.gap + Theme.spacing,
                   noAdsDisabledPadding: Theme.spacing })
    }

    DialogFrame {
        id: frame
        cardWidth: 600
        cardHeight: frame.heading.y + frame.heading.height + Theme.gap + items.y + items.height + Theme.spacing + Theme.gap

        RoundedBox {
            id: noAds
            visible: false
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, noAdsText.implicitWidth + 2 * Theme.spacing)
            height: 56
            radius: Theme.smallRadius
            color: Theme.premium
            Label {
                id: noAdsText
                anchors.centerIn: parent
                color: Theme.onColour
                wrapMode: Text.NoWrap
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Shop/OfferDialog/NoAds" }) }
            }
        }
        // One row of a grid, which lines its cards up at their tops wherever the pool left them.
        Grid {
            id: items
            rows: 1
            verticalItemAlignment: Grid.AlignTop
            // How far below the top of the card's body the items stand, which code sets by the banner.
            property real topMargin: 0
            objectName: "OfferDialogItems"
            anchors.horizontalCenter: parent.horizontalCenter
            y: topMargin
            spacing: 10
        }
    }
}
