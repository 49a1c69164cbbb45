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
            AddressableIcon { id: image; anchors.centerIn: parent; width: 130; height: 130; key: pack.picture }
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
            Pack { id: single; picture: "Icon_Wheel"; buyName: "FortuneWheelBuySingle" }
            Pack { id: triple; picture: "Icon_Wheel"; buyName: "FortuneWheelBuyTriple" }
        }
    }
}
