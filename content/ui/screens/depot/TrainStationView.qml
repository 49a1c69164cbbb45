import QtQuick
import Lumex
import Lumex.Widgets

// The depot: a tab per map along the top, the trains of the chosen map in rows below, the counters and the close at
// the top right. It fills the window.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "TrainStationView"
        fields: ({ CloseButton: close, InUseCardContainer: cards, CurrencyWidgetController: currencies,
                   TabContainer: tabs, SlotCounter: slots })
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#31495c" }
            GradientStop { position: 1; color: Theme.tray }
        }
        MouseArea { anchors.fill: parent }
    }

    Heading {
        id: title
        x: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        verticalAlignment: Text.AlignVCenter
        color: Theme.onColour
        text: "Depot"
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        spacing: Theme.gap
        // The active map's depot, by name: the slots that hold a train of all its slots, and the next slot for sale.
        RoundedBox {
            id: slots
            Script {
                type: "TrainDispatcherWidget"
                fields: ({ firstText: occupied, lastText: total, buySlotButton: buySlot, caption: depotName })
            }
            anchors.verticalCenter: parent.verticalCenter
            width: slotRow.implicitWidth + 2 * Theme.gap
            height: Theme.controlHeight
            radius: height / 2
            color: Theme.tray
            Row {
                id: slotRow
                anchors.centerIn: parent
                spacing: 6
                Icon { key: "Icon_Depot"; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
                Label { id: depotName; color: Theme.onColour; wrapMode: Text.NoWrap; anchors.verticalCenter: parent.verticalCenter }
                Label { id: occupied; color: Theme.onColour; anchors.verticalCenter: parent.verticalCenter }
                Label { text: "/"; color: Theme.onColour; anchors.verticalCenter: parent.verticalCenter }
                Label { id: total; color: Theme.onColour; anchors.verticalCenter: parent.verticalCenter }
                IconButton {
                    id: buySlot
                    iconName: "Icon_Plus"
                    colour: Theme.go
                    width: 52
                    height: 52
                    anchors.verticalCenter: parent.verticalCenter
                    Script { type: "UIButton" }
                    Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
                }
            }
        }
        CurrencyBar { id: currencies; currencies: [10, 9]; anchors.verticalCenter: parent.verticalCenter }
        IconButton { id: close; Script { type: "UIButton" } }
    }
    Row {
        id: tabs
        readonly property string kind: "Group"
        x: Theme.spacing
        y: title.y + title.height + Theme.spacing
        spacing: Theme.gap
    }
    ScrollView {
        id: scroll
        x: Theme.spacing
        y: tabs.y + Theme.controlHeight + Theme.spacing
        width: parent.width - 2 * Theme.spacing
        height: parent.height - y - Theme.spacing
        contentWidth: width
        contentHeight: cards.height
        flickableDirection: Flickable.VerticalFlick
        // As many columns as trains of their own width fit, each card widened to share the row's width, so that no
        // empty band is left at the right whatever the window's shape.
        Flow {
            id: cards
            readonly property string kind: "Group"
            readonly property int narrowestCard: 360
            readonly property int columns: Math.max(1, Math.floor((width + spacing) / (narrowestCard + spacing)))
            readonly property real cardWidth: Math.floor((width - (columns - 1) * spacing) / columns)
            width: scroll.width
            spacing: Theme.spacing
            function fit() {
                for (let index = 0; index < children.length; ++index) {
                    children[index].width = cardWidth
                }
            }
            onChildrenChanged: fit()
            onCardWidthChanged: fit()
        }
    }
}
