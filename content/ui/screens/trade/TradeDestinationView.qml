import QtQuick
import Lumex
import Lumex.Widgets

// The screen of one trade post: its card slides in at the top left with what one trade step asks and what it gives,
// the top bar shows those goods beside the warehouse, and the trains of the map wait in the tray below.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "TradeDestinationView"
        fields: ({ animator: frame.animator, closeButton: frame.closeButton, tradeDestinationWidget: tradeCard,
                   trainsScrollSubView: frame.trains, currencyWidgetController: frame.currencies,
                   warehouseWidgetController: frame.warehouse, sfxTrigger: sound })
    }
    Script { id: sound; type: "SfxTrigger" }

    // One good of the price: its outlined icon and the amount a step takes.
    component PriceSlot: Row {
        id: slot
        property alias icon: priceIcon
        property alias amount: priceAmount
        visible: false
        spacing: 6
        Script { type: "ResourceStrokeWidget"; fields: ({ uiIcon: priceIcon, amount: priceAmount }) }
        IconStrokeGroup { id: priceIcon; width: 64; height: 64 }
        Label { id: priceAmount; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
    }

    DestinationFrame {
        id: frame
        cardHeight: column.height + 2 * Theme.spacing + Theme.lipHeight

        Item {
            id: tradeCard
            anchors.fill: parent
            Script {
                type: "TradeDestinationWidget"
                fields: ({ cardName: postName, cardImage: postImage, cardDescription: tradeWords, resources: [first, second],
                           resourcesWidgetPrice: [first, second], resourceWidgetReward: reward })
            }

            Column {
                id: column
                x: Theme.spacing
                y: Theme.spacing
                width: parent.width - 2 * Theme.spacing
                spacing: Theme.gap

                Row {
                    spacing: Theme.gap
                    AddressableIcon { id: postImage; width: 104; height: 104 }
                    Heading {
                        id: postName
                        anchors.verticalCenter: parent.verticalCenter
                        width: column.width - 104 - Theme.gap
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        fontSizeMode: Text.HorizontalFit
                    }
                }

                // What a step asks, an arrow, and what it gives.
                Rectangle {
                    width: column.width
                    height: 96
                    radius: Theme.smallRadius
                    color: Theme.track
                    Row {
                        anchors.centerIn: parent
                        spacing: Theme.gap
                        PriceSlot { id: first; anchors.verticalCenter: parent.verticalCenter }
                        PriceSlot { id: second; anchors.verticalCenter: parent.verticalCenter }
                        Label {
                            text: "\u2192"
                            anchors.verticalCenter: parent.verticalCenter
                            color: Theme.muted
                            font.pixelSize: Theme.headingSize
                        }
                        Row {
                            id: reward
                            spacing: 6
                            anchors.verticalCenter: parent.verticalCenter
                            Script { type: "ResourceWidget"; fields: ({ uiIcon: rewardIcon, amount: rewardAmount }) }
                            AddressableIcon { id: rewardIcon; width: 64; height: 64 }
                            Label {
                                id: rewardAmount
                                anchors.verticalCenter: parent.verticalCenter
                                color: Theme.go
                                wrapMode: Text.NoWrap
                            }
                        }
                    }
                }
                // What the icons stand for: the goods taken and the goods given, by name.
                Label {
                    id: tradeWords
                    width: column.width
                    visible: text !== ""
                    wrapMode: Text.WordWrap
                    color: Theme.muted
                    font.pixelSize: Theme.smallTextSize
                }
            }
        }
    }
}
