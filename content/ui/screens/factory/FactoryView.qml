import QtQuick
import Lumex
import Lumex.Widgets

// The continent's factory: the running production at the left, the queue behind it and the storage of finished
// output beside it, the recipes the player may start in the tray below, and the top bar.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "FactoryView"
        fields: ({ closeButton: close, recipeContainer: recipes, factoryProductionCard: production,
                   factoryQueueCards: [queue0, queue1, queue2],
                   factoryStorageCards: [storage0, storage1, storage2, storage3],
                   warehouseWidgetController: warehouse, currencyWidgetController: currencies, factoryName: title })
    }

    Rectangle { anchors.fill: parent; color: Theme.grass }

    // A queue place or a storage slot: its product, an empty place, or a lock with the price of buying it.
    component SlotCard: Item {
        id: slotCard
        property bool storage: false
        readonly property string face: animator.tag
        width: 210
        height: 190
        Script {
            type: "FactoryStorageCard"
            fields: ({ currencyImage: icon, cardAnimator: animator, currencyAmount: amount, claimButton: claim,
                       buyButton: buy })
        }
        StateAnimator {
            id: animator
            parameters: [{ Name: "Show" }, { Name: "Hide" }, { Name: "Empty" }, { Name: "Locked" }]
            layers: [{
                Name: "Card", Entry: "None",
                States: [
                    { Name: "None", Tag: "empty" },
                    { Name: "Show", Tag: "show", Duration: 0.2 },
                    { Name: "Hide", Tag: "empty", Duration: 0.2 },
                    { Name: "Empty", Tag: "empty" },
                    { Name: "Locked", Tag: "locked" }
                ],
                Transitions: [
                    { From: "Any", To: "Show", Trigger: "Show" }, { From: "Any", To: "Hide", Trigger: "Hide" },
                    { From: "Any", To: "Empty", Trigger: "Empty" }, { From: "Any", To: "Locked", Trigger: "Locked" }
                ]
            }]
        }
        Card {
            anchors.fill: parent
            colour: slotCard.face === "locked" ? Theme.track : Theme.card
            IconStrokeGroup {
                id: icon
                Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["show"] }) }
                width: 88
                height: 88
                anchors.horizontalCenter: parent.horizontalCenter
                y: Theme.gap
            }
            Label {
                id: amount
                Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["show"] }) }
                anchors.right: parent.right
                anchors.rightMargin: Theme.gap
                y: Theme.gap
                color: Theme.go
                wrapMode: Text.NoWrap
            }
            Icon {
                key: "Icon_Lock"
                Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["locked"] }) }
                width: 64
                height: 64
                anchors.horizontalCenter: parent.horizontalCenter
                y: Theme.gap
            }
            // Only a storage slot's product is claimed.
            Item {
                anchors.fill: parent
                visible: slotCard.storage
                Button {
                    id: claim
                    Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["show"] }) }
                    colour: Theme.collect
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: Theme.gap
                    anchors.bottomMargin: Theme.gap + Theme.lipHeight
                    height: 72
                    Script { type: "UIButton" }
                    Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
                    Label {
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: -Theme.lipHeight / 2
                        color: Theme.onColour
                        Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "Refinery/Production/Card/Claim" }) }
                    }
                }
            }
            PriceButton {
                id: buy
                Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["locked"] }) }
                colour: Theme.go
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: Theme.gap
                anchors.bottomMargin: Theme.gap + Theme.lipHeight
                height: 72
            }
        }
    }

    Heading {
        id: title
        x: Theme.spacing
        y: Theme.spacing
        width: 600
        height: Theme.controlHeight
        color: Theme.onColour
        wrapMode: Text.NoWrap
    }

    // The running production.
    Item {
        id: production
        x: Theme.spacing
        y: Theme.spacing * 2 + Theme.controlHeight
        width: 440
        height: 480
        readonly property string face: productionAnimator.tag
        Script {
            type: "FactoryProductionCard"
            fields: ({ currencyImage: productIcon, cardAnimator: productionAnimator, currencyAmount: productAmount,
                       speedupButton: speedUp, watchAdButton: watch, timerGroup: timeLeft,
                       textStyleChanger: speedUp.priceStyle, buttonProgressWidget: progress,
                       watchAdButtonLabelObject: watchLine })
        }
        StateAnimator {
            id: productionAnimator
            parameters: [{ Name: "InProduction" }, { Name: "CollectInfo" }, { Name: "ProductionToEmpty" }, { Name: "Empty" }]
            layers: [{
                Name: "Card", Entry: "Idle",
                States: [
                    { Name: "Idle", Tag: "empty" },
                    { Name: "InProduction", Tag: "producing" },
                    { Name: "CollectInfo", Tag: "full" },
                    { Name: "ProductionToEmpty", Tag: "empty", Duration: 0.25, Next: "Idle" },
                    { Name: "Empty", Tag: "empty", Next: "Idle" }
                ],
                Transitions: [
                    { From: "Any", To: "InProduction", Trigger: "InProduction" },
                    { From: "Any", To: "CollectInfo", Trigger: "CollectInfo" },
                    { From: "Any", To: "ProductionToEmpty", Trigger: "ProductionToEmpty" },
                    { From: "Any", To: "Empty", Trigger: "Empty" }
                ]
            }]
        }
        Card {
            anchors.fill: parent
            Column {
                x: Theme.spacing
                y: Theme.spacing
                width: parent.width - 2 * Theme.spacing
                spacing: Theme.gap
                Script { type: "ShownByTag"; fields: ({ animator: productionAnimator, tags: ["producing"] }) }
                Item {
                    width: parent.width
                    height: 130
                    IconStrokeGroup { id: productIcon; width: 130; height: 130; anchors.horizontalCenter: parent.horizontalCenter }
                    Label {
                        id: productAmount
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        color: Theme.go
                        font.pixelSize: Theme.largeTextSize
                        wrapMode: Text.NoWrap
                    }
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    Icon { key: "Icon_Clock"; width: 36; height: 36; anchors.verticalCenter: parent.verticalCenter }
                    Label { id: timeLeft; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
                }
                Item {
                    id: progress
                    readonly property string kind: "Slider"
                    property real from: 0
                    property real to: 1
                    property real value: 0
                    signal moved()
                    width: parent.width
                    height: 18
                    ProgressBar { anchors.fill: parent; value: progress.value; fill: Theme.premium }
                }
                PriceButton { id: speedUp; width: parent.width; variant: "premium" }
                Row {
                    width: parent.width
                    spacing: Theme.gap
                    PriceButton { id: watch; width: parent.width; variant: "premium" }
                }
                Label {
                    id: watchLine
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.muted
                    font.pixelSize: Theme.smallTextSize
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Factory/VideoShortens" }) }
                }
            }
            Label {
                Script { type: "ShownByTag"; fields: ({ animator: productionAnimator, tags: ["empty"] }) }
                anchors.fill: parent
                anchors.margins: Theme.spacing
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.muted
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Factory/Idle" }) }
            }
            Label {
                Script { type: "ShownByTag"; fields: ({ animator: productionAnimator, tags: ["full"] }) }
                anchors.fill: parent
                anchors.margins: Theme.spacing
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.muted
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Factory/StorageFull" }) }
            }
        }
    }

    Column {
        id: slotColumns
        x: production.x + production.width + Theme.spacing
        y: production.y
        spacing: Theme.gap
        Label {
            color: Theme.onColour
            wrapMode: Text.NoWrap
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Factory/Queue" }) }
        }
        Row {
            spacing: Theme.gap
            SlotCard { id: queue0 }
            SlotCard { id: queue1 }
            SlotCard { id: queue2 }
        }
        Label {
            color: Theme.onColour
            wrapMode: Text.NoWrap
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Factory/Storage" }) }
        }
        Row {
            spacing: Theme.gap
            SlotCard { id: storage0; storage: true }
            SlotCard { id: storage1; storage: true }
            SlotCard { id: storage2; storage: true }
            SlotCard { id: storage3; storage: true }
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        spacing: Theme.gap
        WarehouseBar { id: warehouse; anchors.verticalCenter: parent.verticalCenter }
        CurrencyBar { id: currencies; anchors.verticalCenter: parent.verticalCenter }
        IconButton { id: close; Script { type: "UIButton" } }
    }

    // The recipes the player may start.
    Tray {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 420
        Flickable {
            anchors.fill: parent
            anchors.margins: Theme.spacing
            contentWidth: recipes.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row { id: recipes; readonly property string kind: "Group"; spacing: Theme.gap; height: parent.height }
        }
    }
}
