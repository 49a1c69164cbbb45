import QtQuick
import Lumex
import Lumex.Widgets

// The card of won gears: which gear, how many, and the button that takes them.
Card {
    id: root
    width: 560
    height: content.height + 2 * Theme.spacing + Theme.lipHeight
    property var variants: []

    Script {
        type: "GearsGachaRewardCardPoolable"
        fields: ({ nameText: name, currencyWidget: gear, claimButton: claim })
    }

    Column {
        id: content
        x: Theme.spacing
        y: Theme.spacing
        width: parent.width - 2 * Theme.spacing
        spacing: Theme.spacing

        Heading { id: name; width: parent.width; wrapMode: Text.NoWrap; elide: Text.ElideRight }
        Row {
            id: gear
            anchors.horizontalCenter: parent.horizontalCenter
            height: 96
            spacing: Theme.gap
            Script { type: "CurrencyWidget"; fields: ({ uiIconStrokeGroup: icon, amount: amount, fadeGroup: fade }) }
            Group { id: fade; width: 0; height: 0 }
            IconStrokeGroup { id: icon; width: 96; height: 96; anchors.verticalCenter: parent.verticalCenter }
            Heading { id: amount; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
        }
        GameButton { id: claim; width: parent.width }
    }
}
