import QtQuick
import Lumex
import Lumex.Widgets

// A train's next star level: its level, speed and cargo now and after, and the price that raises it.
Item {
    anchors.fill: parent

    Script {
        type: "UpgradeTrainDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, levelAttributeComponent: level,
                   speedAttributeComponent: speed, cargoAttributeComponent: cargo,
                   currencyWidgetController: currencies, priceButton: pay,
                   priceButtonTextStyleChanger: pay.priceStyle })
    }

    // One gain: the value now, an arrow, the value after.
    component Gain: Row {
        id: gain
        property string caption: ""
        property alias now: nowLabel
        property alias after: afterLabel
        spacing: Theme.gap
        Script { type: "TrainAttributeComponent"; fields: ({ currentTxt: nowLabel, maxTxt: afterLabel }) }
        Label { width: 200; text: gain.caption; color: Theme.muted }
        Label { id: nowLabel; width: 90; horizontalAlignment: Text.AlignRight }
        Label { text: "→"; color: Theme.muted }
        Label { id: afterLabel; width: 90; color: Theme.go }
    }

    DialogFrame {
        id: frame
        cardWidth: 900
        cardHeight: 560

        CurrencyBar { id: currencies; anchors.right: parent.right; anchors.top: parent.top }
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: currencies.bottom
            anchors.topMargin: Theme.gap
            spacing: Theme.gap
            Gain { id: level; caption: "Star level" }
            Gain { id: speed; caption: "Speed" }
            Gain { id: cargo; caption: "Cargo" }
        }
        PriceButton {
            id: pay
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: 360
        }
    }
}
