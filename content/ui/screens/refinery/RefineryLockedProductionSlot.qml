import QtQuick
import Lumex
import Lumex.Widgets

// A production slot not bought yet: a lock, what buying it brings, and the price with the buy button on the first one
// that can be bought; a later one says what opens it.
Item {
    width: 320
    height: parent ? parent.height : 540

    Script {
        type: "RefineryLockedProductionSlotComponent"
        fields: ({ btn: buy, cost: price, costIcon: priceIcon, padding: offer, gate: gate })
    }

    Card {
        anchors.fill: parent
        colour: Theme.track
        Icon {
            key: "Icon_Lock"
            width: 120
            height: 120
            anchors.horizontalCenter: parent.horizontalCenter
            y: Theme.spacing * 2
        }
        Label {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.spacing
            y: Theme.spacing * 2 + 120 + Theme.gap
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.smallTextSize
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Refinery/LockedSlot" }) }
        }
        // A line that cannot be bought yet says which comes first and what it costs then.
        Label {
            id: gate
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.muted
            font.pixelSize: Theme.smallTextSize
        }
        Column {
            id: offer
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            spacing: Theme.gap
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                IconStrokeGroup { id: priceIcon; width: 48; height: 48; anchors.verticalCenter: parent.verticalCenter }
                Label { id: price; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap; font.pixelSize: Theme.largeTextSize }
            }
            Button {
                id: buy
                width: parent.width
                Script { type: "UIButton" }
                Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
                Label {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -Theme.lipHeight / 2
                    color: Theme.onColour
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/Buttons/Buy" }) }
                }
            }
        }
    }
}
