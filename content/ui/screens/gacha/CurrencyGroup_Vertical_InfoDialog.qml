import QtQuick
import Lumex
import Lumex.Widgets

// One row of an offer's odds: the rarity's or the currency's icon over its chance.
Group {
    id: root
    width: 150
    height: 170

    Script { type: "CurrencyWidget"; fields: ({ uiIconStrokeGroup: icon, amount: amount, fadeGroup: root }) }

    IconStrokeGroup {
        id: icon
        anchors.horizontalCenter: parent.horizontalCenter
        width: 110
        height: 110
    }
    Heading {
        id: amount
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        font.pixelSize: Theme.largeTextSize
        wrapMode: Text.NoWrap
    }
}
