import QtQuick
import Lumex
import Lumex.Widgets

// The screen of one refinery over its own yard: the card at the top left with the level, the recipe inputs and the
// product, the row of production slots beside it, the top bar, and the trains that can bring the chosen input below.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "RefineryView"
        fields: ({ animator: frame.animator, closeButton: frame.closeButton, trainsScrollSubView: frame.trains,
                   currencyWidgetController: frame.currencies, warehouseWidgetController: frame.warehouse,
                   background: frame.backdrop, refineryName: title, sfxTrigger: sound,
                   recipeSlots: [firstInput, secondInput], resultSlot: product, upgradeComponent: upgrade,
                   productionSlotContainer: slots })
    }
    Script { id: sound; type: "SfxTrigger" }

    // One input of the recipe: what the refinery holds of it against what it holds at most, and the way to bring more.
    component RecipeSlot: Item {
        id: slot
        width: column.width
        height: 84
        Script {
            type: "RefineryRecipeSlot"
            fields: ({ currencyImage: icon, currencyName: name, currencyAmount: held, capacityAmount: capacity,
                       sendTrainButton: send, selected: mark })
        }
        RoundedBox { id: mark; anchors.fill: parent; radius: Theme.smallRadius; color: Theme.track; visible: false }
        IconStrokeGroup { id: icon; x: 12; width: 72; height: 72; anchors.verticalCenter: parent.verticalCenter }
        Column {
            x: 96
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 96 - send.width - Theme.gap
            Label { id: name; width: parent.width; wrapMode: Text.NoWrap; elide: Text.ElideRight }
            Row {
                spacing: 6
                Label { id: held; wrapMode: Text.NoWrap }
                Label { id: capacity; color: Theme.muted; wrapMode: Text.NoWrap }
            }
        }
        GameButton {
            id: send
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 120
            iconKey: "Icon_Train"
        }
    }

    DestinationFrame {
        id: frame
        cardHeight: column.height + 2 * Theme.spacing + Theme.lipHeight

        Column {
            id: column
            x: Theme.spacing
            y: Theme.spacing
            width: frame.cardWidth - 2 * Theme.spacing
            spacing: 12

            Heading { id: title; width: parent.width; height: 56; wrapMode: Text.NoWrap; elide: Text.ElideRight }
            Item {
                id: upgrade
                width: parent.width
                height: Theme.controlHeight
                Script {
                    type: "RefineryUpgradeComponent"
                    fields: ({ upgradeButton: upgradeButton, maxLevel: topLevel, maxLevelText: topLevelText,
                               levelText: level })
                }
                Label { id: level; height: parent.height; color: Theme.muted; wrapMode: Text.NoWrap }
                PriceButton { id: upgradeButton; anchors.right: parent.right; width: 330 }
                Item {
                    id: topLevel
                    anchors.right: parent.right
                    width: 330
                    height: parent.height
                    visible: false
                    Label {
                        id: topLevelText
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignRight
                        color: Theme.muted
                        wrapMode: Text.NoWrap
                    }
                }
            }
            RecipeSlot { id: firstInput }
            RecipeSlot { id: secondInput }
            Icon { key: "Icon_ArrowDown"; width: 28; height: 28; anchors.horizontalCenter: parent.horizontalCenter }
            Item {
                id: product
                width: parent.width
                height: 84
                Script {
                    type: "RefineryResultSlot"
                    fields: ({ currencyImage: productIcon, currencyName: productName, currencyAmount: productStock })
                }
                RoundedBox { anchors.fill: parent; radius: Theme.smallRadius; color: Theme.track }
                IconStrokeGroup { id: productIcon; x: 12; width: 72; height: 72; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    id: productName
                    x: 96
                    width: parent.width - 96 - productStockRow.width - Theme.gap
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
                Row {
                    id: productStockRow
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.gap
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Icon { key: "Icon_Warehouse"; width: 36; height: 36; anchors.verticalCenter: parent.verticalCenter }
                    Label { id: productStock; wrapMode: Text.NoWrap }
                }
            }
        }
    }

    // The production slots beside the card, scrolled sideways where the window is narrow.
    Flickable {
        id: slotsScroll
        x: frame.card.x + frame.card.width + Theme.spacing
        y: Theme.spacing + Theme.controlHeight + Theme.spacing
        width: parent.width - x - Theme.spacing
        height: frame.tray.y - y - Theme.spacing
        opacity: frame.cardIn
        contentWidth: slots.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Row {
            id: slots
            readonly property string kind: "Group"
            spacing: Theme.gap
            height: slotsScroll.height
        }
    }
    // Where slots lie past an edge, that edge fades and an arrow points to them, so that the row reads as one to scroll.
    component MoreSlots: Item {
        id: more
        property bool toTheRight: true
        y: slotsScroll.y
        width: 90
        height: slotsScroll.height
        opacity: frame.cardIn
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: more.toTheRight ? "transparent" : "#99000000" }
                GradientStop { position: 1; color: more.toTheRight ? "#99000000" : "transparent" }
            }
        }
        Rectangle {
            width: 56
            height: 56
            radius: 28
            color: Theme.card
            anchors.centerIn: parent
            Icon { key: "Icon_ArrowDown"; width: 28; height: 28; anchors.centerIn: parent; rotation: more.toTheRight ? -90 : 90 }
        }
    }
    MoreSlots {
        x: slotsScroll.x + slotsScroll.width - width
        visible: slotsScroll.contentX + slotsScroll.width < slotsScroll.contentWidth - 1
    }
    MoreSlots {
        toTheRight: false
        x: slotsScroll.x
        visible: slotsScroll.contentX > 1
    }
}
