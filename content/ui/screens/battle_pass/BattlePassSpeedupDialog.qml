import QtQuick
import Lumex
import Lumex.Widgets

// The speed-up: how many stages it skips, what it does, how many are left this season, and its buy button.
Item {
    anchors.fill: parent

    Script {
        type: "BattlePassSpeedupDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, stagesGainText: gain, descText: description,
                   availableSpeedupsText: available, buySection: buy })
    }

    DialogFrame {
        id: frame
        cardWidth: 820
        cardHeight: 500

        Row {
            id: top
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.gap
            Icon { key: "Icon_SpeedUp"; width: 120; height: 120; anchors.verticalCenter: parent.verticalCenter }
            Heading { id: gain; anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 72; wrapMode: Text.NoWrap }
        }
        Label {
            id: description
            anchors.top: top.bottom
            anchors.topMargin: Theme.gap
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Label {
            id: available
            anchors.top: description.bottom
            anchors.topMargin: Theme.gap
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: Theme.muted
            font.pixelSize: Theme.smallTextSize
            wrapMode: Text.NoWrap
        }
        ShopBuySection {
            id: buy
            width: 360
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            buttonName: "BattlePassBuySpeedup"
        }
    }
}
