import QtQuick
import Lumex
import Lumex.Widgets

// One resource: how much the player holds, an amount to choose, and what to do with it.
Item {
    id: frame
    anchors.fill: parent

    Script {
        type: "ResourceDetailView"
        fields: ({ resourceNameText: heading, resourceIcon: icon, resourceSellAmountText: chosen,
                   resourceStockAmountText: stock, amountSlider: slider, amountIncreaseButton: plus,
                   amountDecreaseButton: minus, discardButton: discard, closeButton: close,
                   locationButton: location })
    }
    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }
    Card {
        id: card
        width: 960
        height: 620
        anchors.centerIn: parent
    }
    IconButton {
        id: close
        anchors.right: card.right
        anchors.top: card.top
        anchors.rightMargin: -Theme.gap
        anchors.topMargin: -Theme.gap
        Script { type: "UIButton" }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
    }

    Column {
        anchors.fill: card
        anchors.margins: Theme.spacing
        spacing: Theme.spacing

        Heading {
            id: heading
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            IconStrokeGroup { id: icon; width: 120; height: 120 }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Label {
                    color: Theme.muted
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/WarehouseView/InStock" }) }
                    wrapMode: Text.NoWrap
                }
                Heading { id: stock }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            IconButton { id: minus; iconName: "Icon_Minus"; colour: Theme.premium; anchors.verticalCenter: parent.verticalCenter }
            Slider { id: slider; width: 420; anchors.verticalCenter: parent.verticalCenter }
            IconButton { id: plus; iconName: "Icon_Plus"; colour: Theme.premium; anchors.verticalCenter: parent.verticalCenter }
            Heading { id: chosen; width: 90; horizontalAlignment: Text.AlignHCenter; anchors.verticalCenter: parent.verticalCenter }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            GameButton { id: location; width: 300; colour: Theme.premium }
            GameButton { id: discard; width: 300; colour: Theme.stop }
        }
    }
}
