import QtQuick
import Lumex
import Lumex.Widgets

// The premium wheel's token packs, one token and three, each with its price.
Item {
    anchors.fill: parent

    Script {
        type: "FortuneWheelIAPDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, singleIAPComponent: single,
                   tripleIAPComponent: triple })
    }

    component Pack: Card {
        id: pack
        property string picture: ""
        property string buyName: ""
        property int tokens: 1
        width: 360
        height: 400
        Script { type: "FortuneWheelIAPComponent"; fields: ({ iapNameLabel: name, iapImage: image, buySection: buy }) }
        RoundedBox {
            id: stage
            x: Theme.gap
            y: Theme.gap
            width: parent.width - 2 * Theme.gap
            height: 170
            radius: Theme.smallRadius
            color: Theme.track
            // The pack's own picture, a token for each of its spins; the image that code may load stands over it.
            Row {
                anchors.centerIn: parent
                spacing: -50
                Repeater {
                    model: pack.tokens
                    Icon { key: pack.picture; width: 120; height: 120 }
                }
            }
            AddressableIcon { id: image; anchors.centerIn: parent; width: 130; height: 130 }
        }
        Heading {
            id: name
            x: Theme.gap
            y: stage.y + stage.height + Theme.gap
            width: parent.width - 2 * Theme.gap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.textSize
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 22
        }
        ShopBuySection {
            id: buy
            x: Theme.gap
            width: parent.width - 2 * Theme.gap
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + Theme.gap
            buttonName: pack.buyName
        }
    }

    DialogFrame {
        id: frame
        cardWidth: 900
        cardHeight: 600
        Row {
            anchors.centerIn: parent
            spacing: Theme.spacing
            Pack { id: single; picture: "Icon_Token_Premium"; buyName: "FortuneWheelBuySingle" }
            Pack { id: triple; picture: "Icon_Token_Premium"; tokens: 3; buyName: "FortuneWheelBuyTriple" }
        }
    }
}
