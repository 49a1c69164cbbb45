import QtQuick
import Lumex
import Lumex.Widgets

// The screen of one building site: its foreman's card slides in at the top left over the map, the top bar names the
// stage's currency beside the warehouse, and the trains of the map wait in the tray below, until the stage's units
// are in and the claim button takes their place. A completed site shows itself built.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "ConstructionView"
        fields: ({ animator: frame.animator, closeButton: frame.closeButton, trainsScrollSubView: frame.trains,
                   currencyWidgetController: frame.currencies, warehouseWidgetController: frame.warehouse,
                   questStationWidget: card.panel, questGiverWidget: card.giver, trainScrollView: frame.trains,
                   claimQuestButton: claim, completedConstructionLabel: built,
                   completedConstructionTrainScrollLabel: builtCaption, mainQuestFrame: mainQuest })
    }

    DestinationFrame {
        id: frame
        cardHeight: card.height + 2 * Theme.spacing + Theme.lipHeight

        // A site of the main quest wears a gold rim.
        Rectangle {
            id: mainQuest
            visible: false
            anchors.fill: parent
            anchors.bottomMargin: Theme.lipHeight
            radius: Theme.radius
            color: "transparent"
            border.width: 5
            border.color: Theme.gold
        }

        DeliveryPanel {
            id: card
            x: Theme.spacing
            y: Theme.spacing
            width: frame.cardWidth - 2 * Theme.spacing

            Item {
                id: built
                visible: false
                width: parent.width
                height: 56
                Icon { key: "Icon_Hammer"; width: 48; height: 48; anchors.verticalCenter: parent.verticalCenter }
            }
        }

        trayContent: [
            GameButton {
                id: claim
                visible: false
                anchors.centerIn: parent
                width: 520
                variant: "collect"
                Label {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -Theme.lipHeight / 2
                    color: Theme.onColour
                    font.pixelSize: Theme.largeTextSize
                    wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/QuestStation/Claim" }) }
                }
            },
            Label {
                id: builtCaption
                visible: false
                anchors.centerIn: parent
                // A line across the tray: without a width of its own the caption broke after every word.
                width: parent.width - 4 * Theme.spacing
                horizontalAlignment: Text.AlignHCenter
                color: Theme.onColour
                font.pixelSize: Theme.largeTextSize
            }
        ]
    }
}
