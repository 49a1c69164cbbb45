import QtQuick
import Lumex
import Lumex.Widgets

// A train crate for sale: its picture and name, how long it is still sold, its odds behind the "i", and its buy
// buttons for the first price and, where it has one, the second.
Item {
    id: root
    width: 360
    height: 500

    Script {
        type: "GachaShopItemWidget"
        fields: ({ itemName: name, itemIcon: icon, buySection: buy, timerSection: timer, infoButton: info,
                   secondBuySection: secondBuy })
    }
    // Where the tutorial points when it shows the crate's buy buttons.
    Script { type: "OnboardingTargetGroupSetter" }

    Card {
        anchors.fill: parent
        RoundedBox {
            id: stage
            x: Theme.gap
            y: Theme.gap
            width: parent.width - 2 * Theme.gap
            height: 200
            radius: Theme.smallRadius
            color: Theme.track
            AddressableIcon { id: icon; anchors.centerIn: parent; width: 170; height: 170 }
        }
        IconButton {
            id: info
            iconName: "Icon_Info"
            colour: Theme.premium
            width: 64
            height: 64
            anchors.right: stage.right
            anchors.rightMargin: 6
            anchors.top: stage.top
            anchors.topMargin: 6
            Script { type: "UIButton" }
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
        }
        ShopTimerSection {
            id: timer
            anchors.horizontalCenter: stage.horizontalCenter
            anchors.verticalCenter: stage.bottom
        }
        Heading {
            id: name
            x: Theme.gap
            y: stage.y + stage.height + 28
            width: parent.width - 2 * Theme.gap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.largeTextSize
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 20
        }
        Column {
            x: Theme.gap
            width: parent.width - 2 * Theme.gap
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + Theme.gap
            spacing: Theme.gap
            ShopBuySection { id: secondBuy; width: parent.width; variant: "premium" }
            ShopBuySection { id: buy; width: parent.width }
        }
    }
}
