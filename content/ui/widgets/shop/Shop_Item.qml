import QtQuick
import Lumex
import Lumex.Widgets

// One store item in the shop: its picture, name and amount, how long it is still sold, and its buy button. The card
// is as tall as what it shows: the reason under a button that cannot buy here makes it taller, and nothing leaves a
// gap between the amount and the button.
Item {
    id: root
    width: 320
    height: body.y + body.height + Theme.gap + Theme.lipHeight

    Script {
        type: "ShopItemWidget"
        fields: ({ itemName: name, itemIcon: icon, rewardAmount: amount, buySection: buy, timerSection: timer })
    }

    Card {
        anchors.fill: parent
        Column {
            id: body
            x: Theme.gap
            y: Theme.gap
            width: parent.width - 2 * Theme.gap
            spacing: 8
            RoundedBox {
                id: stage
                width: parent.width
                height: 160
                radius: Theme.smallRadius
                color: Theme.track
                // Low in its box, so that the time left over the box's top edge stays clear of the picture.
                AddressableIcon {
                    id: icon
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 8
                    width: 124
                    height: 124
                }
            }
            Column {
                width: parent.width
                // A long title takes a second line rather than run past the card's edges.
                Heading {
                    id: name
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: Theme.textSize
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    lineHeight: 0.9
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 22
                }
                // One amount stands large; a pack's list of what it holds wraps within the card in the body's type.
                Label {
                    id: amount
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.muted
                    font.pixelSize: text.indexOf(",") >= 0 ? Theme.textSize : Theme.largeTextSize
                    wrapMode: Text.WordWrap
                }
            }
            ShopBuySection {
                id: buy
                width: parent.width
                buttonName: "ShopItemBuy"
            }
        }
        ShopTimerSection {
            id: timer
            anchors.horizontalCenter: parent.horizontalCenter
            y: body.y - height / 2
        }
    }
}
