import QtQuick
import Lumex
import Lumex.Widgets

// One store item in the shop: its picture, name and amount, how long it is still sold, and its buy button.
Item {
    id: root
    width: 320
    height: 480

    Script {
        type: "ShopItemWidget"
        fields: ({ itemName: name, itemIcon: icon, rewardAmount: amount, buySection: buy, timerSection: timer })
    }

    Card {
        anchors.fill: parent
        RoundedBox {
            id: stage
            x: Theme.gap
            y: Theme.gap
            width: parent.width - 2 * Theme.gap
            // Low enough that the name and the amount stay clear of a buy button with two lines of note under it.
            height: 160
            radius: Theme.smallRadius
            color: Theme.track
            AddressableIcon { id: icon; anchors.centerIn: parent; width: 140; height: 140 }
        }
        ShopTimerSection {
            id: timer
            anchors.horizontalCenter: stage.horizontalCenter
            anchors.verticalCenter: stage.top
        }
        Column {
            x: Theme.gap
            y: stage.y + stage.height + 8
            width: parent.width - 2 * Theme.gap
            spacing: 0
            Heading {
                id: name
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Theme.textSize
                wrapMode: Text.NoWrap
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 20
            }
            Label {
                id: amount
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                color: Theme.muted
                font.pixelSize: Theme.largeTextSize
                wrapMode: Text.NoWrap
            }
        }
        ShopBuySection {
            id: buy
            x: Theme.gap
            width: parent.width - 2 * Theme.gap
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + Theme.gap
            buttonName: "ShopItemBuy"
        }
    }
}
