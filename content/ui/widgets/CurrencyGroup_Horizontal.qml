import QtQuick
import Lumex
import Lumex.Widgets

// One currency of a price: its icon and the amount beside it, in a row with the others.
Row {
    id: root
    height: 52
    spacing: 6
    Script { type: "CurrencyWidget"; fields: ({ uiIconStrokeGroup: icon, amount: amount, fadeGroup: fade }) }
    Group { id: fade; width: 0; height: 0 }
    IconStrokeGroup { id: icon; width: 48; height: 48; anchors.verticalCenter: parent.verticalCenter }
    Label { id: amount; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap; font.pixelSize: Theme.textSize }
}
