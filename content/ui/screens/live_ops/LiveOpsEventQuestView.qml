import QtQuick
import Lumex
import Lumex.Widgets

// The screen of one quest of the live event: its giver's card slides in at the top left over the map, the top bar names
// the quest's resource beside the warehouse, and the trains of the map wait in the tray below, until the quest's units
// are in and the claim button takes their place.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "LiveOpsEventQuestView"
        fields: ({ animator: frame.animator, closeButton: frame.closeButton, trainsScrollSubView: frame.trains,
                   currencyWidgetController: frame.currencies, warehouseWidgetController: frame.warehouse,
                   questStationWidget: card.panel, questGiverWidget: card.giver, trainScrollView: frame.trains,
                   claimQuestButton: claim })
    }

    DestinationFrame {
        id: frame
        cardHeight: card.height + 2 * Theme.spacing + Theme.lipHeight

        DeliveryPanel {
            id: card
            x: Theme.spacing
            y: Theme.spacing
            width: frame.cardWidth - 2 * Theme.spacing
        }

        trayContent: GameButton {
            id: claim
            objectName: "LiveOpsQuestClaim"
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
        }
    }
}
