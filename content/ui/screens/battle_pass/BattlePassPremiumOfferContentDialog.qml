import QtQuick
import Lumex
import Lumex.Widgets

// Every reward of the season's two tracks, one line per reward with how many of it the season gives.
Item {
    anchors.fill: parent

    Script {
        type: "BattlePassPremiumOfferContentDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, rewardContent: rows })
    }

    DialogFrame {
        id: frame
        cardWidth: 820
        cardHeight: 800

        ScrollView {
            anchors.fill: parent
            contentWidth: width
            contentHeight: rows.height
            flickableDirection: Flickable.VerticalFlick
            Column {
                id: rows
                readonly property string kind: "Group"
                width: parent.width
                spacing: Theme.gap / 2
            }
        }
    }
}
