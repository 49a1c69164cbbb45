import QtQuick
import Lumex
import Lumex.Widgets

// The premium offer: how long the season still runs, the premium pass and the premium pass plus side by side, each
// with what it gives and its buy button, and the way to the list of every premium reward.
Item {
    anchors.fill: parent

    Script {
        type: "BattlePassPremiumOfferDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, seeAllButton: seeAll, timerSection: timer,
                   premiumItemWidget: premiumPass, premiumPlusItemWidget: premiumPlusPass })
    }

    component PassCard: Card {
        id: card
        property string iconKey: ""
        property string buttonName: ""
        width: 440
        height: 460
        colour: Theme.track
        Script { type: "BattlePassShopItemWidget"; fields: ({ titleText: title, descriptionText: description, buySection: buy }) }
        Icon { id: icon; key: card.iconKey; width: 120; height: 120; anchors.horizontalCenter: parent.horizontalCenter; y: Theme.gap }
        Heading {
            id: title
            y: icon.y + icon.height + 8
            x: Theme.gap
            width: parent.width - 2 * Theme.gap
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 22
        }
        Label {
            id: description
            x: Theme.gap
            y: title.y + title.height + 8
            width: parent.width - 2 * Theme.gap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.muted
            font.pixelSize: Theme.smallTextSize
            wrapMode: Text.WordWrap
            maximumLineCount: 3
        }
        ShopBuySection {
            id: buy
            x: Theme.gap
            width: parent.width - 2 * Theme.gap
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + Theme.gap
            buttonName: card.buttonName
        }
    }

    DialogFrame {
        id: frame
        cardWidth: 1080
        cardHeight: 760

        ShopTimerSection {
            id: timer
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Row {
            id: passes
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: timer.bottom
            anchors.topMargin: Theme.gap
            spacing: Theme.spacing
            PassCard { id: premiumPass; iconKey: "Icon_PremiumPass"; buttonName: "BattlePassBuyPremium" }
            PassCard { id: premiumPlusPass; iconKey: "Icon_PremiumPlusPass"; buttonName: "BattlePassBuyPremiumPlus" }
        }
        GameButton {
            id: seeAll
            objectName: "BattlePassSeeAll"
            width: 360
            colour: Theme.premium
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            Label {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -Theme.lipHeight / 2
                color: Theme.onColour
                wrapMode: Text.NoWrap
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/BattlePassOffer/SeeAll" }) }
            }
        }
    }
}
