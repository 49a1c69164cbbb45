import QtQuick
import Lumex
import Lumex.Widgets

// The screen of the map's long-distance line: a card with the line's upgrade, its slots in a row below it, the top bar,
// and the trains of the map in the tray.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "LongDistanceTravelView"
        fields: ({ animator: frame.animator, closeButton: frame.closeButton, trainsScrollSubView: frame.trains,
                   currencyWidgetController: frame.currencies, warehouseWidgetController: frame.warehouse,
                   upgradeButton: upgrade, upgradeButtonAnimator: upgradeAnimator, longDistanceSlotsContainer: slots })
    }

    DestinationFrame {
        id: frame
        cardHeight: column.height + 2 * Theme.spacing + Theme.lipHeight

        Column {
            id: column
            x: Theme.spacing
            y: Theme.spacing
            width: parent.width - 2 * Theme.spacing
            spacing: Theme.gap
            Heading {
                width: parent.width
                wrapMode: Text.NoWrap
                fontSizeMode: Text.HorizontalFit
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/LongDistance/Title" }) }
            }
            Button {
                id: upgrade
                width: parent.width
                caption.visible: false
                Script { type: "UIButton" }
                Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
                Label {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: (upgrade.pressed ? Theme.lipHeight / 2 : 0) - Theme.lipHeight / 2
                    color: Theme.onColour
                    wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/LongDistance/Upgrade" }) }
                }
                StateAnimator {
                    id: upgradeAnimator
                    parameters: [{ Name: "Show" }, { Name: "Hide" }]
                    layers: [{ Name: "Button", Entry: "Shown",
                               States: [{ Name: "Shown", Tag: "" }, { Name: "Hidden", Tag: "hidden" }],
                               Transitions: [{ From: "Any", To: "Shown", Trigger: "Show" },
                                             { From: "Any", To: "Hidden", Trigger: "Hide" }] }]
                }
            }
        }
    }

    // The slots, between the card and the tray.
    Flickable {
        id: slotsView
        x: Theme.spacing
        y: frame.card.y + frame.card.height + Theme.gap
        width: parent.width - 2 * Theme.spacing
        height: Math.max(0, frame.tray.y - y - Theme.gap)
        contentWidth: slots.width * slots.scale
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        opacity: frame.cardIn
        // The slots take the room there is; where even their content is taller, the row is drawn smaller, so that no
        // slot runs under the tray.
        Row {
            id: slots
            readonly property string kind: "Group"
            readonly property real room: slotsView.height
            spacing: Theme.spacing
            height: childrenRect.height
            transformOrigin: Item.TopLeft
            scale: height > room && room > 0 ? room / height : 1
        }
    }
}
